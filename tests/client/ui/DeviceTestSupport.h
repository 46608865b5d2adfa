#pragma once
// The set-up of the UI tests that draw on Wine's Direct3D 9 device and read the pixels back: the
// common UI set-up, with a 256 x 256 renderer on a hidden window as the current renderer (and the
// screen the same size) instead of the recording one. Frames clear the target and use the
// screen-space camera, as the game's interface pass does.

#include "UITestSupport.h"

#include "engine/dx9/RendererTestSupport.h"

#include "engine/main/NiColorRGBA.h"
#include "engine/main/NiPixelData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

class DeviceUITest : public UITest {
protected:
    static constexpr int kSize = 256;

    void SetUp() override;
    void TearDown() override;

    // One frame cleared to `background`, `draw` run with the screen-space camera; the presented
    // picture read back (null when any step failed).
    NiPixelDataPtr DrawFrame(const NiColorRGBA& background, const std::function<void()>& draw);

    // Writes a 32-bit top-down TGA below the interface folder; texel (x, y) is texel(x, y) as 0xAARRGGBB.
    void WriteTgaOf(const std::string& kName, uint16_t width, uint16_t height,
                    const std::function<uint32_t(uint32_t, uint32_t)>& texel);

    // Each channel of the pixel within `tolerance` of `expected` (0xRRGGBB).
    static testing::AssertionResult Near(const NiPixelData& pixels, uint32_t x, uint32_t y, uint32_t expected,
                                         uint32_t tolerance = 1);

    std::unique_ptr<ScopedRegistry> m_pRegistry;
    std::unique_ptr<RealRenderer> m_pReal;
};

} // namespace test

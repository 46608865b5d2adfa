#pragma once
// The set-up of the UI tests that draw on Wine's Direct3D 9 device and read the pixels back: a
// fixture's own set-up (the common UI one, or the fonts'), with a renderer on a hidden window (256 x 256
// unless the fixture asks for another size) as the current renderer (and the screen the same size)
// instead of the recording one. It
// draws with its own default material (the default shader). Frames clear the target and use the
// screen-space camera, as the game's interface pass does.

#include "support/ui/UITestSupport.h"

#include "support/d3d9/RendererTestSupport.h"

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/image/NiPixelData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace test {

// The device renderer of a test, from Start to Stop.
class UIDevice {
public:
    static constexpr int kSize = 256;

    // A back buffer of that size (with bStencil, a depth buffer with stencil bits, as the game asks); false
    // with Error() set when this display has no device.
    bool Start(int nWidth = kSize, int nHeight = kSize, bool bStencil = false);
    void Stop();
    // True when the started device's depth buffer has stencil bits.
    bool HasStencilBits() const;
    const std::string& Error() const { return m_kError; }
    NiDX9Renderer* Renderer() const { return m_pReal ? m_pReal->Renderer() : nullptr; }

    // One frame cleared to `background`, `draw` run with the screen-space camera; the presented
    // picture read back (null when any step failed).
    NiPixelDataPtr DrawFrame(const NiColorRGBA& background, const std::function<void()>& draw);

private:
    std::unique_ptr<ScopedRegistry> m_pRegistry;
    std::unique_ptr<RealRenderer> m_pReal;
    std::string m_kError;
};

// With bStencil, the device's depth buffer has stencil bits, as the game's has (a test that needs them
// is skipped on a display that cannot give them).
template <class Base, int nWidth = UIDevice::kSize, int nHeight = UIDevice::kSize, bool bStencil = false>
class DeviceTest : public Base {
protected:
    static constexpr int kSize = UIDevice::kSize;
    static constexpr int kWidth = nWidth;
    static constexpr int kHeight = nHeight;

    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        this->m_spRenderer = nullptr;  // the device renderer becomes the current one
        if (!m_kDevice.Start(kWidth, kHeight, bStencil))
            GTEST_SKIP() << m_kDevice.Error();
        if (bStencil && !m_kDevice.HasStencilBits())
            GTEST_SKIP() << "the device's depth buffer has no stencil bits";
        this->SetScreen(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The test's quads and textures went with its body; the device and its window go before the
        // common set-up is undone.
        m_kDevice.Stop();
        Base::TearDown();
    }

    NiPixelDataPtr DrawFrame(const NiColorRGBA& background, const std::function<void()>& draw)
    {
        return m_kDevice.DrawFrame(background, draw);
    }

    UIDevice m_kDevice;
};

using DeviceUITest = DeviceTest<UITest>;

// Writes a 32-bit top-down TGA into `folder`; texel (x, y) is texel(x, y) as 0xAARRGGBB.
void WriteTgaOf(TempDir& folder, const std::string& kName, uint16_t width, uint16_t height,
                const std::function<uint32_t(uint32_t, uint32_t)>& texel);

// Each channel of the pixel within `tolerance` of `expected` (0xRRGGBB).
testing::AssertionResult PixelNear(const NiPixelData& pixels, uint32_t x, uint32_t y, uint32_t expected,
                                   uint32_t tolerance = 1);

} // namespace test

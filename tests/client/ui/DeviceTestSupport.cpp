#include "DeviceTestSupport.h"

#include "support/ImageFileWriters.h"

#include "engine/dx9/NiDX9Renderer.h"

#include <cstdio>
#include <cstdlib>

namespace test {

void DeviceUITest::SetUp()
{
    UITest::SetUp();
    if (HasFatalFailure())
        return;
    m_spRenderer = nullptr;  // the device renderer becomes the current one
    m_pRegistry = std::make_unique<ScopedRegistry>();
    // The renderer's own default material (the default shader) draws the quads, not the standard
    // material the material library would hand every new renderer.
    const NiRenderer::InitialMaterialFactory pfnSaved = NiRenderer::GetInitialDefaultMaterialFactory();
    NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
    m_pReal = std::make_unique<RealRenderer>();
    NiRenderer::SetInitialDefaultMaterialFactory(pfnSaved);
    if (!m_pReal->IsValid())
        GTEST_SKIP() << m_pReal->Error();
    SetScreen(kSize, kSize);
}

void DeviceUITest::TearDown()
{
    // The quads the test keeps hold textures of this device: the test's objects go first (they are
    // members of the test body), then the device and its window, then the common set-up.
    m_pReal.reset();
    m_pRegistry.reset();
    UITest::TearDown();
}

NiPixelDataPtr DeviceUITest::DrawFrame(const NiColorRGBA& background, const std::function<void()>& draw)
{
    NiDX9Renderer& renderer = *m_pReal->Renderer();
    renderer.SetBackgroundColor(background);
    if (!renderer.BeginFrame())
        return nullptr;
    bool bDrawn = renderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    if (bDrawn) {
        renderer.SetScreenSpaceCameraData();
        draw();
        bDrawn = renderer.EndRenderTargetGroup();
    }
    const bool bEnded = renderer.EndFrame();
    if (!bDrawn || !bEnded || !renderer.DisplayFrame())
        return nullptr;
    return renderer.TakeScreenShot(nullptr);
}

void DeviceUITest::WriteTgaOf(const std::string& kName, uint16_t width, uint16_t height,
                              const std::function<uint32_t(uint32_t, uint32_t)>& texel)
{
    TgaFile kTga;
    kTga.width = width;
    kTga.height = height;
    kTga.depth = 32;
    kTga.descriptor = 0x28;  // top-down, 8 alpha bits
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = texel(x, y);
            kTga.pixels.insert(kTga.pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        }
    }
    const std::vector<uint8_t> kBytes = kTga.Bytes();
    m_kFolder.WriteFile(kName, kBytes.data(), kBytes.size());
}

testing::AssertionResult DeviceUITest::Near(const NiPixelData& pixels, uint32_t x, uint32_t y, uint32_t expected,
                                            uint32_t tolerance)
{
    const uint32_t actual = RgbAt(pixels, x, y);
    for (int shift : {0, 8, 16}) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (uint32_t(std::abs(a - e)) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%u, %u) is %06X, expected %06X", x, y, actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

} // namespace test

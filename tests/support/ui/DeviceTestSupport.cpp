/*
 * Runs a real DirectX 9 renderer for UI tests: Start creates it, DrawFrame renders one frame
 * through a callback and returns a screenshot, and Stop releases it. The helpers write a generated
 * texture as a TGA file and compare a screenshot's pixel with an expected colour.
 */
#include "support/ui/DeviceTestSupport.h"

#include "support/ImageFileWriters.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/render/NiRenderTargetGroup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace test {

bool UIDevice::Start(int nWidth, int nHeight, bool bStencil)
{
    m_pRegistry = std::make_unique<ScopedRegistry>();
    // The renderer's own default material (the default shader) draws the quads, not the standard
    // material the material library would hand every new renderer.
    const NiRenderer::InitialMaterialFactory pfnSaved = NiRenderer::GetInitialDefaultMaterialFactory();
    NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
    m_pReal = std::make_unique<RealRenderer>(nullptr, uint32_t(nWidth), uint32_t(nHeight),
                                             bStencil ? NiDX9Renderer::USE_STENCIL : 0u);
    // The factory is global, so it is put back right after the construction, before the result is
    // looked at; both outcomes then leave it as it was.
    NiRenderer::SetInitialDefaultMaterialFactory(pfnSaved);
    if (m_pReal->IsValid())
        return true;
    // The error must be copied before Stop destroys the renderer that holds it.
    m_kError = m_pReal->Error();
    Stop();
    return false;
}

void UIDevice::Stop()
{
    // The renderer was created after the registry and goes before it.
    m_pReal.reset();
    m_pRegistry.reset();
}

// Answers false as well when there is no renderer, no default group or no depth-stencil format.
bool UIDevice::HasStencilBits() const
{
    NiRenderTargetGroup* pGroup = Renderer() != nullptr ? Renderer()->GetDefaultRenderTargetGroup() : nullptr;
    const NiPixelFormat* pFormat = pGroup != nullptr ? pGroup->GetDepthStencilPixelFormat() : nullptr;
    return pFormat != nullptr && pFormat->GetBits(NiPixelFormat::COMP_STENCIL) != 0;
}

NiPixelDataPtr UIDevice::DrawFrame(const NiColorRGBA& background, const std::function<void()>& draw)
{
    NiDX9Renderer* pRenderer = Renderer();
    if (pRenderer == nullptr)
        return nullptr;
    pRenderer->SetBackgroundColor(background);
    if (!pRenderer->BeginFrame())
        return nullptr;
    bool bDrawn = pRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    if (bDrawn) {
        pRenderer->SetScreenSpaceCameraData();
        draw();
        bDrawn = pRenderer->EndRenderTargetGroup();
    }
    // Once BeginFrame has succeeded the frame is ended even if the target group failed, so that
    // the next call can begin a new one. A frame that failed is not displayed and gives null.
    const bool bEnded = pRenderer->EndFrame();
    if (!bDrawn || !bEnded || !pRenderer->DisplayFrame())
        return nullptr;
    return pRenderer->TakeScreenShot(nullptr);
}

void WriteTgaOf(TempDir& folder, const std::string& kName, uint16_t width, uint16_t height,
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
            // A texel is 0xAARRGGBB and is stored lowest byte first: 0x80FF4020 becomes 20 40 FF
            // 80, the blue, green, red, alpha order of a TGA file. Row 0 is written first, as the
            // top-down flag requires.
            kTga.pixels.insert(kTga.pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        }
    }
    const std::vector<uint8_t> kBytes = kTga.Bytes();
    folder.WriteFile(kName, kBytes.data(), kBytes.size());
}

testing::AssertionResult PixelNear(const NiPixelData& pixels, uint32_t x, uint32_t y, uint32_t expected,
                                   uint32_t tolerance)
{
    const uint32_t actual = RgbAt(pixels, x, y);
    // Blue, green and red are each held to the tolerance on their own, and alpha is not compared.
    // With tolerance 2, 0x82 passes for an expected 0x80 and 0x83 fails.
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

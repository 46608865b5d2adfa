// World quads and preview targets drawn on Wine's device and read back: a cleared target, a preview's
// display over the window, and a half-transparent quad in front of the camera.
#include "support/ui/DeviceTestSupport.h"
#include "WorldQuadTestSupport.h"

#include "client/ui/CBillboard.h"
#include "client/ui/cRenderTex.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/image/NiSourceTexture.h"

#include <cstring>

namespace test {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

using WorldQuadDeviceTest = DeviceTest<WorldQuadTest<UITest>>;

// One 32-bit texel of a render target's first buffer, copied to system memory through the device (a
// rendered texture cannot be locked); 0xDEADBEEF when any step fails.
uint32_t TexelOf(NiDX9Renderer& kRenderer, const NiRenderTargetGroup& kGroup, uint32_t x, uint32_t y)
{
    constexpr uint32_t kFailed = 0xDEADBEEF;
    const auto* pData = static_cast<const NiDX92DBufferData*>(kGroup.GetBufferRendererData(0));
    IDirect3DSurface9* pSurface = pData != nullptr ? pData->GetSurface() : nullptr;
    IDirect3DDevice9* pDevice = kRenderer.GetD3DDevice();
    D3DSURFACE_DESC kDesc;
    if (pSurface == nullptr || pDevice == nullptr || FAILED(pSurface->GetDesc(&kDesc)))
        return kFailed;
    IDirect3DSurface9* pCopy = nullptr;
    if (FAILED(pDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format, D3DPOOL_SYSTEMMEM, &pCopy,
                                                    nullptr)))
        return kFailed;
    uint32_t uValue = kFailed;
    D3DLOCKED_RECT kLocked;
    if (SUCCEEDED(pDevice->GetRenderTargetData(pSurface, pCopy)) &&
        SUCCEEDED(pCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
        std::memcpy(&uValue, static_cast<const uint8_t*>(kLocked.pBits) + size_t(y) * kLocked.Pitch + size_t(x) * 4,
                    sizeof uValue);
        pCopy->UnlockRect();
    }
    pCopy->Release();
    return uValue;
}

TEST_F(WorldQuadDeviceTest, APreviewTargetClearsToTransparentBlackAndItsDisplayShowsTheBackground)
{
    WriteTgaOf(m_kFolder, "Red.tga", 4, 4, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(kSize, kSize, "Red.tga"));
    cRenderTex kEmpty;
    ASSERT_TRUE(kEmpty.Init(kSize, kSize, nullptr));

    NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), [&] {
        kEmpty.BeginRender();
        kEmpty.EndRender(nullptr, 0, 0);
        kPreview.BeginRender();
        kPreview.RenderCharacter(nullptr, nullptr, false);  // no object loaded: the backgrounds only
        kPreview.EndRender(nullptr, 40, 40);
    });
    ASSERT_NE(spScreen, nullptr);

    EXPECT_EQ(TexelOf(*m_kDevice.Renderer(), *kEmpty.GetTarget(), 10, 10), 0u) << "transparent black";
    EXPECT_EQ(TexelOf(*m_kDevice.Renderer(), *kEmpty.GetTarget(), 200, 120), 0u);

    // The display is the design size scaled to the 256 x 256 screen, at (40, 40).
    const CsPoint kSizeShown = kPreview.GetDisplay()->GetSize();
    ASSERT_GT(kSizeShown.x, 4);
    EXPECT_TRUE(PixelNear(*spScreen, 40 + uint32_t(kSizeShown.x) / 2, 40 + uint32_t(kSizeShown.y) / 2, kRed));
    EXPECT_TRUE(PixelNear(*spScreen, 20, 20, kBlue)) << "outside the display";
}

TEST_F(WorldQuadDeviceTest, AHalfTransparentQuadInFrontOfTheCameraBlendsAtItsCentre)
{
    WriteTgaOf(m_kFolder, "White.tga", 4, 4, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromFile((m_kFolder.Narrow() + "\\White.tga").c_str());
    // The camera at the origin looks along +x (up +y, right +z) over a 90 degree view.
    NiFrustum kFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f, false);
    m_spCamera->SetViewFrustum(kFrustum);
    m_spCamera->Update(0.0f);

    CBillboard kQuad;
    kQuad.Init(20.0f, 20.0f, spTexture);
    kQuad.SetColor(1.0f, 0.0f, 0.0f);
    bool bDrawn = false;
    NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), [&] {
        m_kDevice.Renderer()->SetCameraData(m_spCamera->GetWorldLocation(), m_spCamera->GetWorldDirection(),
                                           m_spCamera->GetWorldUpVector(), m_spCamera->GetWorldRightVector(),
                                           m_spCamera->GetViewFrustum(), m_spCamera->GetViewPort());
        bDrawn = kQuad.DrawAlpha(100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    });
    ASSERT_NE(spScreen, nullptr);
    EXPECT_TRUE(bDrawn);
    EXPECT_TRUE(PixelNear(*spScreen, kSize / 2, kSize / 2, 0x800080, 3)) << "red at half alpha over blue";
    EXPECT_TRUE(PixelNear(*spScreen, 10, 10, kBlue)) << "beside the quad";
}

} // namespace
} // namespace test

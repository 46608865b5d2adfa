// The engine facade's post effects. While one is on, the frame's scene is drawn into an off-screen
// target (multisampled like the back buffer), copied into a texture at the end of the 3D pass and
// composed onto the screen by full-screen passes of shaders found by name:
//   bloom:          "BrightPath" and twice "GaussianBlur_2" into a quarter-size target, then
//                   "GaussianBlur" onto the screen;
//   depth of field: "DepthOfField" onto the screen.
// The blur passes step by the full screen's texels although their target is a quarter of its size:
// the look of the data is tuned to that.
#include "client/app/engine/CEngine.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9BaseTextureData.h"
#include "engine/dx9/NiDX9Direct3DBufferData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cmath>

static_assert(sizeof(NiPoint2) == 2 * sizeof(float), "sample offsets are sent as packed pairs");

namespace {

// What every post-effect texture asks of the renderer: the renderer's own choice of layout, alpha
// and mipmapping, and the render-target creation flag.
constexpr uint32_t kRenderedTextureFlag = 0x100;

constexpr char kBrightPass[] = "BrightPath";
constexpr char kQuarterBlur[] = "GaussianBlur_2";
constexpr char kComposeBlur[] = "GaussianBlur";
constexpr char kDepthOfField[] = "DepthOfField";

// The Gaussian's normalising factor 1 / sqrt(2 pi 7) and the divisor of its exponent.
constexpr float kGaussianArea = 43.9822998046875f;
constexpr float kGaussianSpread = -98.0f;

uint32_t SettingsAntiAliasing()
{
    return g_pResist != nullptr ? g_pResist->m_Global.nAntiAlias : 0;
}

// The anti-aliasing setting as a sample count: 2, 4, 6 or 8 samples, anything else none.
D3DMULTISAMPLE_TYPE MultisampleOf(uint32_t uAntiAlias)
{
    switch (uAntiAlias) {
    case 0x10000: return D3DMULTISAMPLE_2_SAMPLES;
    case 0x30000: return D3DMULTISAMPLE_4_SAMPLES;
    case 0x50000: return D3DMULTISAMPLE_6_SAMPLES;
    case 0x70000: return D3DMULTISAMPLE_8_SAMPLES;
    default: return D3DMULTISAMPLE_NONE;
    }
}

// The surface behind a buffer of a render-target group, or null.
NiDX92DBufferData* BufferDataOf(const NiRenderTargetGroup* pGroup)
{
    return pGroup != nullptr ? static_cast<NiDX92DBufferData*>(pGroup->GetBufferRendererData(0)) : nullptr;
}

// base map = the scene (no filtering), shader maps = the extra targets (clamped, bilinear), replacing.
NiTexturingProperty* MakeComposingProperty(NiTexture* pScene, NiTexture* pFirst, NiTexture* pSecond)
{
    auto* pProperty = new NiTexturingProperty;
    pProperty->SetFirstMapTexture(pScene);
    pProperty->SetShaderMap(0, new NiTexturingProperty::ShaderMap(pFirst, 0, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                  NiTexturingProperty::FILTER_BILERP));
    if (pSecond != nullptr)
        pProperty->SetShaderMap(1, new NiTexturingProperty::ShaderMap(pSecond, 1, 0,
                                                                      NiTexturingProperty::WRAP_S_WRAP_T,
                                                                      NiTexturingProperty::FILTER_BILERP));
    pProperty->SetFirstMapMode(NiTexturingProperty::FILTER_NEAREST);
    pProperty->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    return pProperty;
}

NiScreenFillingRenderViewPtr MakeComposingView(NiTexturingProperty* pProperty)
{
    NiScreenFillingRenderViewPtr spView = new NiScreenFillingRenderView;
    NiScreenElements* pQuad = spView->GetScreenQuad();
    pQuad->AddProperty(pProperty);
    pQuad->RefreshPropertyState();
    return spView;
}

void SendGlobal(const char* pcName, uint32_t uSize, const void* pvData)
{
    // A name no loaded shader registered is simply not known to the registry.
    NiShaderRegistry::SetGlobalConstant(NiSharedString(pcName), uSize, pvData);
}

} // namespace

void CEngine::SetPostEffect(int nMode)
{
    for (;;) {
        if (m_bPostEffectAvailable == 0)
            nMode = POST_NONE;
        m_nPostEffectMode = nMode;
        bool bCreated = false;
        if (nMode == POST_BLOOM)
            bCreated = CreateBloom();
        else if (nMode == POST_DEPTH_OF_FIELD)
            bCreated = CreateDepthOfField();
        else
            return;
        if (bCreated)
            return;
        m_bPostEffectAvailable = 0;
    }
}

void CEngine::ResetPostEffects()
{
    ReleasePostEffects();
    m_bPostEffectAvailable = 1;
    const uint32_t uBlur = g_pResist != nullptr ? g_pResist->m_Global.nBlur : 0;
    m_nPostEffectMode = uBlur == 1 ? POST_BLOOM : POST_NONE;
}

void CEngine::ReleasePostEffects()
{
    m_spBloomTarget = nullptr;
    m_spBloomView = nullptr;
    m_spDofQuarterTarget = nullptr;
    m_spDofFullTarget = nullptr;
    m_spDofView = nullptr;
    m_spSceneTexture = nullptr;
    m_spSceneTarget = nullptr;
}

void CEngine::RestorePostEffects(bool bBefore)
{
    if (m_spSceneTarget == nullptr)
        return;
    if (bBefore) {
        // The scene's render target is the game's own default-pool surface, which would stop the reset;
        // the renderer itself lets the rendered textures go and makes them again.
        if (NiDX92DBufferData* pData = BufferDataOf(m_spSceneTarget))
            pData->ReleaseReferences();
        return;
    }
    ReleasePostEffects();
    bool bCreated = true;
    if (m_nPostEffectMode == POST_BLOOM)
        bCreated = CreateBloom();
    else if (m_nPostEffectMode == POST_DEPTH_OF_FIELD)
        bCreated = CreateDepthOfField(); // its objects lost their surfaces just like the bloom's
    if (!bCreated) {
        m_bPostEffectAvailable = 0;
        m_nPostEffectMode = POST_NONE;
    }
}

NiRenderedTexturePtr CEngine::CreatePostTexture(int nWidth, int nHeight) const
{
    if (m_spRenderer == nullptr || nWidth <= 0 || nHeight <= 0)
        return nullptr;
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::FormatPrefs::PIXEL_LAYOUT_DEFAULT;
    kPrefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHA_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_DEFAULT;
    return NiRenderedTexture::Create(static_cast<uint32_t>(nWidth), static_cast<uint32_t>(nHeight), m_spRenderer,
                                     kPrefs, kRenderedTextureFlag);
}

bool CEngine::CreateSceneTarget()
{
    if (m_spSceneTarget != nullptr)
        return true;
    m_spSceneTexture = CreatePostTexture(g_nScreenWidth, g_nScreenHeight);
    if (m_spSceneTexture == nullptr)
        return false;

    const auto* pTextureData = static_cast<const NiDX9BaseTextureData*>(m_spSceneTexture->GetRendererData());
    IDirect3DDevice9* pDevice = m_spRenderer->GetD3DDevice();
    if (pTextureData == nullptr || pDevice == nullptr) {
        m_spSceneTexture = nullptr;
        return false;
    }

    m_uSceneAntiAlias = SettingsAntiAliasing();
    const uint32_t uFrameBufferMode = m_spRenderer->GetCreationParameters().m_uiFrameBufferMode;
    const DWORD dwQuality = uFrameBufferMode == NiDX9Renderer::FBMODE_DEFAULT ||
                                    uFrameBufferMode == NiDX9Renderer::FBMODE_LOCKABLE
                                ? 0
                                : (uFrameBufferMode & 0xFFFFu);
    IDirect3DSurface9* pSurface = nullptr;
    if (FAILED(pDevice->CreateRenderTarget(m_spSceneTexture->GetWidth(), m_spSceneTexture->GetHeight(),
                                           pTextureData->GetD3DFormat(), MultisampleOf(m_uSceneAntiAlias), dwQuality,
                                           FALSE, &pSurface, nullptr)) ||
        pSurface == nullptr) {
        m_spSceneTexture = nullptr;
        return false;
    }

    Ni2DBufferPtr spBuffer;
    if (NiDX9Direct3DBufferData::Create(pSurface, spBuffer) == nullptr || spBuffer == nullptr) {
        m_spSceneTexture = nullptr;
        return false;
    }
    m_spSceneTarget = NiRenderTargetGroup::Create(spBuffer, m_spRenderer, /*useDefaultDepthStencil=*/false,
                                                  /*createDepthStencil=*/true);
    if (m_spSceneTarget == nullptr) {
        m_spSceneTexture = nullptr;
        return false;
    }
    return true;
}

void CEngine::ResolveSceneTarget()
{
    NiDX92DBufferData* pSource = BufferDataOf(m_spSceneTarget);
    const auto* pTextureData = m_spSceneTexture != nullptr
                                   ? static_cast<const NiDX9BaseTextureData*>(m_spSceneTexture->GetRendererData())
                                   : nullptr;
    IDirect3DDevice9* pDevice = m_spRenderer != nullptr ? m_spRenderer->GetD3DDevice() : nullptr;
    if (pSource == nullptr || pSource->GetSurface() == nullptr || pTextureData == nullptr || pDevice == nullptr)
        return;
    IDirect3DBaseTexture9* pBase = pTextureData->GetD3DTexture();
    if (pBase == nullptr || pBase->GetType() != D3DRTYPE_TEXTURE)
        return;
    IDirect3DSurface9* pLevel = nullptr;
    if (FAILED(static_cast<IDirect3DTexture9*>(pBase)->GetSurfaceLevel(0, &pLevel)) || pLevel == nullptr)
        return;
    pDevice->StretchRect(pSource->GetSurface(), nullptr, pLevel, nullptr, D3DTEXF_NONE);
    pLevel->Release();
}

bool CEngine::CreateBloom()
{
    if (m_spBloomTarget != nullptr)
        return true;
    if (!CreateSceneTarget())
        return false;

    NiRenderedTexturePtr spQuarter = CreatePostTexture(g_nScreenWidth / 4, g_nScreenHeight / 4);
    if (spQuarter == nullptr) {
        ReleasePostEffects();
        return false;
    }
    m_spBloomTarget = NiRenderTargetGroup::Create(spQuarter->GetBuffer(), m_spRenderer,
                                                  /*useDefaultDepthStencil=*/false, /*createDepthStencil=*/true);
    if (m_spBloomTarget == nullptr) {
        spQuarter = nullptr;
        ReleasePostEffects();
        return false;
    }
    m_spBloomView = MakeComposingView(MakeComposingProperty(m_spSceneTexture, spQuarter, nullptr));
    return true;
}

bool CEngine::CreateDepthOfField()
{
    if (m_spDofQuarterTarget != nullptr)
        return true;
    if (!CreateSceneTarget())
        return false;

    NiRenderedTexturePtr spQuarter = CreatePostTexture(g_nScreenWidth / 4, g_nScreenHeight / 4);
    if (spQuarter != nullptr)
        m_spDofQuarterTarget = NiRenderTargetGroup::Create(spQuarter->GetBuffer(), m_spRenderer,
                                                           /*useDefaultDepthStencil=*/false,
                                                           /*createDepthStencil=*/true);
    NiRenderedTexturePtr spFull;
    if (m_spDofQuarterTarget != nullptr)
        spFull = CreatePostTexture(g_nScreenWidth, g_nScreenHeight);
    if (spFull != nullptr)
        m_spDofFullTarget = NiRenderTargetGroup::Create(spFull->GetBuffer(), m_spRenderer,
                                                        /*useDefaultDepthStencil=*/true,
                                                        /*createDepthStencil=*/false);
    if (m_spDofFullTarget == nullptr) {
        ReleasePostEffects();
        return false;
    }
    m_spDofView = MakeComposingView(MakeComposingProperty(m_spSceneTexture, spQuarter, spFull));
    return true;
}

void CEngine::ApplyShader(NiGeometry* pGeometry, const char* pcShaderName)
{
    // The material of a shader name is shared by every geometry drawn with it; the geometry's entry
    // keeps it alive.
    pGeometry->AddMaterial(NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(pcShaderName, false));
}

void CEngine::RenderPostEffect()
{
    // The world engine's deferred entries of the frame first, far to near, seen by the game camera's
    // active camera (nothing before the camera exists).
    if (NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr)
        g_SortList.Render(pCamera);
    if (m_nPostEffectMode == POST_BLOOM)
        RenderBloom();
    else if (m_nPostEffectMode == POST_DEPTH_OF_FIELD)
        RenderDepthOfField();
}

void CEngine::RenderBloom()
{
    if (m_spRenderer == nullptr || m_spBloomTarget == nullptr || m_spBloomView == nullptr)
        return;
    NiScreenElements* pQuad = m_spBloomView->GetScreenQuad();

    m_spRenderer->EndRenderTargetGroup();
    ResolveSceneTarget();

    m_spRenderer->BeginUsingRenderTargetGroup(m_spBloomTarget, kClearAll);
    SetScreenSpaceCamera();
    ApplyShader(pQuad, kBrightPass);
    pQuad->RenderImmediate(m_spRenderer);

    ApplyShader(pQuad, kQuarterBlur); // vertically ...
    SetGaussianSamples(0.0f, 1.0f / static_cast<float>(g_nScreenHeight), kGaussianSamples);
    pQuad->RenderImmediate(m_spRenderer);
    SetGaussianSamples(1.0f / static_cast<float>(g_nScreenWidth), 0.0f, kGaussianSamples); // ... then across
    pQuad->RenderImmediate(m_spRenderer);
    m_spRenderer->EndRenderTargetGroup();

    m_spRenderer->BeginUsingDefaultRenderTargetGroup(kClearAll);
    SetScreenSpaceCamera();
    ApplyShader(pQuad, kComposeBlur);
    pQuad->RenderImmediate(m_spRenderer);
}

void CEngine::RenderDepthOfField()
{
    if (m_spRenderer == nullptr || m_spDofView == nullptr)
        return;
    m_spRenderer->EndRenderTargetGroup();
    ResolveSceneTarget();

    // The pass clears to its own background; the renderer's is given back afterwards so that later
    // clears keep theirs.
    NiColorRGBA kBackground;
    m_spRenderer->GetBackgroundColor(kBackground);
    m_spRenderer->SetBackgroundColor(
        NiColorRGBA(m_afDofBackground[0], m_afDofBackground[1], m_afDofBackground[2], m_afDofBackground[3]));
    m_spRenderer->BeginUsingDefaultRenderTargetGroup(kClearAll);
    SetScreenSpaceCamera();
    NiScreenElements* pQuad = m_spDofView->GetScreenQuad();
    ApplyShader(pQuad, kDepthOfField);
    pQuad->RenderImmediate(m_spRenderer);
    m_spRenderer->SetBackgroundColor(kBackground);
}

void CEngine::SetGaussianSamples(float fDu, float fDv, int nSamples)
{
    const int n = nSamples < 0 ? 0 : (nSamples > kGaussianSamples ? kGaussianSamples : nSamples);
    const float c = 1.0f / std::sqrt(kGaussianArea);
    float fSum = 0.0f;
    if (n > 0) {
        m_afSampleWeights[0] = c * std::exp(0.0f);
        m_akSampleOffsets[0] = NiPoint2(0.0f, 0.0f);
        fSum = m_afSampleWeights[0];
    }
    for (int i = 0; i < n / 2; ++i) {
        const float x = static_cast<float>(i + 1);
        const float g = c * std::exp(x * x / kGaussianSpread);
        m_afSampleWeights[2 * i + 1] = g;
        m_afSampleWeights[2 * i + 2] = g;
        fSum += 2.0f * g;
        const float m = static_cast<float>(2 * i) + 1.5f;
        m_akSampleOffsets[2 * i + 1] = NiPoint2(m * fDu, m * fDv);
        m_akSampleOffsets[2 * i + 2] = NiPoint2(-m * fDu, -m * fDv);
    }
    for (int i = 0; i < n; ++i)
        m_afSampleWeights[i] /= fSum;

    const float fCount = static_cast<float>(n);
    const uint32_t uCount = static_cast<uint32_t>(n);
    SendGlobal("g_sampleCount", sizeof(float), &fCount);
    SendGlobal("g_SampleOffsets", uCount * static_cast<uint32_t>(sizeof(NiPoint2)), m_akSampleOffsets);
    SendGlobal("g_SampleWeights", uCount * static_cast<uint32_t>(sizeof(float)), m_afSampleWeights);
}

void CEngine::SetGaussianValue(float fA, float fB, float fC)
{
    m_afGaussianValue[0] = fA;
    m_afGaussianValue[1] = fB;
    m_afGaussianValue[2] = fC;
    if (m_spBloomTarget != nullptr)
        SendGlobal("g_GaussianVal", sizeof(m_afGaussianValue), m_afGaussianValue);
}

// The engine facade's frame: time, the renderer's frame steps, render targets, the camera matrices,
// screen projection and debug text.
#include "client/app/engine/CEngine.h"

#include "client/app/engine/CInput.h"
#include "client/map/CsGBCamera.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/shell/ShellGlobals.h"

#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/system/EngineServices.h"

#include <d3dx9.h>

namespace {

// The smallest step a frame that went backwards in time counts as.
constexpr float kSmallestStep = 1e-8f;

// One clock serves every engine object in the process. SetClock replaces null with the default, so
// UpdateTime can call through it without a check.
CEngine::ClockFunction g_pfnClock = &EngineClockSeconds;

} // namespace

// Hands back the clock that was in use, so a caller can install its own for a while and then
// restore the old one. Null selects the default clock.
CEngine::ClockFunction CEngine::SetClock(ClockFunction pfnClock)
{
    const ClockFunction pfnPrevious = g_pfnClock;
    g_pfnClock = pfnClock != nullptr ? pfnClock : &EngineClockSeconds;
    return pfnPrevious;
}

bool CEngine::Update()
{
    // Input is polled before the time is measured, so it is refreshed even on a call where
    // UpdateTime returns false.
    if (m_pInput != nullptr)
        m_pInput->Update();
    return UpdateTime();
}

bool CEngine::UpdateTime()
{
    // Must be read before MeasureTime advances the accumulated time, or the step below would come
    // out as zero.
    g_fPrevGameTime = m_kFrame.GetAccumulatedTime();
    // On this early return g_dGameTime and g_fDeltaTime keep the values of the last measured
    // frame.
    if (!m_kFrame.MeasureTime(g_pfnClock()))
        return false;
    const float fNow = m_kFrame.GetAccumulatedTime();
    g_dGameTime = fNow;
    g_fDeltaTime = fNow - g_fPrevGameTime;
    // Only a negative step is replaced; a step of exactly zero passes through, so code dividing by
    // g_fDeltaTime must allow for it.
    if (g_fDeltaTime < 0.0f)
        g_fDeltaTime = kSmallestStep;
    return m_kFrame.UpdateFrameRate();
}

bool CEngine::BeginFrame()
{
    if (m_spRenderer == nullptr || m_nDeviceStatus == NiDX9Renderer::RECREATESTATUS_FAILED)
        return false;
    return m_spRenderer->BeginFrame();
}

bool CEngine::EndFrame()
{
    return m_spRenderer != nullptr && m_spRenderer->EndFrame();
}

bool CEngine::DisplayFrame()
{
    return m_spRenderer != nullptr && m_spRenderer->DisplayFrame();
}

NiRenderTargetGroup* CEngine::GetRenderTarget() const
{
    // Both effects draw the scene into the same off-screen target. Without that target the scene
    // goes to the renderer's default group, even if a mode is set.
    if ((m_nPostEffectMode == POST_BLOOM || m_nPostEffectMode == POST_DEPTH_OF_FIELD) && m_spSceneTarget != nullptr)
        return m_spSceneTarget;
    return m_spRenderer != nullptr ? m_spRenderer->GetDefaultRenderTargetGroup() : nullptr;
}

bool CEngine::BeginRenderTarget(uint32_t uClearMode)
{
    return DrawFrameTarget(/*bDefaultGroup=*/false, uClearMode);
}

bool CEngine::BeginDefaultRenderTarget(uint32_t uClearMode)
{
    return DrawFrameTarget(/*bDefaultGroup=*/true, uClearMode);
}

bool CEngine::DrawFrameTarget(bool bDefaultGroup, uint32_t uClearMode)
{
    if (m_spRenderer == nullptr)
        return false;
    const bool bBegun = bDefaultGroup ? m_spRenderer->BeginUsingDefaultRenderTargetGroup(uClearMode)
                                      : m_spRenderer->BeginUsingRenderTargetGroup(GetRenderTarget(), uClearMode);
    // The frame's draws see the world through the game camera: the screen pass of the frame before left
    // the renderer with its screen-space camera, and nothing else in the world frame hands it back.
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    if (bBegun && pCamera != nullptr)
        nsCSGBFUNC::HandCameraToRenderer(*m_spRenderer, *pCamera);
    // Comes after the camera is handed over because it reads the matrices back from the renderer.
    // It also runs when the begin failed or there is no camera, and then stores whatever the
    // renderer holds.
    TakeCameraState();
    return bBegun;
}

// Needs a renderer; DrawFrameTarget has checked for one. WorldToScreen works from this snapshot,
// not from the live camera.
void CEngine::TakeCameraState()
{
    m_kView = m_spRenderer->GetViewMatrix();
    m_kProjection = m_spRenderer->GetProjectionMatrix();
    // D3DX multiplies row vectors from the left, so view comes first and projection second.
    D3DXMatrixMultiply(reinterpret_cast<D3DXMATRIX*>(&m_kViewProjection), reinterpret_cast<const D3DXMATRIX*>(&m_kView),
                       reinterpret_cast<const D3DXMATRIX*>(&m_kProjection));
    if (IDirect3DDevice9* pDevice = m_spRenderer->GetD3DDevice())
        pDevice->GetViewport(&m_kViewport);
}

bool CEngine::EndRenderTarget()
{
    return m_spRenderer != nullptr && m_spRenderer->EndRenderTargetGroup();
}

void CEngine::SetNullRenderTarget()
{
    // Ends a group only if one is active, so it may be called at any point of the frame.
    if (m_spRenderer != nullptr && m_spRenderer->IsRenderTargetGroupActive())
        m_spRenderer->EndRenderTargetGroup();
}

void CEngine::SetScreenSpaceCamera()
{
    if (m_spRenderer != nullptr)
        m_spRenderer->SetScreenSpaceCameraData(nullptr);
}

void CEngine::SetBackgroundColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    NiRenderer* pRenderer = m_spRenderer != nullptr ? static_cast<NiRenderer*>(m_spRenderer) : NiRenderer::GetCurrent();
    if (pRenderer != nullptr)
        pRenderer->SetBackgroundColor(NiColorRGBA(fRed, fGreen, fBlue, fAlpha));
}

NiPoint3 CEngine::WorldToScreen(const NiPoint3& kPoint) const
{
    const D3DXVECTOR3 kIn(kPoint.x, kPoint.y, kPoint.z);
    D3DXVECTOR4 kOut;
    // Takes the point with w = 1 and keeps the resulting w, which the divisions below need for
    // perspective.
    D3DXVec3Transform(&kOut, &kIn, reinterpret_cast<const D3DXMATRIX*>(&m_kViewProjection));
    const float fWidth = static_cast<float>(m_kViewport.Width);
    const float fHeight = static_cast<float>(m_kViewport.Height);
    NiPoint3 kScreen;
    // Maps -1..1 to the viewport's width: in an 800 wide viewport at X 0, a centred point gives (0
    // + 1) * 800 * 0.5 + 0.5 = 400.5.
    kScreen.x = (kOut.x / kOut.w + 1.0f) * fWidth * 0.5f + static_cast<float>(m_kViewport.X) + 0.5f;
    // Flipped, because y grows upwards in clip space but downwards on the screen.
    kScreen.y = (1.0f - kOut.y / kOut.w) * fHeight * 0.5f + static_cast<float>(m_kViewport.Y) + 0.5f;
    kScreen.z = m_kViewport.MinZ + (m_kViewport.MaxZ - m_kViewport.MinZ) * (kOut.z / kOut.w);
    return kScreen;
}

void CEngine::DrawText(int x, int y, uint32_t uColor, const wchar_t* szText, uint32_t uFormat)
{
    if (m_pDebugFont == nullptr || szText == nullptr)
        return;
    // A centred text centres on x: its rectangle of no width reaches from 2x to 0.
    RECT kRect{(uFormat & DT_CENTER) != 0 ? 2 * x : x, y, 0, 0};
    // The rectangle has no height, so without DT_NOCLIP the text would be clipped away.
    m_pDebugFont->DrawTextW(nullptr, szText, -1, &kRect, uFormat | DT_NOCLIP, uColor);
}

void CEngine::DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* szText, uint32_t uFormat)
{
    // The mask keeps only the alpha, so the shadow is black and fades with the text: 0x80FF2010
    // gives 0x80000000. It is drawn first so that the text lies over it.
    DrawText(x + 1, y + 1, uColor & 0xFF000000u, szText, uFormat);
    DrawText(x, y, uColor, szText, uFormat);
}

void CEngine::DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                           const wchar_t* szText)
{
    if (m_pDebugFont == nullptr || szText == nullptr)
        return;
    RECT kRect{x, y, x + nWidth, y + nHeight};
    // The rectangle aligns the text but does not cut it: text that is too long runs past the
    // edges.
    m_pDebugFont->DrawTextW(nullptr, szText, -1, &kRect, uFormat | DT_NOCLIP, uColor);
}

void CEngine::DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                                 const wchar_t* szText)
{
    // The whole rectangle moves by one pixel at the same size, so the shadow is laid out exactly
    // like the text.
    DrawTextRect(x + 1, y + 1, nWidth, nHeight, uColor & 0xFF000000u, uFormat, szText);
    DrawTextRect(x, y, nWidth, nHeight, uColor, uFormat, szText);
}

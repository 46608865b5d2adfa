/*
 * Draws one preview object into an off-screen texture and then shows that texture on the screen as
 * a sprite. The Render operations share one path: describe the object, fill a camera placement,
 * let PlaceCamera hand the placed camera to the renderer, then draw. They check that the target
 * exists, not that it is the open one, so BeginRender or BeginRenderColor has to come first.
 * EndRender closes the pass and replaces the background colour that BeginRenderColor changed. The
 * blink state runs apart from this and reaches the picture through the background sprite's alpha.
 */
#include "client/ui/cRenderTex.h"

#include "client/shell/ShellGlobals.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/render/NiRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Texture preferences of the target: the renderer's defaults with a background picture; otherwise the
// layout and alpha format of a picture without mipmaps (the renderer's numbering).
constexpr NiTexture::FormatPrefs kPrefsWithBackground{6, 3, 2};
constexpr NiTexture::FormatPrefs kPrefsPlain{12, 2, 0};
constexpr uint32_t kRenderTargetFlag = 0x100;
constexpr float kRotPitch = -0.3f;

void HandCameraToRenderer(NiRenderer& kRenderer, const NiCamera& kCamera)
{
    kRenderer.SetCameraData(kCamera.GetWorldLocation(), kCamera.GetWorldDirection(), kCamera.GetWorldUpVector(),
                            kCamera.GetWorldRightVector(), kCamera.GetViewFrustum(), kCamera.GetViewPort());
}

// Any other frame state makes EndRender skip the drawing to the screen.
bool IsInsideFrame(const NiRenderer& kRenderer)
{
    const NiRenderer::FrameState eState = kRenderer.GetFrameState();
    return eState == NiRenderer::FRAMESTATE_INSIDE_FRAME || eState == NiRenderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME ||
           eState == NiRenderer::FRAMESTATE_INTERNAL_FRAME;
}

} // namespace

cRenderTex::~cRenderTex() = default;

// The minimum applies before the zoom, so a zoom below 1 can bring the camera nearer than 250. A
// scaled height of 120 gives 120 x sqrt(36) x 0.15 = 108, raised to 250; a height of 480 gives 480
// x 12 x 0.15 = 864. The minimum stops mattering at a height of about 210.
float cRenderTex::CharacterDistance(float fScaledHeight, float fZoom)
{
    const float fDistance = fScaledHeight * std::sqrt(fScaledHeight * 0.3f) * 0.15f;
    return std::max(fDistance, kMinDistance) * fZoom;
}

bool cRenderTex::Init(int nWidth, int nHeight, const char* pcBackground)
{
    // The old objects go before anything can fail, so a failed Init leaves m_spTarget null, which
    // is what the render and end operations test.
    m_spTarget = nullptr;
    m_spTexture = nullptr;
    m_pDisplay.reset();
    m_pBackground.reset();
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr || nWidth <= 0 || nHeight <= 0)
        return false;
    const bool bBackground = pcBackground != nullptr && pcBackground[0] != 0;
    m_spTexture = NiRenderedTexture::Create(static_cast<uint32_t>(nWidth), static_cast<uint32_t>(nHeight), pRenderer,
                                            bBackground ? kPrefsWithBackground : kPrefsPlain, kRenderTargetFlag);
    if (!m_spTexture)
        return false;
    m_spTarget = NiRenderTargetGroup::Create(m_spTexture->GetBuffer(), pRenderer, /*useDefaultDepthStencil=*/false,
                                             /*createDepthStencil=*/true);
    // Texture and target are kept together or not at all.
    if (!m_spTarget) {
        m_spTexture = nullptr;
        return false;
    }
    m_pDisplay = std::make_unique<cSprite>();
    // The sprite has the texture's size, and PlaceCamera later reads that size as the camera's
    // aspect.
    m_pDisplay->InitTex(nullptr, 0, 0, nWidth, nHeight, m_spTexture, true, 1.0f, 1.0f, 1.0f);
    if (bBackground) {
        m_pBackground = std::make_unique<cSprite>();
        m_pBackground->Init(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, pcBackground, false, 1.0f, 1.0f, 1.0f);
    }
    // The pulse's direction is left out because SetBlink sets it before a pulse can run.
    m_fBlinkValue = 1.0f;
    m_fBlinkMax = 1.0f;
    m_fBlinkMin = 0.0f;
    m_fBlinkSpeed = 1.0f;
    m_bBlink = false;
    m_kLines.SetAlpha(1.0f);
    return true;
}

bool cRenderTex::SetSecondBackground(const char* pcFile)
{
    // Null keeps a picture that was set earlier.
    if (pcFile == nullptr)
        return true;
    m_pSecondBackground = std::make_unique<cSprite>();
    m_pSecondBackground->Init(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, pcFile, false, 1.0f, 1.0f, 1.0f);
    return true;
}

void cRenderTex::BeginRender()
{
    BeginRenderColor(NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), NiRenderer::CLEAR_ALL);
}

void cRenderTex::BeginRenderColor(const NiColorRGBA& kColor, uint32_t uClearFlags)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (!m_spTarget || pRenderer == nullptr)
        return;
    // A target that is still open has to be ended before another one is begun.
    if (pRenderer->IsRenderTargetGroupActive())
        pRenderer->EndRenderTargetGroup();
    // This must be read before the next line overwrites it; EndRender starts from the saved value.
    pRenderer->GetBackgroundColor(m_kSavedBackground);
    pRenderer->SetBackgroundColor(kColor);
    pRenderer->BeginUsingRenderTargetGroup(m_spTarget, uClearFlags);
}

// RenderCharacter and RenderObjectCentre call this before they place the camera, because it
// switches the renderer to the screen-space camera that sprites need. The second background is
// drawn first and so lies behind the other one.
void cRenderTex::DrawBackgrounds()
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr || (!m_pSecondBackground && !m_pBackground))
        return;
    pRenderer->SetScreenSpaceCameraData();
    if (m_pSecondBackground)
        m_pSecondBackground->Render();
    if (m_pBackground)
        m_pBackground->Render();
}

// With position (10, 20, 0), facing (0, -1, 0), height 180 and a height scale of 1, the target is
// (10, 20 - 100, 90) = (10, -80, 90).
NiPoint3 cRenderTex::FrontTarget(const UI::sPREVIEW_OBJECT& kObject, float fHeight) const
{
    NiPoint3 kTarget = kObject.kPos + kObject.kFacing * kFrontOffset;
    kTarget.z += fHeight * 0.5f * m_fHeightScale;
    return kTarget;
}

// Reads m_pDisplay without a test: Init makes it whenever it keeps a target, and the callers have
// checked the target.
bool cRenderTex::PlaceCamera(CsGBSubCamera* pCamera, const UI::sPREVIEW_OBJECT& kObject,
                             UI::sSUB_CAMERA_PLACEMENT& kPlacement)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (!kObject.bLoaded || pRenderer == nullptr)
        return false;
    kPlacement.fAspectWidth = static_cast<float>(m_pDisplay->GetSize().x);
    kPlacement.fAspectHeight = static_cast<float>(m_pDisplay->GetSize().y);
    NiCamera* pPlaced = UI::GetCameraView().PlaceSubCamera(pCamera, kPlacement);
    if (pPlaced == nullptr)
        return false;
    // Without this the model would be drawn with the camera data set last, which after
    // DrawBackgrounds is the screen-space one.
    HandCameraToRenderer(*pRenderer, *pPlaced);
    return true;
}

void cRenderTex::RenderCharacter(CsGBSubCamera* pCamera, CsC_AvObject* pObject, bool bPassDistance)
{
    if (!m_spTarget)
        return;
    DrawBackgrounds();
    UI::IWorldView& kView = UI::GetWorldView();
    const UI::sPREVIEW_OBJECT kObject = kView.DescribePreviewObject(pObject);
    const float s = kObject.fBaseHeight * kObject.fScale;
    UI::sSUB_CAMERA_PLACEMENT kPlacement;
    kPlacement.kTarget = FrontTarget(kObject, s);
    kPlacement.bLookAlong = true;
    // Looking against the facing turns the camera to the object's front.
    kPlacement.kLookDir = -kObject.kFacing;
    kPlacement.fDistance = CharacterDistance(s, m_fZoom);
    // The backgrounds are already in the target at this point and stay there when the object is
    // skipped.
    if (!PlaceCamera(pCamera, kObject, kPlacement))
        return;
    if (bPassDistance)
        kView.RenderPreviewObject(pObject, UI::ePREVIEW_DRAW::WITH_VALUE, kPlacement.fDistance, false);
    else
        kView.RenderPreviewObject(pObject, UI::ePREVIEW_DRAW::EXCEPT_FLAG_5, 0.0f, false);
}

void cRenderTex::RenderObjectRot(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance, float fAngle)
{
    if (!m_spTarget)
        return;
    UI::IWorldView& kView = UI::GetWorldView();
    const UI::sPREVIEW_OBJECT kObject = kView.DescribePreviewObject(pObject);
    UI::sSUB_CAMERA_PLACEMENT kPlacement;
    kPlacement.kTarget = FrontTarget(kObject, kObject.fHeight);
    kPlacement.fYaw = fAngle;
    kPlacement.fPitch = kRotPitch;
    kPlacement.fDistance = fDistance;
    if (PlaceCamera(pCamera, kObject, kPlacement))
        kView.RenderPreviewObject(pObject, UI::ePREVIEW_DRAW::EXCEPT_FLAG_5, 0.0f, true);
}

void cRenderTex::RenderObjectCentre(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance,
                                    const UI::sSUB_CAMERA_PLACEMENT* pAim)
{
    if (!m_spTarget)
        return;
    DrawBackgrounds();
    UI::IWorldView& kView = UI::GetWorldView();
    const UI::sPREVIEW_OBJECT kObject = kView.DescribePreviewObject(pObject);
    UI::sSUB_CAMERA_PLACEMENT kPlacement;
    if (pAim != nullptr) {
        kPlacement.bLookAlong = pAim->bLookAlong;
        kPlacement.fYaw = pAim->fYaw;
        kPlacement.fPitch = pAim->fPitch;
        kPlacement.kLookDir = pAim->kLookDir;
    }
    // Aims above the world's origin, so the object's own position plays no part. A height of 200
    // with a height scale of 1 gives (0, 0, 100).
    kPlacement.kTarget = NiPoint3(0.0f, 0.0f, kObject.fHeight * 0.5f * m_fHeightScale);
    kPlacement.fDistance = fDistance;
    if (PlaceCamera(pCamera, kObject, kPlacement))
        kView.RenderPreviewObject(pObject, UI::ePREVIEW_DRAW::WITH_VALUE, 1.0f, false);
}

void cRenderTex::RenderObjectDir(CsGBSubCamera* pCamera, CsC_AvObject* pObject, float fDistance)
{
    if (!m_spTarget)
        return;
    UI::IWorldView& kView = UI::GetWorldView();
    const UI::sPREVIEW_OBJECT kObject = kView.DescribePreviewObject(pObject);
    UI::sSUB_CAMERA_PLACEMENT kPlacement;
    kPlacement.kTarget = FrontTarget(kObject, kObject.fHeight);
    kPlacement.bLookAlong = true;
    kPlacement.kLookDir = -kObject.kFacing;
    kPlacement.fDistance = fDistance;
    if (PlaceCamera(pCamera, kObject, kPlacement))
        kView.RenderPreviewObject(pObject, UI::ePREVIEW_DRAW::EXCEPT_FLAG_0, 0.0f, false);
}

void cRenderTex::EndRender(CsGBSubCamera* pCamera, int x, int y)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (!m_spTarget || pRenderer == nullptr)
        return;
    // The sorted list has to be drawn while the off-screen target is still open, or it would miss
    // the texture.
    UI::GetCameraView().RenderSortList(pCamera);
    if (pRenderer->IsRenderTargetGroupActive())
        pRenderer->EndRenderTargetGroup();
    if (IsInsideFrame(*pRenderer)) {
        // Clear flags of 0 keep what the frame has already drawn on the screen.
        pRenderer->BeginUsingDefaultRenderTargetGroup(0);
        pRenderer->SetScreenSpaceCameraData();
        m_pDisplay->RenderAt(x, y);
        m_kLines.RenderStack(x, y, 0);
    }
    // The saved colour is the fallback if GetMapBackground leaves its argument unchanged.
    NiColorRGBA kBackground = m_kSavedBackground;
    UI::GetWorldView().GetMapBackground(kBackground);
    pRenderer->SetBackgroundColor(kBackground);
}

// The pulse starts at the minimum and rises. A negative minimum is kept for the pulse value, but
// the lines get an alpha of 0 then.
void cRenderTex::SetBlink(float fMinimum, float fMaximum, float fSpeed)
{
    m_bBlink = true;
    m_fBlinkSpeed = fSpeed;
    m_fBlinkValue = fMinimum;
    m_fBlinkMin = fMinimum;
    m_fBlinkMax = fMaximum;
    m_kLines.SetAlpha(fMinimum < 0.0f ? 0.0f : fMinimum);
    m_fBlinkDir = 1.0f;
}

// Moves the value back and forth between the limits. From 0.2 with limits 0.2 and 0.8 and speed 1,
// a step of 0.1 gives 0.3. A step of 5 passes the maximum, so the value stops at 0.8 and falls
// from the next call on; an overshoot is cut off, not reflected.
void cRenderTex::UpdateBlink(float fDeltaTime)
{
    if (!m_bBlink)
        return;
    m_fBlinkValue += m_fBlinkSpeed * fDeltaTime * m_fBlinkDir;
    if (m_fBlinkValue >= m_fBlinkMax) {
        m_fBlinkValue = m_fBlinkMax;
        m_fBlinkDir = -1.0f;
    } else if (m_fBlinkValue <= m_fBlinkMin) {
        m_fBlinkValue = m_fBlinkMin;
        m_fBlinkDir = 1.0f;
    }
    if (m_pBackground)
        m_pBackground->SetAlpha(m_fBlinkValue);
}

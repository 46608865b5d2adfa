// cTacticsAni's frame: the camera and flash, the sliding bars, the forms and texts, the drawing and the
// device reset.
#include "client/world/scenes/cTacticsAni.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/world/ICharacters.h"
#include "client/world/scenes/cTacticsObject.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

#include <algorithm>

namespace {

constexpr float kCameraHeightOffset = 200.0f;
constexpr float kHoldDistance = 450.0f;
constexpr float kHoldTime = 2.0f;
// A step per frame, whereas the flash and bar speeds are per second.
constexpr float kZoomStep = -2.5f;
constexpr float kFlashTime = 4.0f;
constexpr float kFlashSpeed = 0.5f;
constexpr float kBarSpeed = 3000.0f;
constexpr float kBarShare = 0.17f;
constexpr float kSlidingBarTop = 0.15f; // the bottom bar's top while and after it slides, in heights
constexpr float kFormTimeScale = 1.25f;
constexpr float kTextDelay = 0.5f;
// Alpha per second of stage time: the texts are opaque from 2 seconds on.
constexpr float kTextFade = 0.5f;
constexpr float kShowTime = 10.0f;
constexpr int kNamePointSize = 23;
constexpr int kTextPointSize = 15;
constexpr int kTextMargin = 200;
constexpr int kTextPos[2] = {20, 25};
constexpr int kTextGap = 5;
constexpr float kSlotDistance = 30.0f;
constexpr float kSlotAimDrop = 30.0f;
constexpr int kClicked = 4;

} // namespace

// Skip is checked in every playing state, Escape during the show alone. After End the button and
// forms are gone, so both paths return at once.
void cTacticsAni::Update(float fDeltaTime)
{
    if (m_nState == STATE_IDLE)
        return;
    if (m_pSkip != nullptr && m_pSkip->Update_ForMouse() == kClicked) {
        End();
        return;
    }
    switch (m_nState) {
    case STATE_CAMERA:
        UpdateCamera(fDeltaTime);
        break;
    case STATE_BARS:
        UpdateBars(fDeltaTime);
        break;
    case STATE_SHOW:
        if (g_pGameInput != nullptr && g_pGameInput->IsEscapeUp()) {
            End();
            return;
        }
        UpdateShow(fDeltaTime);
        break;
    default:
        break;
    }
}

// Holds the camera at distance 450 for 2 seconds, zooms from then on, and raises the flash from
// second 4. At 0.5 alpha per second the flash needs 2 more seconds, so the stage lasts about 6.
// The target's position and rotation are read again each frame, so the camera follows it.
void cTacticsAni::UpdateCamera(float fDeltaTime)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    kCamera.SetSlotCameraHeightOffset(kSlotCamera, kCameraHeightOffset);
    kCamera.SetCameraZoomSpeed(0.0f);
    if (m_pTarget != nullptr)
        kCamera.SetCameraTarget(m_pTarget->GetPos());
    kCamera.SetCameraHeightOffset(kCameraHeightOffset);
    kCamera.SetCameraRotation(m_pTarget != nullptr ? m_pTarget->GetRotation() : 0.0f, 0.0f);
    kCamera.UpdateCameraNode();
    m_fStageTime += fDeltaTime;
    if (m_fStageTime < kHoldTime) {
        kCamera.SetCameraCurrentDistance(kHoldDistance);
        return;
    }
    kCamera.ZoomCamera(kZoomStep);
    if (m_fStageTime < kFlashTime)
        return;
    if (m_pFlash != nullptr)
        m_pFlash->SetAlpha(m_fFlashAlpha);
    m_fFlashAlpha += kFlashSpeed * fDeltaTime;
    if (m_fFlashAlpha >= 1.0f) {
        m_fFlashAlpha = 1.0f;
        m_nState = STATE_BARS;
        // The next stages count from zero with the same timer.
        m_fStageTime = 0.0f;
    }
}

// Slides the bars by a shared offset in pixels. With a width of 1024 and an offset of 600 the top
// bar is at x -424 and the bottom bar at x 424, before the root's position is added. Once the
// offset reaches the width, both are set to x 0, so an overshoot in the last frame does not show.
void cTacticsAni::UpdateBars(float fDeltaTime)
{
    const int w = g_nScreenWidth;
    const int h = g_nScreenHeight;
    const CsPoint kRoot = GetRootClient();
    const int nBottomY = static_cast<int>(static_cast<float>(h) - static_cast<float>(h) * kSlidingBarTop);
    m_nBarOffset += static_cast<int32_t>(fDeltaTime * kBarSpeed);
    if (m_nBarOffset < w) {
        if (m_pTopBar != nullptr)
            m_pTopBar->SetPos(kRoot.x + m_nBarOffset - w, kRoot.y);
        if (m_pBottomBar != nullptr)
            m_pBottomBar->SetPos(kRoot.x + w - m_nBarOffset, kRoot.y + nBottomY);
        return;
    }
    if (m_pTopBar != nullptr)
        m_pTopBar->SetPos(0, 0);
    if (m_pBottomBar != nullptr)
        m_pBottomBar->SetPos(0, nBottomY);
    m_fStageTime = 0.0f;
    m_nState = STATE_SHOW;
}

void cTacticsAni::UpdateItem(sITEM& kItem, float fDeltaTime)
{
    cTacticsObject* pObject = kItem.pObject;
    if (kItem.fMoveSpeed > 0.0f) {
        NiPoint3 kDir = kItem.kEnd - kItem.kStart;
        const float fLength = kDir.Length();
        // Equal start and end points would otherwise divide by zero.
        if (fLength > 0.0f) {
            kDir = kDir / fLength;
            // Example: start y 0, end y 100, speed 50, frame 0.1 s. The step is 5, so a form at y
            // 98 gets to 103; the remaining way times the direction is -3, and the form is put at
            // 100.
            NiPoint3 kPos = pObject->GetPos() + kDir * (kItem.fMoveSpeed * fDeltaTime);
            // Past the end point the form stands on it.
            if ((kItem.kEnd - kPos).Dot(kDir) <= 0.0f)
                kPos = kItem.kEnd;
            pObject->SetPos(kPos);
        }
    }
    // Progress grows by the frame time, so the fade-in takes one second whatever the movement
    // speed.
    kItem.fProgress = std::min(kItem.fProgress + fDeltaTime, 1.0f);
    if (kItem.fProgress < 1.0f)
        if (CsC_AlphaProp* pAlpha = pObject->GetAlphaProp())
            pAlpha->SetAlpha(CsC_AlphaProp::FADE_APPLY_ONCE, kItem.fProgress);
    if (kItem.fTurnSpeed != 0.0f)
        pObject->SetRotation(pObject->GetRotation() + kItem.fTurnSpeed * fDeltaTime);
    // The object's own update runs a quarter faster than real time; movement, turning and fade
    // above use the plain frame time.
    pObject->Update(fDeltaTime * kFormTimeScale);
}

// The stage timer stands still until each form has used up its display time. From then on the
// texts appear at 0.5 seconds and the show ends after 10.
void cTacticsAni::UpdateShow(float fDeltaTime)
{
    bool bAllProcessed = true;
    for (int i = 0; i < m_nItemCount; ++i) {
        sITEM& kItem = *m_apItem[i];
        UpdateItem(kItem, fDeltaTime);
        // The forms come on one after another: the next waits until this one's display time is used up.
        if (!kItem.pObject->IsDisplayTimeUp()) {
            bAllProcessed = false;
            break;
        }
    }
    if (bAllProcessed)
        m_fStageTime += fDeltaTime;
    if (m_fStageTime >= kTextDelay && m_kLines.GetSize() == 0)
        ShowTexts();
    // Follows ShowTexts, so its alpha of 0 is replaced in the same frame: at 0.5 seconds the texts
    // start at 0.25.
    m_kLines.SetAlpha(std::min(m_fStageTime * kTextFade, 1.0f));
    if (m_fStageTime > kShowTime) {
        if (m_pTarget != nullptr)
            m_pTarget->SetAnimation(kEndAni, 1.0f);
        m_nState = STATE_FINISHED;
        // Frees the forms and lines and sets the state back to idle, so nothing may use them after
        // this call.
        End();
    }
}

// Fills m_kLines, whose size tells UpdateShow that the texts exist. Without a table entry or
// parser the list stays empty and the call is repeated next frame.
void cTacticsAni::ShowTexts()
{
    const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(m_nID) : nullptr;
    if (pExplain == nullptr || g_pStringParser == nullptr)
        return;
    // The table's texts are fixed fields: each is read only up to its own end.
    const std::wstring kName(pExplain->szName, std::find(std::begin(pExplain->szName), std::end(pExplain->szName), L'\0'));
    const std::wstring kText(pExplain->szText, std::find(std::begin(pExplain->szText), std::end(pExplain->szText), L'\0'));
    const int nWidth = g_nScreenWidth - kTextMargin;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kNamePointSize, 0.98f, 0.98f, 0.98f);
    g_pStringParser->AddStringList(&m_kLines, nWidth, kName.c_str(), &kInfo);
    // The same info is set up again with the smaller font, so the name has to be added before the
    // description.
    kInfo.InitDefaultFont(kTextPointSize, 0.98f, 0.98f, 0.98f);
    g_pStringParser->AddStringList(&m_kLines, nWidth, kText.c_str(), &kInfo);
    m_kLines.SetAlpha(0.0f);
}

void cTacticsAni::Render()
{
    if (m_nState == STATE_IDLE)
        return;
    if (m_nState == STATE_CAMERA || m_nState == STATE_BARS) {
        const CsPoint kRoot = GetRootClient();
        if (m_pFlash != nullptr)
            m_pFlash->RenderAt(kRoot.x, kRoot.y);
        if (m_pTopBar != nullptr)
            m_pTopBar->Render();
        if (m_pBottomBar != nullptr)
            m_pBottomBar->Render();
        return;
    }
    RenderScript();
    // The order is the layering: background first, bars over it, then forms, texts and the Skip
    // button.
    for (cSprite* pSprite : {m_pBackground.get(), m_pTopBar.get(), m_pBottomBar.get()})
        if (pSprite != nullptr)
            pSprite->Render();
    RenderForms();
    m_kLines.Render(kTextPos[0], kTextPos[1], kTextGap, cText::ALIGN_LEFT);
    if (m_pSkip != nullptr)
        m_pSkip->Render();
}

// Draws the forms in 3D between the 2D parts of Render, through the slot camera aimed 30 below the
// tamer's position. Forms still loading are passed over.
void cTacticsAni::RenderForms()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    if (pTamer == nullptr)
        return;
    const NiPoint3 kAim = pTamer->GetPos() - NiPoint3(0.0f, kSlotAimDrop, 0.0f);
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    // Runs from the last form to the first, so the first is drawn last.
    for (int i = m_nItemCount - 1; i >= 0; --i) {
        cTacticsObject* pObject = m_apItem[i]->pObject;
        CsC_NodeHolder* pHolder = pObject->GetNodeHolder();
        if (!pObject->IsLoaded() || pHolder == nullptr)
            continue;
        NiCamera* pCamera = UI::GetCameraView().PlaceSlotCamera(kSlotCamera, kSlotDistance, kAim);
        if (pCamera == nullptr)
            continue;
        if (pRenderer != nullptr)
            pRenderer->SetCameraData(pCamera->GetWorldLocation(), pCamera->GetWorldDirection(),
                                     pCamera->GetWorldUpVector(), pCamera->GetWorldRightVector(),
                                     pCamera->GetViewFrustum(), pCamera->GetViewPort());
        pHolder->Render();
        if (CsC_EffectProp* pEffects = pObject->GetEffectProp())
            pEffects->Render();
    }
    // Puts the renderer back to screen space; the texts and Skip button drawn next would otherwise
    // go through the slot camera.
    if (pRenderer != nullptr)
        pRenderer->SetScreenSpaceCameraData();
}

// Can be called while idle too, since Clear leaves these pointers null.
void cTacticsAni::ResetDevice()
{
    for (cSprite* pSprite : {m_pFlash.get(), m_pBackground.get(), m_pTopBar.get(), m_pBottomBar.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    if (m_pSkip != nullptr)
        m_pSkip->ResetDevice();
}

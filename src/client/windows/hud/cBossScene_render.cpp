// The boss scene's frames: the warning timer and pulse, the warning and emergency layers, the close-up
// model's fade and its drawing through the close-up camera, and the portrait row.
#include "client/windows/hud/cBossScene.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/ICameraView.h"
#include "client/ui/IWorldView.h"
#include "client/world/scenes/CloseUpView.h"
#include "client/world/characters/cCharImage.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

#include <algorithm>

// Advances the timer, the pulse and the active animation, then ends the scene when the time is up.
// The close-up's fade is not handled here but in RenderCloseUp.
void cBossScene::Update(float fElapsed)
{
    // The timer also runs for a gate opened with the warning option off: it is what ends the close-up
    // and gives the music its volume back.
    if (m_nWarningState <= WARNING_NONE && !m_bGate)
        return;
    m_fWarningTime += fElapsed;
    // The pulse swings between 0 and 1, turning at each end. At 1.2 per second one way takes about
    // 0.83 s, and the clamp keeps a long frame from pushing the alpha out of range.
    m_fPulse += m_fPulseDir * fElapsed * kPulseSpeed;
    if (m_fPulse < 0.0f) {
        m_fPulse = 0.0f;
        m_fPulseDir = 1.0f;
    } else if (m_fPulse > 1.0f) {
        m_fPulse = 1.0f;
        m_fPulseDir = -1.0f;
    }
    m_kRedLight.SetAlpha(m_fPulse);
    // A gate opened with the warning option off has no animation, yet the timer and pulse still
    // run.
    cSpriteAni* pAnimation = m_nWarningState == WARNING_ALARM       ? &m_kWarning
                             : m_nWarningState == WARNING_EMERGENCY ? &m_kEmergency
                                                                    : nullptr;
    if (pAnimation != nullptr) {
        pAnimation->SetAlpha(m_fPulse);
        float fStep = fElapsed;
        pAnimation->Update(&fStep);
    }
    // Clearing both the state and the gate flag makes the guard above return from the next frame
    // on, so the volume fade is requested once. The cleared gate flag also tells RenderCloseUp to
    // start fading the model out.
    if (m_fWarningTime > kWarningTime) {
        m_fPulse = 0.0f;
        m_nWarningState = WARNING_NONE;
        m_bGate = false;
        m_kRedLight.SetAlpha(0.0f);
        if (g_pSoundMgr != nullptr)
            g_pSoundMgr->FadeMusicVolume(m_fSavedVolume);
    }
    if (m_pBossModel != nullptr)
        m_pBossModel->Update(fElapsed);
}

void cBossScene::UpdateBossEntries()
{
    for (auto& kPair : m_kEntries)
        if (kPair.second.pPortrait != nullptr)
            kPair.second.pPortrait->ResetPosition();
}

void cBossScene::SetPulse(float fPulse)
{
    m_fPulse = fPulse;
    m_kRedLight.SetAlpha(fPulse);
}

void cBossScene::Render()
{
    // The layers go from back to front: red light, dark sheet, animation. RenderCloseUp sets the
    // dark sheet's alpha after these are drawn, so a new value shows one frame later.
    if (m_nWarningState == WARNING_ALARM) {
        m_kRedLight.Render();
        m_kWarning.Render();
    } else if (m_nWarningState == WARNING_EMERGENCY) {
        m_kRedLight.Render();
        m_kDark.Render();
        m_kEmergency.Render();
    }
    RenderCloseUp();
}

// Moves the model's fade by the frame time and then draws it. It runs from the drawing pass, so
// the fade does not move in frames that are not rendered.
void cBossScene::RenderCloseUp()
{
    // While the model is loading the fade stands still, although the warning timer keeps running.
    if (m_pBossModel == nullptr || !m_pBossModel->IsLoaded())
        return;
    const float t = g_fDeltaTime;
    if (m_bGate) {
        const bool bWasFull = m_fModelFade >= 1.0f;
        // At half a unit per second the fade-in takes two seconds. The gate animation is started
        // only in the frame that reaches 1, so it is not restarted on every later frame.
        m_fModelFade = std::min(1.0f, m_fModelFade + t * 0.5f);
        if (!bWasFull && m_fModelFade >= 1.0f)
            m_pBossModel->SetAnimation(kGateAnimation, 1.0f);
    } else {
        m_kDark.SetAlpha(std::min(0.3f, m_fModelFade));
        // From full the fade-out takes 1.2 seconds.
        m_fModelFade -= t / 1.2f;
        if (m_fModelFade < 0.0f) {
            // ReleaseBossModel clears the pointer, so the method must return before the code below
            // uses it.
            ReleaseBossModel();
            return;
        }
    }
    if (m_fModelFade < 1.0f) {
        if (CsC_AlphaProp* pAlpha = m_pBossModel->GetAlphaProp())
            pAlpha->SetAlphaValue(m_fModelFade);
        // The dark sheet follows the fade but stops at 0.3, so the scene behind stays visible.
        m_kDark.SetAlpha(std::min(0.3f, m_fModelFade));
    }
    DrawCloseUp();
}

cBossScene::sCLOSE_UP_MODEL cBossScene::DescribeCloseUpModel(CsC_AvObject& kModel)
{
    sCLOSE_UP_MODEL kOut;
    kOut.kPos = kModel.GetPos();
    kOut.fFacing = kModel.GetRotation();
    kOut.fScaledHeight = kModel.GetToolHeight();
    // Without a loaded node the radius stays 0, which selects the nearest row of the distance
    // table.
    if (const NiNode* pRoot = kModel.GetNodeIfLoaded())
        kOut.fRadius = pRoot->GetWorldBound().GetRadius();
    return kOut;
}

// Works out a placement without touching the camera. The radius picks height and distance, and the
// shift along kAxis then moves the target back; a zero axis leaves the target unshifted, which
// DrawCloseUp uses for its first pass.
UI::sSUB_CAMERA_PLACEMENT cBossScene::GetCloseUpPlacement(const sCLOSE_UP_MODEL& kModel, const NiPoint3& kAxis)
{
    float fHeight = 0.0f;
    float fDistance = 0.0f;
    GetCloseUpPlace(kModel.fRadius, fHeight, fDistance);
    const float fShift = CloseUpView::Shift(fDistance, kModel.fScaledHeight);
    UI::sSUB_CAMERA_PLACEMENT kPlace;
    kPlace.fYaw = kModel.fFacing - CloseUpView::kTurnAside;
    kPlace.fPitch = CloseUpView::kPitch;
    kPlace.kTarget = kModel.kPos + NiPoint3(0.0f, 0.0f, fHeight + CloseUpView::kLookRise) - kAxis * fShift;
    kPlace.fDistance = fDistance;
    kPlace.fAspectWidth = static_cast<float>(g_nScreenWidth);
    kPlace.fAspectHeight = static_cast<float>(g_nScreenHeight);
    return kPlace;
}

void cBossScene::DrawCloseUp()
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    UI::IWorldView& kView = UI::GetWorldView();
    UI::ICameraView& kCamera = UI::GetCameraView();
    CsGBSubCamera* pSlot = kCamera.GetSubCamera(kCloseUpCamera);
    if (pRenderer == nullptr || pSlot == nullptr)
        return;
    const sCLOSE_UP_MODEL kModel = DescribeCloseUpModel(*m_pBossModel);
    // The shift runs along the camera's viewing direction after the turn: turn it first to learn it.
    const NiCamera* pTurned = kCamera.PlaceSubCamera(pSlot, GetCloseUpPlacement(kModel, NiPoint3(0.0f, 0.0f, 0.0f)));
    if (pTurned == nullptr)
        return;
    // The second placement has the same yaw, pitch and distance as the first, so the direction
    // just read still holds and only the target moves.
    const NiCamera* pCamera = kCamera.PlaceSubCamera(pSlot, GetCloseUpPlacement(kModel, pTurned->GetWorldDirection()));
    if (pCamera == nullptr)
        return;

    NiPoint3 kSavedEye, kSavedDir, kSavedUp, kSavedRight;
    NiFrustum kSavedFrustum;
    NiRect<float> kSavedPort;
    // The renderer's camera is saved only after the last early return, so every path that changes
    // it also reaches the restore at the end.
    pRenderer->GetCameraData(kSavedEye, kSavedDir, kSavedUp, kSavedRight, kSavedFrustum, kSavedPort);
    // The model stands over everything drawn so far.
    pRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ZBUFFER);
    pRenderer->SetCameraData(pCamera->GetWorldLocation(), pCamera->GetWorldDirection(), pCamera->GetWorldUpVector(),
                             pCamera->GetWorldRightVector(), pCamera->GetViewFrustum(), pCamera->GetViewPort());
    kView.RenderPreviewObject(m_pBossModel, UI::ePREVIEW_DRAW::WITH_VALUE, 1.0f, true);
    pRenderer->SetCameraData(kSavedEye, kSavedDir, kSavedUp, kSavedRight, kSavedFrustum, kSavedPort);
}

// Lays the row out from right to left, which drawing then follows. Entries with a count of 0 or
// less are skipped without leaving a gap: on a screen 1024 wide the first two drawn stand at 794
// and 757.
std::vector<std::pair<uint32_t, int>> cBossScene::GetRowPlaces() const
{
    std::vector<std::pair<uint32_t, int>> kPlaces;
    int x = g_nScreenWidth - kRowRight;
    for (const auto& kPair : m_kEntries) {
        if (kPair.second.nCount <= 0)
            continue;
        kPlaces.emplace_back(kPair.first, x);
        x -= kRowStep;
    }
    return kPlaces;
}

void cBossScene::RenderBossEntries()
{
    for (const auto& kPlace : GetRowPlaces()) {
        // The ids were just taken from the same map, so at() finds each of them.
        const sENTRY& kEntry = m_kEntries.at(kPlace.first);
        const int x = kPlace.second;
        if (kEntry.pPortrait != nullptr)
            kEntry.pPortrait->RenderSmall({x, kRowY}, {kPortraitSize, kPortraitSize});
        // x + 17 is about the middle of the 35-pixel portrait, and the count sits at its lower
        // edge.
        if (kEntry.pCount != nullptr)
            kEntry.pCount->RenderAlign(x + 17, kRowY + kPortraitSize, cText::ALIGN_CENTER);
    }
}

// Each sprite, animation and text the scene owns is passed the reset here, so a newly added one
// has to join this list.
void cBossScene::ResetDevice()
{
    m_kRedLight.ResetDevice();
    m_kWarning.ResetDevice();
    m_kEmergency.ResetDevice();
    m_kDark.ResetDevice();
    for (auto& kPair : m_kEntries)
        if (kPair.second.pCount != nullptr)
            kPair.second.pCount->ResetDevice();
}

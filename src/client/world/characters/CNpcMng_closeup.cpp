// CNpcMng's close-up view: the interaction target drawn a second time, large, through slot camera 9
// over the scene, fading in and out; the camera's distance and look height follow the target's height.
#include "client/world/characters/CNpcMng.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/table/CsNpcMng_records.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/scenes/CloseUpView.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/ICharacters.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

#include <iterator>

namespace {

constexpr float kFadeSeconds = 0.22f;

// The last row has no bound: every height reaches it.
constexpr CNpcMng::sCLOSE_UP_CAMERA kCameraRows[] = {
    { 60.0f, 130.0f, 30.0f },   { 100.0f, 130.0f, 80.0f },  { 125.0f, 140.0f, 80.0f },
    { 140.0f, 140.0f, 95.0f },  { 160.0f, 140.0f, 95.0f },  { 180.0f, 140.0f, 120.0f },
    { 200.0f, 160.0f, 130.0f }, { 210.0f, 220.0f, 130.0f }, { 250.0f, 250.0f, 140.0f },
    { 305.0f, 350.0f, 170.0f }, { 0.0f, 370.0f, 210.0f },
};
static_assert(std::size(kCameraRows) == 11);

} // namespace

// Picks the first row whose bound lies strictly above the height. A height of 100 is not below
// 100, so it takes the 125 row: distance 140, look height 80. From 305 upwards the loop finds
// nothing and the last row answers; its bound of 0 is never compared.
CNpcMng::sCLOSE_UP_CAMERA CNpcMng::CloseUpCamera(float fHeight)
{
    for (size_t i = 0; i + 1 < std::size(kCameraRows); ++i)
        if (fHeight < kCameraRows[i].fBelow)
            return kCameraRows[i];
    return kCameraRows[std::size(kCameraRows) - 1];
}

// Only turns the fade around. The target stays set and is still drawn until AdvanceCloseUpFade has
// taken the alpha below 0, so the view does not vanish at once.
void CNpcMng::CloseCloseUp()
{
    m_nWindowType = kNoWindow;
    m_bFadeIn = false;
}

bool CNpcMng::AdvanceCloseUpFade(float fDeltaTime)
{
    if (m_pTarget == nullptr)
        return false;
    if (m_bFadeIn) {
        // A frame of 0.055 s adds 0.25, so four such frames complete the fade from 0.
        m_fAlpha += fDeltaTime / kFadeSeconds;
        if (m_fAlpha > 1.0f)
            m_fAlpha = 1.0f;
        return true;
    }
    m_fAlpha -= fDeltaTime / kFadeSeconds;
    // The test is strict: a fade-out that lands exactly on 0 keeps the target for one more frame.
    if (m_fAlpha < 0.0f) {
        m_pTarget = nullptr;
        m_nWindowType = kNoWindow;
        return false;
    }
    return true;
}

namespace {

using CloseUpView::kLookRise;
using CloseUpView::kPitch;
using CloseUpView::kTurnAside; // the close-up looks at the face from the NPC's side
constexpr float kEventDrop = 25.0f;
constexpr float kCardEventDistance = 500.0f;
constexpr float kGotchaDistance = 300.0f;
constexpr float kCardModelDistance = 1500.0f;
constexpr uint32_t kCardModelID = 95003;
constexpr int32_t kOwnTamerAniFirst = 901801;
constexpr int32_t kOwnTamerAniLast = 901805;

bool IsLoadedTarget(CsC_AvObject* pTarget)
{
    // The loader threads change the state: it counts only when two readings agree.
    return pTarget->GetLoadState() == CsC_AvObject::kLoadedState &&
           pTarget->GetLoadState() == CsC_AvObject::kLoadedState && pTarget->GetNodeHolder() != nullptr;
}

} // namespace

// The camera is placed anew on each drawn frame, so without the flag the animation would be
// started again every time. The caller passes the flag that belongs to its view; SetTarget clears
// the gotcha one, while the card event one is set from outside through SetCardEventAniStarted.
void CNpcMng::PlayCloseUpAniOnce(bool& bStarted, int32_t nAniID)
{
    if (bStarted)
        return;
    bStarted = true;
    m_pTarget->SetAnimation(nAniID, 1.0f);
}

// Turns the slot camera first, because the look direction that comes back in kForward is needed to
// work out the target point, and then places it at the chosen distance. Null means the camera
// could not be turned or placed, and RenderCloseUp then draws nothing.
NiCamera* CNpcMng::PlaceCloseUpCamera(float fHeight)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    const sCLOSE_UP_CAMERA kRow = CloseUpCamera(fHeight);
    // The size affects only the shift along the view direction; the row's distance is used
    // unscaled.
    const float fSize = m_pTarget->m_fModelScale * m_pTarget->GetScale();
    const float fBackOff = CloseUpView::Shift(kRow.fDistance, fSize);
    const NiPoint3& kPos = m_pTarget->GetPos();
    const float fHeading = m_pTarget->GetRotation();

    NiPoint3 kForward;
    float fDistance = kRow.fDistance;
    NiPoint3 kTarget;
    CNpc* pNpc = m_pTarget->GetClassID() == CHAR_CLASS_NPC ? static_cast<CNpc*>(m_pTarget) : nullptr;
    if (pNpc != nullptr) {
        const CsNpcMng::sMODEL_INFO* pCamera =
            g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetModelMap(), pNpc->GetModelID()) : nullptr;
        // Per-model corrections; a model without a record gets zeros and so the plain row. With a
        // row distance of 140, an nCol3 of 20 brings the camera to 120.
        const float fBackOffFix = pCamera != nullptr ? pCamera->nCol2 : 0.0f;
        const float fDistanceFix = pCamera != nullptr ? pCamera->nCol3 : 0.0f;
        const float fHeightFix = pCamera != nullptr ? pCamera->nCol4 : 0.0f;
        if (!kCamera.TurnSlotCamera(kCloseUpSlotCamera, fHeading - kTurnAside, kPitch, kForward))
            return nullptr;
        fDistance = kRow.fDistance - fDistanceFix;
        const NiPoint3 kLook = kPos + NiPoint3(0.0f, 0.0f, kRow.fLookHeight + kLookRise - fHeightFix);
        kTarget = kLook - kForward * (fBackOff + fBackOffFix);
        // Both special views may hold at once; each lowers the target again.
        if (m_bCardEvent && g_pNpcMng != nullptr && g_pNpcMng->FindNpcEvent(static_cast<int32_t>(pNpc->GetNpcID())) != nullptr) {
            kCamera.TurnSlotCamera(kCloseUpSlotCamera, fHeading, kPitch, kForward);
            fDistance = kCardEventDistance;
            // Takes x and y straight from the NPC, dropping the shift along the view, but keeps
            // the height worked out so far. When the gotcha view holds too, z ends up 50 lower in
            // total and the distance is 300, since the later block overwrites it.
            kTarget = NiPoint3(kPos.x, kPos.y, kTarget.z - kEventDrop);
            PlayCloseUpAniOnce(m_bCardEventAni, CNpc::ANI_TALK_3);
        }
        if (g_pGameIF != nullptr && g_pGameIF->GetWindow(WT_GOTCHA) != nullptr) {
            kCamera.TurnSlotCamera(kCloseUpSlotCamera, fHeading, kPitch, kForward);
            fDistance = kGotchaDistance;
            kTarget = NiPoint3(kPos.x, kPos.y, kTarget.z - kEventDrop);
            PlayCloseUpAniOnce(m_bGotchaAni, CNpc::ANI_GOTCHA_PLAY);
        }
    } else if (m_bCardEvent && m_pTarget->GetModelID() == kCardModelID) {
        if (!kCamera.TurnSlotCamera(kCloseUpSlotCamera, fHeading, kPitch, kForward))
            return nullptr;
        fDistance = kCardModelDistance;
        PlayCloseUpAniOnce(m_bCardEventAni, CNpc::ANI_TALK_3);
        // The offsets here run along the world axes and not along the model's heading.
        kTarget = NiPoint3(kPos.x, kPos.y - 500.0f, kPos.z + kRow.fLookHeight + kLookRise - kForward.z - 250.0f);
    } else {
        if (!kCamera.TurnSlotCamera(kCloseUpSlotCamera, fHeading - kTurnAside, kPitch, kForward))
            return nullptr;
        const NiPoint3 kLook = kPos + NiPoint3(0.0f, 0.0f, kRow.fLookHeight + kLookRise);
        kTarget = kLook - kForward * fBackOff;
    }
    return kCamera.PlaceSlotCamera(kCloseUpSlotCamera, fDistance, kTarget);
}

void CNpcMng::RenderCloseUp(float fDeltaTime)
{
    if (m_pTarget == nullptr)
        return;
    const int nMode = UI::GetInterfaceHost().GetGameMode();
    // These modes return before the fade is advanced, so the alpha keeps its value until the mode
    // ends.
    if (nMode >= 1 && nMode <= 3)
        return;

    ICharacters& kSeam = GetCharacters();
    // The player's own tamer has no NPC window to keep the view open. Its animation does that
    // instead: any id outside 901801 to 901805, both ends included, starts the fade-out.
    if (m_nWindowType == kOwnTamerWindow) {
        const int32_t nAni = kSeam.GetCurrentAnimation(kSeam.GetPlayerTamer());
        if (nAni < kOwnTamerAniFirst || nAni > kOwnTamerAniLast)
            CloseCloseUp();
    } else {
        // A pending reward pop-up keeps the view open even when no NPC window is.
        const bool bRewardPopUp = g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(cData_ServerSync::REWARD_POPUP);
        if (!bRewardPopUp && (g_pGameIF == nullptr || !g_pGameIF->IsOpenNpcWindow(true)))
            CloseCloseUp();
    }
    if (m_nWindowType == WT_MAKE_TACTICS)
        return;

    // The event NPC and the display model stand outside the map's list: nobody else updates them.
    if (m_pTarget->GetClassID() == CHAR_CLASS_NPC && static_cast<CNpc*>(m_pTarget)->GetStandalone() != CNpc::MAP_NPC)
        m_pTarget->Update(fDeltaTime, 1);
    // The fade must come after this test: while the model is still loading the alpha stays where
    // it is, so a new target starts its fade from 0 once it can be seen. The test also guarantees
    // the node holder used further down.
    if (!IsLoadedTarget(m_pTarget))
        return;
    // A false answer may mean that the target has just been cleared, so nothing below may run
    // after it.
    if (!AdvanceCloseUpFade(fDeltaTime))
        return;

    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    NiPoint3 kSavedEye, kSavedDir, kSavedUp, kSavedRight;
    NiFrustum kSavedFrustum;
    NiRect<float> kSavedPort;
    if (pRenderer != nullptr) {
        pRenderer->GetCameraData(kSavedEye, kSavedDir, kSavedUp, kSavedRight, kSavedFrustum, kSavedPort);
        if (pRenderer->IsRenderTargetGroupActive())
            pRenderer->EndRenderTargetGroup();
        // Clears only the depth buffer: the scene's colours stay as the background, and its depth
        // can no longer hide the close-up.
        pRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ZBUFFER);
    }

    CsC_AlphaProp* pAlpha = m_pTarget->GetAlphaProp();
    // A map NPC is also drawn in the world with this same alpha property, so both the distance
    // fade and the alpha are put back after the close-up.
    const uint8_t bSavedFade = pAlpha != nullptr ? pAlpha->m_bDistanceFade : 0;
    const bool bPartial = m_fAlpha < 1.0f && pAlpha != nullptr;
    if (bPartial) {
        pAlpha->SetAlpha(CsC_AlphaProp::FADE_APPLY_ONCE, m_fAlpha);
        pAlpha->m_bDistanceFade = 0;
        pAlpha->PostUpdate(0.0f);
    }

    // Outside the world camera's view this frame the target's animation stood still: bring it on.
    if (m_pTarget->m_bVisible == 0)
        m_pTarget->AdvanceAnimation();

    CsC_NodeHolder* pHolder = m_pTarget->GetNodeHolder();
    // Without a camera only the drawing is skipped; the restoring steps below still run.
    if (NiCamera* pCamera = PlaceCloseUpCamera(m_pTarget->GetToolHeight())) {
        if (pRenderer != nullptr)
            pRenderer->SetCameraData(pCamera->GetWorldLocation(), pCamera->GetWorldDirection(), pCamera->GetWorldUpVector(),
                                     pCamera->GetWorldRightVector(), pCamera->GetViewFrustum(), pCamera->GetViewPort());
        CsC_GetWorld().ResetBlendCounters(*pHolder);
        pHolder->Render();
        if (CsC_EffectProp* pEffects = m_pTarget->GetEffectProp())
            pEffects->Render();
    }

    if (bPartial)
        pAlpha->SetAlpha(CsC_AlphaProp::FADE_APPLY_ONCE, 1.0f);
    if (pAlpha != nullptr)
        pAlpha->m_bDistanceFade = bSavedFade;
    if (pRenderer != nullptr)
        pRenderer->SetCameraData(kSavedEye, kSavedDir, kSavedUp, kSavedRight, kSavedFrustum, kSavedPort);
}

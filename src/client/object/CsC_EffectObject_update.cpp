// CsC_EffectObject's frame: following the owner, the projectile's flight, the link between two objects,
// the impact with its two event queues and the ending fade.
#include "client/object/CsC_EffectObject.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_World.h"
#include "client/ui/ICameraView.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiQuaternion.h"

#include <algorithm>
#include <cmath>

namespace {

// A distance of 875 therefore draws the link model unstretched once kLinkScale is applied.
constexpr float kLinkModelLength = 875.0f; // a link model's length at scale 1 times its fixed scale
constexpr float kLinkScale = 3.5f;
constexpr float kLinkRaise = 50.0f;
constexpr double kFadeRamp = 0.4;

// The current animation of the owner's animation property, -1 when it has none.
int32_t OwnerAniID(CsC_AvObject* pOwner)
{
    const CsC_AniProp* pAni = pOwner->GetAniProp();
    return pAni != nullptr ? pAni->GetAniID() : -1;
}

// The share of the owner's height at which a mode-0x40 effect follows it.
float FollowHeightShare(int32_t nAniID)
{
    if (nAniID == 901107 || nAniID == 901108)
        return 0.15f;
    if (nAniID >= 901213 && nAniID <= 901230)
        return 0.1f;
    return 0.5f;
}

} // namespace

// The curve is at p1 for r = 0 and at p2 for r = 1; p0 and p3 shape its bend. At r = 1 the p0, p1
// and p3 terms cancel and p2 * 2 * 0.5 is left. FlightStep caps r at 1, because the cubic runs off
// the segment beyond it.
NiPoint3 CsC_CatmullRomPoint(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3, float r)
{
    const float r2 = r * r;
    const float r3 = r2 * r;
    return (p1 * 2.0f + (p2 - p0) * r + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * r2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * r3) *
           0.5f;
}

void CsC_EffectObject::Update(float fDeltaTime, int32_t)
{
    // The move comes first, so the visibility test and the node update below work on this frame's
    // position. A false from either step ends the frame here, and then neither the delay nor the
    // lifetime is checked.
    if (m_eState == STATE_RUNNING) {
        if (!FollowStep(fDeltaTime) || !UpdateEffectLoadState())
            return;
        AdvanceAnimation(fDeltaTime);
        // A delay above 0 is a countdown to the end of the effect; 0 or less means no countdown.
        // With 0.05 left and frames of 0.03 it goes to 0.02, then to -0.01, and the effect
        // finishes.
        if (m_fDelay > 0.0f) {
            m_fDelay -= fDeltaTime;
            if (m_fDelay <= 0.0f) {
                m_eState = STATE_FINISHED;
                return;
            }
        }
        const float fClock = GetEffectClock();
        if ((m_dwAttach & AT_LIFE_MASK) == 0 && m_fLifeTime < fClock) {
            m_eState = STATE_FINISHED;
            return;
        }
        NiNode* pRoot = GetRoot();
        m_bVisible = UI::GetCameraView().IsVisible(pRoot) ? 1 : 0;
        UpdateTurn(fDeltaTime);
        if (pRoot != nullptr) {
            pRoot->Update(fClock);
            m_pNode->ApplyOptionFlags(pRoot, m_dwModelOption, fClock);
        }
    } else if (m_eState == STATE_ENDING) {
        // An ending effect no longer follows or flies, so it stays where the impact put it. The
        // load result is ignored, and the fade and the queued events run on.
        UpdateEffectLoadState();
        AdvanceAnimation(fDeltaTime);
        NiNode* pRoot = GetRoot();
        m_bVisible = UI::GetCameraView().IsVisible(pRoot) ? 1 : 0;
        FadeStep();
        if (pRoot != nullptr) {
            const float fClock = GetEffectClock();
            pRoot->Update(fClock);
            m_pNode->ApplyOptionFlags(pRoot, m_dwModelOption, fClock);
        }
        ImpactStep(fDeltaTime);
    }
}

// The mode bits pick one way of moving; a following effect without an owner keeps its last
// position. False comes from the flight alone and means that the state has already changed.
bool CsC_EffectObject::FollowStep(float fDeltaTime)
{
    CsC_AvObject* pOwner = m_pOwner.Get();
    switch (m_dwAttach & AT_MODE_MASK) {
    case AT_FOLLOW:
        if (pOwner != nullptr)
            SetPos(SourcePosition(pOwner) + FollowOffset(pOwner));
        break;
    case AT_FLIGHT:
        if (!FlightStep(fDeltaTime))
            return false;
        break;
    case AT_FOLLOW_ANI:
        if (pOwner != nullptr) {
            NiPoint3 kPos = pOwner->GetPos();
            kPos.z += pOwner->GetToolHeight() * FollowHeightShare(OwnerAniID(pOwner));
            SetPos(kPos + FollowOffset(pOwner));
        }
        break;
    default:
        break;
    }
    if (pOwner != nullptr)
        ApplyHeading(pOwner);
    return true;
}

void CsC_EffectObject::ApplyHeading(CsC_AvObject* pOwner)
{
    switch (m_dwAttach & AT_HEADING_MASK) {
    case AT_OWNER_HEADING:
        SetRotation(pOwner->GetRotation(), true);
        break;
    case AT_FACE_CAMERA: {
        const NiPoint3 kCamera = UI::GetCameraView().GetCameraPos();
        SetRotationToward(kCamera.x, kCamera.y, kCamera.z, true);
        break;
    }
    case AT_OWNER_PITCH:
        m_fPitch = pOwner->m_fPitch;
        SetRotation(pOwner->GetRotation(), true);
        break;
    default:
        break;
    }
}

bool CsC_EffectObject::FlightStep(float fDeltaTime)
{
    CsC_AvObject* pTarget = m_pTarget.Get();
    if (pTarget != nullptr && (pTarget->GetModelID() == 0 || !pTarget->IsLoaded())) {
        m_pTarget.Clear();
        pTarget = nullptr;
    }
    const bool bLink = (m_dwAttach & AT_SOURCE_MASK) == AT_LINK;
    // The flight clock runs at twice the frame time; a link's at the frame time.
    m_fFlightTime += bLink ? fDeltaTime : 2.0f * fDeltaTime;

    if (pTarget != nullptr) {
        const NiPoint3 kAim = pTarget->GetPos() + m_vAimOffset;
        const float fT = m_fFlightTime;
        // Speed times time plus half the acceleration times time squared. With speed 100, no
        // acceleration and a flight length of 400, one second of frames gives a projectile clock
        // of 2, a distance of 200 and a ratio of 0.5.
        const float fDistance = m_Flight.fSpeed * fT + m_Flight.fAccel * fT * fT * 0.5f;
        const float fRatio = m_fFlightLength > 0.0f ? std::min(fDistance / m_fFlightLength, 1.0f) : 1.0f;
        const NiPoint3 kPos = CsC_CatmullRomPoint(m_vCurveStart, m_vLaunchPos, kAim, m_vCurveEnd, fRatio);
        // The look comes before the move: after SetPos the effect would stand on the very point it
        // has to face.
        LookAtPoint(kPos);
        SetPos(kPos);
        if (fDistance > m_fFlightLength) {
            ImpactStep(fDeltaTime);
            return false;
        }
        return true;
    }
    if (bLink && m_pLinkA.Get() != nullptr && m_pLinkB.Get() != nullptr) {
        LinkStep();
        return true;
    }
    m_eState = STATE_FINISHED;
    return false;
}

void CsC_EffectObject::LinkStep()
{
    CsC_AvObject* pA = m_pLinkA.Get();
    CsC_AvObject* pB = m_pLinkB.Get();
    NiNode* pRoot = GetRoot();
    if (!IsLoaded() || pRoot == nullptr || pA->GetRoot() == nullptr || pB->GetRoot() == nullptr)
        return;
    const NiPoint3 kA = pA->GetCenterPos();
    const NiPoint3 kB = pB->GetCenterPos();
    const float fDistance = (kB - kA).Length();
    const NiMat3 kTurn = CsC_AvObject::TurnFrontToward(kB - kA);
    NiMat3 kStretch;
    // Zero marks a link that has not been placed yet. The early return above leaves it at zero
    // until the models are there, and a first step with both ends on one point leaves it at zero
    // too, so this branch runs again.
    if (m_fLinkScale == 0.0f) {
        // First step: collapsed at B. The length comes from the present distance, not from what the
        // pooled object last held.
        m_fFlightLength = fDistance;
        kStretch.MakeDiagonal(1.0f, 0.0f, 1.0f);
        pRoot->SetRotate(kTurn * kStretch);
        pRoot->SetTranslate(kB + NiPoint3(0.0f, 0.0f, kLinkRaise));
        pRoot->SetScale(kLinkScale);
        pRoot->Update(0.0f);
        m_fLinkScale = m_fFlightLength / kLinkModelLength;
        return;
    }
    m_fFlightLength = fDistance;
    // The stretch acts on the model's Y axis before the turn, so the thickness stays the same. A
    // distance of 1750 gives a factor of 2.
    kStretch.MakeDiagonal(1.0f, fDistance / kLinkModelLength, 1.0f);
    pRoot->SetRotate(kTurn * kStretch);
    pRoot->SetTranslate(kA + NiPoint3(0.0f, 0.0f, kLinkRaise));
    pRoot->SetScale(kLinkScale);
    pRoot->Update(m_fFlightTime);
}

void CsC_EffectObject::ImpactStep(float fDeltaTime)
{
    m_fEventTime += fDeltaTime;
    const double dNow = CsC_GetWorld().GetGameTime();
    // Taken before the queues fire, so events fired below still hold the effect in the ending
    // state until the next frame. An impact without events finishes at once, with no fade.
    const bool bPending = !m_HitEvents.empty() || !m_OtherEvents.empty();
    if (m_eState == STATE_RUNNING) {
        m_eState = bPending ? STATE_ENDING : STATE_FINISHED;
        m_dStartTime = dNow;
    } else if (m_eState == STATE_ENDING && dNow - m_dStartTime >= m_dFadeTime) {
        m_eState = bPending ? STATE_ENDING : STATE_FINISHED;
    }
    FireDue(m_HitEvents, true);
    FireDue(m_OtherEvents, false);
}

void CsC_EffectObject::FireDue(std::deque<const sEVENT*>& kQueue, bool bHits)
{
    while (!kQueue.empty()) {
        const sEVENT* pEvent = kQueue.front();
        // The first event that is not due stops the loop, so the queue must be in time order. An
        // fTime of 1.2 with an offset of 1.0 is due once the event clock reaches 0.2.
        if (pEvent->fTime - m_fEventOffset > m_fEventTime)
            return;
        // Taken off the queue even when it is skipped below; otherwise an event without an owner,
        // or a hit with nValue above 2, would keep the effect ending for good.
        kQueue.pop_front();
        CsC_AvObject* pOwner = m_pOwner.Get();
        if (pOwner == nullptr || (bHits && pEvent->nValue > 2))
            continue;
        if (bHits)
            CsC_OnProjectileHit(pOwner, pEvent, m_Flight, m_pTarget.Get());
        else
            CsC_OnProjectileEvent(pOwner, pEvent, m_Flight, m_pTarget.Get());
    }
}

void CsC_EffectObject::FadeStep()
{
    NiNode* pRoot = GetRoot();
    if (pRoot == nullptr)
        return;
    const double dElapsed = CsC_GetWorld().GetGameTime() - m_dStartTime;
    // With a fade time of 1.0 and 0.8 elapsed this is 0.2 / 0.4 = 0.5. A fade time below 0.4
    // starts partly transparent: 0.2 begins at 0.5.
    const double dAlpha = dElapsed < m_dFadeTime ? (m_dFadeTime - dElapsed) / kFadeRamp : 0.0;
    // Opaque until the last 0.4 s; a material alpha above 1 means nothing to the renderer.
    UI::GetCameraView().SetMaterialAlpha(pRoot, static_cast<float>(std::clamp(dAlpha, 0.0, 1.0)));
}

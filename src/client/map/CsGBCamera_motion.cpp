/*
 * Turns and zooms the camera over time. Callers set goals (a desired distance, a range, a heading
 * to turn to), and Update moves the current values toward them once per frame. A hit between
 * target and eye overrides the zoom for that frame without altering the desired distance, so the
 * eye eases back out when the way is clear. Changing the current distance moves only the eye's
 * local position; its world position follows at the next update of the target node.
 */
#include "client/map/CsGBCamera.h"

#include "client/map/CsGBAttachCamera.h"
#include "client/map/CsGBTerrainRoot.h"

#include "engine/collision/NiPickRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// The view range of each level (the maximum distance of SetDistanceLevel); others give 1500.
constexpr float kViewRange[] = {600.0f,  1000.0f, 1250.0f, 1500.0f, 2000.0f, 2500.0f, 4000.0f,
                                5000.0f, 6000.0f, 7000.0f, 8000.0f, 9000.0f, 10000.0f};
static_assert(sizeof kViewRange / sizeof kViewRange[0] == 13, "levels 0 to 12");
constexpr float kViewRangeOther = 1500.0f;

// Within this of the target heading auto-rotation does not start.
constexpr float kAutoRotateMinTurn = 0.01f;

// The pull-in ray is aimed from the target raised by this much.
constexpr float kCollisionAimLift = 30.0f;

// std::clamp without its precondition: a range set upside down clamps to its minimum.
float ClampToRange(float fValue, float fMin, float fMax)
{
    // The minimum is applied last and so wins: 300 clamped to a minimum of 500 and a maximum of
    // 200 gives 500.
    return std::max(fMin, std::min(fValue, fMax));
}

} // namespace

// --- orientation ---

void CsGBCamera::RotateBy(float fYawDelta, float fPitchDelta)
{
    SetRotation(m_fYaw + fYawDelta, m_fPitch + fPitchDelta);
}

void CsGBCamera::RotateByMouse(int nDeltaX, int nDeltaY)
{
    m_nAutoRotateState = AUTO_ROTATE_IDLE;
    // The vertical movement is negated: at 0.0035 radians per unit, a nDeltaY of 100 changes the
    // pitch by -0.35, which raises the eye.
    RotateBy(static_cast<float>(nDeltaX) * m_fRotationSpeed, static_cast<float>(-nDeltaY) * m_fRotationSpeed);
    if (m_spTargetNode != nullptr)
        m_spTargetNode->Update(0.0f, false);
}

void CsGBCamera::StartAutoRotate(float fDelay, float fTargetYaw, float fSpeed)
{
    // Stored before the early return, so a turn already under way takes the new speed but keeps
    // its old target.
    m_fAutoRotateSpeed = fSpeed;
    // The negated test also refuses a NaN heading, which would otherwise start a turn.
    if (!(std::fabs(m_fYaw - fTargetYaw) > kAutoRotateMinTurn))
        return;
    m_fAutoRotateDelay = fDelay;
    m_fAutoRotateTargetYaw = fTargetYaw;
    m_nAutoRotateState = AUTO_ROTATE_WAIT;
}

// --- target and distance ---

void CsGBCamera::SetDistance(float fDistance)
{
    m_fDesiredDistance = ClampToRange(fDistance, m_fMinDistance, m_fMaxDistance);
}

void CsGBCamera::ZoomBy(float fDelta)
{
    if (fDelta == 0.0f)
        return;
    m_fDesiredDistance += fDelta;
    // With the limit off the desired distance may leave the range, even below zero; UpdateDistance
    // still clamps the eye as it eases.
    if (m_bDistanceLimit)
        m_fDesiredDistance = ClampToRange(m_fDesiredDistance, m_fMinDistance, m_fMaxDistance);
}

void CsGBCamera::SetCurrentDistance(float fDistance)
{
    if (m_bDistanceLimit)
        fDistance = ClampToRange(fDistance, m_fMinDistance, m_fMaxDistance);
    m_fCurrentDistance = fDistance;
    MoveEye();
}

void CsGBCamera::SetDistanceRange(float fMin, float fMax)
{
    m_fMinDistance = fMin;
    m_fMaxDistance = fMax;
    // Must be on before SetCurrentDistance, which clamps only under the limit. An eye at 2000
    // given the range 250 to 1500 ends at 1500, and the desired distance follows it.
    m_bDistanceLimit = true;
    SetCurrentDistance(m_fCurrentDistance);
    m_fDesiredDistance = m_fCurrentDistance;
}

void CsGBCamera::SetDistanceLevel(int nLevel, bool bJump)
{
    m_fMinDistance = kDefaultMinDistance;
    m_fMaxDistance = GetViewRangeDistance(nLevel);
    m_bDistanceLimit = true;
    SetCurrentDistance(m_fCurrentDistance);
    m_fDesiredDistance = m_fCurrentDistance;
    // The desired distance was taken before this jump, so the eye has somewhere to ease back to.
    // At level 4 with the eye at 800, it jumps to 2000 and returns to 800, in about 0.73 seconds
    // at a zoom speed of 1650.
    if (bJump)
        SetCurrentDistance(m_fMaxDistance);
}

float CsGBCamera::GetViewRangeDistance(int nLevel)
{
    if (nLevel < 0 || nLevel >= static_cast<int>(sizeof kViewRange / sizeof kViewRange[0]))
        return kViewRangeOther;
    return kViewRange[nLevel];
}

void CsGBCamera::MoveEye()
{
    // The eye looks along the node's +y, so placing it at negative y keeps the target in the
    // centre of view. The check lets distances be set before Init.
    if (m_spCamera != nullptr)
        m_spCamera->SetTranslate(NiPoint3(0.0f, -m_fCurrentDistance, 0.0f));
}

// --- the frame ---

void CsGBCamera::Update(float fDeltaTime)
{
    if (!HasRig())
        return;
    const bool bAttached = m_pAttachCamera != nullptr && m_pAttachCamera->GetCamera() != nullptr;
    const bool bCinematic = bAttached && m_pAttachCamera->IsCinematic();
    if (!bCinematic) {
        // The order matters. The collision test uses the eye's world position from the previous
        // node update, UpdateDistance consumes its result, and the node update must precede the
        // sight test, which reads the new world positions.
        UpdateCollision();
        UpdateDistance(fDeltaTime);
        UpdateAutoRotate(fDeltaTime);
        m_spTargetNode->Update(0.0f, false);
        UpdateSightBlockers(fDeltaTime);
    }
    if (bAttached)
        m_pAttachCamera->Update(fDeltaTime, bCinematic ? nullptr : m_spCamera.Get());
    // The culler follows the game's own camera even while a camera file is playing.
    m_spOcclusionCuller->Update(m_spCamera);
}

void CsGBCamera::UpdateCollision()
{
    // Cleared first, so each early return below means no collision and leaves the normal zoom in
    // charge.
    m_bCollisionActive = false;
    m_fCollisionDistance = 0.0f;
    // Doors and terrain are what pull the eye in; with no terrain root loaded nothing blocks the view.
    if (!m_bCollisionCheck || !g_pTerrainRoot || m_spCamera == nullptr)
        return;
    const NiPoint3 kEye = m_spCamera->GetWorldTranslate();
    const NiPoint3 kOrigin = m_spTargetNode->GetTranslate();
    // The ray is aimed from the target raised a little; both picks start at the target itself.
    NiPoint3 kDir(kEye.x - kOrigin.x, kEye.y - kOrigin.y, kEye.z - (kOrigin.z + kCollisionAimLift));
    const float fLength = std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y + kDir.z * kDir.z);
    if (fLength <= 0.0f)
        return;
    kDir = NiPoint3(kDir.x / fLength, kDir.y / fLength, kDir.z / fLength);
    // Keeps the nearest hit. With a desired distance of 800, a door at 600 and terrain at 450 give
    // 450, while a hit at 900 is ignored because the eye is not meant to be that far out. The flag
    // tells the first hit from later ones, since the cleared distance of 0 would win any minimum.
    const auto accept = [this](const NiPickRecord* pHit) {
        if (!pHit || pHit->m_fDistance > m_fDesiredDistance)
            return;
        m_fCollisionDistance = m_bCollisionActive ? std::min(m_fCollisionDistance, pHit->m_fDistance)
                                                  : pHit->m_fDistance;
        m_bCollisionActive = true;
    };
    accept(g_pTerrainRoot->PickNamedObjectWithin("door", kOrigin, kDir, m_fDesiredDistance));
    // This pick is given no length, so the check in accept is what bounds it.
    accept(g_pTerrainRoot->PickTerrain(kOrigin, kDir));
}

void CsGBCamera::UpdateDistance(float fDeltaTime)
{
    if (m_bCollisionActive) {
        if (m_fCollisionDistance == m_fCurrentDistance)
            return;
        if (m_fCollisionDistance < m_fCurrentDistance) {
            // Pulling in happens within one frame, without easing. The call clamps under the
            // distance limit: with a minimum of 250, a hit at 100 leaves the eye at 250.
            SetCurrentDistance(m_fCollisionDistance);
            return;
        }
        m_fCurrentDistance = m_fCollisionDistance;
        MoveEye();
        return;
    }
    if (m_fDesiredDistance == m_fCurrentDistance)
        return;
    // At 1650 units per second a 0.02 second frame moves the eye 33 units; the min and max below
    // stop it at the desired distance instead of overshooting.
    const float fStep = m_fZoomSpeed * fDeltaTime;
    if (m_fCurrentDistance > m_fDesiredDistance)
        m_fCurrentDistance = std::max(m_fCurrentDistance - fStep, m_fDesiredDistance);
    else
        m_fCurrentDistance = std::min(m_fCurrentDistance + fStep, m_fDesiredDistance);
    // Applied whether or not the distance limit is on, so a desired distance of 0 after a reset
    // brings the eye only to the minimum.
    m_fCurrentDistance = ClampToRange(m_fCurrentDistance, m_fMinDistance, m_fMaxDistance);
    MoveEye();
}

void CsGBCamera::UpdateAutoRotate(float fDeltaTime)
{
    if (m_nAutoRotateState == AUTO_ROTATE_IDLE)
        return;
    m_fAutoRotateDelay -= fDeltaTime;
    // The frame in which the delay runs out already turns, using its whole frame time.
    if (m_fAutoRotateDelay < 0.0f)
        m_nAutoRotateState = AUTO_ROTATE_TURN;
    if (m_nAutoRotateState == AUTO_ROTATE_WAIT)
        return;

    const float fStep = m_fAutoRotateSpeed * fDeltaTime;
    // Wrapping picks the short way round: from yaw 3.0 to -3.0 the raw difference is -6, which
    // becomes 0.283184, a small positive turn.
    const float fDiff = CsGBCameraMath::WrapAngle(m_fAutoRotateTargetYaw - m_fYaw);
    // The last step lands on the target heading and ends the turn.
    const bool bArrives = fDiff >= 0.0f ? fStep > fDiff : -fStep < fDiff;
    // A step exactly equal to the difference does not count as arriving; the next frame finds a
    // difference of 0 and ends the turn.
    float fTurn = fDiff >= 0.0f ? fStep : -fStep;
    if (bArrives) {
        fTurn = fDiff;
        m_nAutoRotateState = AUTO_ROTATE_IDLE;
    }
    RotateBy(fTurn, 0.0f);
}

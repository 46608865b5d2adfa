// CPelkoUser's walks: its place beside the tamer and following it there, approaching an attack target
// with a distance that depends on how the target moves, and the moves the player orders.
#include "client/world/characters/CPelkoUser.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/shell/formula/GameFormula.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBehind = 100.0f;
constexpr float kBeside = 100.0f;
constexpr float kFurtherBehind = 150.0f;
constexpr int32_t kAniRun = 901202;
constexpr int32_t kAniBattleRun = 901203;

// The test needs the partner's own route, so without a path property no point counts as walkable.
bool IsWalkable(CsC_PathProp* pPath, float fX, float fY)
{
    return pPath != nullptr && CsC_GetWorld().GetPathFinder().IsMovablePosition(pPath->GetRoute(), fX, fY);
}

} // namespace

// --- the follow point ---

NiPoint3 CPelkoUser::GetFollowPoint()
{
    const CsC_AvObject* pTamer = PlayerTamer();
    if (pTamer == nullptr)
        return m_vPos;
    const NiPoint3 kPos = pTamer->GetPos();
    const CsC_PathProp* pTamerPath = CsC_GetPathProp(pTamer);
    // Aims at the end of the tamer's path, so the partner heads for where the tamer will be and
    // not for where it is now.
    NiPoint3 kDest = pTamerPath != nullptr && pTamerPath->HasPath() ? pTamerPath->GetLastPoint() : kPos;
    kDest.z = kPos.z;
    NiPoint3 kDir(kDest.x - kPos.x, kDest.y - kPos.y, 0.0f);
    // With the destination less than 1 away there is no usable walking direction, so the tamer's
    // facing is taken.
    if (CsC_Normalize2D(kDir) < 1.0f) {
        kDir = NiPoint3(pTamer->GetDir().x, pTamer->GetDir().y, 0.0f);
        CsC_Normalize2D(kDir);
    }
    // For a destination of (1000, 1000) and direction (1, 0) the base is (900, 1000). From there
    // slot 0 moves to y 1000 minus the model's size, slot 1 to (900, 1100) and the others to (750,
    // 1000).
    const NiPoint3 kBase(kDest.x - kBehind * kDir.x, kDest.y - kBehind * kDir.y, kDest.z);
    NiPoint3 kPoint = kBase;
    switch (m_nSlotIndex) {
    case 0: {
        const float fSide = m_fModelSize * m_fScale;
        kPoint.x += fSide * kDir.y;
        kPoint.y -= fSide * kDir.x;
        break;
    }
    case 1:
        kPoint.x -= kBeside * kDir.y;
        kPoint.y += kBeside * kDir.x;
        break;
    default:
        kPoint.x -= kFurtherBehind * kDir.x;
        kPoint.y -= kFurtherBehind * kDir.y;
        break;
    }
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    // Tries the slot's own place, then the point straight behind. The last resort is the
    // destination itself, which is returned untested.
    if (IsWalkable(pPath, kPoint.x, kPoint.y))
        return kPoint;
    if (IsWalkable(pPath, kBase.x, kBase.y))
        return kBase;
    return kDest;
}

void CPelkoUser::PlaceAtFollowPoint()
{
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    const NiPoint3 kPoint = GetFollowPoint();
    // The test is repeated because GetFollowPoint may return a point it hasn't tested.
    if (pPath == nullptr || !IsWalkable(pPath, kPoint.x, kPoint.y))
        return;
    SetPosOnTerrain(kPoint.x, kPoint.y);
    // The old path starts from the former position and must not be walked on from the new one.
    pPath->ResetPath();
    m_kMoveControl.SetLastSent(static_cast<int32_t>(kPoint.x), static_cast<int32_t>(kPoint.y));
}

// --- following ---

void CPelkoUser::FollowStep()
{
    // m_dLastFollow is set by ScheduleRepath, so after each scheduling this step rests for one
    // interval.
    if (g_dGameTime - m_dLastFollow < m_dFollowInterval)
        return;
    WaitForTamer();
    // Too far away makes a new path at once; a scheduled one waits for its delay.
    if (IsFarFromTamer()) {
        PathToFollowPoint();
    } else if (m_bRepath != 0 && GetClientTick() - m_nRepathTick >= m_nRepathDelay) {
        m_bRepath = 0;
        PathToFollowPoint();
    }
}

void CPelkoUser::WaitForTamer()
{
    CsC_AvObject* pTamer = PlayerTamer();
    if (pTamer == nullptr || !CsC_HasPath(pTamer) || !CsC_HasPath(this))
        return;
    CsC_PathProp* pTamerPath = CsC_GetPathProp(pTamer);
    const float fRemaining = CsC_GetWorld().GetPathFinder().GetRemainingLength(pTamerPath->GetRoute().pPath);
    const NiPoint3 kPoint = GetFollowPoint();
    // The tamer still has further to go than the partner, so the partner stops and turns to the
    // point. With 300 left for the tamer, a partner 250 away waits (300 > 270) and one 290 away
    // walks on (300 < 310).
    if (fRemaining > GameFormula::GetDistance2D(m_vPos.x, m_vPos.y, kPoint.x, kPoint.y) + 20.0f) {
        SetDestRotTowardPos(kPoint.x, kPoint.y, kPoint.z);
        DeletePath();
    }
}

bool CPelkoUser::IsFarFromTamer()
{
    const CsC_AvObject* pTamer = PlayerTamer();
    // Three model sizes plus 20: a size of 40 at scale 1 gives a limit of 140.
    return pTamer != nullptr && GameFormula::GetDistance2D(this, pTamer) > m_fModelSize * m_fScale * 3.0f + 20.0f;
}

void CPelkoUser::PathToFollowPoint()
{
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    const NiPoint3 kPoint = GetFollowPoint();
    if (pPath != nullptr && pPath->SetPath(kPoint.x, kPoint.y))
        m_kMoveControl.OnNewPath();
    m_nLastActionTick = GetClientTick();
}

void CPelkoUser::ScheduleRepath()
{
    if (g_dGameTime - m_dLastFollow < m_dFollowInterval)
        return;
    m_dLastFollow = g_dGameTime;
    // Only a walking partner needs its path renewed later. A standing one starts when
    // IsFarFromTamer says so.
    if (CsC_HasPath(this)) {
        m_bRepath = 1;
        m_nRepathTick = GetClientTick();
    }
}

// --- approaching ---

float CPelkoUser::ScaleApproach(float fDistance, bool bTargetWalking, bool bTargetRunning, float fAngle)
{
    // fAngle is 0 when the target heads straight for the partner and pi when it heads away. An
    // oncoming target closes the gap itself, so the stop is set further out; a leaving one is
    // chased closer. A distance of 100 becomes 150 or 120 for a target walking nearer, 80 or 60
    // for one walking off, and 90 for one running almost straight away.
    if (!bTargetWalking)
        return fDistance;
    if (bTargetRunning)
        return fAngle > 2.85f ? fDistance * 0.9f : fDistance;
    if (fAngle < kPi * 0.5f)
        return fAngle < 0.15f ? fDistance * 1.5f : fDistance * 1.2f;
    return fAngle > 3.0f ? fDistance * 0.6f : fDistance * 0.8f;
}

void CPelkoUser::Approach()
{
    if (IsControlLocked(0))
        return;
    // No new walk starts while a skill is still waiting for the server.
    if (g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(kServerSyncSkill))
        return;
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    CsC_AvObject* pTarget = pAttack != nullptr ? pAttack->GetAttackTarget() : nullptr;
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pTarget == nullptr || pPath == nullptr)
        return;
    // Stops 20 inside the reach, so a reach of 150 gives 130; a reach below 20 gives 0 and not a
    // negative distance.
    float fDistance = std::max(0.0f, pAttack->GetReach() - 20.0f);
    const NiPoint3& kTarget = pTarget->GetPos();
    if (GameFormula::GetDistance2D(m_vPos.x, m_vPos.y, kTarget.x, kTarget.y) < fDistance)
        return;
    // The distance is adjusted only for a target that is walking and still out of range.
    if (!pAttack->IsInRange() && CsC_HasPath(pTarget)) {
        NiPoint3 kToPartner(m_vPos.x - kTarget.x, m_vPos.y - kTarget.y, 0.0f);
        CsC_Normalize2D(kToPartner);
        NiPoint3 kFacing(pTarget->GetDir().x, pTarget->GetDir().y, 0.0f);
        CsC_Normalize2D(kFacing);
        const float fDot = kToPartner.x * kFacing.x + kToPartner.y * kFacing.y;
        // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos
        // returns NaN.
        const float fAngle = fDot < -1.0f ? kPi : fDot > 1.0f ? 0.0f : std::acos(fDot);
        // A target plays one of the run animations while it runs, the walk animation while it walks.
        const CsC_AniProp* pTargetAni = pTarget->GetAniProp();
        const int32_t nAni = pTargetAni != nullptr ? pTargetAni->GetAniID() : 0;
        const bool bRunning = nAni == kAniRun || nAni == kAniBattleRun;
        fDistance = ScaleApproach(fDistance, true, bRunning, fAngle);
    }
    NiPoint3 kPoint = kTarget;
    if (pPath->GetApproachPoint(kPoint, kTarget.x, kTarget.y, fDistance) && pPath->SetPath(kPoint.x, kPoint.y))
        m_kMoveControl.OnNewPath();
}

// --- the player's orders ---

void CPelkoUser::MoveTo(float fX, float fY, float fZ, float fRange, int32_t nShowMark)
{
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pPath != nullptr) {
        NiPoint3 kPoint(fX, fY, fZ);
        // A range of 0 or less means walking to the exact point. Otherwise the path ends fRange
        // away from it, and none is made if there is no such point.
        if (fRange <= 0.0f || pPath->GetApproachPoint(kPoint, fX, fY, fRange))
            pPath->SetPath(kPoint.x, kPoint.y);
    }
    // Has to come before ClearTarget, which resets the flag that makes StopAttack tell the server.
    StopAttack(0);
    ClearTarget();
    // The mark is drawn at the terrain's height; fZ is used only for the path.
    if (nShowMark == 1)
        GetWorldHost().ShowMovePoint(NiPoint3(fX, fY, CsC_GetWorld().GetHeight(fX, fY)));
    m_kMoveControl.OnNewPath();
}

/*
 * Walks an object along a route and works out where walks and knock-backs should end. Init places
 * an agent, SetPath or KnockBackTo gives it a route, and Update then advances the agent each tick,
 * copies its position to the owner and drops the route once no length is left. The route record is
 * shared state: the point searches test positions with the same agent that does the walking. The
 * free functions at the end supply the grid test and vector arithmetic for those searches.
 */
#include "client/object/CsC_PathProp.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"

#include <cmath>

namespace {

constexpr float kApproachSlack = 1.414214f; // one cell diagonal of slack inside the range
// Step of both backward searches, in position units. A larger step tests fewer points but can skip
// a free gap.
constexpr float kBackOffStep = 25.0f;

CsC_PathFinder& Finder()
{
    return CsC_GetWorld().GetPathFinder();
}

float Distance2D(float fX0, float fY0, float fX1, float fY1)
{
    const float fDX = fX1 - fX0;
    const float fDY = fY1 - fY0;
    return std::sqrt(fDX * fDX + fDY * fDY);
}

} // namespace

CsC_PathProp::CsC_PathProp() : CsC_Property(PATH) {}

CsC_PathProp::~CsC_PathProp() = default;

void CsC_PathProp::Reset()
{
    m_kRoute.DestroyAll();
    m_pOwner = nullptr;
    m_pMoveSpeed = nullptr;
    m_bKnockBack = 0;
    m_bAdvanceFlag = 0;
}

// Unlike Reset, this keeps the owner and the speed pointer.
void CsC_PathProp::Release()
{
    m_kRoute.DestroyAll();
    m_bKnockBack = 0;
}

void CsC_PathProp::Init(CsC_AvObject* pOwner, float* pMoveSpeed, bool bTracking)
{
    m_pOwner = pOwner;
    m_pMoveSpeed = pMoveSpeed;
    m_bTracking = bTracking ? 1 : 0;
    // Placing an agent overwrites the record's handles, so the old agent and path must be
    // destroyed before that.
    m_kRoute.DestroyAll();
    if (pOwner != nullptr)
        Finder().PlaceAgent(m_kRoute, pOwner->GetPos().x, pOwner->GetPos().y);
    m_nSlow = 0;
    m_bKnockBack = 0;
    m_bAdvanceFlag = 0;
    if (m_bTracking != 0) {
        TrackOwner();
        m_fRemaining = 0.0f;
    }
}

bool CsC_PathProp::SetPath(float fX, float fY)
{
    // A knock-back in progress also refuses a second knock-back, because KnockBackTo comes through
    // here.
    if (m_bKnockBack != 0)
        return false;
    if (!Finder().FindPath(m_kRoute, fX, fY))
        return false;
    if (m_bTracking == 0)
        return true;
    m_fRemaining = Finder().GetRemainingLength(m_kRoute.pPath);
    // FindPath has already replaced the old route by now, so rejecting a short one leaves no route
    // to fall back on.
    if (m_fRemaining < kShortestTrackedRoute) {
        if (m_pOwner != nullptr)
            m_pOwner->DeletePath();
        else
            DeletePath();
        m_fRemaining = 0.0f;
        return false;
    }
    m_vLastPoint = NiPoint3(fX, fY, 0.0f);
    return true;
}

bool CsC_PathProp::KnockBackTo(float fX, float fY, float fSpeed)
{
    if (!SetPath(fX, fY))
        return false;
    // Set only after SetPath succeeds: with the flag raised earlier, SetPath would refuse the
    // knock-back's own route.
    m_fKnockSpeed = fSpeed;
    m_bKnockBack = 1;
    return true;
}

float CsC_PathProp::GetSpeed() const
{
    const float fSpeed = m_pMoveSpeed != nullptr ? *m_pMoveSpeed : 0.0f;
    // In slow mode a move speed of 400 gives 100. The speed is read through the pointer on each
    // call, so changes apply from the next Update.
    return m_nSlow == 1 ? fSpeed * 0.25f : fSpeed;
}

void CsC_PathProp::DeletePath()
{
    // The route is gone before the owner is told, so HasPath is already false inside
    // OnPathDropped.
    m_kRoute.DestroyPath();
    if (m_pOwner == nullptr)
        return;
    m_pOwner->OnPathDropped();
    if (m_bTracking != 0) {
        m_vLastPoint = NiPoint3(m_pOwner->GetPos().x, m_pOwner->GetPos().y, 0.0f);
        m_fRemaining = 0.0f;
    }
}

void CsC_PathProp::ResetPath()
{
    // Any current route is lost with the old agent, and OnPathDropped is not called for it.
    m_kRoute.DestroyAll();
    if (m_pOwner == nullptr)
        return;
    Finder().PlaceAgent(m_kRoute, m_pOwner->GetPos().x, m_pOwner->GetPos().y);
    TrackOwner();
}

void CsC_PathProp::TrackOwner()
{
    if (m_pOwner == nullptr)
        return;
    m_vLastPoint = NiPoint3(m_pOwner->GetPos().x, m_pOwner->GetPos().y, 0.0f);
    m_vDirection = m_pOwner->GetDir();
    // CsC_Normalize2D leaves z alone, so the height part has to be cleared separately.
    m_vDirection.z = 0.0f;
    CsC_Normalize2D(m_vDirection);
}

void CsC_PathProp::MoveOwnerTo(float fX, float fY)
{
    m_pOwner->SetPosOnTerrain(fX, fY);
}

void CsC_PathProp::Update(float fDeltaTime)
{
    // Also ends a knock-back whose route was dropped elsewhere; otherwise SetPath would go on
    // refusing new routes.
    if (!HasPath()) {
        m_bKnockBack = 0;
        return;
    }
    if (m_pOwner == nullptr)
        return;

    float fDX = 0.0f, fDY = 0.0f;
    float fX = m_pOwner->GetPos().x, fY = m_pOwner->GetPos().y;
    if (m_bKnockBack != 0) {
        // The returned waypoint flag is ignored here, so a knocked-back owner is not turned toward
        // its movement.
        Finder().AdvanceAlongPath(m_kRoute, m_fKnockSpeed, fDX, fDY, fX, fY, fDeltaTime, false);
        MoveOwnerTo(fX, fY);
        const float fLeft = Finder().GetRemainingLength(m_kRoute.pPath);
        if (fLeft <= 0.0f) {
            // Cleared before the drop, since SetPath refuses new routes while it is set.
            m_bKnockBack = 0;
            m_pOwner->DeletePath();
        } else if (m_bTracking != 0) {
            m_fRemaining = fLeft;
        }
        return;
    }

    // A locked owner stays put but keeps its route and advance flag, so the walk resumes after the
    // lock. Knock-backs were handled above and ignore it.
    if (m_pOwner->IsControlLocked(0))
        return;

    const bool bNewWaypoint =
        Finder().AdvanceAlongPath(m_kRoute, GetSpeed(), fDX, fDY, fX, fY, fDeltaTime, m_bAdvanceFlag != 0);
    MoveOwnerTo(fX, fY);
    // The flag forces one waypoint report, then has to be set again.
    m_bAdvanceFlag = 0;
    if (bNewWaypoint)
        m_pOwner->SetDestRotByDir(fDX, fDY, 0.0f);

    const float fLeft = Finder().GetRemainingLength(m_kRoute.pPath);
    if (fLeft <= 0.0f)
        m_pOwner->DeletePath();
    else if (m_bTracking != 0)
        m_fRemaining = fLeft;
}

bool CsC_PathProp::GetApproachPoint(NiPoint3& kOut, float fTargetX, float fTargetY, float fRange)
{
    if (m_pOwner == nullptr)
        return false;
    const NiPoint3 kOwner = m_pOwner->GetPos();
    const float fDistance = Distance2D(kOwner.x, kOwner.y, fTargetX, fTargetY);
    // A range of 100 leaves a reach of about 98.59; an owner 90 away is then close enough and
    // needs no walk.
    float fReach = fRange - kApproachSlack;
    if (fReach >= fDistance) {
        m_pOwner->DeletePath();
        return false;
    }

    NiPoint3 kDir(fTargetX - kOwner.x, fTargetY - kOwner.y, 0.0f);
    CsC_Normalize2D(kDir);

    NiPoint3 kTarget(fTargetX, fTargetY, kOwner.z);
    NiPoint3 kDoor;
    // A door nearer than the target becomes the destination, while kDir and fDistance still refer
    // to the original target.
    if (CsC_GetWorld().PickDoor(kOwner, kTarget, kDoor) && Distance2D(kOwner.x, kOwner.y, kDoor.x, kDoor.y) < fDistance) {
        kTarget.x = kDoor.x;
        kTarget.y = kDoor.y;
    }

    // Backs off along kDir until the point is free, giving up once it is as far from the owner as
    // the target was. Without a door and with a target 60 away, the distances tried are 60, 35 and
    // 10, then 15 and 40 beyond the owner; 65 ends the search. Each step also uses up 25 of the
    // reach.
    while (!IsWalkableCell(kTarget.x, kTarget.y) || !Finder().IsMovablePosition(m_kRoute, kTarget.x, kTarget.y)) {
        kTarget.x -= kDir.x * kBackOffStep;
        kTarget.y -= kDir.y * kBackOffStep;
        fReach -= kBackOffStep;
        if (Distance2D(kOwner.x, kOwner.y, kTarget.x, kTarget.y) >= fDistance)
            return false;
    }

    // This route only serves for measuring and is not stored in the record, so each exit below
    // must destroy it.
    CsPathRoute* pRaw = Finder().FindPathRaw(m_kRoute, kTarget.x, kTarget.y);
    if (pRaw == nullptr)
        return false;
    if (fReach < 0.0f)
        fReach = 0.0f;

    const int32_t nPoints = Finder().GetPointCount(pRaw);
    if (nPoints == 1) {
        Finder().DestroyPath(pRaw);
        m_pOwner->DeletePath();
        return false;
    }
    kOut = kTarget;
    bool bPlaced = false;
    // Measures the reach backwards from the route's end. With a reach of 50, a last segment of 30
    // leaves 20, so the point lies 20 back along the segment before it.
    for (int32_t k = nPoints - 1; k >= 1; --k) {
        int32_t nX0 = 0, nY0 = 0, nX1 = 0, nY1 = 0;
        Finder().GetPoint(pRaw, k - 1, nX0, nY0);
        Finder().GetPoint(pRaw, k, nX1, nY1);
        const float fX0 = static_cast<float>(nX0), fY0 = static_cast<float>(nY0);
        const float fX1 = static_cast<float>(nX1), fY1 = static_cast<float>(nY1);
        const float fLength = Distance2D(fX0, fY0, fX1, fY1);
        if (fLength > fReach) {
            // No division by zero: fLength exceeds fReach, which is at least 0 here.
            kOut.x = fX1 + (fX0 - fX1) / fLength * fReach;
            kOut.y = fY1 + (fY0 - fY1) / fLength * fReach;
            bPlaced = true;
            break;
        }
        fReach -= fLength;
    }
    Finder().DestroyPath(pRaw);
    // Reach left over means the whole route fits within it, so no walk is needed.
    if (!bPlaced && fReach > 0.0f)
        return false;
    return Finder().IsMovablePosition(m_kRoute, kOut.x, kOut.y);
}

CsC_PathProp* CsC_GetPathProp(const CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // Slot 0 only ever holds a path property.
    return static_cast<CsC_PathProp*>(pObject->GetProp(CsC_Property::PATH));
}

float CsC_Normalize2D(NiPoint3& kVector)
{
    // For example, (3, 4) becomes (0.6, 0.8) and returns 5.
    const float fLength = std::sqrt(kVector.x * kVector.x + kVector.y * kVector.y);
    if (fLength > 1e-6f) {
        kVector.x /= fLength;
        kVector.y /= fLength;
        return fLength;
    }
    kVector.x = 0.0f;
    kVector.y = 0.0f;
    return 0.0f;
}

bool IsWalkableCell(float fX, float fY)
{
    CsC_World::sWALK_GRID kGrid;
    if (!CsC_GetWorld().GetWalkGrid(kGrid) || kGrid.pCells == nullptr)
        return false;
    // Truncation toward zero would put -50 into column 0: negative coordinates are off the grid.
    if (fX < 0.0f || fY < 0.0f)
        return false;
    // The cell size is cut to a whole number; anything below 1 becomes 0 and must not reach the
    // divisions.
    const int32_t nCell = static_cast<int32_t>(kGrid.fCellSize);
    if (nCell <= 0)
        return false;
    const int32_t nColumn = static_cast<int32_t>(fX) / nCell;
    const int32_t nRow = static_cast<int32_t>(fY) / nCell;
    if (nColumn >= kGrid.nColumns || nRow >= kGrid.nRows)
        return false;
    // Cells are stored row by row. With cells of 50 and 10 columns, (120, 70) is column 2, row 1,
    // index 12. A cell value of 0 means free.
    const size_t nIndex = static_cast<size_t>(nRow) * static_cast<size_t>(kGrid.nColumns) + static_cast<size_t>(nColumn);
    return kGrid.pCells[nIndex] == 0;
}

void CsC_GetKnockBackPoint(NiPoint3& kOut, float fSourceX, float fSourceY, float fOwnerX, float fOwnerY,
                           CsC_PathProp* pPathProp, float fDistance)
{
    // The owner's point is the result for every return that finds nothing better. The caller's z
    // is kept, so kOut.z must be set beforehand.
    kOut = NiPoint3(fOwnerX, fOwnerY, kOut.z);
    NiPoint3 kDir(fOwnerX - fSourceX, fOwnerY - fSourceY, 0.0f);
    // A source on the owner's own point gives no direction: stepping back along it would never end.
    if (pPathProp == nullptr || CsC_Normalize2D(kDir) == 0.0f)
        return;

    CsPath& kRoute = pPathProp->GetRoute();
    NiPoint3 kTarget(fOwnerX + kDir.x * fDistance, fOwnerY + kDir.y * fDistance, kOut.z);
    if (Finder().CanMoveTo(kRoute, kTarget.x, kTarget.y)) {
        kOut = kTarget;
        return;
    }
    int32_t nHitX = 0, nHitY = 0;
    if (Finder().FirstCollision(kRoute, kTarget.x, kTarget.y, nHitX, nHitY)) {
        // Only the distance to the hit is used; the target stays on the knock-back line although
        // the hit point comes in whole numbers.
        const float fToHit = Distance2D(fOwnerX, fOwnerY, static_cast<float>(nHitX), static_cast<float>(nHitY));
        kTarget.x = fOwnerX + kDir.x * fToHit;
        kTarget.y = fOwnerY + kDir.y * fToHit;
    }
    for (;;) {
        if (IsWalkableCell(kTarget.x, kTarget.y) && Finder().IsMovablePosition(kRoute, kTarget.x, kTarget.y)) {
            kOut = kTarget;
            return;
        }
        kTarget.x -= kDir.x * kBackOffStep;
        kTarget.y -= kDir.y * kBackOffStep;
        // Ends the search when no point is free. The distance has no sign, so stepping past the
        // owner continues until the point is more than fDistance away on the far side.
        if (Distance2D(fOwnerX, fOwnerY, kTarget.x, kTarget.y) > fDistance)
            return;
    }
}

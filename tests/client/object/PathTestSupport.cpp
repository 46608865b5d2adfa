/*
 * Simulates path finding with plain lists of points. MakeRoute joins the agent's position, the
 * scripted waypoints and the destination; AdvanceAlongPath then consumes that list from the front,
 * so point 0 is where the agent stands. The live counters rise when an agent or route is created
 * and fall when it is destroyed, which lets a test detect leaks. PathWorld's grid and door queries
 * answer from values the test sets.
 */
#include "PathTestSupport.h"

#include <cmath>

namespace object_test {

namespace {

float Distance(const NiPoint3& kA, const NiPoint3& kB)
{
    return std::hypot(kB.x - kA.x, kB.y - kA.y);
}

} // namespace

CsPathAgent* FakePathFinder::PlaceAgent(CsPath& kRecord, float fX, float fY)
{
    kRecord.pAgent = new CsPathAgent{ fX, fY };
    ++nLiveAgents;
    return kRecord.pAgent;
}

bool FakePathFinder::FirstCollision(CsPath&, float, float, int32_t& nOutX, int32_t& nOutY)
{
    if (!kCollision)
        return false;
    nOutX = static_cast<int32_t>(kCollision->x);
    nOutY = static_cast<int32_t>(kCollision->y);
    return true;
}

CsPathRoute* FakePathFinder::MakeRoute(const CsPath& kRecord, float fX, float fY)
{
    if (!bFindPath || kRecord.pAgent == nullptr)
        return nullptr;
    CsPathRoute* pRoute = new CsPathRoute;
    pRoute->kPoints.emplace_back(kRecord.pAgent->fX, kRecord.pAgent->fY, 0.0f);
    for (const NiPoint3& kPoint : kWaypoints)
        pRoute->kPoints.push_back(kPoint);
    pRoute->kPoints.emplace_back(fX, fY, 0.0f);
    ++nLivePaths;
    return pRoute;
}

bool FakePathFinder::FindPath(CsPath& kRecord, float fX, float fY)
{
    CsPathRoute* pRoute = MakeRoute(kRecord, fX, fY);
    if (pRoute == nullptr)
        return false;
    // The new route exists before the old one is dropped, so a failed search leaves the record's
    // current route untouched.
    kRecord.DestroyPath();
    kRecord.pPath = pRoute;
    // One more than the real count, so the first advance sees a change and reports a direction
    // even if no point was passed: a two-point route stores 3, and the first call finds 2.
    kRecord.nPointCount = static_cast<int32_t>(pRoute->kPoints.size()) + 1;
    return true;
}

CsPathRoute* FakePathFinder::FindPathRaw(CsPath& kRecord, float fX, float fY)
{
    return MakeRoute(kRecord, fX, fY);
}

bool FakePathFinder::AdvanceAlongPath(CsPath& kRecord, float fSpeed, float& fDX, float& fDY, float& fX, float& fY,
                                      float fTime, bool bForce)
{
    CsPathRoute* pRoute = kRecord.pPath;
    if (pRoute == nullptr || kRecord.pAgent == nullptr)
        return false;
    std::vector<NiPoint3>& kPoints = pRoute->kPoints;
    float fLeft = fSpeed * fTime;
    while (fLeft > 0.0f && kPoints.size() > 1) {
        const float fSegment = Distance(kPoints[0], kPoints[1]);
        // With points at x 0, 100 and 200, speed 100 and time 1.5, 150 units are left: the first
        // segment uses 100, the other 50 move point 0 halfway to x 150. Equality counts as
        // passing, so a zero-length segment is erased here and never divides below.
        if (fLeft >= fSegment) {
            kPoints.erase(kPoints.begin());
            fLeft -= fSegment;
        } else {
            const float fRatio = fLeft / fSegment;
            kPoints[0].x += (kPoints[1].x - kPoints[0].x) * fRatio;
            kPoints[0].y += (kPoints[1].y - kPoints[0].y) * fRatio;
            fLeft = 0.0f;
        }
    }
    kRecord.pAgent->fX = kPoints[0].x;
    kRecord.pAgent->fY = kPoints[0].y;
    fX = kPoints[0].x;
    fY = kPoints[0].y;
    const int32_t nCount = static_cast<int32_t>(kPoints.size());
    // False means no new direction, not a failure to move: the agent and fX, fY are already
    // updated. The same holds on arrival, when one point is left.
    if (nCount == kRecord.nPointCount && !bForce)
        return false;
    kRecord.nPointCount = nCount;
    if (nCount <= 1)
        return false;
    fDX = kPoints[1].x - kPoints[0].x;
    fDY = kPoints[1].y - kPoints[0].y;
    return true;
}

int32_t FakePathFinder::GetPointCount(const CsPathRoute* pPath)
{
    return pPath != nullptr ? static_cast<int32_t>(pPath->kPoints.size()) : 0;
}

bool FakePathFinder::GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY)
{
    if (pPath == nullptr || nIndex < 0 || nIndex >= static_cast<int32_t>(pPath->kPoints.size()))
        return false;
    nX = static_cast<int32_t>(pPath->kPoints[static_cast<size_t>(nIndex)].x);
    nY = static_cast<int32_t>(pPath->kPoints[static_cast<size_t>(nIndex)].y);
    return true;
}

float FakePathFinder::GetRemainingLength(const CsPathRoute* pPath)
{
    float fLength = 0.0f;
    if (pPath != nullptr)
        for (size_t i = 1; i < pPath->kPoints.size(); ++i)
            fLength += Distance(pPath->kPoints[i - 1], pPath->kPoints[i]);
    return fLength;
}

void FakePathFinder::DestroyPath(CsPathRoute* pPath)
{
    if (pPath == nullptr)
        return;
    delete pPath;
    --nLivePaths;
}

void FakePathFinder::DestroyAgent(CsPathAgent* pAgent)
{
    if (pAgent == nullptr)
        return;
    delete pAgent;
    --nLiveAgents;
}

bool PathWorld::GetWalkGrid(sWALK_GRID& kGrid)
{
    kGrid.fCellSize = kCellSize;
    kGrid.nColumns = kCells;
    kGrid.nRows = kCells;
    kGrid.pCells = kCells_.data();
    return true;
}

bool PathWorld::PickDoor(const NiPoint3&, const NiPoint3&, NiPoint3& kHit)
{
    if (!kDoor)
        return false;
    kHit = *kDoor;
    return true;
}

} // namespace object_test

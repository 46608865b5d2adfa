/*
 * Answers movement questions for a CsPath record, which carries an agent, its shape, a route and
 * the last seen point count. PlaceAgent fills in the agent and shape, FindPath adds a route, and
 * AdvanceAlongPath then walks the agent along it step by step. Queries test against the obstacles
 * in m_pContext. Handles are cast back to library types at this boundary.
 */
#include "client/map/CsPathEngine.h"

#include <cmath>

// The object layer knows the library's agents and routes only by handle.
namespace {

iPathAgent* Agent(CsPathAgent* pAgent) { return reinterpret_cast<iPathAgent*>(pAgent); }
iPathRoute* Route(CsPathRoute* pPath) { return reinterpret_cast<iPathRoute*>(pPath); }
const iPathRoute* Route(const CsPathRoute* pPath) { return reinterpret_cast<const iPathRoute*>(pPath); }
const iPathShape* Shape(const CsPathShape* pShape) { return reinterpret_cast<const iPathShape*>(pShape); }

} // namespace

sPathPosition CsPathEngine::At(float fX, float fY)
{
    // Truncation pulls both signs toward the origin: 3.7 becomes 3 and -3.7 becomes -3.
    return {static_cast<int32_t>(fX), static_cast<int32_t>(fY), 0};
}

// Overwrites the record's agent without destroying the old one, which the caller must have dealt
// with. The new agent is not added to m_pContext, so moving agents do not block one another. The
// shape is recorded even when placement fails, and it is all that IsMovablePosition needs from the
// record.
CsPathAgent* CsPathEngine::PlaceAgent(CsPath& kRecord, float fX, float fY)
{
    iPathAgent* pAgent = nullptr;
    if (m_pMesh != nullptr && m_pAgentShape != nullptr)
        pAgent = m_pMesh->PlaceAgent(m_pAgentShape, At(fX, fY));
    kRecord.pAgent = reinterpret_cast<CsPathAgent*>(pAgent);
    kRecord.pShape = reinterpret_cast<CsPathShape*>(m_pAgentShape);
    return kRecord.pAgent;
}

bool CsPathEngine::IsMovablePosition(CsPath& kRecord, float fX, float fY)
{
    if (m_pMesh == nullptr || m_pContext == nullptr || kRecord.pShape == nullptr)
        return false;
    return !m_pMesh->TestPointCollision(Shape(kRecord.pShape), m_pContext, At(fX, fY));
}

bool CsPathEngine::CanMoveTo(CsPath& kRecord, float fX, float fY)
{
    iPathAgent* pAgent = Agent(kRecord.pAgent);
    if (pAgent == nullptr || m_pContext == nullptr)
        return false;
    const sPathPosition kTarget = At(fX, fY);
    // A target off the agent's mesh is refused before any collision test is made.
    if (!pAgent->GetMesh()->PositionIsValid(kTarget))
        return false;
    return !pAgent->TestCollisionTo(m_pContext, kTarget);
}

bool CsPathEngine::FirstCollision(CsPath& kRecord, float fX, float fY, int32_t& nOutX, int32_t& nOutY)
{
    iPathAgent* pAgent = Agent(kRecord.pAgent);
    if (pAgent == nullptr || m_pContext == nullptr)
        return false;
    const sPathPosition kTarget = At(fX, fY);
    iPathCollision* pCollision = pAgent->FirstCollisionTo(m_pContext, kTarget.x, kTarget.y);
    if (pCollision == nullptr)
        return false;
    sPATH_POINT kEdge1, kEdge2;
    // The edge is copied out first, because the collision object is destroyed on the next line.
    pCollision->GetBlockingEdge(kEdge1.x, kEdge1.y, kEdge2.x, kEdge2.y);
    pCollision->Destroy();
    const sPathPosition kFrom = pAgent->GetPosition();
    sPATH_POINT kCrossing;
    // The answer is where the straight line to the target meets the blocking edge. If the two do
    // not cross, the result is false despite the collision, and the outputs stay untouched.
    if (!IntersectSegments({kFrom.x, kFrom.y}, {kTarget.x, kTarget.y}, kEdge1, kEdge2, kCrossing))
        return false;
    nOutX = kCrossing.x;
    nOutY = kCrossing.y;
    return true;
}

bool CsPathEngine::FindPath(CsPath& kRecord, float fX, float fY)
{
    CsPathRoute* pPath = FindPathRaw(kRecord, fX, fY);
    if (pPath == nullptr)
        return false;
    // The old route is destroyed only once a new one is found, so a failed search leaves the
    // record as it was.
    DestroyPath(kRecord.pPath);
    kRecord.pPath = pPath;
    // One more than the real count, so the first AdvanceAlongPath sees a difference and reports a
    // direction even if no point has been passed.
    kRecord.nPointCount = GetPointCount(pPath) + 1;
    return true;
}

// The caller owns the returned route and ends it with DestroyPath; the record is not changed.
CsPathRoute* CsPathEngine::FindPathRaw(CsPath& kRecord, float fX, float fY)
{
    iPathAgent* pAgent = Agent(kRecord.pAgent);
    if (pAgent == nullptr || m_pContext == nullptr)
        return nullptr;
    return reinterpret_cast<CsPathRoute*>(pAgent->FindShortestPathTo(m_pContext, At(fX, fY)));
}

// Position is written on every step, direction only when the return is true. With 3 points
// FindPath stores 4; a step that leaves 3 reports a direction and stores 3, further steps leaving
// 3 return false, and one that leaves 2 reports again. bForce asks for the direction regardless.
bool CsPathEngine::AdvanceAlongPath(CsPath& kRecord, float fSpeed, float& fDX, float& fDY, float& fX, float& fY,
                                    float fTime, bool bForce)
{
    iPathAgent* pAgent = Agent(kRecord.pAgent);
    if (pAgent == nullptr || m_pContext == nullptr)
        return false;
    pAgent->AdvanceAlongPath(Route(kRecord.pPath), static_cast<double>(fSpeed) * fTime, m_pContext);
    const sPathPosition kPosition = pAgent->GetPosition();
    fX = static_cast<float>(kPosition.x);
    fY = static_cast<float>(kPosition.y);

    const int32_t nCount = GetPointCount(kRecord.pPath);
    if (nCount == kRecord.nPointCount && !bForce)
        return false;
    kRecord.nPointCount = nCount;
    sPathPosition kNext;
    // With one point or none left there is no next point to head for.
    if (nCount <= 1 || !Route(kRecord.pPath)->GetPoint(1, kNext))
        return false;
    // Not normalized: from (10,20) toward (40,60) this gives (30,40).
    fDX = static_cast<float>(kNext.x - kPosition.x);
    fDY = static_cast<float>(kNext.y - kPosition.y);
    return true;
}

int32_t CsPathEngine::GetPointCount(const CsPathRoute* pPath)
{
    return pPath != nullptr ? Route(pPath)->GetPointCount() : 0;
}

bool CsPathEngine::GetPoint(const CsPathRoute* pPath, int32_t nIndex, int32_t& nX, int32_t& nY)
{
    sPathPosition kPoint;
    if (pPath == nullptr || !Route(pPath)->GetPoint(nIndex, kPoint))
        return false;
    nX = kPoint.x;
    nY = kPoint.y;
    return true;
}

float CsPathEngine::GetRemainingLength(const CsPathRoute* pPath)
{
    double dLength = 0.0;
    sPathPosition kFrom, kTo;
    // Sums the legs until a point is missing: (0,0), (3,4), (3,10) gives 5 + 6 = 11. A null route
    // or a single point gives 0.
    for (int32_t i = 1; pPath != nullptr && Route(pPath)->GetPoint(i - 1, kFrom) && Route(pPath)->GetPoint(i, kTo); ++i)
        dLength += std::hypot(static_cast<double>(kTo.x) - kFrom.x, static_cast<double>(kTo.y) - kFrom.y);
    return static_cast<float>(dLength);
}

void CsPathEngine::DestroyPath(CsPathRoute* pPath)
{
    // Callers holding the handle in a record must replace or clear it themselves.
    if (pPath != nullptr)
        Route(pPath)->Destroy();
}

void CsPathEngine::DestroyAgent(CsPathAgent* pAgent)
{
    if (pAgent != nullptr)
        Agent(pAgent)->Destroy();
}

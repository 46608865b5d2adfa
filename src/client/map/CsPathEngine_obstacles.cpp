/*
 * Puts static obstacles on the ground and computes where two segments cross. Both public adders go
 * through PlaceObstacle, which needs a loaded ground and makes a separate shape for each obstacle.
 */
#include "client/map/CsPathEngine.h"

iPathAgent* CsPathEngine::PlaceObstacle(float fX, float fY, int32_t nVertexCount, const int32_t* pCoordinates)
{
    if (m_pRoot == nullptr || m_pMesh == nullptr || m_pContext == nullptr || pCoordinates == nullptr)
        return nullptr;
    iPathShape* pShape = m_pRoot->NewShape(nVertexCount, pCoordinates);
    if (pShape == nullptr)
        return nullptr;
    iPathAgent* pAgent = m_pMesh->PlaceAgent(pShape, At(fX, fY));
    // Nothing else refers to the shape yet, so a failed placement must destroy it here.
    if (pAgent == nullptr) {
        pShape->Destroy();
        return nullptr;
    }
    m_pContext->AddAgent(pAgent);
    return pAgent;
}

bool CsPathEngine::AddObstacle(float fX, float fY, int32_t nVertexCount, const int32_t* pCoordinates)
{
    // The agent pointer is dropped, so such an obstacle cannot be passed to RemoveObstacle later;
    // it stays until the context goes.
    return PlaceObstacle(fX, fY, nVertexCount, pCoordinates) != nullptr;
}

CsPathAgent* CsPathEngine::AddBoxObstacle(float fX, float fY, int32_t nHalfWidth, int32_t nHalfHeight)
{
    // Clockwise with y up, like the agents' octagon: half sizes 50 and 30 give (-50,-30),
    // (-50,30), (50,30), (50,-30).
    const int32_t anBox[] = {-nHalfWidth, -nHalfHeight, -nHalfWidth, nHalfHeight,
                             nHalfWidth,  nHalfHeight,  nHalfWidth,  -nHalfHeight};
    return reinterpret_cast<CsPathAgent*>(PlaceObstacle(fX, fY, 4, anBox));
}

void CsPathEngine::RemoveObstacle(CsPathAgent* pAgent)
{
    if (pAgent != nullptr && m_pContext != nullptr)
        m_pContext->RemoveAgent(reinterpret_cast<iPathAgent*>(pAgent));
}

bool IntersectSegments(const sPATH_POINT& p1, const sPATH_POINT& p2, const sPATH_POINT& p3, const sPATH_POINT& p4,
                       sPATH_POINT& out)
{
    // Widened before subtracting, since the difference of two distant int32 values can exceed 32
    // bits.
    const int64_t rx = int64_t{p2.x} - p1.x, ry = int64_t{p2.y} - p1.y;
    const int64_t sx = int64_t{p4.x} - p3.x, sy = int64_t{p4.y} - p3.y;
    const int64_t denominator = sy * rx - ry * sx;
    if (denominator == 0)
        return false; // parallel
    const int64_t dx = int64_t{p1.x} - p3.x, dy = int64_t{p1.y} - p3.y;
    const int64_t tNumerator = dy * sx - dx * sy;
    const int64_t uNumerator = dy * rx - dx * ry;
    // t and u are the fractions along p1-p2 and p3-p4. For (0,0)-(10,0) and (4,-5)-(4,5) the
    // denominator is 100 and the numerators are 40 and 50, so t is 0.4, u is 0.5 and the crossing
    // is (4,0).
    const double t = static_cast<double>(tNumerator) / static_cast<double>(denominator);
    if (t < 0.0 || t > 1.0)
        return false;
    const double u = static_cast<double>(uNumerator) / static_cast<double>(denominator);
    if (u < 0.0 || u > 1.0)
        return false;
    // Both are zero only when p1 and p3 coincide; a shared start point does not count as a
    // crossing.
    if (tNumerator == 0 && uNumerator == 0)
        return false;
    out.x = static_cast<int32_t>(p1.x + t * static_cast<double>(rx));
    out.y = static_cast<int32_t>(p1.y + t * static_cast<double>(ry));
    return true;
}

/*
 * Stores the triangle as a corner and two edges, so moving it to another time shifts only the
 * corner. ComputeContact rebuilds the contact from the closest s and t, so an evaluation must
 * first have replaced their FLT_MAX start values.
 */
#include "engine/collision/NiTriangleContactSolver.h"

NiTriangleContactSolver::NiTriangleContactSolver(const NiPoint3& corner0, const NiPoint3& corner1,
                                                 const NiPoint3& corner2, float maxTime, float step, float tolerance,
                                                 int maxIterations)
    : NiContactTimeSolver(maxTime, step, tolerance, maxIterations),
      m_kTriangle{corner0, corner1 - corner0, corner2 - corner0}
{
}

NiTriangle NiTriangleContactSolver::TriangleAt(const NiPoint3& velocity, float time) const
{
    return {m_kTriangle.m_kOrigin + velocity * time, m_kTriangle.m_kEdge0, m_kTriangle.m_kEdge1};
}

void NiTriangleContactSolver::ComputeContact(const NiPoint3&, const NiPoint3& velocityB)
{
    m_kContactPoint =
        m_kTriangle.m_kOrigin + m_kTriangle.m_kEdge0 * m_fClosestS + m_kTriangle.m_kEdge1 * m_fClosestT;
    // s and t are relative to the triangle, so B's motion up to the contact time is added
    // separately.
    if (m_iState == CONTACT) {
        m_kContactPoint += velocityB * m_fContactTime;
    }
    m_kContactNormal = -TriangleNormal(m_kTriangle);
}

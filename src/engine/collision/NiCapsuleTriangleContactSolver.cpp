/*
 * Supplies the contact-time search with a distance function for a capsule and a triangle that both
 * move without turning. The triangle has no thickness, so the capsule's radius alone sets the
 * scale: radius 2 at distance 4 gives 16 / 4 - 1 = 3.
 */
#include "engine/collision/NiCapsuleTriangleContactSolver.h"

#include "engine/collision/NiCapsuleBV.h"

NiCapsuleTriangleContactSolver::NiCapsuleTriangleContactSolver(const NiCapsuleBV* capsule, const NiPoint3& corner0,
                                                               const NiPoint3& corner1, const NiPoint3& corner2,
                                                               float maxTime, float step, float tolerance,
                                                               int maxIterations)
    : NiTriangleContactSolver(corner0, corner1, corner2, maxTime, step, tolerance, maxIterations),
      m_pkCapsule(capsule),
      m_fInverseRadiusSquared(InverseSquare(capsule->GetRadius()))
{
}

float NiCapsuleTriangleContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    const NiSegment core{m_pkCapsule->GetSegmentOrigin() + velocityA * time, m_pkCapsule->GetSegmentDirection()};
    // The position along the core is dropped after the call; only the triangle's two parameters
    // are kept, in inherited members.
    float r = 0.0f;
    const float distance2 =
        SegmentTriangleDistance2(core, TriangleAt(velocityB, time), r, m_fClosestS, m_fClosestT);
    return NormalisedDistance(distance2, m_fInverseRadiusSquared);
}

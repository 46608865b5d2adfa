/*
 * Gives a contact-time search its distance function for a sphere and a triangle, both moving. Each
 * evaluation places the two shapes at the requested time, measures centre to triangle and scales
 * the result by the inverse squared radius stored at construction.
 */
#include "engine/collision/NiSphereTriangleContactSolver.h"

#include "engine/collision/NiSphereBV.h"

NiSphereTriangleContactSolver::NiSphereTriangleContactSolver(const NiSphereBV* sphere, const NiPoint3& corner0,
                                                             const NiPoint3& corner1, const NiPoint3& corner2,
                                                             float maxTime, float step, float tolerance,
                                                             int maxIterations)
    : NiTriangleContactSolver(corner0, corner1, corner2, maxTime, step, tolerance, maxIterations),
      m_pkSphere(sphere),
      m_fInverseRadiusSquared(InverseSquare(sphere->GetRadius()))
{
}

float NiSphereTriangleContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    const NiPoint3 center = m_pkSphere->GetCenter() + velocityA * time;
    // Overwrites the closest-point parameters, so they describe the latest evaluated time.
    const float distance2 = PointTriangleDistance2(center, TriangleAt(velocityB, time), m_fClosestS, m_fClosestT);
    return NormalisedDistance(distance2, m_fInverseRadiusSquared);
}

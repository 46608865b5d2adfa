/*
 * Supplies the contact-time search of its base class with a distance function for a capsule and a
 * sphere, treating the sphere as a bare centre and adding its radius to the capsule's.
 * ComputeContact depends on the core parameter that the latest Evaluate stored.
 */
#include "engine/collision/NiCapsuleSphereContactSolver.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSquaredDistance.h"

NiCapsuleSphereContactSolver::NiCapsuleSphereContactSolver(const NiCapsuleBV* capsule, const NiSphereBV* sphere,
                                                           float maxTime, float step, float tolerance,
                                                           int maxIterations)
    : NiContactTimeSolver(maxTime, step, tolerance, maxIterations),
      m_pkCapsule(capsule),
      m_pkSphere(sphere),
      m_fInverseRadiusSquared(InverseSquare(capsule->GetRadius() + sphere->GetRadius()))
{
}

float NiCapsuleSphereContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    const NiSegment core{m_pkCapsule->GetSegmentOrigin() + velocityA * time, m_pkCapsule->GetSegmentDirection()};
    const NiPoint3 center = m_pkSphere->GetCenter() + velocityB * time;
    // Capsule radius 1, sphere radius 0.5 and a centre 3 away from the core give 9 / 2.25 - 1 = 3;
    // the value reaches 0 at distance 1.5.
    return NormalisedDistance(PointSegmentDistance2(center, core, m_fClosestR), m_fInverseRadiusSquared);
}

void NiCapsuleSphereContactSolver::ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    NiPoint3 onCore = SegmentPoint(m_pkCapsule->GetSegment(), m_fClosestR);
    NiPoint3 center = m_pkSphere->GetCenter();
    // In any other state both points stay at their time 0 positions.
    if (m_iState == CONTACT) {
        onCore += velocityA * m_fContactTime;
        center += velocityB * m_fContactTime;
    }
    // Only the capsule's radius is passed, as the contact lies on its surface.
    SetContactBetweenCores(onCore, center, m_pkCapsule->GetRadius());
}

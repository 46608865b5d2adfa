/*
 * Supplies the contact-time search of its base class with a distance function for two moving
 * capsules, and turns the result into a contact. Evaluate leaves the closest parameters of both
 * cores in members, and ComputeContact reads them back, so it has to follow an evaluation.
 */
#include "engine/collision/NiCapsuleCapsuleContactSolver.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSquaredDistance.h"

NiCapsuleCapsuleContactSolver::NiCapsuleCapsuleContactSolver(const NiCapsuleBV* capsuleA,
                                                             const NiCapsuleBV* capsuleB, float maxTime, float step,
                                                             float tolerance, int maxIterations)
    : NiContactTimeSolver(maxTime, step, tolerance, maxIterations),
      m_pkCapsuleA(capsuleA),
      m_pkCapsuleB(capsuleB),
      m_fInverseRadiusSquared(InverseSquare(capsuleA->GetRadius() + capsuleB->GetRadius()))
{
}

float NiCapsuleCapsuleContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    // Only the origins move: the capsules translate without turning.
    const NiSegment coreA{m_pkCapsuleA->GetSegmentOrigin() + velocityA * time, m_pkCapsuleA->GetSegmentDirection()};
    const NiSegment coreB{m_pkCapsuleB->GetSegmentOrigin() + velocityB * time, m_pkCapsuleB->GetSegmentDirection()};
    // Zero means the surfaces touch and a negative value means overlap. Radii 1 and 2 with cores 6
    // apart give 36 / 9 - 1 = 3.
    return NormalisedDistance(SegmentSegmentDistance2(coreA, coreB, m_fClosestA, m_fClosestB),
                              m_fInverseRadiusSquared);
}

void NiCapsuleCapsuleContactSolver::ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    NiPoint3 onA = SegmentPoint(m_pkCapsuleA->GetSegment(), m_fClosestA);
    NiPoint3 onB = SegmentPoint(m_pkCapsuleB->GetSegment(), m_fClosestB);
    // The parameters are relative to the cores, so they apply to the unmoved segments first; the
    // shift to the contact time comes after.
    if (m_iState == CONTACT) {
        onA += velocityA * m_fContactTime;
        onB += velocityB * m_fContactTime;
    }
    SetContactBetweenCores(onA, onB, m_pkCapsuleA->GetRadius());
}

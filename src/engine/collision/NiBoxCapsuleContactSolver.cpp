/*
 * Reduces a moving box against a moving capsule to one function of time and turns its solution
 * into a contact. Evaluate leaves the nearest box point behind in box-local form, and
 * ComputeContact reads it together with m_fContactTime, so the latest evaluation must be the one
 * at the contact time.
 */
#include "engine/collision/NiBoxCapsuleContactSolver.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxDistance.h"
#include "engine/collision/NiCapsuleBV.h"

#include <cfloat>

// Only the pointers are kept, so both volumes must outlive the solver, and the capsule is already
// read here for its radius.
NiBoxCapsuleContactSolver::NiBoxCapsuleContactSolver(const NiBoxBV* box, const NiCapsuleBV* capsule, float maxTime,
                                                     float step, float tolerance, int maxIterations)
    : NiContactTimeSolver(maxTime, step, tolerance, maxIterations), m_pkBox(box), m_pkCapsule(capsule),
      m_fInverseRadiusSquared(InverseSquare(capsule->GetRadius())), m_afClosestLocal{FLT_MAX, FLT_MAX, FLT_MAX}
{
}

float NiBoxCapsuleContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    // The core segment against the box moved to `time`.
    const NiPoint3 origin = m_pkCapsule->GetSegmentOrigin() + velocityB * time - velocityA * time;
    // The distance routine requires this output; the segment parameter is not used afterwards.
    float u = 0.0f;
    const float distance2 =
        SquaredDistanceSegmentBox(origin, m_pkCapsule->GetSegmentDirection(), *m_pkBox, u, m_afClosestLocal);
    // Zero means touching: at distance 2 from a capsule of radius 2 this is 4 / 4 - 1 = 0, and at
    // distance 3 it is 9 / 4 - 1 = 1.25.
    return NormalisedDistance(distance2, m_fInverseRadiusSquared);
}

void NiBoxCapsuleContactSolver::ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    // Evaluate kept the box at its start and moved only the capsule, so the box's own motion is
    // added back here.
    m_kContactPoint = m_pkBox->GetCenter() + velocityA * m_fContactTime;
    int faces[3];
    for (int i = 0; i < 3; ++i) {
        const float extent = m_pkBox->GetExtent(i);
        m_kContactPoint += m_pkBox->GetAxis(i) * m_afClosestLocal[i];
        faces[i] = m_afClosestLocal[i] == -extent ? -1 : (m_afClosestLocal[i] == extent ? 1 : 0);
    }
    m_kContactNormal = m_pkBox->ContactNormal(faces[0], faces[1], faces[2], velocityB - velocityA);
}

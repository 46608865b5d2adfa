#pragma once
// Contact time of a moving box (A) and a moving capsule (B): F is the squared distance from the
// capsule's core segment to the box over the capsule's radius squared, minus 1.

#include "engine/collision/NiContactTimeSolver.h"

class NiBoxBV;
class NiCapsuleBV;

class NiBoxCapsuleContactSolver : public NiContactTimeSolver {
public:
    NiBoxCapsuleContactSolver(const NiBoxBV* box, const NiCapsuleBV* capsule, float maxTime, float step,
                              float tolerance, int maxIterations);

    // Also keeps the box-local coordinates of the box point nearest to the core segment.
    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;
    // For CONTACT and TOUCHING_AT_START alike: that box point at the contact time; the normal is
    // NiBoxBV::ContactNormal of the faces the point lies on (coordinates exactly at -extent or
    // extent) under the relative motion vB - vA.
    void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) override;

    // At the latest evaluation (the largest float in each before the first).
    const float* GetClosestLocal() const { return m_afClosestLocal; }

private:
    const NiBoxBV* m_pkBox;
    const NiCapsuleBV* m_pkCapsule;
    float m_fInverseRadiusSquared;
    float m_afClosestLocal[3];
};

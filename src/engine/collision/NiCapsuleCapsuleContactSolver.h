#pragma once
// Contact time of two moving capsules: F is the squared distance between their core segments over
// (radius A + radius B)^2, minus 1.

#include "engine/collision/NiContactTimeSolver.h"

#include <cfloat>

class NiCapsuleBV;

class NiCapsuleCapsuleContactSolver : public NiContactTimeSolver {
public:
    NiCapsuleCapsuleContactSolver(const NiCapsuleBV* capsuleA, const NiCapsuleBV* capsuleB, float maxTime, float step,
                                  float tolerance, int maxIterations);

    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;
    // CONTACT: on A's surface towards B, both moved to the contact time. TOUCHING_AT_START: halfway
    // between the two nearest core points at time 0; the normal is (0, 0, 1) when they coincide.
    void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) override;

    float GetClosestA() const { return m_fClosestA; }  // along the cores, at the latest evaluation
    float GetClosestB() const { return m_fClosestB; }

private:
    const NiCapsuleBV* m_pkCapsuleA;
    const NiCapsuleBV* m_pkCapsuleB;
    float m_fInverseRadiusSquared;
    float m_fClosestA = FLT_MAX;
    float m_fClosestB = FLT_MAX;
};

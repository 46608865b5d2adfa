#pragma once
// Contact time of a moving capsule (A) and a moving sphere (B): F is the squared distance from the
// sphere's centre to the capsule's core segment over (capsule radius + sphere radius)^2, minus 1.

#include "engine/collision/NiContactTimeSolver.h"

#include <cfloat>

class NiCapsuleBV;
class NiSphereBV;

class NiCapsuleSphereContactSolver : public NiContactTimeSolver {
public:
    NiCapsuleSphereContactSolver(const NiCapsuleBV* capsule, const NiSphereBV* sphere, float maxTime, float step,
                                 float tolerance, int maxIterations);

    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;
    // CONTACT: on the capsule's surface towards the sphere, both moved to the contact time.
    // TOUCHING_AT_START: halfway between the core point and the sphere's centre at time 0; the
    // normal is (0, 0, 1) when the two coincide.
    void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) override;

    float GetClosestR() const { return m_fClosestR; }  // along the core, at the latest evaluation

private:
    const NiCapsuleBV* m_pkCapsule;
    const NiSphereBV* m_pkSphere;
    float m_fInverseRadiusSquared;
    float m_fClosestR = FLT_MAX;
};

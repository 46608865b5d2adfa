#pragma once
// Contact time of a moving capsule (A) and a moving triangle (B): F is the squared distance from the
// capsule's core segment to the triangle over the squared radius, minus 1.

#include "engine/collision/NiTriangleContactSolver.h"

class NiCapsuleBV;

class NiCapsuleTriangleContactSolver : public NiTriangleContactSolver {
public:
    NiCapsuleTriangleContactSolver(const NiCapsuleBV* capsule, const NiPoint3& corner0, const NiPoint3& corner1,
                                   const NiPoint3& corner2, float maxTime, float step, float tolerance,
                                   int maxIterations);

    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;

private:
    const NiCapsuleBV* m_pkCapsule;
    float m_fInverseRadiusSquared;
};

#pragma once
// Contact time of a moving sphere (A) and a moving triangle (B): F is the squared distance from the
// sphere's centre to the triangle over the squared radius, minus 1.

#include "engine/collision/NiTriangleContactSolver.h"

class NiSphereBV;

class NiSphereTriangleContactSolver : public NiTriangleContactSolver {
public:
    NiSphereTriangleContactSolver(const NiSphereBV* sphere, const NiPoint3& corner0, const NiPoint3& corner1,
                                  const NiPoint3& corner2, float maxTime, float step, float tolerance,
                                  int maxIterations);

    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;

private:
    const NiSphereBV* m_pkSphere;
    float m_fInverseRadiusSquared;
};

#pragma once
// The part that the sphere-triangle and capsule-triangle contact solvers share: the triangle, the
// triangle parameters of the nearest point found by the latest evaluation, and the contact.
// Shape A is the sphere or capsule, shape B the triangle.

#include "engine/collision/NiContactTimeSolver.h"
#include "engine/collision/NiSquaredDistance.h"

#include <cfloat>

class NiTriangleContactSolver : public NiContactTimeSolver {
public:
    float GetClosestS() const { return m_fClosestS; }
    float GetClosestT() const { return m_fClosestT; }

    // The point: the triangle point at the latest closest parameters, on the triangle at time 0 for
    // TOUCHING_AT_START and at the contact time for CONTACT. The normal: -TriangleNormal whichever
    // side the volume is on (triangles are one-sided here).
    void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) override;

protected:
    NiTriangleContactSolver(const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                            float maxTime, float step, float tolerance, int maxIterations);

    // The triangle moved to `time` by its velocity.
    NiTriangle TriangleAt(const NiPoint3& velocity, float time) const;

    NiTriangle m_kTriangle;  // at time 0
    float m_fClosestS = FLT_MAX;
    float m_fClosestT = FLT_MAX;
};

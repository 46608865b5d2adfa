#pragma once
// Contact time of a moving box (A) and a moving sphere (B): F is the squared distance from the
// sphere's centre to the box over the sphere's radius squared, minus 1.

#include "engine/collision/NiContactTimeSolver.h"

class NiBoxBV;
class NiSphereBV;

class NiBoxSphereContactSolver : public NiContactTimeSolver {
public:
    NiBoxSphereContactSolver(const NiBoxBV* box, const NiSphereBV* sphere, float maxTime, float step, float tolerance,
                             int maxIterations);

    // Also keeps the box-local coordinates of the box point nearest to the sphere's centre.
    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override;
    // CONTACT: that box point at the contact time, the normal towards the sphere's centre.
    // TOUCHING_AT_START (positions at time 0), by which shape is faster (G = |vB|^2 - |vA|^2):
    //   the box (G < -0.00001): the point on the sphere's surface facing a point 2r behind the box's
    //     centre against the box's motion, the normal from there through the sphere's centre;
    //   the sphere (G > 0.00001): the nearest box point, the normal from it to the sphere's centre;
    //   neither: halfway between the centres, the normal from there to the sphere's centre.
    // A normal without a direction is the zero vector (NiPoint3::Normalize).
    void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) override;

    // At the latest evaluation (the largest float in each before the first).
    const float* GetClosestLocal() const { return m_afClosestLocal; }

private:
    const NiBoxBV* m_pkBox;
    const NiSphereBV* m_pkSphere;
    float m_fInverseRadiusSquared;
    float m_afClosestLocal[3];
};

/*
 * Supplies the box-sphere half of a contact time search: the distance function over time, and the
 * contact point and normal for the result. Evaluate leaves the box-local coordinates of the
 * nearest box point in m_afClosestLocal, and ComputeContact turns them back into a world point.
 * The latest evaluation must therefore be the one at the time being reported.
 */
#include "engine/collision/NiBoxSphereContactSolver.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxDistance.h"
#include "engine/collision/NiSphereBV.h"

#include <cfloat>

namespace {

// |vB|^2 - |vA|^2 beyond this decides which shape counts as the faster one.
constexpr float FASTER = 0.00001f;

NiPoint3 Unit(NiPoint3 vector)
{
    // Normalize works in place, so the vector is taken by value and the caller's copy stays as it
    // was.
    vector.Normalize();
    return vector;
}

}  // namespace

NiBoxSphereContactSolver::NiBoxSphereContactSolver(const NiBoxBV* box, const NiSphereBV* sphere, float maxTime,
                                                   float step, float tolerance, int maxIterations)
    : NiContactTimeSolver(maxTime, step, tolerance, maxIterations), m_pkBox(box), m_pkSphere(sphere),
      m_fInverseRadiusSquared(InverseSquare(sphere->GetRadius())), m_afClosestLocal{FLT_MAX, FLT_MAX, FLT_MAX}
{
}

float NiBoxSphereContactSolver::Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time)
{
    // The sphere's centre against the box moved to `time`.
    const NiPoint3 center = m_pkSphere->GetCenter() + velocityB * time - velocityA * time;
    // With radius 2 and a distance of 3 this gives 9 / 4 - 1 = 1.25; it is 0 when the surfaces
    // just touch and negative once they overlap.
    return NormalisedDistance(SquaredDistancePointBox(center, *m_pkBox, m_afClosestLocal), m_fInverseRadiusSquared);
}

void NiBoxSphereContactSolver::ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    const NiPoint3& boxCenter = m_pkBox->GetCenter();
    const NiPoint3& sphereCenter = m_pkSphere->GetCenter();
    auto nearestBoxPoint = [&](const NiPoint3& center) {
        NiPoint3 point = center;
        // The box translates without turning, so the stored local coordinates fit whichever centre
        // is passed in.
        for (int i = 0; i < 3; ++i) {
            point += m_pkBox->GetAxis(i) * m_afClosestLocal[i];
        }
        return point;
    };

    if (m_iState == CONTACT) {
        m_kContactPoint = nearestBoxPoint(boxCenter + velocityA * m_fContactTime);
        m_kContactNormal = Unit(sphereCenter + velocityB * m_fContactTime - m_kContactPoint);
        return;
    }

    const float faster = velocityB.SqrLength() - velocityA.SqrLength();
    if (faster < -FASTER) {
        const float radius = m_pkSphere->GetRadius();
        // For a box at the origin moving along +x and a unit sphere at (1.5, 0, 0), this is (-2,
        // 0, 0), the contact point (0.5, 0, 0) and the normal (1, 0, 0).
        const NiPoint3 behind = boxCenter - Unit(velocityA) * (2.0f * radius);
        const NiPoint3 towards = Unit(behind - sphereCenter);
        m_kContactPoint = sphereCenter + towards * radius;
        m_kContactNormal = -towards;
    } else if (faster > FASTER) {
        m_kContactPoint = nearestBoxPoint(boxCenter);
        m_kContactNormal = Unit(sphereCenter - m_kContactPoint);
    } else {
        m_kContactPoint = (boxCenter + sphereCenter) * 0.5f;
        m_kContactNormal = Unit(sphereCenter - m_kContactPoint);
    }
}

// Box-sphere and box-capsule tests.
#include "engine/collision/NiBoxTests.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxCapsuleContactSolver.h"
#include "engine/collision/NiBoxDistance.h"
#include "engine/collision/NiBoxSphereContactSolver.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"

bool BoxSphereOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                      const NiPoint3& velocityB)
{
    const auto& a = static_cast<const NiBoxBV&>(*box);
    const auto& b = static_cast<const NiSphereBV&>(*sphere);
    // This looks at the starting positions only; later entry is left to the sweep below.
    if (a.ContainsPoint(b.GetCenter())) {
        return true;
    }
    const NiPoint3 w = velocityB - velocityA;
    float nearest[3];
    // The distance functions need somewhere to write u and nearest, but only the squared distance
    // is used here.
    float u = 0.0f;
    // The box is held still and the sphere's centre travels from its start by w * t: with w = (-4,
    // 0, 0) and t = 0.5 it sweeps 2 units along -x. Without relative motion that segment would
    // shrink to a point, so the point test takes over.
    const float distance2 = w != NiPoint3::ZERO ? SquaredDistanceSegmentBox(b.GetCenter(), w * t, a, u, nearest)
                                                : SquaredDistancePointBox(b.GetCenter(), a, nearest);
    // Comparing squares saves a square root, and equality counts, so a sphere that just grazes the
    // box overlaps.
    return distance2 <= b.GetRadius() * b.GetRadius();
}

bool BoxCapsuleOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                       const NiPoint3& velocityB)
{
    const auto* a = static_cast<const NiBoxBV*>(box);
    const auto* b = static_cast<const NiCapsuleBV*>(capsule);
    // Settles the deep case without building a solver.
    if (a->ContainsPoint(b->GetCenter())) {
        return true;
    }
    NiBoxCapsuleContactSolver solver(a, b, t, NiContactTimeSolver::QUERY_STEP, NiContactTimeSolver::QUERY_TOLERANCE,
                                     NiContactTimeSolver::QUERY_ITERATIONS);
    // HasContact reads the outcome of this run, so the run has to come first.
    solver.Run(velocityA, velocityB);
    return solver.HasContact();
}

bool BoxSphereFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                           const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                           NiPoint3& normalB)
{
    // The overlap test measures the whole sweep at once and yields no time, so the solver searches
    // the interval up to t instead.
    NiBoxSphereContactSolver solver(static_cast<const NiBoxBV*>(box), static_cast<const NiSphereBV*>(sphere), t,
                                    NiContactTimeSolver::QUERY_STEP, NiContactTimeSolver::QUERY_TOLERANCE,
                                    NiContactTimeSolver::QUERY_ITERATIONS);
    solver.Run(velocityA, velocityB);
    // Passes on the solver's result; normals tells whether the caller wants normalA, for the box,
    // and normalB, for the sphere.
    return solver.ReportContact(time, point, normals, normalA, normalB);
}

bool BoxCapsuleFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                            const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                            NiPoint3& normalB)
{
    // Unlike BoxCapsuleOverlap there is no early exit for a capsule centre inside the box: the
    // time, point and normals are needed then too, so that case also goes through the solver.
    NiBoxCapsuleContactSolver solver(static_cast<const NiBoxBV*>(box), static_cast<const NiCapsuleBV*>(capsule), t,
                                     NiContactTimeSolver::QUERY_STEP, NiContactTimeSolver::QUERY_TOLERANCE,
                                     NiContactTimeSolver::QUERY_ITERATIONS);
    solver.Run(velocityA, velocityB);
    return solver.ReportContact(time, point, normals, normalA, normalB);
}

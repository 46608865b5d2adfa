// Sphere-sphere, capsule-sphere and capsule-capsule tests.
#include "engine/collision/NiSphereCapsuleTests.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleCapsuleContactSolver.h"
#include "engine/collision/NiCapsuleSphereContactSolver.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSquaredDistance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// How far apart at the end of the interval two spheres may be and still be searched for contact.
constexpr float SPHERE_END_SLACK = 0.00001f;

} // namespace

// Works in A's frame, where B's centre moves with w. The squared centre distance at time x is
// offset2 + 2 approach x + speed2 x^2, so the test needs only the minimum of that parabola over
// [0, t]. Touching counts as overlap.
bool SphereSphereOverlap(float t, NiBoundingVolume* sphereA, const NiPoint3& velocityA, NiBoundingVolume* sphereB,
                         const NiPoint3& velocityB)
{
    const auto& a = static_cast<const NiSphereBV&>(*sphereA);
    const auto& b = static_cast<const NiSphereBV&>(*sphereB);
    const float radius = a.GetRadius() + b.GetRadius();
    const float radius2 = radius * radius;
    const NiPoint3 offset = b.GetCenter() - a.GetCenter();
    const float offset2 = offset.SqrLength();
    const NiPoint3 w = velocityB - velocityA;
    const float speed2 = w.SqrLength();
    if (speed2 > 0.0f) {
        const float approach = w.Dot(offset);
        if (approach <= 0.0f) {
            // The parabola is lowest at x = -approach / speed2, and this asks whether that is at
            // most t without dividing.
            if (approach >= -speed2 * t) {
                // Closest during the interval.
                return speed2 * radius2 >= speed2 * offset2 - approach * approach;
            }
            // Still approaching at the end.
            return radius2 >= offset2 + t * (speed2 * t + 2.0f * approach);
        }
    }
    // Without relative motion, or when moving apart, the spheres are nearest at time 0.
    return radius2 >= offset2;
}

// Solves for the earliest time at which the centre distance equals the sum of the radii. When it
// returns false, the outputs are left untouched. normalA points from A towards B.
bool SphereSphereFirstContact(float t, NiBoundingVolume* sphereA, const NiPoint3& velocityA,
                              NiBoundingVolume* sphereB, const NiPoint3& velocityB, float& time, NiPoint3& point,
                              bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    const auto& a = static_cast<const NiSphereBV&>(*sphereA);
    const auto& b = static_cast<const NiSphereBV&>(*sphereB);
    const float radius = a.GetRadius() + b.GetRadius();
    const float radius2 = radius * radius;
    const NiPoint3 offset = b.GetCenter() - a.GetCenter();
    const float offset2 = offset.SqrLength();
    const NiPoint3 w = velocityB - velocityA;
    const float speed2 = w.SqrLength();
    const float approach = w.Dot(offset);

    if (speed2 > 0.0f && approach <= 0.0f) {
        if (approach < -speed2 * t && radius2 + SPHERE_END_SLACK < offset2 + t * (speed2 * t + 2.0f * approach)) {
            return false;  // closest after the interval, and apart at its end
        }
        const float gap = offset2 - radius2;
        // A quarter of the discriminant of speed2 x^2 + 2 approach x + gap = 0. Negative means the
        // centres never come as near as the radius sum.
        const float disc = approach * approach - speed2 * gap;
        if (disc < 0.0f) {
            return false;
        }
        // Already touching at time 0. The point is midway between the centres whatever the radii,
        // and the X axis stands in as normal when the centres nearly coincide and give no
        // direction.
        if (gap <= 0.0f) {
            time = 0.0f;
            point = (a.GetCenter() + b.GetCenter()) * 0.5f;
            if (normals) {
                normalA = NiPoint3::UNIT_X;
                if (offset2 > FLT_EPSILON) {
                    normalA = offset;
                    normalA.Normalize();
                }
            }
        } else {
            // The smaller root is the moment of entry. Centres 5 apart, radii 1 and 1, closing
            // speed 2: gap 21, disc 100 - 84 = 16, time = -(-10 + 4) / 4 = 1.5. The upper clamp
            // matters because the end slack admits pairs whose root lies just past t.
            time = std::max(0.0f, std::min(-(approach + std::sqrt(disc)) / speed2, t));
            const NiPoint3 offsetAtContact = offset + w * time;
            // The contact divides the line between centres in the ratio of the radii; two zero
            // radii would otherwise divide by zero.
            const float shareA = radius > 0.0f ? a.GetRadius() / radius : 0.0f;
            point = a.GetCenter() + velocityA * time + offsetAtContact * shareA;
            if (normals) {
                normalA = offsetAtContact;
                normalA.Normalize();
            }
        }
        if (normals) {
            normalB = -normalA;
        }
        return true;
    }

    // Not approaching: only a contact already there counts.
    if (offset2 > radius2) {
        return false;
    }
    time = 0.0f;
    // Either branch puts the point on the chosen sphere's surface, on the side facing the other,
    // and leaves normalA pointing from A to B.
    if (velocityA.SqrLength() < velocityB.SqrLength()) {
        NiPoint3 n = offset;
        n.Normalize();
        point = a.GetCenter() + n * a.GetRadius();
        normalA = n;
    } else {
        NiPoint3 n = -offset;
        n.Normalize();
        point = b.GetCenter() + n * b.GetRadius();
        normalA = -n;
    }
    normalB = -normalA;
    return true;
}

// Holds the capsule still and lets the sphere's centre sweep the segment from its start along w *
// t. The shapes meet when that segment comes within the summed radii of the capsule's own segment.
// The casts are unchecked, so the capsule must be the first operand.
bool CapsuleSphereOverlap(float t, NiBoundingVolume* capsule, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                          const NiPoint3& velocityB)
{
    const auto& a = static_cast<const NiCapsuleBV&>(*capsule);
    const auto& b = static_cast<const NiSphereBV&>(*sphere);
    const NiPoint3 w = velocityB - velocityA;
    float r0 = 0.0f;
    float r1 = 0.0f;
    // With no relative motion the sweep is a single point, so the point query is enough. r0 and r1
    // are required outputs that go unused here.
    const float distance2 = w != NiPoint3::ZERO
                                ? SegmentSegmentDistance2({b.GetCenter(), w * t}, a.GetSegment(), r0, r1)
                                : PointSegmentDistance2(b.GetCenter(), a.GetSegment(), r0);
    const float radius = a.GetRadius() + b.GetRadius();
    return distance2 <= radius * radius;
}

bool CapsuleSphereFirstContact(float t, NiBoundingVolume* capsule, const NiPoint3& velocityA,
                               NiBoundingVolume* sphere, const NiPoint3& velocityB, float& time, NiPoint3& point,
                               bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    NiCapsuleSphereContactSolver solver(static_cast<const NiCapsuleBV*>(capsule), static_cast<const NiSphereBV*>(sphere),
                                        t, NiContactTimeSolver::QUERY_STEP, NiContactTimeSolver::QUERY_TOLERANCE,
                                        NiContactTimeSolver::QUERY_ITERATIONS);
    // Run has to come before ReportContact, which hands back what the search found. It takes both
    // velocities, not just their difference.
    solver.Run(velocityA, velocityB);
    return solver.ReportContact(time, point, normals, normalA, normalB);
}

// Holds A still while B's segment sweeps a parallelogram: one edge is the segment itself, the
// other its relative travel w * t. Comparing with the summed radii accounts for the thickness of
// both capsules.
bool CapsuleCapsuleOverlap(float t, NiBoundingVolume* capsuleA, const NiPoint3& velocityA,
                           NiBoundingVolume* capsuleB, const NiPoint3& velocityB)
{
    const auto& a = static_cast<const NiCapsuleBV&>(*capsuleA);
    const auto& b = static_cast<const NiCapsuleBV&>(*capsuleB);
    const NiPoint3 w = velocityB - velocityA;
    float r = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
    // Without relative motion the parallelogram would collapse to B's segment, so the two segments
    // are measured directly.
    const float distance2 =
        w != NiPoint3::ZERO
            ? SegmentParallelogramDistance2(a.GetSegment(), {b.GetSegmentOrigin(), b.GetSegmentDirection(), w * t}, r,
                                            s, u)
            : SegmentSegmentDistance2(a.GetSegment(), b.GetSegment(), r, s);
    const float radius = a.GetRadius() + b.GetRadius();
    return distance2 <= radius * radius;
}

bool CapsuleCapsuleFirstContact(float t, NiBoundingVolume* capsuleA, const NiPoint3& velocityA,
                                NiBoundingVolume* capsuleB, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    NiCapsuleCapsuleContactSolver solver(static_cast<const NiCapsuleBV*>(capsuleA),
                                         static_cast<const NiCapsuleBV*>(capsuleB), t, NiContactTimeSolver::QUERY_STEP,
                                         NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    // As for capsule and sphere, the search must run before its result is reported.
    solver.Run(velocityA, velocityB);
    return solver.ReportContact(time, point, normals, normalA, normalB);
}

// Sphere-triangle and capsule-triangle tests.
#include "engine/collision/NiSphereCapsuleTests.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleTriangleContactSolver.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereTriangleContactSolver.h"
#include "engine/collision/NiSquaredDistance.h"

#include <algorithm>

namespace {

// How far beyond the plane a bounding sphere may stay and still count as reaching it.
constexpr float PLANE_SLACK = 0.001f;
// Below this |w|^2 t a volume that does not touch at the start counts as not moving.
constexpr float MIN_SWEEP = 0.00001f;

NiTriangle MakeTriangle(const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2)
{
    return {corner0, corner1 - corner0, corner2 - corner0};
}

// False when the bounding sphere (center, radius) of a volume moving by w relative to the triangle
// lies wholly on one side of the triangle's plane at time 0 and cannot meet the plane during [0, t].
// With n = -(edge0 x edge1): a sphere on the side n points to must move against n and come within
// PLANE_SLACK of the plane by the end; on the other side it need only move along n.
bool MayReachTrianglePlane(float t, const NiPoint3& center, float radius, const NiPoint3& w,
                           const NiTriangle& triangle)
{
    NiPoint3 n = -triangle.m_kEdge0.Cross(triangle.m_kEdge1);
    const float height = n.Dot(center) - n.Dot(triangle.m_kOrigin);
    if (!(radius * radius * n.SqrLength() < height * height)) {
        return true;  // the sphere meets the plane at time 0
    }
    n.Normalize();
    const float towards = n.Dot(w);
    const float plane = n.Dot(triangle.m_kOrigin);
    if (plane < n.Dot(center)) {
        if (towards >= 0.0f) {
            return false;
        }
        const NiPoint3 nearest = center - n * radius;
        if (n.Dot(nearest) > plane + PLANE_SLACK && n.Dot(nearest + w * t) > plane + PLANE_SLACK) {
            return false;
        }
        return true;
    }
    return towards > 0.0f;
}

// The report of a volume already touching the triangle at time 0 at triangle parameters (s, u).
bool TouchingAtStart(const NiTriangle& triangle, float s, float u, float& time, NiPoint3& point, bool normals,
                     NiPoint3& volumeNormal, NiPoint3& triangleNormal)
{
    time = 0.0f;
    point = triangle.m_kOrigin + triangle.m_kEdge0 * s + triangle.m_kEdge1 * u;
    if (normals) {
        triangleNormal = TriangleNormal(triangle);
        volumeNormal = -triangleNormal;
    }
    return true;
}

float CapsuleBoundingRadius(const NiCapsuleBV& capsule)
{
    return std::max(capsule.GetExtent(), capsule.GetRadius());
}

} // namespace

bool SphereTriangleOverlap(float t, NiBoundingVolume* sphere, const NiPoint3& velocity, const NiPoint3& corner0,
                           const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity)
{
    const auto& a = static_cast<const NiSphereBV&>(*sphere);
    const NiTriangle triangle = MakeTriangle(corner0, corner1, corner2);
    const NiPoint3 w = velocity - triangleVelocity;
    float r = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
    const float distance2 = w != NiPoint3::ZERO
                                ? SegmentTriangleDistance2({a.GetCenter(), w * t}, triangle, r, s, u)
                                : PointTriangleDistance2(a.GetCenter(), triangle, s, u);
    return distance2 <= a.GetRadius() * a.GetRadius();
}

bool SphereTriangleFirstContact(float t, NiBoundingVolume* sphere, const NiPoint3& velocity, const NiPoint3& corner0,
                                const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity,
                                float& time, NiPoint3& point, bool normals, NiPoint3& volumeNormal,
                                NiPoint3& triangleNormal)
{
    const auto* a = static_cast<const NiSphereBV*>(sphere);
    const NiTriangle triangle = MakeTriangle(corner0, corner1, corner2);
    float s = 0.0f;
    float u = 0.0f;
    const float distance2 = PointTriangleDistance2(a->GetCenter(), triangle, s, u);
    if (distance2 - a->GetRadius() * a->GetRadius() <= 0.0f) {
        return TouchingAtStart(triangle, s, u, time, point, normals, volumeNormal, triangleNormal);
    }
    const NiPoint3 w = velocity - triangleVelocity;
    if (w.SqrLength() * t <= MIN_SWEEP || !MayReachTrianglePlane(t, a->GetCenter(), a->GetRadius(), w, triangle)) {
        return false;
    }
    NiSphereTriangleContactSolver solver(a, corner0, corner1, corner2, t, NiContactTimeSolver::QUERY_STEP,
                                         NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    solver.Run(velocity, triangleVelocity);
    return solver.ReportContact(time, point, normals, volumeNormal, triangleNormal);
}

bool CapsuleTriangleOverlap(float t, NiBoundingVolume* capsule, const NiPoint3& velocity, const NiPoint3& corner0,
                            const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity)
{
    const auto& a = static_cast<const NiCapsuleBV&>(*capsule);
    const NiTriangle triangle = MakeTriangle(corner0, corner1, corner2);
    const NiPoint3 w = velocity - triangleVelocity;
    if (!MayReachTrianglePlane(t, a.GetCenter(), CapsuleBoundingRadius(a), w, triangle)) {
        return false;
    }
    float r = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
    float ps = 0.0f;
    float pt = 0.0f;
    const float distance2 =
        w != NiPoint3::ZERO
            ? TriangleParallelogramDistance2(triangle, {a.GetSegmentOrigin(), a.GetSegmentDirection(), w * t}, s, u,
                                             ps, pt)
            : SegmentTriangleDistance2(a.GetSegment(), triangle, r, s, u);
    return distance2 <= a.GetRadius() * a.GetRadius();
}

bool CapsuleTriangleFirstContact(float t, NiBoundingVolume* capsule, const NiPoint3& velocity,
                                 const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                 const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                                 NiPoint3& volumeNormal, NiPoint3& triangleNormal)
{
    const auto* a = static_cast<const NiCapsuleBV*>(capsule);
    const NiTriangle triangle = MakeTriangle(corner0, corner1, corner2);
    float r = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
    const float distance2 = SegmentTriangleDistance2(a->GetSegment(), triangle, r, s, u);
    if (distance2 - a->GetRadius() * a->GetRadius() <= 0.0f) {
        return TouchingAtStart(triangle, s, u, time, point, normals, volumeNormal, triangleNormal);
    }
    const NiPoint3 w = velocity - triangleVelocity;
    if (w.SqrLength() * t <= MIN_SWEEP ||
        !MayReachTrianglePlane(t, a->GetCenter(), CapsuleBoundingRadius(*a), w, triangle)) {
        return false;
    }
    NiCapsuleTriangleContactSolver solver(a, corner0, corner1, corner2, t, NiContactTimeSolver::QUERY_STEP,
                                          NiContactTimeSolver::QUERY_TOLERANCE,
                                          NiContactTimeSolver::QUERY_ITERATIONS);
    solver.Run(velocity, triangleVelocity);
    return solver.ReportContact(time, point, normals, volumeNormal, triangleNormal);
}

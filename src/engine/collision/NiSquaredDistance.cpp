// Squared distances from a point, and between two segments.
//
// Each query is a convex quadratic in two parameters over a triangle or a square. Its unconstrained
// minimum, when it lies in the domain, is one candidate; the boundary pieces (edges, or ends against
// the other segment) are the others, and the smallest candidate wins. When the minimum lies outside,
// it lies on a piece whose constraint the unconstrained minimum breaks, so the result is exact; trying
// every piece keeps it right where rounding blurs which constraints are broken (thin triangles,
// nearly parallel segments).
#include "engine/collision/NiSquaredDistance.h"

#include "engine/collision/NiClosestCandidate.h"

namespace {

// Below this |edge0 x edge1|^2 a parallelogram counts as flat.
constexpr float PARALLELOGRAM_FLAT = 1e-5f;
// Segments count as parallel when |d0 x d1|^2 is at most this, absolutely and relative to
// |d0|^2 |d1|^2 (the relative bound keeps short crossing segments out of the parallel case).
constexpr float SEGMENTS_PARALLEL = 1e-6f;

// The closest pair of two parallel segments, as an end-point case.
void ParallelSegmentParameters(const NiSegment& segment0, const NiSegment& segment1, float& r0, float& r1)
{
    const float a00 = segment0.m_kDirection.SqrLength();
    if (a00 == 0.0f) {
        r0 = 0.0f;
        PointSegmentDistance2(segment0.m_kOrigin, segment1, r1);
        return;
    }
    const float a01 = -segment0.m_kDirection.Dot(segment1.m_kDirection);
    const float b0 = segment0.m_kDirection.Dot(segment0.m_kOrigin - segment1.m_kOrigin);
    r1 = 0.0f;
    if (a01 > 0.0f) {
        // Opposite directions.
        if (b0 >= 0.0f) {
            r0 = 0.0f;
        } else if (-b0 <= a00) {
            r0 = -b0 / a00;
        } else {
            r0 = 1.0f;
            const float towards = -(a00 + b0);
            r1 = towards >= a01 ? 1.0f : towards / a01;
        }
    } else {
        if (-b0 >= a00) {
            r0 = 1.0f;
        } else if (b0 <= 0.0f) {
            r0 = -b0 / a00;
        } else {
            r0 = 0.0f;
            r1 = b0 >= -a01 ? 1.0f : -b0 / a01;
        }
    }
}

// The point against one edge of a triangle or parallelogram, (s, t) = (s0 + ds u, t0 + dt u).
void ConsiderEdge(NiClosestCandidate<2>& closest, const NiPoint3& point, const NiPoint3& origin,
                  const NiPoint3& direction, float s0, float ds, float t0, float dt)
{
    float u = 0.0f;
    const float distance2 = PointSegmentDistance2(point, {origin, direction}, u);
    closest.Consider(distance2, {s0 + ds * u, t0 + dt * u});
}

} // namespace

float PointSegmentDistance2(const NiPoint3& point, const NiSegment& segment, float& r)
{
    const NiPoint3 offset = point - segment.m_kOrigin;
    const float along = offset.Dot(segment.m_kDirection);
    const float length2 = segment.m_kDirection.SqrLength();
    if (along <= 0.0f) {
        r = 0.0f;
    } else if (along >= length2) {
        r = 1.0f;
    } else {
        r = along / length2;
    }
    return (offset - segment.m_kDirection * r).SqrLength();
}

float PointTriangleDistance2(const NiPoint3& point, const NiTriangle& triangle, float& s, float& t)
{
    const NiPoint3& origin = triangle.m_kOrigin;
    const NiPoint3& e0 = triangle.m_kEdge0;
    const NiPoint3& e1 = triangle.m_kEdge1;
    NiClosestCandidate<2> closest;

    // The unconstrained minimum, scaled by det (|a00 a11 - a01^2|, taken as |e0 x e1|^2 to avoid the
    // cancellation). Corners on one line (det 0) have no interior: the edges cover the triangle.
    const float det = e0.Cross(e1).SqrLength();
    if (det > 0.0f) {
        const NiPoint3 diff = origin - point;
        const float a00 = e0.SqrLength();
        const float a01 = e0.Dot(e1);
        const float a11 = e1.SqrLength();
        const float b0 = diff.Dot(e0);
        const float b1 = diff.Dot(e1);
        const float sScaled = a01 * b1 - a11 * b0;
        const float tScaled = a01 * b0 - a00 * b1;
        if (sScaled >= 0.0f && tScaled >= 0.0f && sScaled + tScaled <= det) {
            const float inS = sScaled / det;
            const float inT = tScaled / det;
            closest.Consider((origin + e0 * inS + e1 * inT - point).SqrLength(), {inS, inT});
        }
    }
    ConsiderEdge(closest, point, origin, e0, 0.0f, 1.0f, 0.0f, 0.0f);       // t = 0
    ConsiderEdge(closest, point, origin, e1, 0.0f, 0.0f, 0.0f, 1.0f);       // s = 0
    ConsiderEdge(closest, point, origin + e0, e1 - e0, 1.0f, -1.0f, 0.0f, 1.0f);  // s + t = 1
    s = closest.parameters[0];
    t = closest.parameters[1];
    return closest.distance2;
}

float PointParallelogramDistance2(const NiPoint3& point, const NiParallelogram& parallelogram, float& s, float& t)
{
    const NiPoint3& origin = parallelogram.m_kOrigin;
    const NiPoint3& e0 = parallelogram.m_kEdge0;
    const NiPoint3& e1 = parallelogram.m_kEdge1;
    const float a00 = e0.SqrLength();
    const float a11 = e1.SqrLength();
    const float det = e0.Cross(e1).SqrLength();
    NiClosestCandidate<2> closest;

    if (det < PARALLELOGRAM_FLAT) {
        if (a11 <= a00) {
            ConsiderEdge(closest, point, origin, e0, 0.0f, 1.0f, 0.0f, 0.0f);
        } else {
            ConsiderEdge(closest, point, origin, e1, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    } else {
        const NiPoint3 diff = origin - point;
        const float a01 = e0.Dot(e1);
        const float b0 = diff.Dot(e0);
        const float b1 = diff.Dot(e1);
        const float sScaled = a01 * b1 - a11 * b0;
        const float tScaled = a01 * b0 - a00 * b1;
        if (sScaled >= 0.0f && sScaled <= det && tScaled >= 0.0f && tScaled <= det) {
            const float inS = sScaled / det;
            const float inT = tScaled / det;
            closest.Consider((origin + e0 * inS + e1 * inT - point).SqrLength(), {inS, inT});
        }
        ConsiderEdge(closest, point, origin, e0, 0.0f, 1.0f, 0.0f, 0.0f);       // t = 0
        ConsiderEdge(closest, point, origin, e1, 0.0f, 0.0f, 0.0f, 1.0f);       // s = 0
        ConsiderEdge(closest, point, origin + e1, e0, 0.0f, 1.0f, 1.0f, 0.0f);  // t = 1
        ConsiderEdge(closest, point, origin + e0, e1, 1.0f, 0.0f, 0.0f, 1.0f);  // s = 1
    }
    s = closest.parameters[0];
    t = closest.parameters[1];
    return closest.distance2;
}

float SegmentSegmentDistance2(const NiSegment& segment0, const NiSegment& segment1, float& r0, float& r1)
{
    const NiPoint3& d0 = segment0.m_kDirection;
    const NiPoint3& d1 = segment1.m_kDirection;
    const float a00 = d0.SqrLength();
    const float a11 = d1.SqrLength();
    const float det = d0.Cross(d1).SqrLength();

    if (det <= SEGMENTS_PARALLEL && det <= SEGMENTS_PARALLEL * a00 * a11) {
        ParallelSegmentParameters(segment0, segment1, r0, r1);
        return (SegmentPoint(segment0, r0) - SegmentPoint(segment1, r1)).SqrLength();
    }

    NiClosestCandidate<2> closest;
    const NiPoint3 diff = segment0.m_kOrigin - segment1.m_kOrigin;
    const float a01 = -d0.Dot(d1);
    const float b0 = d0.Dot(diff);
    const float b1 = -d1.Dot(diff);
    const float r0Scaled = a01 * b1 - a11 * b0;
    const float r1Scaled = a01 * b0 - a00 * b1;
    if (r0Scaled >= 0.0f && r0Scaled <= det && r1Scaled >= 0.0f && r1Scaled <= det) {
        const float in0 = r0Scaled / det;
        const float in1 = r1Scaled / det;
        closest.Consider((SegmentPoint(segment0, in0) - SegmentPoint(segment1, in1)).SqrLength(), {in0, in1});
    }
    float u = 0.0f;
    float distance2 = PointSegmentDistance2(segment0.m_kOrigin, segment1, u);
    closest.Consider(distance2, {0.0f, u});
    distance2 = PointSegmentDistance2(segment0.m_kOrigin + d0, segment1, u);
    closest.Consider(distance2, {1.0f, u});
    distance2 = PointSegmentDistance2(segment1.m_kOrigin, segment0, u);
    closest.Consider(distance2, {u, 0.0f});
    distance2 = PointSegmentDistance2(segment1.m_kOrigin + d1, segment0, u);
    closest.Consider(distance2, {u, 1.0f});
    r0 = closest.parameters[0];
    r1 = closest.parameters[1];
    return closest.distance2;
}

NiPoint3 TriangleNormal(const NiTriangle& triangle)
{
    NiPoint3 normal = triangle.m_kEdge0.Cross(triangle.m_kEdge1);
    normal.Normalize();
    return normal;
}

NiPoint3 SegmentPoint(const NiSegment& segment, float r)
{
    return segment.m_kOrigin + segment.m_kDirection * r;
}

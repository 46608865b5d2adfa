// Squared distances from a segment to a triangle or a parallelogram, and between a triangle and a
// parallelogram.
//
// A segment that is not parallel to the plane meets it at one point; when that point lies within
// both primitives the distance is 0 there. Otherwise the closest pair lies on a boundary piece (an
// edge of the planar primitive, or an end of the segment), and the smallest piece is the answer.
// (Only pieces whose constraint the crossing point breaks can win; trying them all keeps the answer
// right where rounding blurs which those are.)
#include "engine/collision/NiSquaredDistance.h"

#include "engine/collision/NiClosestCandidate.h"

#include <cmath>

namespace {

// A segment counts as parallel to a plane when |n . d| <= PLANE_PARALLEL |n| |d|.
constexpr float PLANE_PARALLEL = 1e-5f;
// Below this |n . d| the crossing point of a segment and a parallelogram's plane is not trusted.
constexpr float PARALLELOGRAM_SINGULAR = 1e-5f;

using Closest = NiClosestCandidate<3>;

bool IsParallelToPlane(const NiPoint3& normal, const NiPoint3& direction, float normalDotDirection)
{
    return std::fabs(normalDotDirection) <= PLANE_PARALLEL * normal.Length() * direction.Length();
}

// Where the segment's line crosses the plane of (origin, edge0, edge1), as
// origin_s + r d = origin + s edge0 + t edge1; `det` is d . (edge0 x edge1), not 0.
void CrossingParameters(const NiSegment& segment, const NiPoint3& origin, const NiPoint3& edge0,
                        const NiPoint3& edge1, const NiPoint3& normal, float det, float& r, float& s, float& t)
{
    const NiPoint3 k = origin - segment.m_kOrigin;
    const NiPoint3& d = segment.m_kDirection;
    r = k.Dot(normal) / det;
    s = -d.Dot(k.Cross(edge1)) / det;
    t = -d.Dot(edge0.Cross(k)) / det;
}

// An edge of a triangle or parallelogram as a segment, with the map from its parameter u to (s, t).
struct BoundaryEdge {
    NiSegment segment;
    float sAt0, sPerU;  // s = sAt0 + sPerU u
    float tAt0, tPerU;  // t = tAt0 + tPerU u
};

// The triangle's edges t = 0, s = 0 and s + t = 1, in that order.
void TriangleEdges(const NiTriangle& triangle, BoundaryEdge (&edges)[3])
{
    edges[0] = {{triangle.m_kOrigin, triangle.m_kEdge0}, 0.0f, 1.0f, 0.0f, 0.0f};
    edges[1] = {{triangle.m_kOrigin, triangle.m_kEdge1}, 0.0f, 0.0f, 0.0f, 1.0f};
    edges[2] = {{triangle.m_kOrigin + triangle.m_kEdge0, triangle.m_kEdge1 - triangle.m_kEdge0}, 1.0f, -1.0f, 0.0f,
                1.0f};
}

// The parallelogram's edges t = 0, s = 0, t = 1, s = 1, in that order.
void ParallelogramEdges(const NiParallelogram& parallelogram, BoundaryEdge (&edges)[4])
{
    const NiPoint3& origin = parallelogram.m_kOrigin;
    const NiPoint3& e0 = parallelogram.m_kEdge0;
    const NiPoint3& e1 = parallelogram.m_kEdge1;
    edges[0] = {{origin, e0}, 0.0f, 1.0f, 0.0f, 0.0f};
    edges[1] = {{origin, e1}, 0.0f, 0.0f, 0.0f, 1.0f};
    edges[2] = {{origin + e1, e0}, 0.0f, 1.0f, 1.0f, 0.0f};
    edges[3] = {{origin + e0, e1}, 1.0f, 0.0f, 0.0f, 1.0f};
}

// The segment against one edge: the candidate (r, s, t).
void ConsiderEdge(Closest& closest, const NiSegment& segment, const BoundaryEdge& edge)
{
    float r = 0.0f;
    float u = 0.0f;
    const float distance2 = SegmentSegmentDistance2(segment, edge.segment, r, u);
    closest.Consider(distance2, {r, edge.sAt0 + edge.sPerU * u, edge.tAt0 + edge.tPerU * u});
}

// An end of the segment (at r) against the shape: the candidate (r, s, t).
template <class Shape>
void ConsiderEnd(Closest& closest, float (*distance)(const NiPoint3&, const Shape&, float&, float&),
                 const NiPoint3& end, const Shape& shape, float r)
{
    float s = 0.0f;
    float t = 0.0f;
    const float distance2 = distance(end, shape, s, t);
    closest.Consider(distance2, {r, s, t});
}

} // namespace

float SegmentTriangleDistance2(const NiSegment& segment, const NiTriangle& triangle, float& r, float& s, float& t)
{
    const NiPoint3 normal = triangle.m_kEdge0.Cross(triangle.m_kEdge1);
    const float det = normal.Dot(segment.m_kDirection);
    BoundaryEdge edges[3];
    TriangleEdges(triangle, edges);
    const NiPoint3 end = segment.m_kOrigin + segment.m_kDirection;
    Closest closest;

    if (!IsParallelToPlane(normal, segment.m_kDirection, det)) {
        CrossingParameters(segment, triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1, normal, det, r, s, t);
        if (r >= 0.0f && r <= 1.0f && s >= 0.0f && t >= 0.0f && s + t <= 1.0f) {
            const NiPoint3 onTriangle = triangle.m_kOrigin + triangle.m_kEdge0 * s + triangle.m_kEdge1 * t;
            return (SegmentPoint(segment, r) - onTriangle).SqrLength();
        }
    }
    for (const BoundaryEdge& edge : edges) {
        ConsiderEdge(closest, segment, edge);
    }
    ConsiderEnd(closest, PointTriangleDistance2, segment.m_kOrigin, triangle, 0.0f);
    ConsiderEnd(closest, PointTriangleDistance2, end, triangle, 1.0f);
    r = closest.parameters[0];
    s = closest.parameters[1];
    t = closest.parameters[2];
    return closest.distance2;
}

float SegmentParallelogramDistance2(const NiSegment& segment, const NiParallelogram& parallelogram, float& r,
                                    float& s, float& t)
{
    const NiPoint3 normal = parallelogram.m_kEdge0.Cross(parallelogram.m_kEdge1);
    const float det = normal.Dot(segment.m_kDirection);
    BoundaryEdge edges[4];
    ParallelogramEdges(parallelogram, edges);
    const NiPoint3 end = segment.m_kOrigin + segment.m_kDirection;
    Closest closest;

    if (!IsParallelToPlane(normal, segment.m_kDirection, det) && std::fabs(det) >= PARALLELOGRAM_SINGULAR) {
        CrossingParameters(segment, parallelogram.m_kOrigin, parallelogram.m_kEdge0, parallelogram.m_kEdge1, normal,
                           det, r, s, t);
        if (r >= 0.0f && r <= 1.0f && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f) {
            const NiPoint3 onParallelogram =
                parallelogram.m_kOrigin + parallelogram.m_kEdge0 * s + parallelogram.m_kEdge1 * t;
            return (SegmentPoint(segment, r) - onParallelogram).SqrLength();
        }
    }
    for (const BoundaryEdge& edge : edges) {
        ConsiderEdge(closest, segment, edge);
    }
    ConsiderEnd(closest, PointParallelogramDistance2, segment.m_kOrigin, parallelogram, 0.0f);
    ConsiderEnd(closest, PointParallelogramDistance2, end, parallelogram, 1.0f);
    r = closest.parameters[0];
    s = closest.parameters[1];
    t = closest.parameters[2];
    return closest.distance2;
}

float TriangleParallelogramDistance2(const NiTriangle& triangle, const NiParallelogram& parallelogram,
                                     float& triangleS, float& triangleT, float& parallelogramS,
                                     float& parallelogramT)
{
    // Parameters: triangle s, t, then parallelogram s, t.
    NiClosestCandidate<4> closest;
    float r = 0.0f;
    float s = 0.0f;
    float t = 0.0f;

    BoundaryEdge triangleEdges[3];
    TriangleEdges(triangle, triangleEdges);
    for (const BoundaryEdge& edge : triangleEdges) {
        const float distance2 = SegmentParallelogramDistance2(edge.segment, parallelogram, r, s, t);
        closest.Consider(distance2, {edge.sAt0 + edge.sPerU * r, edge.tAt0 + edge.tPerU * r, s, t});
    }
    BoundaryEdge sides[4];
    ParallelogramEdges(parallelogram, sides);
    for (const BoundaryEdge& side : sides) {
        const float distance2 = SegmentTriangleDistance2(side.segment, triangle, r, s, t);
        closest.Consider(distance2, {s, t, side.sAt0 + side.sPerU * r, side.tAt0 + side.tPerU * r});
    }
    triangleS = closest.parameters[0];
    triangleT = closest.parameters[1];
    parallelogramS = closest.parameters[2];
    parallelogramT = closest.parameters[3];
    return closest.distance2;
}

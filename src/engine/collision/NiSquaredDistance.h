#pragma once
// Squared distances between points, segments, triangles and parallelograms, with the parameters of
// the closest points. The sphere, capsule and triangle tests reduce to these: a moving point sweeps
// a segment and a moving segment a parallelogram.
//
// Every query returns a squared distance of 0 or more, measured between the two points its
// parameters name, and writes those parameters. Where the closest points are not unique, the
// parameters are one closest pair (the choice is part of each query's contract below). Degenerate
// primitives (zero-length segments or edges, collinear corners) give finite parameters.

#include "engine/main/math/NiPoint3.h"

// The points origin + r direction, 0 <= r <= 1: `direction` runs from the first end to the second.
struct NiSegment {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
};

// The points origin + s edge0 + t edge1 with s, t >= 0 and s + t <= 1.
struct NiTriangle {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
};

// The points origin + s edge0 + t edge1 with 0 <= s, t <= 1.
struct NiParallelogram {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
};

// A point beyond either end is measured to that end (r exactly 0 or 1).
float PointSegmentDistance2(const NiPoint3& point, const NiSegment& segment, float& r);
// Corners on one line: measured to the longest edge.
float PointTriangleDistance2(const NiPoint3& point, const NiTriangle& triangle, float& s, float& t);
// Edges nearly parallel (|edge0 x edge1|^2 < 1e-5): measured to the longer edge from the origin
// (edge0, with t = 0, unless edge1 is strictly longer; then s = 0).
float PointParallelogramDistance2(const NiPoint3& point, const NiParallelogram& parallelogram, float& s, float& t);
// Parallel segments (|d0 x d1|^2 at most 1e-6, and at most 1e-6 |d0|^2 |d1|^2) report an end-point
// case, never the middle of an overlap. A first segment of zero length is measured as its point.
float SegmentSegmentDistance2(const NiSegment& segment0, const NiSegment& segment1, float& r0, float& r1);
float SegmentTriangleDistance2(const NiSegment& segment, const NiTriangle& triangle, float& r, float& s, float& t);
float SegmentParallelogramDistance2(const NiSegment& segment, const NiParallelogram& parallelogram, float& r,
                                    float& s, float& t);
// Two primitives that cross give 0.
float TriangleParallelogramDistance2(const NiTriangle& triangle, const NiParallelogram& parallelogram,
                                     float& triangleS, float& triangleT, float& parallelogramS,
                                     float& parallelogramT);

// edge0 x edge1 made unit length (NiPoint3::Normalize: zero for collinear corners).
NiPoint3 TriangleNormal(const NiTriangle& triangle);
NiPoint3 SegmentPoint(const NiSegment& segment, float r);  // origin + r direction

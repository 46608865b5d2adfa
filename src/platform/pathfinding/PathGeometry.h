#pragma once
// Exact integer geometry of the path finder. Coordinates are bounded (kMaxWorldCoordinate,
// kMaxShapeCoordinate) so that every product below fits in 64 bits; no floating point decides anything,
// so both targets give the same answers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pathfinding {

// Ground vertices and positions lie within +-kMaxWorldCoordinate, shape vertices within
// +-kMaxShapeCoordinate: grown outlines stay below 2^23, differences below 2^24, squares below 2^49.
constexpr int64_t kMaxWorldCoordinate = int64_t(1) << 22;
constexpr int64_t kMaxShapeCoordinate = int64_t(1) << 16;
// Lengths are compared in 1/64 units.
constexpr int64_t kLengthScale = 64;

struct Point
{
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A convex outline, counter-clockwise with y up. One or two points stand for a point or a segment.
using Polygon = std::vector<Point>;

// > 0 when o, a, b turn counter-clockwise.
inline int64_t Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline bool InWorld(int64_t x, int64_t y)
{
    return x >= -kMaxWorldCoordinate && x <= kMaxWorldCoordinate && y >= -kMaxWorldCoordinate &&
           y <= kMaxWorldCoordinate;
}

// True when `points`, in their order, outline a strictly convex polygon (3 or more points, no three on
// a line, turning once); the points are then put counter-clockwise.
bool MakeConvexPolygon(Polygon& points);

// The convex hull, counter-clockwise, without collinear points.
Polygon ConvexHull(Polygon points);

// { a + b } for every point of `a` and `b`: the outline `a` grown by `b`.
Polygon MinkowskiSum(const Polygon& a, const Polygon& b);

// The closed polygon contains `p`.
bool ContainsPoint(const Polygon& polygon, const Point& p);

// The interiors meet (touching is not meeting); one side may be a point or a segment, whose "interior"
// is then itself.
bool InteriorsOverlap(const Polygon& a, const Polygon& b);

// Where a straight move from `a` to `b` first enters the interior of `polygon`: at a + t (b - a) with
// t = numerator / denominator (denominator > 0, t clamped to 0 when `a` is already inside), through edge
// `edge` (from vertex edge to vertex edge + 1).
struct Entry
{
    int64_t numerator = 0;
    int64_t denominator = 1;
    size_t edge = 0;
};
bool FirstEntry(const Polygon& polygon, const Point& a, const Point& b, Entry& out);

// -1, 0 or 1 as a / b is less than, equal to or greater than c / d (b, d > 0), without overflow.
int CompareFractions(int64_t a, int64_t b, int64_t c, int64_t d);

// floor(sqrt(n)).
uint64_t IntegerSquareRoot(uint64_t n);
// The distance between two points in 1/kLengthScale units, rounded down or up.
int64_t ScaledLengthFloor(const Point& a, const Point& b);
int64_t ScaledLengthCeil(const Point& a, const Point& b);

} // namespace pathfinding

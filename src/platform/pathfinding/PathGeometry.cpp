/*
 * Supplies the integer geometry beneath the mesh queries: building convex outlines, growing them
 * by a shape, testing overlap and finding where a move enters one. Growing turns a moving shape
 * into a moving point, so FirstEntry only has to clip a line against a convex outline. Times along
 * a move stay fractions and are ordered by CompareFractions without cross-multiplying. Most
 * functions rely on counter-clockwise outlines, which MakeConvexPolygon and ConvexHull produce.
 */
#include "platform/pathfinding/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace pathfinding {

namespace {

int64_t FloorDivide(int64_t a, int64_t b) // b > 0
{
    // Division truncates toward zero, so -7 / 2 gives -3 with remainder -1 and must be lowered to
    // -4.
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

uint64_t ScaledSquare(const Point& a, const Point& b)
{
    const int64_t dx = b.x - a.x;
    const int64_t dy = b.y - a.y;
    // With squares below 2^49, the factor 64 * 64 = 2^12 keeps the product below 2^61.
    return static_cast<uint64_t>(dx * dx + dy * dy) * static_cast<uint64_t>(kLengthScale * kLengthScale);
}

// The outline's extent along the axis `normal`.
void Project(const Polygon& polygon, const Point& normal, int64_t& low, int64_t& high)
{
    low = high = normal.x * polygon[0].x + normal.y * polygon[0].y;
    for (const Point& p : polygon) {
        const int64_t d = normal.x * p.x + normal.y * p.y;
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

// Some edge normal of `axes` separates the two outlines (touching counts as separated).
bool SeparatedByEdgesOf(const Polygon& axes, const Polygon& a, const Polygon& b)
{
    // A segment has one axis, since its way back lies on the same line. A single point has none
    // and leaves the decision to the other outline's edges.
    const size_t edges = axes.size() == 2 ? 1 : axes.size();
    for (size_t i = 0; axes.size() >= 2 && i < edges; ++i) {
        const Point& p = axes[i];
        const Point& q = axes[(i + 1) % axes.size()];
        const Point normal{q.y - p.y, p.x - q.x};
        int64_t lowA, highA, lowB, highB;
        Project(a, normal, lowA, highA);
        Project(b, normal, lowB, highB);
        if (highA <= lowB || highB <= lowA)
            return true;
    }
    return false;
}

} // namespace

bool MakeConvexPolygon(Polygon& points)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    // The first corner sets the turning direction that all edges are then checked against; zero
    // means three points on a line.
    const int64_t turn = Cross(points[0], points[1], points[2]);
    if (turn == 0)
        return false;
    // Every other vertex strictly on the inner side of every edge: convex, simple and without collinear
    // or repeated vertices.
    for (size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % n];
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n)
                continue;
            const int64_t side = Cross(p, q, points[j]);
            if (side == 0 || (side > 0) != (turn > 0))
                return false;
        }
    }
    if (turn < 0)
        std::reverse(points.begin(), points.end());
    return true;
}

Polygon ConvexHull(Polygon points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // One or two distinct points are returned as they are, standing for a point or a segment.
    if (points.size() < 3)
        return points;
    Polygon hull(points.size() * 2);
    size_t k = 0;
    for (const Point& p : points) { // lower chain
        // Using <= 0 drops collinear middle points as well as right turns.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The walk starts at the second-last point because the last already ends the lower chain, and
    // `lower` stops the pops from eating into that chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) { // upper chain
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain ends by adding the first point again, so it is cut off. Collinear input such
    // as (0,0), (1,1), (2,2) comes out as its two ends.
    hull.resize(k - 1);
    return hull;
}

Polygon MinkowskiSum(const Polygon& a, const Polygon& b)
{
    Polygon sums;
    sums.reserve(a.size() * b.size());
    for (const Point& p : a)
        for (const Point& q : b)
            sums.push_back({p.x + q.x, p.y + q.y});
    // Sums that fall inside the outline vanish in the hull: the segment (0,0)-(10,0) grown by a
    // square of half-width 1 becomes the rectangle from (-1,-1) to (11,1).
    return ConvexHull(std::move(sums));
}

bool ContainsPoint(const Polygon& polygon, const Point& p)
{
    for (size_t i = 0; i < polygon.size(); ++i)
        if (Cross(polygon[i], polygon[(i + 1) % polygon.size()], p) < 0)
            return false;
    return !polygon.empty();
}

bool InteriorsOverlap(const Polygon& a, const Polygon& b)
{
    if (a.empty() || b.empty())
        return false;
    // Two convex outlines are apart exactly when some edge normal of one of them separates their
    // projections, so both sets of edges must fail to do so.
    return !SeparatedByEdgesOf(a, a, b) && !SeparatedByEdgesOf(b, a, b);
}

bool FirstEntry(const Polygon& polygon, const Point& a, const Point& b, Entry& out)
{
    const Point d{b.x - a.x, b.y - a.y};
    // The move is inside every edge's open half-plane for t in (low, high), both fractions.
    int64_t lowNum = 0, lowDen = 1, highNum = 1, highDen = 1;
    bool hasEntering = false;
    Entry entering; // the entering edge met last along the line, wherever that is
    // For the square (0,0), (4,0), (4,4), (0,4) and the move (-2,2) to (6,2), edge 3 gives entry
    // at 8/32 and edge 1 gives exit at 24/32, so the result is t = 8/32 through edge 3.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        const Point outward{q.y - p.y, p.x - q.x};
        const int64_t offset = outward.x * (a.x - p.x) + outward.y * (a.y - p.y); // < 0 inside
        const int64_t rate = outward.x * d.x + outward.y * d.y;
        if (rate == 0) {
            // A move parallel to this edge and on or outside its line can never reach the
            // interior.
            if (offset >= 0)
                return false;
            continue;
        }
        if (rate < 0) { // entering: t > offset / -rate
            // Tracked apart from the low bound, which never falls below 0: a start already inside
            // reports t = 0 but still names an edge.
            if (!hasEntering || CompareFractions(offset, -rate, entering.numerator, entering.denominator) > 0)
                entering = {offset, -rate, i};
            hasEntering = true;
            if (CompareFractions(offset, -rate, lowNum, lowDen) > 0) {
                lowNum = offset;
                lowDen = -rate;
            }
        } else if (CompareFractions(-offset, rate, highNum, highDen) < 0) { // leaving: t < -offset / rate
            highNum = -offset;
            highDen = rate;
        }
    }
    // An empty or single-instant interval means the move misses the interior or merely touches a
    // corner.
    if (CompareFractions(lowNum, lowDen, highNum, highDen) >= 0)
        return false;
    out = {lowNum, lowDen, hasEntering ? entering.edge : 0};
    return true;
}

int CompareFractions(int64_t a, int64_t b, int64_t c, int64_t d)
{
    // Compares whole parts, then the reciprocals of the remainders with the sides swapped. For 7/3
    // and 5/2 both whole parts are 2, then 2/1 is compared with 3/1 and gives -1. Remainders
    // shrink as in Euclid's algorithm, so the loop ends.
    for (;;) {
        const int64_t qa = FloorDivide(a, b);
        const int64_t qc = FloorDivide(c, d);
        if (qa != qc)
            return qa < qc ? -1 : 1;
        const int64_t ra = a - qa * b; // 0 <= ra < b
        const int64_t rc = c - qc * d;
        if (ra == 0 || rc == 0)
            return ra == rc ? 0 : (ra == 0 ? -1 : 1);
        // ra / b against rc / d is d / rc against b / ra.
        const int64_t nextA = d, nextB = rc, nextC = b, nextD = ra;
        a = nextA;
        b = nextB;
        c = nextC;
        d = nextD;
    }
}

uint64_t IntegerSquareRoot(uint64_t n)
{
    // A double carries 53 significant bits, so for large n this is an estimate that the two loops
    // correct to the exact floor.
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

int64_t ScaledLengthFloor(const Point& a, const Point& b)
{
    return static_cast<int64_t>(IntegerSquareRoot(ScaledSquare(a, b)));
}

int64_t ScaledLengthCeil(const Point& a, const Point& b)
{
    const uint64_t square = ScaledSquare(a, b);
    const uint64_t root = IntegerSquareRoot(square);
    // From (0,0) to (1,1) the scaled square is 8192, between 90 * 90 and 91 * 91, so the floor is
    // 90 and the ceiling 91.
    return static_cast<int64_t>(root * root == square ? root : root + 1);
}

} // namespace pathfinding

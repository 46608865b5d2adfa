// The squared-distance queries, checked against a brute-force search over the primitives'
// parameters on seeded random inputs, and on the cases whose choice of closest points is fixed.
#include "engine/collision/NiSquaredDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// --- reference: the points of each primitive in double precision --------------------------------

struct Vec {
    // Double precision keeps the reference's rounding far below the float error of the answers it
    // judges.
    double x, y, z;
};

Vec ToVec(const NiPoint3& p)
{
    return {p.x, p.y, p.z};
}

// Evaluates origin + u a + v b in double. The defaults drop the second term, so segments and
// two-edged shapes share one formula.
Vec Along(const NiPoint3& origin, const NiPoint3& a, double u, const NiPoint3& b = NiPoint3::ZERO, double v = 0.0)
{
    return {origin.x + u * a.x + v * b.x, origin.y + u * a.y + v * b.y, origin.z + u * a.z + v * b.z};
}

double Distance2(const Vec& a, const Vec& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The direction is not a unit vector: it spans the whole segment, so r = 0 is the start and r = 1
// the end.
Vec SegmentAt(const NiSegment& segment, double r)
{
    return Along(segment.m_kOrigin, segment.m_kDirection, r);
}

// The point belongs to the triangle only while s and t are not negative and s + t is at most 1;
// the caller checks that separately.
Vec TriangleAt(const NiTriangle& triangle, double s, double t)
{
    return Along(triangle.m_kOrigin, triangle.m_kEdge0, s, triangle.m_kEdge1, t);
}

Vec ParallelogramAt(const NiParallelogram& parallelogram, double s, double t)
{
    return Along(parallelogram.m_kOrigin, parallelogram.m_kEdge0, s, parallelogram.m_kEdge1, t);
}

// The smallest squared length of c + sum x_i v_i over the parameters' domain, found by accelerated
// projected gradient descent: the reference the queries are checked against. Every iterate is a real
// pair of points of the primitives, so the reference cannot undercut the true minimum.
enum class Domain { Interval, Triangle, Square };  // one, two and two parameters

// Describes the difference between a point of one primitive and a point of the other as a linear
// function of their parameters. Distance queries between any two of the shapes then become the
// same minimisation.
struct Problem {
    // The difference of the two origins, which is the value when all parameters are 0.
    Vec c;
    // One vector per parameter. Edges of the second primitive are stored negated, because its
    // points are subtracted.
    std::vector<Vec> columns;
    // One entry per primitive, in the order of the columns. An Interval takes one column and the
    // other two kinds take two, so the totals must match or Project would pair parameters with the
    // wrong limits.
    std::vector<Domain> domains;
};

// Enough for the largest problem, a triangle against a parallelogram, with two parameters each.
constexpr size_t MAX_PARAMETERS = 4;
using Parameters = std::array<double, MAX_PARAMETERS>;  // the unused tail stays 0

Vec Combine(const Problem& problem, const Parameters& x)
{
    Vec v = problem.c;
    for (size_t i = 0; i < problem.columns.size(); ++i) {
        v.x += x[i] * problem.columns[i].x;
        v.y += x[i] * problem.columns[i].y;
        v.z += x[i] * problem.columns[i].z;
    }
    return v;
}

double Value(const Problem& problem, const Parameters& x)
{
    return Distance2(Combine(problem, x), {0.0, 0.0, 0.0});
}

// Moves x to the nearest point of the allowed domain. Each primitive limits only its own
// parameters, so its block can be projected independently of the others.
void Project(const Problem& problem, Parameters& x)
{
    size_t i = 0;
    for (Domain domain : problem.domains) {
        if (domain == Domain::Interval) {
            x[i] = std::clamp(x[i], 0.0, 1.0);
            i += 1;
            continue;
        }
        // References into x, so the assignments below change the caller's parameters directly.
        double& s = x[i];
        double& t = x[i + 1];
        i += 2;
        if (domain == Domain::Square) {
            s = std::clamp(s, 0.0, 1.0);
            t = std::clamp(t, 0.0, 1.0);
            continue;
        }
        if (s >= 0.0 && t >= 0.0 && s + t <= 1.0) {
            continue;
        }
        // Outside the triangle: the nearest of its three edges.
        const double u = std::clamp((s - t + 1.0) / 2.0, 0.0, 1.0);
        // The nearest point on each edge: s = 0, t = 0 and s + t = 1. For (1, 1) they are (0, 1),
        // (1, 0) and (0.5, 0.5), at squared distances 1, 1 and 0.5, so the sloping edge wins.
        // Clamping s and t separately would leave (1, 1) where it is, outside the triangle.
        const double candidates[3][2] = {{0.0, std::clamp(t, 0.0, 1.0)}, {std::clamp(s, 0.0, 1.0), 0.0}, {u, 1.0 - u}};
        double best = std::numeric_limits<double>::max();
        double bestS = 0.0;
        double bestT = 0.0;
        for (const auto& c : candidates) {
            const double d = (c[0] - s) * (c[0] - s) + (c[1] - t) * (c[1] - t);
            if (d < best) {
                best = d;
                bestS = c[0];
                bestT = c[1];
            }
        }
        s = bestS;
        t = bestT;
    }
}

// Repeats a gradient step from an extrapolated point y, projects the result back into the domain
// and remembers the smallest value seen. The function is convex, so the descent cannot get stuck
// in a local minimum that is not the global one.
double ReferenceMinimum(const Problem& problem)
{
    const size_t n = problem.columns.size();
    double lipschitz = 0.0;
    for (const Vec& v : problem.columns) {
        // The gradient changes at most at twice the largest eigenvalue of the columns' Gram
        // matrix. The sum of squared lengths is that matrix's trace, which is never below the
        // largest eigenvalue, so it gives a step that is short enough without an eigenvalue
        // computation.
        lipschitz += 2.0 * (v.x * v.x + v.y * v.y + v.z * v.z);
    }
    Parameters x{};
    Project(problem, x);
    double best = Value(problem, x);
    // All columns are zero, so both shapes are points and the distance is constant. Returning here
    // also avoids dividing by zero in the step.
    if (lipschitz == 0.0) {
        return best;
    }
    // y is where the gradient is taken and may lie outside the domain. Only projected points are
    // measured, so that does not affect the result.
    Parameters y = x;
    Parameters next{};
    double momentum = 1.0;
    double previous = best;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        const Vec residual = Combine(problem, y);
        for (size_t i = 0; i < n; ++i) {
            const Vec& v = problem.columns[i];
            // Derivative of the squared length of the residual with respect to x_i, which is twice
            // the dot product of column and residual.
            const double gradient = 2.0 * (v.x * residual.x + v.y * residual.y + v.z * residual.z);
            next[i] = y[i] - gradient / lipschitz;
        }
        Project(problem, next);
        const double value = Value(problem, next);
        // Accelerated steps can raise the value from one iteration to the next, so the last
        // iterate is not necessarily the best.
        best = std::min(best, value);
        double nextMomentum = (1.0 + std::sqrt(1.0 + 4.0 * momentum * momentum)) / 2.0;
        if (value > previous) {
            nextMomentum = 1.0;  // restart the acceleration
        }
        for (size_t i = 0; i < n; ++i) {
            y[i] = next[i] + ((momentum - 1.0) / nextMomentum) * (next[i] - x[i]);
        }
        // Must follow the update of y, which needs the step from the old x to next.
        x = next;
        momentum = nextMomentum;
        previous = value;
    }
    return best;
}

Vec Minus(const NiPoint3& p)
{
    return {-p.x, -p.y, -p.z};
}

// point - (segment, triangle or parallelogram) as c + sum x_i v_i.
Problem PointAgainst(const NiPoint3& point, const NiPoint3& origin, std::vector<NiPoint3> edges, Domain domain)
{
    // One column per edge goes with the single domain, so a caller must pass one edge for Interval
    // and two for Triangle or Square.
    Problem problem{ToVec(point - origin), {}, {domain}};
    for (const NiPoint3& edge : edges) {
        problem.columns.push_back(Minus(edge));
    }
    return problem;
}

// (O + r D) - (origin + s e0 + t e1 ...).
Problem SegmentAgainst(const NiSegment& segment, const NiPoint3& origin, std::vector<NiPoint3> edges, Domain domain)
{
    // The segment's direction comes first and keeps its sign, so x[0] is r and the other shape's
    // parameters follow from x[1].
    Problem problem{ToVec(segment.m_kOrigin - origin), {ToVec(segment.m_kDirection)}, {Domain::Interval, domain}};
    for (const NiPoint3& edge : edges) {
        problem.columns.push_back(Minus(edge));
    }
    return problem;
}

// --- random inputs ------------------------------------------------------------------------------

class Inputs {
public:
    // A fixed seed repeats the same sequence on each run, so a failing case can be found again by
    // its index. The standard leaves the distributions' algorithms open, so another standard
    // library may draw other values.
    explicit Inputs(unsigned int seed) : m_kEngine(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_kEngine); }
    // Elements of a braced list are evaluated left to right, so x, y and z are drawn in that
    // order.
    NiPoint3 Point() { return {Uniform(-5.0f, 5.0f), Uniform(-5.0f, 5.0f), Uniform(-5.0f, 5.0f)}; }
    NiPoint3 Edge() { return {Uniform(-4.0f, 4.0f), Uniform(-4.0f, 4.0f), Uniform(-4.0f, 4.0f)}; }
    // The distribution includes both limits, hence count - 1. Pick(8) == 0 is true about once in
    // eight draws.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_kEngine); }

    NiSegment Segment() { return {Point(), Edge()}; }
    NiTriangle Triangle() { return {Point(), Edge(), Edge()}; }
    NiParallelogram Parallelogram() { return {Point(), Edge(), Edge()}; }

    // A segment that passes through a point of the plane of (origin, e0, e1) near the shape, from
    // one side to the other.
    NiSegment Piercing(const NiPoint3& origin, const NiPoint3& e0, const NiPoint3& e1)
    {
        // The weights run slightly past 0 and 1, so most points fall on or near the shape and some
        // just miss it, which exercises both the interior and the edges.
        const NiPoint3 through = origin + e0 * Uniform(-0.2f, 1.1f) + e1 * Uniform(-0.2f, 1.1f);
        NiPoint3 normal = e0.Cross(e1);
        normal.Normalize();
        // Mostly along the normal, with a random tilt so that the segment is not simply
        // perpendicular to the plane.
        const NiPoint3 direction = normal * Uniform(1.0f, 4.0f) + Edge() * 0.3f;
        const float before = Uniform(0.0f, 1.0f);
        // Starting this far back along the direction makes the segment pass through the chosen
        // point at r = before, which is within 0 to 1.
        return {through - direction * before, direction};
    }
    // A segment in the plane of (origin, e0, e1), lifted off it a little.
    NiSegment InPlane(const NiPoint3& origin, const NiPoint3& e0, const NiPoint3& e1)
    {
        NiPoint3 normal = e0.Cross(e1);
        normal.Normalize();
        const NiPoint3 start = origin + e0 * Uniform(-1.0f, 2.0f) + e1 * Uniform(-1.0f, 2.0f) +
                               normal * Uniform(-0.5f, 0.5f);
        // A combination of the two edges has no component along the normal, so the segment stays
        // parallel to the plane at the height chosen for its start.
        return {start, e0 * Uniform(-1.5f, 1.5f) + e1 * Uniform(-1.5f, 1.5f)};
    }

private:
    // Each draw advances this state, so adding or removing one changes all later cases of the same
    // test.
    std::mt19937 m_kEngine;
};

constexpr int RANDOM_CASES = 200;
// Allowance for float rounding in a parameter that should lie exactly on a limit.
constexpr float PARAMETER_SLACK = 1e-5f;

// The query's answer matches the reference minimum within float precision: no larger (the closest
// points were found) and no smaller (the reference cannot undercut the true minimum, nor can the
// answer, which is checked against the points its parameters name).
void ExpectMatchesSearch(float answer, double searched)
{
    // Absolute near zero and relative for large values: 2e-4 for a searched minimum of 0, and 0.01
    // for one of 49.
    const double tolerance = 2e-4 * (1.0 + searched);
    EXPECT_NEAR(answer, searched, tolerance);
}

// The answer is the distance between the points its parameters name.
void ExpectAnswerAtParameters(float answer, const Vec& a, const Vec& b)
{
    // Catches an answer that is right while the parameters returned with it name other points,
    // which the comparison with the search alone would not notice.
    EXPECT_NEAR(answer, Distance2(a, b), 2e-4 * (1.0 + answer));
}

void ExpectOnSegment(float r)
{
    EXPECT_GE(r, -PARAMETER_SLACK);
    EXPECT_LE(r, 1.0f + PARAMETER_SLACK);
}

// The slack applies to the sum as well, since s and t are each rounded before they are added.
void ExpectInTriangle(float s, float t)
{
    EXPECT_GE(s, -PARAMETER_SLACK);
    EXPECT_GE(t, -PARAMETER_SLACK);
    EXPECT_LE(s + t, 1.0f + PARAMETER_SLACK);
}

void ExpectInParallelogram(float s, float t)
{
    ExpectOnSegment(s);
    ExpectOnSegment(t);
}

} // namespace

// Every random test has the same three steps: the parameters lie in their domain, the answer
// equals the distance between the points they name, and it equals the searched minimum. The first
// two together show that the distance is attainable, the third that it is the smallest.
TEST(NiSquaredDistance, PointSegmentAgainstSearch)
{
    Inputs inputs(101);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiPoint3 point = inputs.Point();
        // About one segment in eight has zero length, where a division by its squared length would
        // fail.
        const NiSegment segment = inputs.Pick(8) == 0 ? NiSegment{inputs.Point(), NiPoint3::ZERO} : inputs.Segment();
        // Starts outside the valid range, so a query that forgot to write it would fail the domain
        // check.
        float r = -1.0f;
        const float answer = PointSegmentDistance2(point, segment, r);
        ExpectOnSegment(r);
        ExpectAnswerAtParameters(answer, ToVec(point), SegmentAt(segment, r));
        ExpectMatchesSearch(answer, ReferenceMinimum(PointAgainst(point, segment.m_kOrigin, {segment.m_kDirection},
                                                                  Domain::Interval)));
    }
}

TEST(NiSquaredDistance, PointTriangleAgainstSearch)
{
    Inputs inputs(202);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiPoint3 point = inputs.Point();
        NiTriangle triangle = inputs.Triangle();
        if (inputs.Pick(6) == 0) {
            // A multiple of the first edge removes the triangle's area. A negative factor puts the
            // third corner on the far side of the origin.
            triangle.m_kEdge1 = triangle.m_kEdge0 * inputs.Uniform(-2.0f, 2.0f);  // corners on one line
        }
        float s = -1.0f;
        float t = -1.0f;
        const float answer = PointTriangleDistance2(point, triangle, s, t);
        // Stops the test at the first value that is not finite, before it reaches the remaining
        // comparisons.
        ASSERT_TRUE(std::isfinite(answer) && std::isfinite(s) && std::isfinite(t));
        ExpectInTriangle(s, t);
        ExpectAnswerAtParameters(answer, ToVec(point), TriangleAt(triangle, s, t));
        ExpectMatchesSearch(answer, ReferenceMinimum(PointAgainst(point, triangle.m_kOrigin,
                                                                  {triangle.m_kEdge0, triangle.m_kEdge1},
                                                                  Domain::Triangle)));
    }
}

TEST(NiSquaredDistance, PointParallelogramAgainstSearch)
{
    Inputs inputs(303);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiPoint3 point = inputs.Point();
        const NiParallelogram parallelogram = inputs.Parallelogram();
        float s = -1.0f;
        float t = -1.0f;
        const float answer = PointParallelogramDistance2(point, parallelogram, s, t);
        ExpectInParallelogram(s, t);
        ExpectAnswerAtParameters(answer, ToVec(point), ParallelogramAt(parallelogram, s, t));
        // Square limits s and t independently, unlike the triangle, where the sum is limited too.
        ExpectMatchesSearch(answer, ReferenceMinimum(PointAgainst(point, parallelogram.m_kOrigin,
                                                                  {parallelogram.m_kEdge0, parallelogram.m_kEdge1},
                                                                  Domain::Square)));
    }
}

TEST(NiSquaredDistance, SegmentSegmentAgainstSearch)
{
    Inputs inputs(404);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        NiSegment segment0 = inputs.Segment();
        NiSegment segment1 = inputs.Segment();
        // Half of the draws keep two arbitrary segments; the other four outcomes each produce one
        // special configuration.
        switch (inputs.Pick(8)) {
        case 0:
            // The factor may be negative, which covers opposite directions, and small, which
            // covers a much shorter parallel segment.
            segment1.m_kDirection = segment0.m_kDirection * inputs.Uniform(-2.0f, 2.0f);  // parallel
            break;
        case 1:
            segment0.m_kDirection = NiPoint3::ZERO;
            break;
        case 2:
            segment1.m_kDirection = NiPoint3::ZERO;
            break;
        case 3:
            // A tiny direction makes the cross product small at any angle, so a test for parallel
            // lines that ignores the lengths would be misled.
            segment0.m_kDirection = segment0.m_kDirection * 1e-4f;  // short
            break;
        default:
            break;
        }
        float r0 = -1.0f;
        float r1 = -1.0f;
        const float answer = SegmentSegmentDistance2(segment0, segment1, r0, r1);
        ExpectOnSegment(r0);
        ExpectOnSegment(r1);
        ExpectAnswerAtParameters(answer, SegmentAt(segment0, r0), SegmentAt(segment1, r1));
        // The second segment is passed as an origin with a single edge, which makes a problem of
        // two intervals.
        ExpectMatchesSearch(answer, ReferenceMinimum(SegmentAgainst(segment0, segment1.m_kOrigin,
                                                                    {segment1.m_kDirection}, Domain::Interval)));
    }
}

TEST(NiSquaredDistance, SegmentTriangleAgainstSearch)
{
    Inputs inputs(505);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiTriangle triangle = inputs.Triangle();
        NiSegment segment = inputs.Segment();
        // A quarter of the cases cross the plane near the triangle and a quarter run parallel to
        // it, since arbitrary segments would seldom do either. The rest stay as drawn.
        switch (inputs.Pick(4)) {
        case 0:
            segment = inputs.Piercing(triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1);
            break;
        case 1:
            segment = inputs.InPlane(triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1);
            break;
        default:
            break;
        }
        float r = -1.0f;
        float s = -1.0f;
        float t = -1.0f;
        // The segment's parameter comes first and the triangle's two follow, the same order as the
        // columns of the reference problem.
        const float answer = SegmentTriangleDistance2(segment, triangle, r, s, t);
        ExpectOnSegment(r);
        ExpectInTriangle(s, t);
        ExpectAnswerAtParameters(answer, SegmentAt(segment, r), TriangleAt(triangle, s, t));
        ExpectMatchesSearch(answer, ReferenceMinimum(SegmentAgainst(segment, triangle.m_kOrigin,
                                                                    {triangle.m_kEdge0, triangle.m_kEdge1},
                                                                    Domain::Triangle)));
    }
}

TEST(NiSquaredDistance, SegmentParallelogramAgainstSearch)
{
    Inputs inputs(606);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiParallelogram parallelogram = inputs.Parallelogram();
        NiSegment segment = inputs.Segment();
        // The same mix as for the triangle. Here the far corner also belongs to the shape, so s
        // and t may both reach 1.
        switch (inputs.Pick(4)) {
        case 0:
            segment = inputs.Piercing(parallelogram.m_kOrigin, parallelogram.m_kEdge0, parallelogram.m_kEdge1);
            break;
        case 1:
            segment = inputs.InPlane(parallelogram.m_kOrigin, parallelogram.m_kEdge0, parallelogram.m_kEdge1);
            break;
        default:
            break;
        }
        float r = -1.0f;
        float s = -1.0f;
        float t = -1.0f;
        const float answer = SegmentParallelogramDistance2(segment, parallelogram, r, s, t);
        ExpectOnSegment(r);
        ExpectInParallelogram(s, t);
        ExpectAnswerAtParameters(answer, SegmentAt(segment, r), ParallelogramAt(parallelogram, s, t));
        ExpectMatchesSearch(answer, ReferenceMinimum(SegmentAgainst(segment, parallelogram.m_kOrigin,
                                                                    {parallelogram.m_kEdge0, parallelogram.m_kEdge1},
                                                                    Domain::Square)));
    }
}

TEST(NiSquaredDistance, TriangleParallelogramAgainstSearch)
{
    Inputs inputs(707);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiTriangle triangle = inputs.Triangle();
        NiParallelogram parallelogram = inputs.Parallelogram();
        if (inputs.Pick(3) == 0) {
            // Through the triangle: the two cross.
            const NiSegment piercing = inputs.Piercing(triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1);
            // The piercing segment becomes one edge of the parallelogram, so the shape itself
            // passes through the triangle's plane close to the triangle.
            parallelogram = {piercing.m_kOrigin, piercing.m_kDirection, inputs.Edge()};
        }
        float ts = -1.0f;
        float tt = -1.0f;
        float ps = -1.0f;
        float pt = -1.0f;
        const float answer = TriangleParallelogramDistance2(triangle, parallelogram, ts, tt, ps, pt);
        ExpectInTriangle(ts, tt);
        ExpectInParallelogram(ps, pt);
        ExpectAnswerAtParameters(answer, TriangleAt(triangle, ts, tt), ParallelogramAt(parallelogram, ps, pt));
        // Built by hand because the helpers cover only a point or a segment on the first side. The
        // order is ts, tt, ps, pt, and the parallelogram's edges are negated because its points
        // are subtracted.
        Problem problem{ToVec(triangle.m_kOrigin - parallelogram.m_kOrigin),
                        {ToVec(triangle.m_kEdge0), ToVec(triangle.m_kEdge1), Minus(parallelogram.m_kEdge0),
                         Minus(parallelogram.m_kEdge1)},
                        {Domain::Triangle, Domain::Square}};
        ExpectMatchesSearch(answer, ReferenceMinimum(problem));
    }
}

TEST(NiSquaredDistance, PointBeyondASegmentEndIsMeasuredToThatEnd)
{
    // Runs from x = 1 to x = 3. The point at x = -1 is 2 before the start and 1 to the side,
    // giving 4 + 1 = 5; the one at x = 5 gives the same beyond the far end.
    const NiSegment segment{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    float r = -1.0f;
    EXPECT_FLOAT_EQ(PointSegmentDistance2({-1.0f, 1.0f, 0.0f}, segment, r), 5.0f);
    // Compared exactly, because a parameter limited to an end must be that end and not a value
    // close to it.
    EXPECT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(PointSegmentDistance2({5.0f, 0.0f, 1.0f}, segment, r), 5.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(PointSegmentDistance2({2.0f, 3.0f, 0.0f}, segment, r), 9.0f);
    EXPECT_FLOAT_EQ(r, 0.5f);
}

// Overlapping parallel segments have many equally near pairs of points, so the distance alone does
// not settle the parameters. These rows fix the choice, and in each of them at least one parameter
// is 0 or 1.
TEST(NiSquaredDistance, ParallelSegmentsReportAnEndPointCase)
{
    struct Case {
        const char* what;
        NiSegment other;
        float r0, r1;
        float distance2;
    };
    const NiSegment segment{{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    // The fixed segment covers x = 0 to 4. A partner starting at x = 1 is met at r0 = 1 / 4 with
    // r1 = 0. One running from 5 down to 1 is met at x = 4, so r0 = 1 and r1 = 1 / 4. One starting
    // at x = 6 leaves a gap of 2 along the line and 1 across, giving 4 + 1 = 5.
    const Case cases[] = {
        {"same direction, overlapping", {{1.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, 0.25f, 0.0f, 1.0f},
        {"same direction, starting behind", {{-1.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, 0.0f, 0.25f, 1.0f},
        {"opposite directions, overlapping", {{5.0f, 1.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}}, 1.0f, 0.25f, 1.0f},
        {"opposite directions, ending ahead", {{3.0f, 1.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}}, 0.75f, 0.0f, 1.0f},
        {"apart along the line", {{6.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, 1.0f, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float r0 = -1.0f;
        float r1 = -1.0f;
        const float answer = SegmentSegmentDistance2(segment, c.other, r0, r1);
        EXPECT_FLOAT_EQ(r0, c.r0);
        EXPECT_FLOAT_EQ(r1, c.r1);
        EXPECT_FLOAT_EQ(answer, c.distance2);
    }
}

TEST(NiSquaredDistance, ShortOrPointSegmentsAreNotTakenForParallel)
{
    const NiSegment longSegment{{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    float r0 = -1.0f;
    float r1 = -1.0f;

    // A zero direction gives a zero cross product just as parallel lines do, yet the nearest point
    // here is the long segment's middle and not one of its ends.
    const NiSegment point{{5.0f, 0.0f, 1.0f}, NiPoint3::ZERO};
    EXPECT_FLOAT_EQ(SegmentSegmentDistance2(point, longSegment, r0, r1), 1.0f);
    // Only r1 is checked, because each value of r0 names the same point.
    EXPECT_FLOAT_EQ(r1, 0.5f);

    // Across the long segment's middle, so short that |d0 x d1|^2 is below 1e-6.
    const NiSegment shortAcross{{5.0f, -0.00005f, 0.5f}, {0.0f, 0.0001f, 0.0f}};
    EXPECT_NEAR(SegmentSegmentDistance2(shortAcross, longSegment, r0, r1), 0.25f, 1e-5f);
    // Looser than r1's tolerance: on a segment 0.0001 long, an error of 1e-3 in r0 moves the point
    // by only 1e-7.
    EXPECT_NEAR(r0, 0.5f, 1e-3f);
    EXPECT_NEAR(r1, 0.5f, 1e-5f);
}

TEST(NiSquaredDistance, SegmentCrossingATriangleGivesZero)
{
    const NiTriangle triangle{{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    float r = -1.0f;
    float s = -1.0f;
    float t = -1.0f;
    // The segment runs from z = -1 to 1 and meets the plane at its middle, at (1, 1, 0). The
    // result is compared with exact zero, so a crossing may not leave a small rounding remainder.
    EXPECT_EQ(SegmentTriangleDistance2({{1.0f, 1.0f, -1.0f}, {0.0f, 0.0f, 2.0f}}, triangle, r, s, t), 0.0f);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(t, 0.25f);

    // Through the plane outside the triangle: the nearest edge decides.
    EXPECT_FLOAT_EQ(SegmentTriangleDistance2({{-1.0f, 1.0f, -1.0f}, {0.0f, 0.0f, 2.0f}}, triangle, r, s, t), 1.0f);
    // The segment passes x = -1, and the nearest triangle point is (0, 1, 0) on edge 1, a quarter
    // of the way up.
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.25f);
}

TEST(NiSquaredDistance, NearlyFlatParallelogramIsItsLongerEdge)
{
    // The edges are almost parallel, with a cross product of only 4 * 0.0005 = 0.002, so solving
    // for both parameters would divide by a tiny number. The query is expected to treat the shape
    // as a segment and to leave the shorter edge's parameter at 0.
    const NiParallelogram flat{{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.001f, 0.0005f, 0.0f}};
    float s = -1.0f;
    float t = -1.0f;
    EXPECT_NEAR(PointParallelogramDistance2({2.0f, 1.0f, 0.0f}, flat, s, t), 1.0f, 1e-3f);
    EXPECT_EQ(s, 0.0f) << "edge 1 is the longer";
    EXPECT_NEAR(t, 0.5f, 1e-3f);

    // The same shape with its edges exchanged, which shows that the choice depends on length and
    // not on which edge comes first.
    const NiParallelogram other{{0.0f, 0.0f, 0.0f}, {4.001f, 0.0005f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(PointParallelogramDistance2({2.0f, 1.0f, 0.0f}, other, s, t), 1.0f, 1e-3f);
    EXPECT_EQ(t, 0.0f) << "edge 0 is the longer";
}

TEST(NiSquaredDistance, SegmentInTheParallelogramsPlane)
{
    const NiParallelogram square{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    float r = -1.0f;
    float s = -1.0f;
    float t = -1.0f;
    EXPECT_FLOAT_EQ(SegmentParallelogramDistance2({{3.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, square, r, s, t), 1.0f);
    // The segment starts at x = 3 and runs away from the square, so its start is nearest. It faces
    // (2, 1, 0) on the side s = 1, at a distance of 1.
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // Lying across the parallelogram: an edge that meets it gives 0.
    EXPECT_EQ(SegmentParallelogramDistance2({{-1.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, square, r, s, t), 0.0f);
}

TEST(NiSquaredDistance, TriangleNormalAndSegmentPoint)
{
    // The edges' cross product is (0, 0, 6), so the unit result shows that the normal is
    // normalised and follows edge 0 cross edge 1.
    EXPECT_EQ(TriangleNormal({{1.0f, 1.0f, 1.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}}), NiPoint3::UNIT_Z);
    // Collinear edges have no normal; the zero vector is expected in place of a division by a zero
    // length.
    EXPECT_EQ(TriangleNormal({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}), NiPoint3::ZERO);
    EXPECT_EQ(SegmentPoint({{1.0f, 2.0f, 3.0f}, {2.0f, 0.0f, -2.0f}}, 0.5f), NiPoint3(2.0f, 2.0f, 2.0f));
}

TEST(NiSquaredDistance, DegenerateShapesGiveFiniteAnswers)
{
    // The squared distance from the origin is 1 + 4 + 9 = 14, the value expected of the three
    // point queries.
    const NiPoint3 p(1.0f, 2.0f, 3.0f);
    const NiSegment pointSegment{p, NiPoint3::ZERO};
    const NiTriangle pointTriangle{p, NiPoint3::ZERO, NiPoint3::ZERO};
    const NiParallelogram pointParallelogram{p, NiPoint3::ZERO, NiPoint3::ZERO};
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    // Braced elements are evaluated in order and reuse a to d, so the parameters checked at the
    // end are those left by the last calls. The four answers without an exact check compare p with
    // itself and only have to be finite.
    const float answers[] = {
        PointSegmentDistance2(NiPoint3::ZERO, pointSegment, a),
        PointTriangleDistance2(NiPoint3::ZERO, pointTriangle, a, b),
        PointParallelogramDistance2(NiPoint3::ZERO, pointParallelogram, a, b),
        SegmentSegmentDistance2(pointSegment, pointSegment, a, b),
        SegmentTriangleDistance2(pointSegment, pointTriangle, a, b, c),
        SegmentParallelogramDistance2(pointSegment, pointParallelogram, a, b, c),
        TriangleParallelogramDistance2(pointTriangle, pointParallelogram, a, b, c, d),
    };
    EXPECT_FLOAT_EQ(answers[0], 14.0f);
    EXPECT_FLOAT_EQ(answers[1], 14.0f);
    EXPECT_FLOAT_EQ(answers[2], 14.0f);
    for (float answer : answers) {
        EXPECT_TRUE(std::isfinite(answer));
    }
    for (float parameter : {a, b, c, d}) {
        EXPECT_TRUE(std::isfinite(parameter));
    }
}

// Point-box and segment-box squared distances, checked against a search along the segment in double
// precision on seeded random boxes and segments, and on the cases whose nearest points are fixed.
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxDistance.h"
#include "engine/main/math/NiMat3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Holds the reference values in double, so that their own rounding stays far below the tolerances
// the answers are compared with.
struct Vec {
    double x, y, z;
};

double Dot(const Vec& a, const NiPoint3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// u is a fraction of the segment, not a length: 0 gives the origin and 1 gives origin + vector,
// whatever the vector's length. The products are formed in double because u is one.
Vec Along(const NiPoint3& origin, const NiPoint3& vector, double u)
{
    return {origin.x + u * vector.x, origin.y + u * vector.y, origin.z + u * vector.z};
}

// The squared distance from a point to the box, in double precision.
double PointBox2(const Vec& point, const NiBoxBV& box)
{
    const Vec offset{point.x - box.GetCenter().x, point.y - box.GetCenter().y, point.z - box.GetCenter().z};
    double distance2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        // The three squares add up to a squared distance only because the box axes are unit length
        // and at right angles to each other.
        const double c = Dot(offset, box.GetAxis(i));
        const double e = box.GetExtent(i);
        // How far c lies past the nearer face, 0 between the faces. With e = 2, c = 3 gives 1, c =
        // -3 gives -1 and c = 1 gives 0; squaring drops the sign. An extent of 0 needs no special
        // case: c itself is then the excess.
        const double outside = c < -e ? c + e : (c > e ? c - e : 0.0);
        distance2 += outside * outside;
    }
    return distance2;
}

// The least squared distance from the segment to the box: the distance is convex along the segment,
// so a golden-section search finds its minimum.
double SearchSegmentBox2(const NiPoint3& origin, const NiPoint3& vector, const NiBoxBV& box)
{
    auto at = [&](double u) { return PointBox2(Along(origin, vector, u), box); };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double low = 0.0;
    double high = 1.0;
    // Each step keeps about 0.618 of the interval, so 200 steps shrink it far below what a double
    // can resolve.
    for (int i = 0; i < 200; ++i) {
        const double a = high - ratio * (high - low);
        const double b = low + ratio * (high - low);
        // With equal values the minimum lies between a and b, so keeping [low, b] cannot lose it.
        // This happens along the stretch inside the box, where both measure 0.
        if (at(a) <= at(b)) {
            high = b;
        } else {
            low = a;
        }
    }
    // The samples only close in on an end of the segment, so a minimum lying at u = 0 or u = 1 is
    // measured there directly.
    return std::min({at(0.0), at(1.0), at((low + high) / 2.0)});
}

// The box point with the given local coordinates.
Vec BoxPoint(const NiBoxBV& box, const float (&local)[3])
{
    NiPoint3 point = box.GetCenter();
    for (int i = 0; i < 3; ++i) {
        point += box.GetAxis(i) * local[i];
    }
    return {point.x, point.y, point.z};
}

double Distance2(const Vec& a, const Vec& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// Draws all random input of a test from one seeded engine. A repeated run therefore sees the same
// cases, and adding or removing a draw changes every case after it.
class Inputs {
public:
    explicit Inputs(unsigned int seed) : m_kEngine(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_kEngine); }
    // Both bounds of the distribution are inclusive, so the result runs from 0 to count - 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_kEngine); }
    NiPoint3 Point(float range) { return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)}; }

    // A box turned about a random axis, some extents 0.
    NiBoxBV Box()
    {
        NiPoint3 turnAxis = Point(1.0f);
        // A zero vector has no direction to turn about; Z takes its place so that the rotation
        // gets a unit axis.
        if (turnAxis.Normalize() == 0.0f) {
            turnAxis = NiPoint3::UNIT_Z;
        }
        NiMat3 turn;
        turn.MakeRotation(Uniform(0.0f, 6.2831853f), turnAxis);
        float extents[3];
        for (float& extent : extents) {
            // About one extent in eight is 0, which yields flat boxes and now and then a box that
            // is a line or a point.
            extent = Pick(8) == 0 ? 0.0f : Uniform(0.1f, 2.0f);
        }
        // The columns of a rotation are unit length and perpendicular, as box axes have to be.
        return NiBoxBV(extents, Point(2.0f), turn.GetCol(0), turn.GetCol(1), turn.GetCol(2));
    }

    // A segment vector with, along the box's axes, each component positive, negative or zero.
    NiPoint3 Vector(const NiBoxBV& box)
    {
        NiPoint3 vector = NiPoint3::ZERO;
        for (int i = 0; i < 3; ++i) {
            const int kind = Pick(3);
            // Built along the box's axes because a random world vector would hardly ever run
            // parallel to a face. Each component is 0 in a third of the cases, so about one vector
            // in 27 has no length at all.
            const float length = kind == 0 ? 0.0f : (kind == 1 ? Uniform(0.1f, 6.0f) : -Uniform(0.1f, 6.0f));
            vector += box.GetAxis(i) * length;
        }
        return vector;
    }

private:
    std::mt19937 m_kEngine;
};

constexpr int RANDOM_CASES = 400;
constexpr float ON_BOX = 1e-4f;

double Tolerance(double distance2)
{
    // Absolute near 0 and relative for large values: 2e-4 at a squared distance of 0, 2e-3 at 9.
    return 2e-4 * (1.0 + distance2);
}

void ExpectOnBox(const NiBoxBV& box, const float (&local)[3])
{
    for (int i = 0; i < 3; ++i) {
        // The slack allows for rounding in the local coordinates; on an axis of extent 0 it is the
        // whole allowed range.
        EXPECT_LE(std::fabs(local[i]), box.GetExtent(i) + ON_BOX) << "axis " << i;
    }
}

}  // namespace

TEST(NiBoxDistance, PointBoxAgainstDirectMeasure)
{
    Inputs inputs(31);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiBoxBV box = inputs.Box();
        const NiPoint3 point = inputs.Point(5.0f);
        // 9 lies outside every box drawn here, whose extents stay at 2 or below, so a coordinate
        // left unwritten fails ExpectOnBox.
        float local[3] = {9.0f, 9.0f, 9.0f};
        const float answer = SquaredDistancePointBox(point, box, local);
        const double expected = PointBox2({point.x, point.y, point.z}, box);
        EXPECT_NEAR(answer, expected, Tolerance(expected));
        ExpectOnBox(box, local);
        // Together with the two checks before it this shows that the point is a nearest one: it
        // lies on the box and has the least distance.
        EXPECT_NEAR(answer, Distance2({point.x, point.y, point.z}, BoxPoint(box, local)), Tolerance(answer));
    }
}

TEST(NiBoxDistance, SegmentBoxAgainstSearch)
{
    Inputs inputs(47);
    int crossing = 0;
    int interior = 0;
    for (int i = 0; i < RANDOM_CASES; ++i) {
        SCOPED_TRACE(i);
        const NiBoxBV box = inputs.Box();
        // Most segments start inside or next to the box, so that many cross it.
        const NiPoint3 origin = inputs.Pick(3) != 0 ? box.GetCenter() + inputs.Point(1.5f) : inputs.Point(6.0f);
        const NiPoint3 vector = inputs.Vector(box);
        // Starts out of range, so a u that is never written fails the check below.
        float u = -1.0f;
        float local[3] = {9.0f, 9.0f, 9.0f};
        const float answer = SquaredDistanceSegmentBox(origin, vector, box, u, local);
        const double expected = SearchSegmentBox2(origin, vector, box);
        EXPECT_NEAR(answer, expected, Tolerance(expected));
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ExpectOnBox(box, local);
        // The answer is the distance between the points that u and the local coordinates name.
        EXPECT_NEAR(answer, Distance2(Along(origin, vector, u), BoxPoint(box, local)), Tolerance(answer));
        // The exact comparison works because PointBox2 adds up exact zeros for a point between all
        // the faces.
        crossing += expected == 0.0 ? 1 : 0;
        interior += u > 0.0f && u < 1.0f ? 1 : 0;
    }
    // These two counts guard the test itself: unless more than 40 of the 400 segments meet the
    // box, and as many have their nearest point between the ends, the hard branches went largely
    // untried.
    EXPECT_GT(crossing, RANDOM_CASES / 10) << "too few segments meet the box";
    EXPECT_GT(interior, RANDOM_CASES / 10) << "too few nearest points inside the segment";
}

TEST(NiBoxDistance, SegmentBoxFixedCases)
{
    const float extents[3] = {1.0f, 2.0f, 3.0f};
    // The axes are the world's, so local coordinates are world offsets from the centre. The centre
    // lies off the world origin, so an answer that ignored it would fail.
    const NiBoxBV box(extents, NiPoint3(1.0f, 1.0f, 1.0f), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
    struct Case {
        const char* what;
        NiPoint3 origin;  // relative to the box's centre
        NiPoint3 vector;
        float distance2;
        float u;
        NiPoint3 local;
    };
    // Where a whole stretch is equally near, the last such u is expected: from x = -3 with vector
    // 6 the box is left at x = 1, u = 4/6. In the missed corner, u = 0.6 gives (1.8, 2.4, 5),
    // which is 0.8, 0.4 and 2 past the faces: 0.64 + 0.16 + 4 = 4.8.
    const Case cases[] = {
        {"passing through, taken where it leaves", {-3, 0, 0}, {6, 0, 0}, 0.0f, 4.0f / 6.0f, {1, 0, 0}},
        {"passing through backwards", {3, 0.5f, 0}, {-6, 0, 0}, 0.0f, 4.0f / 6.0f, {-1, 0.5f, 0}},
        {"through a corner region diagonally", {-2, -3, -4}, {4, 6, 8}, 0.0f, 0.75f, {1, 1.5f, 2}},
        {"beside a face, parallel, leaving point", {-3, 3, 0}, {6, 0, 0}, 1.0f, 4.0f / 6.0f, {1, 2, 0}},
        {"past an edge", {2, 3, -5}, {0, 0, 10}, 2.0f, 0.8f, {1, 2, 3}},
        {"missing a corner", {3, 0, 5}, {-2, 4, 0}, 4.8f, 0.6f, {1, 2, 3}},
        {"stopping short: the far end", {-6, 0, 0}, {3, 0, 0}, 4.0f, 1.0f, {-1, 0, 0}},
        {"starting past the box: the near end", {3, 0, 0}, {3, 0, 0}, 4.0f, 0.0f, {1, 0, 0}},
        {"ending inside", {-4, 0, 0}, {4, 0, 0}, 0.0f, 1.0f, {0, 0, 0}},
        {"no length", {0, 5, 0}, {0, 0, 0}, 9.0f, 0.0f, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float u = -1.0f;
        float local[3] = {9.0f, 9.0f, 9.0f};
        const float answer = SquaredDistanceSegmentBox(box.GetCenter() + c.origin, c.vector, box, u, local);
        EXPECT_NEAR(answer, c.distance2, 1e-5f);
        EXPECT_NEAR(u, c.u, 1e-6f);
        EXPECT_NEAR(local[0], c.local.x, 1e-5f);
        EXPECT_NEAR(local[1], c.local.y, 1e-5f);
        EXPECT_NEAR(local[2], c.local.z, 1e-5f);
    }
}

TEST(NiBoxDistance, NearestPointOnAFaceIsExactlyAtTheExtent)
{
    // The contact solvers find the faces of the nearest point by exact comparison with the extents.
    const float extents[3] = {0.3f, 0.7f, 1.1f};
    NiMat3 turn;
    NiPoint3 turnAxis(1.0f, 2.0f, 3.0f);
    turnAxis.Normalize();
    turn.MakeRotation(0.4f, turnAxis);
    const NiBoxBV box(extents, NiPoint3(0.1f, 0.2f, 0.3f), turn.GetCol(0), turn.GetCol(1), turn.GetCol(2));
    // Locally this is (2, -3, 0), past the faces at 0.3 and -0.7. Axis 2 goes unchecked, since its
    // coordinate is 0 only up to rounding.
    const NiPoint3 outside = box.GetCenter() + box.GetAxis(0) * 2.0f - box.GetAxis(1) * 3.0f;
    float local[3];
    SquaredDistancePointBox(outside, box, local);
    EXPECT_EQ(local[0], extents[0]);
    EXPECT_EQ(local[1], -extents[1]);
    float u = 0.0f;
    // Running along axis 2 leaves the offsets on axes 0 and 1 as they were, so the same two faces
    // must come out.
    SquaredDistanceSegmentBox(outside, box.GetAxis(2) * 0.5f, box, u, local);
    EXPECT_EQ(local[0], extents[0]);
    EXPECT_EQ(local[1], -extents[1]);
}

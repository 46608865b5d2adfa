// The first contact of two moving triangles, and its pieces: the swept edge against a plane and the
// barycentric weights.
#include "VolumeTestSupport.h"

#include "engine/collision/NiTriangleFirstContact.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

struct Triangle
{
    NiPoint3 corners[3];
};

// The right angle is at the origin and the hypotenuse lies on x + y = 2, so (0.5, 0.5, 0) is
// inside and (1, 0, 0) sits on an edge. The expected points below follow from these numbers.
const Triangle FLOOR = {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};

} // namespace

TEST(NiTriangleFirstContact, CasesOfMovingTriangles)
{
    // In the falling case B's lowest corner is 1 above A and drops at 2, which gives time 0.5; at
    // speed 0.5 it covers only half the gap by t = 1, so there is no contact. In the coplanar case
    // the line x + y = 2 enters B where y = 0.5, which gives x = 1.5.
    const struct
    {
        const char* what;
        Triangle a;
        NiPoint3 velocityA;
        Triangle b;
        NiPoint3 velocityB;
        float t;
        bool contact;
        // Compared only when contact is true; in the other rows time and point just complete the
        // initialiser.
        float time;
        NiPoint3 point;
    } cases[] = {
        {"crossing at the start: where B's edge pierces A",
         FLOOR,
         {},
         {{{0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {0.7f, 0.3f, 0}}},
         {},
         1.0f,
         true,
         0.0f,
         {0.5f, 0.5f, 0}},
        {"B's corner falls onto A halfway",
         FLOOR,
         {},
         {{{0.5f, 0.5f, 1}, {1.5f, 0.5f, 2}, {0.5f, 1.5f, 2}}},
         {0, 0, -2},
         1.0f,
         true,
         0.5f,
         {0.5f, 0.5f, 0}},
        {"A rises to meet B's corner: the point moves with B",
         FLOOR,
         {0, 0, 2},
         {{{0.5f, 0.5f, 1}, {1.5f, 0.5f, 2}, {0.5f, 1.5f, 2}}},
         {},
         1.0f,
         true,
         0.5f,
         {0.5f, 0.5f, 1}},
        {"too slow to arrive within the interval",
         FLOOR,
         {},
         {{{0.5f, 0.5f, 1}, {1.5f, 0.5f, 2}, {0.5f, 1.5f, 2}}},
         {0, 0, -0.5f},
         1.0f,
         false,
         0.0f,
         {}},
        {"coplanar and overlapping: A's hypotenuse enters B at its edge; the tie keeps A's point",
         FLOOR,
         {},
         {{{0.5f, 0.5f, 0}, {3, 0.5f, 0}, {0.5f, 3, 0}}},
         {},
         1.0f,
         true,
         0.0f,
         {1.5f, 0.5f, 0}},
        {"moving parallel to the other's plane",
         FLOOR,
         {},
         {{{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}},
         {5, 3, 0},
         1.0f,
         false,
         0.0f,
         {}},
        {"an edge end exactly on the other's edge counts as inside",
         FLOOR,
         {},
         {{{1, 0, -1}, {1, 0, 1}, {5, 5, 5}}},
         {},
         1.0f,
         true,
         0.0f,
         {1, 0, 0}},
        {"both triangles with collinear corners",
         {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
         {},
         {{{1, -1, 0}, {1, 0, 0}, {1, 1, 0}}},
         {},
         1.0f,
         false,
         0.0f,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No row expects -1 or (9, 9, 9), so an output left unwritten on a contact fails the
        // checks below.
        float time = -1.0f;
        NiPoint3 point(9, 9, 9);
        ASSERT_EQ(FindTriangleContact(c.a.corners, c.velocityA, c.b.corners, c.velocityB, c.t, time, point), c.contact);
        if (c.contact) {
            EXPECT_NEAR(time, c.time, 1e-6f);
            test::ExpectNear(point, c.point, 1e-5f, "point");
        }
    }
}

TEST(NiTriangleFirstContact, AStillTriangleWithCollinearCornersGivesNoContactFromThatDirection)
{
    // All three corners share x = y = 0.5, so the needle has no area and no plane that an edge
    // could pierce.
    const NiPoint3 needle[3] = {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}};
    float best = FLT_MAX;
    NiPoint3 point;
    // The needle is the triangle being swept against here. A miss must leave best as it was,
    // because the next call starts from the same variable.
    EXPECT_FALSE(SweepTriangle(FLOOR.corners, needle, NiPoint3::ZERO, 1.0f, best, point));
    EXPECT_EQ(best, FLT_MAX);
    // The other way the needle pierces the floor.
    EXPECT_TRUE(SweepTriangle(needle, FLOOR.corners, NiPoint3::ZERO, 1.0f, best, point));
    EXPECT_EQ(best, 0.0f);
    float time = -1.0f;
    // The needle is the second operand, so this contact is found only if both sweep directions are
    // tried.
    ASSERT_TRUE(FindTriangleContact(FLOOR.corners, NiPoint3::ZERO, needle, NiPoint3::ZERO, 1.0f, time, point));
    test::ExpectNear(point, NiPoint3(0.5f, 0.5f, 0), 1e-6f, "from the needle's direction");
}

TEST(NiTriangleFirstContact, CrossPlaneWalksTheSweptSidesInOrder)
{
    const NiPoint3 up(0, 0, 1);
    NiPlaneCrossing crossing;
    // An edge across the plane z = 0 at the start, moving up: the edge at time 0 and the path of its
    // lower end.
    ASSERT_TRUE(CrossPlane(NiPoint3(0, 0, -1), NiPoint3(0, 0, 1), up, 0.0f, NiPoint3(1, 0, 1), 2.0f, crossing));
    // The lower end starts at z = -1 and climbs at 1, so it reaches the plane at time 1, carried
    // to x = 1 by the sideways part of the velocity. These numbers are exact in binary, so they
    // are compared without a tolerance.
    EXPECT_EQ(crossing.m_afTime[0], 0.0f);
    EXPECT_EQ(crossing.m_akPoint[0], NiPoint3(0, 0, 0));
    EXPECT_EQ(crossing.m_afTime[1], 1.0f);
    EXPECT_EQ(crossing.m_akPoint[1], NiPoint3(1, 0, 0));

    // A horizontal edge falling through the plane: both end paths, ordered by time.
    ASSERT_TRUE(CrossPlane(NiPoint3(0, 0, 2), NiPoint3(4, 0, 1), up, 0.0f, NiPoint3(0, 0, -2), 2.0f, crossing));
    // The second end starts at z = 1 and falls at 2, arriving at 0.5; the first needs until 1.0
    // from z = 2. Index 0 therefore holds the earlier crossing, not the end that was passed first.
    EXPECT_EQ(crossing.m_afTime[0], 0.5f);
    EXPECT_EQ(crossing.m_akPoint[0], NiPoint3(4, 0, 0));
    EXPECT_EQ(crossing.m_afTime[1], 1.0f);
    EXPECT_EQ(crossing.m_akPoint[1], NiPoint3(0, 0, 0));

    // An edge in the plane is its own result; one that never reaches it gives none.
    ASSERT_TRUE(CrossPlane(NiPoint3(0, 0, 0), NiPoint3(3, 0, 0), up, 0.0f, NiPoint3(0, 0, 1), 1.0f, crossing));
    EXPECT_EQ(crossing.m_akPoint[0], NiPoint3(0, 0, 0));
    EXPECT_EQ(crossing.m_akPoint[1], NiPoint3(3, 0, 0));
    EXPECT_EQ(crossing.m_afTime[1], 0.0f);
    EXPECT_FALSE(CrossPlane(NiPoint3(0, 0, 1), NiPoint3(3, 0, 1), up, 0.0f, NiPoint3(0, 0, 1), 1.0f, crossing));
}

TEST(NiTriangleFirstContact, BarycentricWeightsOfPointsInThePlane)
{
    const struct
    {
        NiPoint3 point;
        // In the order of the corners passed in. They sum to 1, and a negative weight puts the
        // point outside, beyond the edge opposite that corner.
        float weights[3];
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{2, 0, 0}, {0, 1, 0}},
        {{0, 2, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0.5f, 0.5f, 0}},
        {{0.5f, 0.5f, 0}, {0.5f, 0.25f, 0.25f}},
        {{0.5f, 0.5f, 7}, {0.5f, 0.25f, 0.25f}}, // off the plane: its projection
        {{3, 0, 0}, {-0.5f, 1.5f, 0}},
    };
    for (const auto& c : cases) {
        float weights[3] = {};
        // The legs are 2 long, so (0.5, 0.5, 0) gives corners 1 and 2 a weight of 0.5 / 2 = 0.25
        // each and leaves 0.5 for corner 0. A point outside still returns true: (3, 0, 0) gives
        // 1.5 and -0.5, so a caller has to look at the signs.
        ASSERT_TRUE(Barycentric(FLOOR.corners[0], FLOOR.corners[1], FLOOR.corners[2], c.point, weights));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(weights[k], c.weights[k], 1e-6f) << c.point.x << "," << c.point.y << " weight " << k;
        }
    }
    float weights[3] = {};
    // Corners on one line span no area to divide by, so false is the only answer, whatever the
    // point.
    EXPECT_FALSE(Barycentric(NiPoint3(0, 0, 0), NiPoint3(1, 1, 1), NiPoint3(2, 2, 2), NiPoint3(1, 0, 0), weights));
}

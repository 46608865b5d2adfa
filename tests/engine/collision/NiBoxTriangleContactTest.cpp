// A moving box against a moving triangle, asked through the public entry points.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::NO_TOUCH;
using Expected = test::ExpectedContact;

const NiPoint3 STILL = NiPoint3::ZERO;
// With the time interval of 1 that the cases use, a body with this velocity drops by 4 in all.
const NiPoint3 FALLING(0.0f, 0.0f, -4.0f);
const NiPoint3 RISING(0.0f, 0.0f, 4.0f);
const NiPoint3 UP = NiPoint3::UNIT_Z;
const NiPoint3 DOWN = -NiPoint3::UNIT_Z;

// One row of the case table: where both bodies start, how they move and the contact that must come
// out. The order of the corners matters, because it decides which way the triangle's normal
// points.
struct TriangleCase {
    const char* what;
    NiPoint3 boxCenter;
    NiPoint3 boxVelocity;
    NiPoint3 corners[3];
    NiPoint3 triangleVelocity;
    Expected expected;
};

// Takes the vector by value because Normalize works in place; the copy lets a braced temporary
// initialise a const normal.
NiPoint3 Unit(NiPoint3 vector)
{
    vector.Normalize();
    return vector;
}

}  // namespace

// The times follow from a box that reaches 1 from its centre along each axis. A flat triangle at
// height 3 falling at 4 closes the gap of 2 in 0.5, and a corner at height 2 needs 0.25. The point
// is where the bodies are when they meet, so the rising box touches at height 3, not at 1.
TEST(NiBoxTriangleTests, Cases)
{
    // Normals of the tilted triangles below (edge0 x edge1, unit length).
    const NiPoint3 tilted = Unit({-2, -2, 1});
    // From the corners (0, 0, 2), (0.5, 0, 3), (0, 0.5, 2): (0.5, 0, 1) x (-0.5, 0.5, -1) = (-0.5,
    // 0, 0.25). Exchanging two corners turns the sign, which the case with P0 and P1 level relies
    // on.
    const NiPoint3 leaningX = Unit({-0.5f, 0, 0.25f});
    // The last vector of a contact is the normal given by the corner order, the one before it its
    // opposite. An overlap at the start reports time 0 and a midpoint: the centre (0, 0, 0.5) and
    // the centroid (0, -2/3, 0) give (0, -1/3, 0.25). The triangle that stops short ends at 6 - 4
    // = 2, still 1 above the box.
    const TriangleCase cases[] = {
        {"a triangle crossing the box at the start: between the centre and the centroid",
         {0, 0, 0.5f},
         STILL,
         {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}},
         STILL,
         {true, true, 0.0f, {0, -1.0f / 3.0f, 0.25f}, DOWN, UP}},
        {"falling flat on the box, back side first: decided by N, the face centre",
         {0, 0, 0},
         STILL,
         {{-5, -5, 3}, {5, -5, 3}, {0, 5, 3}},
         FALLING,
         {true, true, 0.5f, {0, 0, 1}, DOWN, UP}},
        {"falling flat on the box, front side first",
         {0, 0, 0},
         STILL,
         {{-5, -5, 3}, {0, 5, 3}, {5, -5, 3}},
         FALLING,
         {true, true, 0.5f, {0, 0, 1}, UP, DOWN}},
        {"the box rising to a flat triangle",
         {0, 0, 0},
         RISING,
         {{-5, -5, 3}, {0, 5, 3}, {5, -5, 3}},
         STILL,
         {true, true, 0.5f, {0, 0, 3}, UP, DOWN}},
        {"a tilted triangle: its lowest corner arrives first on the box's top",
         {0, 0, 0},
         STILL,
         {{0, 0, 2}, {1, 0, 4}, {0, 1, 4}},
         FALLING,
         {true, true, 0.25f, {0, 0, 1}, -tilted, tilted}},
        {"lowest corners P0 and P2 level: P0",
         {0, 0, 0},
         STILL,
         {{0, 0, 2}, {0.5f, 0, 3}, {0, 0.5f, 2}},
         FALLING,
         {true, true, 0.25f, {0, 0, 1}, -leaningX, leaningX}},
        {"lowest corners P0 and P1 level: P1",
         {0, 0, 0},
         STILL,
         {{0, 0, 2}, {0, 0.5f, 2}, {0.5f, 0, 3}},
         FALLING,
         {true, true, 0.25f, {0, 0.5f, 1}, leaningX, -leaningX}},
        {"highest corners P0 and P2 level: P0",
         {0, 0, 0},
         STILL,
         {{0, 0, -2}, {0.5f, 0, -3}, {0, 0.5f, -2}},
         RISING,
         {true, true, 0.25f, {0, 0, -1}, -Unit({0.5f, 0, 0.25f}), Unit({0.5f, 0, 0.25f})}},
        {"highest corners P1 and P2 level: P2",
         {0, 0, 0},
         STILL,
         {{0, 0, -3}, {0.5f, 0, -2}, {0, 0.5f, -2}},
         RISING,
         {true, true, 0.25f, {0, 0.5f, -1}, -Unit({-0.5f, -0.5f, 0.25f}), Unit({-0.5f, -0.5f, 0.25f})}},
        {"moving parallel to the box's top just above it",
         {0, 0, 0},
         STILL,
         {{-5, -5, 1.01f}, {5, -5, 1.01f}, {0, 5, 1.01f}},
         {5, 0, 0},
         NO_TOUCH},
        {"falling, but stopping short", {0, 0, 0}, STILL, {{-5, -5, 6}, {5, -5, 6}, {0, 5, 6}}, FALLING, NO_TOUCH},
        {"a triangle without area crossing the box: zero normals",
         {0, 0, 0},
         STILL,
         {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
         STILL,
         {true, true, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a triangle without area falling: all corners level, P2",
         {0, 0, 0},
         STILL,
         {{-2, 0, 3}, {0, 0, 3}, {2, 0, 3}},
         FALLING,
         {true, true, 0.5f, {2, 0, 1}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.what);
        NiBoxBV box;
        box.SetCenter(c.boxCenter);
        test::CheckTriangle(1.0f, &box, c.boxVelocity, c.corners, c.triangleVelocity, c.expected);
    }
}

TEST(NiBoxTriangleTests, EdgeAgainstEdge)
{
    // A level triangle edge across the diagonal, sweeping in diagonally onto the box's vertical edge
    // at (1, 1): the axis A2 x E0 decides and the point lies on the box's edge at the edge's height.
    NiBoxBV box;
    // The edge from P0 to P1 lies on x + y = 4 and the sweep lowers that sum by 4 per unit of
    // time, so it reaches the box's edge, where the sum is 2, at 0.5. By then its ends are (2, 0,
    // 0.5) and (0, 2, 0.5), with (1, 1, 0.5) halfway.
    const NiPoint3 corners[3] = {{3.0f, 1.0f, 0.5f}, {1.0f, 3.0f, 0.5f}, {3.0f, 3.0f, 1.5f}};
    // Starts at a value no contact can have, so a time that was not written fails the comparison
    // below.
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 boxNormal;
    NiPoint3 triangleNormal;
    ASSERT_TRUE(NiBoundingVolume::TriangleFirstContact(1.0f, &box, STILL, corners[0], corners[1], corners[2],
                                                       {-2.0f, -2.0f, 0.0f}, time, point, false, boxNormal,
                                                       triangleNormal));
    EXPECT_NEAR(time, 0.5f, 1e-6f);
    test::ExpectNear(point, {1.0f, 1.0f, 0.5f}, 1e-5f, "point");
}

TEST(NiBoxTriangleTests, OverlapIsConservative)
{
    // Passing by the box's corner diagonally: every one of the thirteen axes sees the triangle
    // overlap at some moment, so the overlap test says yes, while the two never touch.
    NiBoxBV box;
    const NiPoint3 corners[3] = {{-8.0f, -3.0f, -0.5f}, {-8.0f, -3.0f, 0.5f}, {-7.5f, -3.0f, 0.0f}};
    // In y the triangle overlaps the box from about 0.18 to 0.36, in x only from about 0.59 to
    // 0.82. Each axis has its moment, but they share none.
    const NiPoint3 pass(11.0f, 11.0f, 0.0f);
    EXPECT_TRUE(NiBoundingVolume::TriangleOverlaps(1.0f, &box, STILL, corners[0], corners[1], corners[2], pass));
    const NiPoint3 line[3] = {corners[0] + pass * 0.5f, corners[1] + pass * 0.5f, corners[2] + pass * 0.5f};
    // An interval of 0 with both bodies still asks about this one moment: the triangle is at y =
    // 2.5, beyond the box's face at 1.
    EXPECT_FALSE(NiBoundingVolume::TriangleOverlaps(0.0f, &box, STILL, line[0], line[1], line[2], STILL))
        << "halfway it is well clear of the box";
}

// A moving half-space against a moving sphere, box, capsule, half-space or triangle, asked through
// the public entry points.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/math/NiMat3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using VolumeShared = std::shared_ptr<NiBoundingVolume>;
using test::NO_TOUCH;
using Expected = test::ExpectedContact;

// Velocities and directions shared by the cases. A half-space's stored normal points into its
// solid, but the normal reported for it points out, so the ground y >= 0, built with IN, is
// expected to report OUT.
const NiPoint3 STILL = NiPoint3::ZERO;
const NiPoint3 OUT(0.0f, -1.0f, 0.0f);  // out of the solid y >= 0
const NiPoint3 IN(0.0f, 1.0f, 0.0f);

// The solid y >= 0.
VolumeShared Ground()
{
    return std::make_shared<NiHalfSpaceBV>(NiPoint3::ZERO, IN);
}

VolumeShared Sphere(float x, float y, float z, float radius)
{
    return std::make_shared<NiSphereBV>(NiPoint3(x, y, z), radius);
}

VolumeShared Capsule(const NiPoint3& center, const NiPoint3& direction, float extent, float radius)
{
    return std::make_shared<NiCapsuleBV>(radius, extent, center, direction);
}

// The extents are half sizes: a level box centred at y = -3 has its top at -2. The columns of turn
// become the box's axes, so the identity gives a box level with the ground.
VolumeShared Box(const NiPoint3& center, const NiMat3& turn = NiMat3::IDENTITY)
{
    const float extents[3] = {1.0f, 1.0f, 1.0f};
    return std::make_shared<NiBoxBV>(extents, center, turn.GetCol(0), turn.GetCol(1), turn.GetCol(2));
}

// One query for test::CheckPair. The case owns both volumes through shared pointers, so the raw
// pointers handed to the check stay valid for the whole loop.
struct PairCase {
    const char* what;
    VolumeShared a;
    NiPoint3 velocityA;
    VolumeShared b;
    NiPoint3 velocityB;
    Expected expected;
};

// A half-space whose normal makes the given cosine with (0, -1, 0), through (0, -2, 0).
VolumeShared Facing(float cosine)
{
    // The two parts are sine and cosine of one angle, so the normal has unit length. Its dot
    // product with the ground's normal (0, 1, 0) is -cosine, the value the test for opposite
    // normals depends on.
    const NiPoint3 normal(std::sqrt(1.0f - cosine * cosine), -cosine, 0.0f);
    return std::make_shared<NiHalfSpaceBV>(NiPoint3(0.0f, -2.0f, 0.0f), normal);
}

}  // namespace

// Each pair is asked over the interval [0, 1]. If the two touch at the start, the time is 0 and
// the contact point follows a rule for each shape, often the centre projected onto the plane;
// otherwise the point is where they first meet, with both volumes moved to that time. Normals
// follow the order of the arguments, so the last case, with the sphere first, has them exchanged.
TEST(NiHalfSpaceTests, Volumes)
{
    // A turn of 45 degrees about z, which points an edge of the box straight up. The edge lies
    // level with the plane, and its middle is the expected point.
    NiMat3 diamond;
    diamond.MakeZRotation(0.7853982f);
    // From the centre to the raised edge is sqrt(2), so the box has 3 - sqrt(2) to rise at speed
    // 4: about 0.396, sooner than the 0.5 of the level box.
    const float riseToBox = (3.0f - std::sqrt(2.0f)) / 4.0f;
    // The sphere at y = -3 with radius 1 has 2 to go, so speed 4 gives 0.5, while 1.9 leaves it
    // 0.1 short. When the plane sinks instead, the point is at y = -2, where the plane is by then.
    // The capsules' extent of 2 includes the cap of 0.5, so the core reaches 1.5 each way: the
    // slanted one has its upper end at (0.9, -1.8), its top at -1.3, and at speed 5 arrives at
    // 0.26.
    const PairCase cases[] = {
        {"a sphere inside: its centre projected onto the plane",
         Ground(),
         STILL,
         Sphere(1, 2, 3, 0.5f),
         STILL,
         {true, true, 0.0f, {1, 0, 3}, OUT, IN}},
        {"a sphere reaching in by its radius",
         Ground(),
         STILL,
         Sphere(1, -0.5f, 3, 0.5f),
         STILL,
         {true, true, 0.0f, {1, 0, 3}, OUT, IN}},
        {"a sphere rising in", Ground(), STILL, Sphere(0, -3, 0, 1), {0, 4, 0}, {true, true, 0.5f, {0, 0, 0}, OUT, IN}},
        {"the plane sinking onto a sphere",
         Ground(),
         {0, -4, 0},
         Sphere(0, -3, 0, 1),
         STILL,
         {true, true, 0.5f, {0, -2, 0}, OUT, IN}},
        {"a sphere moving parallel outside", Ground(), STILL, Sphere(0, -3, 0, 1), {5, 0, 0}, NO_TOUCH},
        {"a sphere rising, stopping short", Ground(), STILL, Sphere(0, -3, 0, 1), {0, 1.9f, 0}, NO_TOUCH},
        {"a box partly in: its centre projected",
         Ground(),
         STILL,
         Box({2, -0.5f, 0}),
         STILL,
         {true, true, 0.0f, {2, 0, 0}, OUT, IN}},
        {"a turned box rising corner first: normal B is the plane's",
         Ground(),
         STILL,
         Box({0, -3, 0}, diamond),
         {0, 4, 0},
         {true, true, riseToBox, {0, 0, 0}, OUT, IN}},
        {"a box level with the plane rising: its face centre",
         Ground(),
         STILL,
         Box({0, -3, 0}),
         {0, 4, 0},
         {true, true, 0.5f, {0, 0, 0}, OUT, IN}},
        {"a box moving parallel outside", Ground(), STILL, Box({0, -3, 0}), {4, 0, 0}, NO_TOUCH},
        {"a capsule lying across the plane: where the core crosses it",
         Ground(),
         STILL,
         Capsule({0, 0.4f, 0}, {0.6f, 0.8f, 0}, 2.0f, 0.5f),
         STILL,
         {true, true, 0.0f, {-0.3f, 0, 0}, OUT, IN}},
        {"a level capsule rising: under the middle of its core",
         Ground(),
         STILL,
         Capsule({1, -3, 0}, NiPoint3::UNIT_X, 2.0f, 0.5f),
         {0, 5, 0},
         {true, true, 0.5f, {1, 0, 0}, OUT, IN}},
        {"a slanted capsule rising: its upper end first",
         Ground(),
         STILL,
         Capsule({0, -3, 0}, {0.6f, 0.8f, 0}, 2.0f, 0.5f),
         {0, 5, 0},
         {true, true, 0.26f, {0.9f, 0.0f, 0}, OUT, IN}},
        {"a capsule with its upper end in reach: as a sphere at that end",
         Ground(),
         STILL,
         Capsule({0, -2, 0}, NiPoint3::UNIT_Y, 2.0f, 0.5f),
         STILL,
         {true, true, 0.0f, {0, 0, 0}, OUT, IN}},
        {"a capsule with both ends in reach: as a sphere at its centre",
         Ground(),
         STILL,
         Capsule({3, -0.25f, 0}, NiPoint3::UNIT_X, 2.0f, 0.5f),
         STILL,
         {true, true, 0.0f, {3, 0, 0}, OUT, IN}},
        {"a capsule moving parallel outside",
         Ground(),
         STILL,
         Capsule({1, -3, 0}, NiPoint3::UNIT_X, 2.0f, 0.5f),
         {5, 0, 0},
         NO_TOUCH},
        {"a (sphere, half-space) query gives the plane's normal in B",
         Sphere(0, -3, 0, 1),
         {0, 4, 0},
         Ground(),
         STILL,
         {true, true, 0.5f, {0, 0, 0}, IN, OUT}},
    };
    for (const PairCase& c : cases) {
        // The cases share one check, so the trace is what names the failing one.
        SCOPED_TRACE(c.what);
        test::CheckPair(1.0f, c.a.get(), c.velocityA, c.b.get(), c.velocityB, c.expected);
    }
}

// For two half-spaces the directions of the normals decide. With opposite normals the solids can
// be apart, and a gap and a closing speed give the time. With any other directions they overlap at
// every moment, so the contact is at time 0, at a point on the common line or, for parallel
// normals, on the first plane.
TEST(NiHalfSpaceTests, TwoHalfSpaces)
{
    // The reference point and the inward normal together fix the solid: OUT at y = -2 fills
    // everything below, so it faces the ground across a gap of 2.
    const VolumeShared below = std::make_shared<NiHalfSpaceBV>(NiPoint3(0.0f, -2.0f, 0.0f), OUT);  // y <= -2
    const VolumeShared above = std::make_shared<NiHalfSpaceBV>(NiPoint3(0.0f, 2.0f, 0.0f), OUT);   // y <= 2
    const VolumeShared higher = std::make_shared<NiHalfSpaceBV>(NiPoint3(0.0f, 5.0f, 0.0f), IN);   // y >= 5
    // The gap of 2 closes at speed 4 in 0.5, whichever of the two moves; only the point differs, y
    // = 0 or y = -2. The planes of the 0.9999995 row do cross, but about 2000 away, and the row
    // expects them to be treated as opposite, so at rest with a gap they do not touch.
    const PairCase cases[] = {
        {"facing solids apart, at rest", Ground(), STILL, below, STILL, NO_TOUCH},
        {"facing solids closing", Ground(), STILL, below, {0, 4, 0}, {true, true, 0.5f, {0, 0, 0}, OUT, IN}},
        {"facing solids closing, the first moving",
         Ground(),
         {0, -4, 0},
         below,
         STILL,
         {true, true, 0.5f, {0, -2, 0}, OUT, IN}},
        {"facing solids overlapping", Ground(), STILL, above, STILL, {true, true, 0.0f, {0, 2, 0}, OUT, IN}},
        {"normals at -0.9999995 count as opposite", Ground(), STILL, Facing(0.9999995f), STILL, NO_TOUCH},
        {"parallel normals: at c nA", Ground(), STILL, higher, STILL, {true, true, 0.0f, {0, 0, 0}, OUT, OUT}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::CheckPair(1.0f, c.a.get(), c.velocityA, c.b.get(), c.velocityB, c.expected);
    }

    // Normals at -0.999998 are not opposite: the two always overlap, on the planes' common line.
    const VolumeShared nearlyFacing = Facing(0.999998f);
    // Ground() returns a temporary that lives until the end of the whole expression, so its raw
    // pointer holds for the call but must not be kept for later.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, Ground().get(), STILL, nearlyFacing.get(), STILL));
    // Called directly rather than through CheckPair, because the point is so far away that it
    // needs wider margins than the other values.
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
    ASSERT_TRUE(NiBoundingVolume::PairFirstContact(1.0f, Ground().get(), STILL, nearlyFacing.get(), STILL, time, point,
                                                   true, normalA, normalB));
    EXPECT_EQ(time, 0.0f);
    // The common line comes from a division by 1 - c^2, only about 4e-6 here, so finite results
    // are checked before the values themselves.
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    // About (2 c / sqrt(1 - c^2), 0, 0) for c = 0.999998: the planes meet about 1000 away.
    EXPECT_NEAR(point.x, 2.0f * 0.999998f / std::sqrt(1.0f - 0.999998f * 0.999998f), 1.0f);
    // The point lies on the ground plane, but at x near 1000 small rounding errors in the normal
    // are magnified, hence the wide margin.
    EXPECT_NEAR(point.y, 0.0f, 0.1f);
    test::ExpectNear(normalA, OUT, 0.0f, "normal A");
    // A margin of 0 demands the stored normal exactly negated, not one that was computed again.
    // The cast is valid because Facing always makes a NiHalfSpaceBV.
    test::ExpectNear(normalB, -static_cast<const NiHalfSpaceBV&>(*nearlyFacing).GetNormal(), 0.0f, "normal B");

    // Two crossing planes meet on their common line: y = 0 and x = 1, nearest the origin at (1, 0, 0).
    const VolumeShared wall = std::make_shared<NiHalfSpaceBV>(NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3::UNIT_X);
    // The wall is the solid x >= 1, so its outward normal is -x. Neither volume moves, and the
    // overlap is found at time 0.
    test::CheckPair(1.0f, Ground().get(), STILL, wall.get(), STILL,
                    {true, true, 0.0f, {1, 0, 0}, OUT, -NiPoint3::UNIT_X});
}

// A triangle is flat, so it enters a half-space with one of its corners first; the expected point
// is therefore always a corner, moved to the contact time. A corner on the plane is already in.
TEST(NiHalfSpaceTests, Triangles)
{
    struct Case {
        const char* what;
        NiPoint3 corners[3];
        NiPoint3 velocity;
        Expected expected;
    };
    // At speed 4 a corner at y = -1 arrives at 0.25. Corners 1 and 2 tie in the first row and the
    // earlier one wins. In the third row corner 1 at y = 1 is reported although corner 2 at y = 2
    // is deeper: at the start the order counts, not the depth. A rise of 0.9 stops 0.1 short.
    const Case cases[] = {
        {"corners 1 and 2 equally close: corner 1",
         {{0, -3, 0}, {1, -1, 0}, {0, -1, 1}},
         {0, 4, 0},
         {true, true, 0.25f, {1, 0, 0}, OUT, IN}},
        {"corner 2 closest", {{0, -3, 0}, {1, -2, 0}, {0, -1, 1}}, {0, 4, 0}, {true, true, 0.25f, {0, 0, 1}, OUT, IN}},
        {"the first corner in the solid at the start",
         {{0, -1, 0}, {0, 1, 0}, {1, 2, 0}},
         STILL,
         {true, true, 0.0f, {0, 1, 0}, OUT, IN}},
        {"a corner on the plane counts as in",
         {{0, -1, 0}, {2, -1, 0}, {1, 0, 0}},
         STILL,
         {true, true, 0.0f, {1, 0, 0}, OUT, IN}},
        {"moving parallel outside", {{0, -3, 0}, {1, -1, 0}, {0, -1, 1}}, {4, 0, 0}, NO_TOUCH},
        {"rising, stopping short", {{0, -3, 0}, {1, -1, 0}, {0, -1, 1}}, {0, 0.9f, 0}, NO_TOUCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CheckTriangle(1.0f, Ground().get(), STILL, c.corners, c.velocity, c.expected);
    }
}

// Dividing a zero normal by its length gives NaN, which would spread into every result. No
// particular answer is expected for such a volume, only that the queries return and that a
// reported contact has finite numbers.
TEST(NiHalfSpaceTests, ZeroNormalFromAFileGivesFiniteAnswers)
{
    test::BlockBytes bytes;
    // The type tag and seven floats, in the order the loader reads them. Loading from bytes covers
    // the path on which a normal comes from data rather than from code.
    bytes.I32(NiBoundingVolume::HALFSPACE_BV).Point(0.0f, 0.0f, 0.0f).F32(1.0f).Point(0.0f, 0.0f, 0.0f);
    test::VolumePtr flat;
    ASSERT_TRUE(test::LoadVolumeBlock(bytes.Data(), flat));
    ASSERT_TRUE(flat);
    // The type is asserted before the volume is cast to NiHalfSpaceBV below; a failed ASSERT
    // leaves the test at once.
    ASSERT_EQ(flat->GetType(), NiBoundingVolume::HALFSPACE_BV);
    // One of each kind at or around the origin, where the flat volume also sits. The last is a
    // copy of the flat one, so that two zero normals meet as separate objects.
    const VolumeShared others[] = {Sphere(0, 0, 0, 1), Box({0, 0, 0}), Capsule({0, 0, 0}, IN, 2.0f, 0.5f), Ground(),
                                   std::make_shared<NiHalfSpaceBV>(*static_cast<NiHalfSpaceBV*>(flat.get()))};
    const NiPoint3 corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Once at rest and once moving, since the relative speed along the normal is zero in both
    // cases and must not be divided by.
    for (const NiPoint3& velocity : {STILL, NiPoint3(1, 2, 3)}) {
        for (const VolumeShared& other : others) {
            SCOPED_TRACE(other->GetType());
            float time = 0.0f;
            NiPoint3 point;
            NiPoint3 normalA;
            NiPoint3 normalB;
            // The result is dropped on purpose: either answer will do, as long as the call
            // returns.
            NiBoundingVolume::PairOverlaps(1.0f, flat.get(), STILL, other.get(), velocity);
            // Outputs are checked only when a contact is reported, as the other answer makes no
            // promise about them.
            if (NiBoundingVolume::PairFirstContact(1.0f, flat.get(), STILL, other.get(), velocity, time, point, true,
                                                   normalA, normalB)) {
                EXPECT_TRUE(std::isfinite(time));
                for (const NiPoint3* p : {&point, &normalA, &normalB}) {
                    EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z));
                }
            }
        }
        float time = 0.0f;
        NiPoint3 point;
        NiPoint3 normalA;
        NiPoint3 normalB;
        // The triangle queries are a separate entry point, so the zero normal is tried there too,
        // with one corner at the origin.
        NiBoundingVolume::TriangleOverlaps(1.0f, flat.get(), STILL, corners[0], corners[1], corners[2], velocity);
        if (NiBoundingVolume::TriangleFirstContact(1.0f, flat.get(), STILL, corners[0], corners[1], corners[2],
                                                   velocity, time, point, true, normalA, normalB)) {
            EXPECT_TRUE(std::isfinite(time) && std::isfinite(point.x));
        }
    }
}

// Moving spheres and capsules among themselves and against a triangle, asked through the public
// entry points that choose the routine by kind.
#include "VolumeTestSupport.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleCapsuleContactSolver.h"
#include "engine/collision/NiCapsuleSphereContactSolver.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereTriangleContactSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using VolumeShared = std::shared_ptr<NiBoundingVolume>;

// Returned as the base-class pointer, so the pair and triangle tables can mix kinds and the entry
// points have to work out the kind themselves.
VolumeShared Sphere(float x, float y, float z, float radius)
{
    return std::make_shared<NiSphereBV>(NiPoint3(x, y, z), radius);
}

// Takes centre first, while the NiCapsuleBV constructor takes radius and extent first; the
// reordering happens here. The expected values show that the extent reaches from the centre to the
// tip, cap included: extent 2 and radius 0.5 along x put the tips at x = -2 and 2 and the ends of
// the core at x = -1.5 and 1.5.
VolumeShared Capsule(const NiPoint3& center, const NiPoint3& direction, float extent, float radius)
{
    return std::make_shared<NiCapsuleBV>(radius, extent, center, direction);
}

using test::EXACT;
using test::ExpectNear;
using test::NO_TOUCH;
using test::SOLVED;
using Expected = test::ExpectedContact;

// One row of the pair table. The row owns its volumes through shared pointers, so the raw pointers
// handed to the check stay valid for the whole loop.
struct PairCase {
    const char* what;
    VolumeShared a;
    NiPoint3 velocityA;
    VolumeShared b;
    NiPoint3 velocityB;
    // Length of the query interval, which starts at 0. Contact times are in the same unit, so a
    // contact later than this must be reported as no touch.
    float t;
    // After the two flags come the contact time, the point, A's normal and B's normal. Rows whose
    // answer comes from an iterative solver add SOLVED as a looser tolerance.
    Expected expected;
};

// The same idea for one volume against the shared triangle. Expected normals are listed volume
// first, then triangle, which is why the rows end in DOWN, UP.
struct TriangleCase {
    const char* what;
    VolumeShared volume;
    NiPoint3 velocity;
    // The triangle may move as well. Contact points are in world space at the time of contact: a
    // triangle rising at 10 and touched at 0.2 gives a point at z = 2, not at z = 0.
    NiPoint3 triangleVelocity;
    float t;
    Expected expected;
};

// The face normal of this triangle is +z.
const NiPoint3 CORNER0(0.0f, 0.0f, 0.0f);
// With the legs 4 long, the point (1, 1, 0) used by most rows lies well inside the face, at a
// quarter of each edge. A sphere or upright capsule above it therefore meets the face and not an
// edge or corner.
const NiPoint3 CORNER1(4.0f, 0.0f, 0.0f);
const NiPoint3 CORNER2(0.0f, 4.0f, 0.0f);
const NiPoint3 UP = NiPoint3::UNIT_Z;
// Outward normal of a volume lying on the upper side of the face. It is also expected when a
// sphere arrives from below, because the triangle's normal does not flip with the side.
const NiPoint3 DOWN = -NiPoint3::UNIT_Z;

} // namespace

TEST(NiPairTests, MovingSpheresAndCapsules)
{
    const NiPoint3 still = NiPoint3::ZERO;
    // Shared by several rows, in both operand positions. Its core runs from x = -1.5 to 1.5, so a
    // sphere of radius 0.5 touches when its centre comes within 1 of that core.
    const VolumeShared capsuleX = Capsule(NiPoint3::ZERO, NiPoint3::UNIT_X, 2.0f, 0.5f);
    // Times follow from the gap over the closing speed. Spheres 10 apart with radii 1 and speed 10
    // touch at (10 - 2) / 10 = 0.8: an interval of 0.85 contains it although the closest approach
    // is at 1.0, and one of 0.7 ends with the centres still 3 apart. For the end cap, a sphere at
    // height 0.8 touches when it is 0.6 short of the core's end in x, at x = -2.1, so the time is
    // (5 - 2.1) / 10 = 0.29. Exchanging the operands swaps the normals but leaves time and point
    // alone.
    const PairCase cases[] = {
        {"spheres approaching tangentially touch at -b/a", Sphere(0, 0, 0, 1), still, Sphere(10, 2, 0, 1),
         {-10, 0, 0}, 2.0f, {true, true, 1.0f, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}}},
        {"spheres closest after the interval but within R at its end", Sphere(0, 0, 0, 1), still,
         Sphere(10, 0, 0, 1), {-10, 0, 0}, 0.85f, {true, true, 0.8f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"spheres closest after the interval and apart at its end", Sphere(0, 0, 0, 1), still,
         Sphere(10, 0, 0, 1), {-10, 0, 0}, 0.7f, NO_TOUCH},
        {"resting overlapping spheres touch on B's surface", Sphere(0, 0, 0, 1), still, Sphere(1.5f, 0, 0, 1),
         still, 1.0f, {true, true, 0.0f, {0.5f, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"overlapping spheres moving apart touch on the slower one", Sphere(0, 0, 0, 1), still,
         Sphere(1.5f, 0, 0, 1), {0.1f, 0, 0}, 1.0f, {true, true, 0.0f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"coincident spheres at rest have no normal", Sphere(0, 0, 0, 1), still, Sphere(0, 0, 0, 1), still, 1.0f,
         {true, true, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"coincident moving spheres take the x axis", Sphere(0, 0, 0, 1), still, Sphere(0, 0, 0, 1), {0, 1, 0},
         1.0f, {true, true, 0.0f, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"spheres moving past each other", Sphere(0, 0, 0, 1), {1, 0, 0}, Sphere(0, 3, 0, 1), {-1, 0, 0}, 1.0f,
         NO_TOUCH},
        {"a sphere passing a capsule's end cap", capsuleX, still, Sphere(-5, 0.8f, 0, 0.5f), {10, 0, 0}, 1.0f,
         {true, true, 0.29f, {-1.8f, 0.4f, 0}, {-0.6f, 0.8f, 0}, {0.6f, -0.8f, 0}, SOLVED}},
        {"a sphere passing a capsule too far out", capsuleX, still, Sphere(-5, 1.2f, 0, 0.5f), {10, 0, 0}, 1.0f,
         NO_TOUCH},
        {"a (sphere, capsule) query answered with the operands exchanged", Sphere(-5, 0.8f, 0, 0.5f), {10, 0, 0},
         capsuleX, still, 1.0f,
         {true, true, 0.29f, {-1.8f, 0.4f, 0}, {0.6f, -0.8f, 0}, {-0.6f, 0.8f, 0}, SOLVED}},
        {"crossing capsules with equal nearest points", capsuleX, still,
         Capsule(NiPoint3::ZERO, NiPoint3::UNIT_Y, 2.0f, 0.5f), still, 1.0f,
         {true, true, 0.0f, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}}},
        {"parallel capsules closing meet at an end", capsuleX, still,
         Capsule({0, 3, 0}, NiPoint3::UNIT_X, 2.0f, 0.5f), {0, -10, 0}, 1.0f,
         {true, true, 0.2f, {-1.5f, 0.5f, 0}, {0, 1, 0}, {0, -1, 0}, SOLVED}},
        {"a capsule sweeping into another's end", capsuleX, still, Capsule({-6, 1.5f, 0}, NiPoint3::UNIT_Y, 2.0f, 0.5f),
         {12, 0, 0}, 1.0f, {true, true, 3.5f / 12.0f, {-2.0f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, SOLVED}},
    };
    for (const PairCase& c : cases) {
        // Adds the row's description to every failure reported inside the check, since all rows
        // share the same assertion lines.
        SCOPED_TRACE(c.what);
        test::CheckPair(c.t, c.a.get(), c.velocityA, c.b.get(), c.velocityB, c.expected);
    }
}

// The normals start at a value no unit normal can have, so any write to them shows. The order of
// the two queries matters: the second one overwrites the values that the first must leave alone.
TEST(NiPairTests, NormalsOnlyWhenAsked)
{
    const VolumeShared a = Sphere(0, 0, 0, 1);
    const VolumeShared b = Sphere(10, 0, 0, 1);
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 normalA(9, 9, 9);
    NiPoint3 normalB(9, 9, 9);
    // The spheres touch at 0.8, inside the interval. The assertion is needed because a query that
    // found nothing would also leave the normals untouched, and the checks below would then prove
    // nothing.
    ASSERT_TRUE(NiBoundingVolume::PairFirstContact(1.0f, a.get(), NiPoint3::ZERO, b.get(), {-10, 0, 0}, time, point,
                                                   false, normalA, normalB));
    EXPECT_EQ(normalA, NiPoint3(9, 9, 9));
    EXPECT_EQ(normalB, NiPoint3(9, 9, 9));

    // Spheres already overlapping and not approaching write both normals whatever was asked.
    const VolumeShared near = Sphere(1.5f, 0, 0, 1);
    ASSERT_TRUE(NiBoundingVolume::PairFirstContact(1.0f, a.get(), NiPoint3::ZERO, near.get(), NiPoint3::ZERO, time,
                                                   point, false, normalA, normalB));
    // B lies towards +x from A, so A's outward normal is +x and B's is its opposite.
    EXPECT_EQ(normalA, NiPoint3::UNIT_X);
    EXPECT_EQ(normalB, -NiPoint3::UNIT_X);
}

TEST(NiPairTests, SpheresAndCapsulesAgainstATriangle)
{
    const NiPoint3 still = NiPoint3::ZERO;
    // Heights give the times: a sphere of radius 1 at z = 3 falling at 10 has a gap of 2 and
    // touches at 0.2, and in an interval of 0.1 it still has 1 to go. The flat capsule has a gap
    // of 2 - 0.5 = 1.5, hence 0.15, and its point lies under the core's lower-x end at x = 1 - 0.5
    // = 0.5. The upright capsule's tip is at z = 3 - 1 = 2, hence 0.2. The sphere at (5, 5) is
    // more than 4 from the nearest edge point (2, 2), so it misses.
    const TriangleCase cases[] = {
        {"a sphere resting on the face, exactly its radius away", Sphere(1, 1, 1, 1), still, still, 1.0f,
         {true, true, 0.0f, {1, 1, 0}, DOWN, UP}},
        {"a sphere penetrating the face", Sphere(1, 1, 0.5f, 1), still, still, 1.0f,
         {true, true, 0.0f, {1, 1, 0}, DOWN, UP}},
        {"a sphere falling onto the face", Sphere(1, 1, 3, 1), {0, 0, -10}, still, 1.0f,
         {true, true, 0.2f, {1, 1, 0}, DOWN, UP, SOLVED}},
        {"a sphere rising to the back keeps the face's normal", Sphere(1, 1, -3, 1), {0, 0, 10}, still, 1.0f,
         {true, true, 0.2f, {1, 1, 0}, DOWN, UP, SOLVED}},
        {"the triangle rising to a resting sphere", Sphere(1, 1, 3, 1), still, {0, 0, 10}, 1.0f,
         {true, true, 0.2f, {1, 1, 2}, DOWN, UP, SOLVED}},
        {"a sphere falling beside the triangle", Sphere(5, 5, 3, 1), {0, 0, -10}, still, 1.0f, NO_TOUCH},
        {"a sphere stopping short of the face", Sphere(1, 1, 3, 1), {0, 0, -10}, still, 0.1f, NO_TOUCH},
        {"a capsule moving parallel above the face", Capsule({1, 1, 3}, NiPoint3::UNIT_X, 1.0f, 0.5f), {5, 0, 0},
         still, 1.0f, NO_TOUCH},
        {"a capsule falling flat onto the face", Capsule({1, 1, 2}, NiPoint3::UNIT_X, 1.0f, 0.5f), {0, 0, -10},
         still, 1.0f, {true, true, 0.15f, {0.5f, 1, 0}, DOWN, UP, SOLVED}},
        {"a capsule lying on the face", Capsule({1, 1, 0.25f}, NiPoint3::UNIT_X, 1.0f, 0.5f), still, still, 1.0f,
         {true, true, 0.0f, {0.5f, 1, 0}, DOWN, UP}},
        {"a capsule pointing down at the face", Capsule({1, 1, 3}, NiPoint3::UNIT_Z, 1.0f, 0.5f), {0, 0, -10},
         still, 1.0f, {true, true, 0.2f, {1, 1, 0}, DOWN, UP, SOLVED}},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::CheckTriangle(c.t, c.volume.get(), c.velocity, {CORNER0, CORNER1, CORNER2}, c.triangleVelocity,
                            c.expected);
    }
}

// A kind with no collision routine, or no volume at all, must answer false in either operand
// position, against itself and against a triangle, and must leave the time output unwritten.
TEST(NiPairTests, KindsWithoutRoutinesAnswerFalse)
{
    std::vector<std::shared_ptr<NiBoundingVolume>> odd;
    odd.push_back(std::make_shared<test::FakeKindVolume>(NiBoundingVolume::BASE_BV));
    odd.push_back(std::make_shared<test::FakeKindVolume>(NiBoundingVolume::READ_ONLY_BV));
    // The enumerator that counts the kinds is tried as a kind too, to exercise a value at the
    // limit of any lookup by kind.
    odd.push_back(std::make_shared<test::FakeKindVolume>(NiBoundingVolume::KIND_COUNT));
    // A null volume goes through the same calls as the odd kinds, so the entry points have to cope
    // with null before asking for a type.
    odd.push_back(nullptr);
    const VolumeShared sphere = Sphere(0, 0, 0, 1);
    const NiPoint3 v = NiPoint3::ZERO;
    for (const auto& volume : odd) {
        // The null entry has no type to ask for, so -99 labels it in the trace.
        SCOPED_TRACE(volume ? volume->GetType() : -99);
        // A contact time is never negative, so -1 still being there after the calls shows that
        // nothing stored a result.
        float time = -1.0f;
        NiPoint3 point;
        NiPoint3 normalA;
        NiPoint3 normalB;
        EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, volume.get(), v, sphere.get(), v));
        EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, sphere.get(), v, volume.get(), v));
        EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, volume.get(), v, volume.get(), v));
        EXPECT_FALSE(NiBoundingVolume::PairFirstContact(1.0f, volume.get(), v, sphere.get(), v, time, point, true,
                                                        normalA, normalB));
        EXPECT_FALSE(NiBoundingVolume::PairFirstContact(1.0f, sphere.get(), v, volume.get(), v, time, point, true,
                                                        normalA, normalB));
        EXPECT_FALSE(NiBoundingVolume::TriangleOverlaps(1.0f, volume.get(), v, CORNER0, CORNER1, CORNER2, v));
        EXPECT_FALSE(NiBoundingVolume::TriangleFirstContact(1.0f, volume.get(), v, CORNER0, CORNER1, CORNER2, v, time,
                                                            point, true, normalA, normalB));
        // One check covers the three first-contact calls above, because they all share this
        // variable.
        EXPECT_EQ(time, -1.0f) << "no routine ran";
    }
}

// Drives the solver directly to reach the state and the closest-point parameters, which the public
// entry points do not return.
TEST(NiContactSolvers, PenetratingSphereTakesTheNearestTrianglePoint)
{
    const NiSphereBV sphere(NiPoint3(1.0f, 1.0f, 0.5f), 1.0f);
    NiSphereTriangleContactSolver solver(&sphere, CORNER0, CORNER1, CORNER2, 1.0f, NiContactTimeSolver::QUERY_STEP,
                                         NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    // The sphere's centre is 0.5 above the face with a radius of 1, so the shapes touch before any
    // motion. The triangle's velocity must therefore have no effect on the time or the point.
    solver.Run(NiPoint3::ZERO, NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::TOUCHING_AT_START);
    EXPECT_EQ(solver.GetContactTime(), 0.0f);
    ExpectNear(solver.GetContactPoint(), NiPoint3(1.0f, 1.0f, 0.0f), EXACT, "point");
    ExpectNear(solver.GetContactNormal(), DOWN, EXACT, "normal");
    // The nearest point (1, 1, 0) is a quarter of the way along each edge of length 4, so both
    // parameters are 0.25.
    EXPECT_FLOAT_EQ(solver.GetClosestS(), 0.25f);
    EXPECT_FLOAT_EQ(solver.GetClosestT(), 0.25f);
}

TEST(NiContactSolvers, CapsuleContactPointsLieOnTheCapsule)
{
    // A capsule moving onto a resting sphere: the point is on the capsule's surface, not the sphere's.
    const NiCapsuleBV capsule(0.5f, 2.0f, NiPoint3::ZERO, NiPoint3::UNIT_X);
    const NiSphereBV sphere(NiPoint3(0.0f, 3.0f, 0.0f), 1.0f);
    NiCapsuleSphereContactSolver toSphere(&capsule, &sphere, 1.0f, NiContactTimeSolver::QUERY_STEP,
                                          NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    // The gap is 3 - 1 - 0.5 = 1.5 and the capsule rises at 5, so contact comes at 0.3. By then
    // its core is at y = 1.5 and its surface at y = 2.
    toSphere.Run(NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3::ZERO);
    EXPECT_EQ(toSphere.GetState(), NiContactTimeSolver::CONTACT);
    EXPECT_NEAR(toSphere.GetContactTime(), 0.3f, SOLVED);
    ExpectNear(toSphere.GetContactPoint(), NiPoint3(0.0f, 2.0f, 0.0f), SOLVED, "point");
    ExpectNear(toSphere.GetContactNormal(), NiPoint3::UNIT_Y, SOLVED, "normal");
    // The core parameter runs from 0 to 1, so 0.5 is the middle of the core, directly below the
    // sphere.
    EXPECT_NEAR(toSphere.GetClosestR(), 0.5f, SOLVED);

    // Penetrating with the sphere's centre on the core: halfway, normal +z.
    const NiSphereBV onCore(NiPoint3::ZERO, 0.25f);
    NiCapsuleSphereContactSolver inside(&capsule, &onCore, 1.0f, NiContactTimeSolver::QUERY_STEP,
                                        NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    inside.Run(NiPoint3::ZERO, NiPoint3::ZERO);
    EXPECT_EQ(inside.GetState(), NiContactTimeSolver::TOUCHING_AT_START);
    EXPECT_EQ(inside.GetContactPoint(), NiPoint3::ZERO);
    // With the centre on the core the two closest points coincide and give no direction to
    // normalise, so a fixed axis is expected instead of a zero or non-finite normal.
    EXPECT_EQ(inside.GetContactNormal(), NiPoint3::UNIT_Z);

    // Two capsules whose cores cross: the common point and +z.
    const NiCapsuleBV across(0.5f, 2.0f, NiPoint3::ZERO, NiPoint3::UNIT_Y);
    NiCapsuleCapsuleContactSolver crossing(&capsule, &across, 1.0f, NiContactTimeSolver::QUERY_STEP,
                                           NiContactTimeSolver::QUERY_TOLERANCE,
                                           NiContactTimeSolver::QUERY_ITERATIONS);
    crossing.Run(NiPoint3::ZERO, NiPoint3::ZERO);
    EXPECT_EQ(crossing.GetState(), NiContactTimeSolver::TOUCHING_AT_START);
    EXPECT_EQ(crossing.GetContactPoint(), NiPoint3::ZERO);
    EXPECT_EQ(crossing.GetContactNormal(), NiPoint3::UNIT_Z);
    // Both cores are centred on the origin, so they cross at the middle of each.
    EXPECT_FLOAT_EQ(crossing.GetClosestA(), 0.5f);
    EXPECT_FLOAT_EQ(crossing.GetClosestB(), 0.5f);
}

// Shapes shrunk to points or a line leave lengths and cross products of zero to divide by. The
// test does not say whether such shapes touch; it only requires that a reported contact contains
// finite numbers.
TEST(NiPairTests, DegenerateShapesGiveFiniteAnswers)
{
    const VolumeShared dot = Sphere(0, 0, 0, 0);
    const VolumeShared dotToo = Sphere(0, 0, 0, 0);
    // A zero direction with zero extent and radius: a capsule with neither an axis nor a size.
    const VolumeShared pointCapsule = Capsule(NiPoint3::ZERO, NiPoint3::ZERO, 0.0f, 0.0f);
    const NiPoint3 moving(1.0f, 0.0f, 0.0f);
    const NiPoint3 still = NiPoint3::ZERO;
    struct Pair {
        VolumeShared a;
        VolumeShared b;
    };
    // The last pair passes the same object as both operands, so a query may not rely on them being
    // distinct.
    const Pair pairs[] = {{dot, dotToo}, {pointCapsule, dot}, {pointCapsule, pointCapsule}};
    for (const Pair& pair : pairs) {
        for (const NiPoint3& velocity : {still, moving}) {
            float time = 0.0f;
            NiPoint3 point;
            NiPoint3 normalA;
            NiPoint3 normalB;
            // The answer is dropped on purpose; the call only has to return.
            NiBoundingVolume::PairOverlaps(1.0f, pair.a.get(), velocity, pair.b.get(), still);
            if (NiBoundingVolume::PairFirstContact(1.0f, pair.a.get(), velocity, pair.b.get(), still, time, point,
                                                   true, normalA, normalB)) {
                EXPECT_TRUE(std::isfinite(time));
                for (const NiPoint3* p : {&point, &normalA, &normalB}) {
                    EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z));
                }
            }
        }
    }
    // A zero-radius sphere touching down on a triangle whose corners lie on one line.
    for (const NiPoint3& velocity : {still, NiPoint3(0.0f, 0.0f, -1.0f)}) {
        float time = 0.0f;
        NiPoint3 point;
        NiPoint3 normalA;
        NiPoint3 normalB;
        const VolumeShared above = Sphere(1, 0, 0.5f, 0);
        // The three corners lie on the x axis, so the edges' cross product is zero and there is no
        // face normal. The sphere starts 0.5 above that line and, when moving down at 1, reaches
        // it at 0.5, within the interval.
        if (NiBoundingVolume::TriangleFirstContact(1.0f, above.get(), velocity, CORNER0, CORNER1, {2, 0, 0}, still,
                                                   time, point, true, normalA, normalB)) {
            EXPECT_TRUE(std::isfinite(time) && std::isfinite(point.x) && std::isfinite(normalA.x));
        }
    }
}

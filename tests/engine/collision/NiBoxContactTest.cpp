// A moving box against a moving sphere, capsule, box or triangle, asked through the public entry
// points that choose the routine by kind; the box-box tests also against a sampled motion.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxSphereContactSolver.h"
#include "engine/collision/NiBoxTests.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/math/NiMat3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

using VolumeShared = std::shared_ptr<NiBoundingVolume>;
using test::NO_TOUCH;
using test::SOLVED;
using Expected = test::ExpectedContact;

const NiPoint3 STILL = NiPoint3::ZERO;
// ROOT_HALF is each component of a unit vector along a diagonal of two axes. ROOT_TWO is how far a
// box of extent 1 reaches from its centre once turned by 45 degrees.
const float ROOT_HALF = std::sqrt(0.5f);
const float ROOT_TWO = std::sqrt(2.0f);

VolumeShared Sphere(float x, float y, float z, float radius)
{
    return std::make_shared<NiSphereBV>(NiPoint3(x, y, z), radius);
}

VolumeShared Capsule(const NiPoint3& center, const NiPoint3& direction, float extent, float radius)
{
    return std::make_shared<NiCapsuleBV>(radius, extent, center, direction);
}

// An axis-aligned box, or one whose axes are the columns of `turn`.
std::shared_ptr<NiBoxBV> Box(const NiPoint3& center, float e0 = 1.0f, float e1 = 1.0f, float e2 = 1.0f,
                             const NiMat3& turn = NiMat3::IDENTITY)
{
    // Extents are half-lengths, so a box at the origin with extent 1 has its faces at -1 and 1.
    const float extents[3] = {e0, e1, e2};
    return std::make_shared<NiBoxBV>(extents, center, turn.GetCol(0), turn.GetCol(1), turn.GetCol(2));
}

NiMat3 Turn(float angle, const NiPoint3& axis)
{
    // The axis is normalised on a copy, so callers may pass any non-zero direction, such as {1, 1,
    // 0}.
    NiPoint3 unit = axis;
    unit.Normalize();
    NiMat3 turn;
    turn.MakeRotation(angle, unit);
    return turn;
}

// One query and its expected answer, covering the interval from 0 to `t`. The shared pointers keep
// the volumes alive for the whole table and let many cases use one box.
struct PairCase {
    const char* what;
    VolumeShared a;
    NiPoint3 velocityA;
    VolumeShared b;
    NiPoint3 velocityB;
    float t;
    Expected expected;
};

void CheckPairCases(const PairCase* begin, const PairCase* end)
{
    for (const PairCase* c = begin; c != end; ++c) {
        // The trace puts the case's description into each failure reported by the shared check,
        // which otherwise could not tell which row of the table failed.
        SCOPED_TRACE(c->what);
        test::CheckPair(c->t, c->a.get(), c->velocityA, c->b.get(), c->velocityB, c->expected);
    }
}

// A box solver that counts the evaluations of F.
class CountingBoxSphereSolver : public NiBoxSphereContactSolver {
public:
    using NiBoxSphereContactSolver::NiBoxSphereContactSolver;
    float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) override
    {
        ++m_iEvaluations;
        return NiBoxSphereContactSolver::Evaluate(velocityA, velocityB, time);
    }
    // Nothing resets the count, so it covers every Run made on the same solver object.
    int m_iEvaluations = 0;
};

}  // namespace

TEST(NiBoxTests, SpheresAndCapsules)
{
    const VolumeShared box = Box(NiPoint3::ZERO);
    // For overlap at the start, the relative speeds choose the point. With the sphere at 1.5,
    // radius 1, and the box faster at (0, 2, 0), the normal is (1.5, 2, 0) / 2.5 = (0.6, 0.8, 0),
    // and the point is centre minus normal, (0.9, -0.8, 0). At equal speeds it is halfway between
    // the box face at 1 and the sphere's near side at 0.5, so 0.75. Later contacts are gap over
    // speed: the sphere from 5 has a gap of 3 at speed 10, so 0.3. Towards the corner the gap is 2
    // sqrt(3) - 1 at speed 10 sqrt(3).
    const PairCase cases[] = {
        {"a sphere centred in the box overlaps whatever its motion",
         box,
         STILL,
         Sphere(0.5f, 0, 0, 0.1f),
         {100, 0, 0},
         1.0f,
         {true, true, 0.0f, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a capsule whose core crosses the box with its centre outside",
         box,
         STILL,
         Capsule({2.5f, 0, 0}, NiPoint3::UNIT_X, 2.5f, 0.5f),
         STILL,
         1.0f,
         {true, true, 0.0f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"box and sphere resting apart", box, STILL, Sphere(3, 0, 0, 1), STILL, 1.0f, NO_TOUCH},
        {"a penetrating sphere with the box faster: the point on the sphere",
         box,
         {0, 2, 0},
         Sphere(1.5f, 0, 0, 1),
         STILL,
         1.0f,
         {true, true, 0.0f, {0.9f, -0.8f, 0}, {0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}}},
        {"a penetrating sphere faster than the box: the nearest box point",
         box,
         {0, 0.1f, 0},
         Sphere(1.5f, 0, 0, 1),
         {0, 2, 0},
         1.0f,
         {true, true, 0.0f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"a penetrating sphere as fast as the box: halfway",
         box,
         {0, 1, 0},
         Sphere(1.5f, 0, 0, 1),
         {1, 0, 0},
         1.0f,
         {true, true, 0.0f, {0.75f, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"a sphere merely touching with the box faster: as a later contact",
         box,
         {0, 2, 0},
         Sphere(2, 0, 0, 1),
         STILL,
         1.0f,
         {true, true, 0.0f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"a (sphere, box) query gives the box's normal in B",
         Sphere(2, 0, 0, 1),
         STILL,
         box,
         {0, 2, 0},
         1.0f,
         {true, true, 0.0f, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}}},
        {"a sphere moving onto the box, asked the other way round",
         Sphere(5, 0, 0, 1),
         {-10, 0, 0},
         box,
         STILL,
         1.0f,
         {true, true, 0.3f, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, SOLVED}},
        {"a sphere moving onto a box corner",
         box,
         STILL,
         Sphere(3, 3, 3, 1),
         {-10, -10, -10},
         1.0f,
         {true,
          true,
          (2.0f - 1.0f / std::sqrt(3.0f)) / 10.0f,
          {1, 1, 1},
          {1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f)},
          {-1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f)},
          SOLVED}},
        {"a capsule falling flat onto the box: the normal of the face it moves against",
         box,
         STILL,
         Capsule({0, 3, 0}, NiPoint3::UNIT_X, 2.0f, 0.5f),
         {0, -5, 0},
         1.0f,
         {true, true, 0.3f, {1, 1, 0}, {0, 1, 0}, {0, -1, 0}, SOLVED}},
        {"a capsule passing beside the box",
         box,
         STILL,
         Capsule({-5, 2.2f, 0}, NiPoint3::UNIT_Y, 1.0f, 0.5f),
         {10, 0, 0},
         1.0f,
         NO_TOUCH},
    };
    CheckPairCases(std::begin(cases), std::end(cases));
}

TEST(NiBoxTests, SphereBesideAFaceOverlapsAtExactlyItsRadius)
{
    const VolumeShared box = Box(NiPoint3::ZERO);
    const NiPoint3 along(10.0f, 0.0f, 0.0f);
    // The centre passes at y = 2, exactly one radius from the face at y = 1, and touching counts
    // as overlap. Raising it by 0.001 leaves a real gap, so the two checks pin the limit from both
    // sides.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, box.get(), STILL, Sphere(-5, 2, 0, 1).get(), along));
    EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, box.get(), STILL, Sphere(-5, 2.001f, 0, 1).get(), along));
    // The same sweep seen from the sphere's side, and with the box moving instead.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, Sphere(-5, 2, 0, 1).get(), along, box.get(), STILL));
    // Only relative motion matters: the box moving by -10 along x is the same sweep as the sphere
    // moving by 10.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, box.get(), -along, Sphere(-5, 2, 0, 1).get(), STILL));
}

TEST(NiBoxTests, RestingApartNeedsOneEvaluation)
{
    const auto box = Box(NiPoint3::ZERO);
    const NiSphereBV sphere(NiPoint3(3.0f, 0.0f, 0.0f), 1.0f);
    CountingBoxSphereSolver solver(box.get(), &sphere, 1.0f, NiContactTimeSolver::QUERY_STEP,
                                   NiContactTimeSolver::QUERY_TOLERANCE, NiContactTimeSolver::QUERY_ITERATIONS);
    // Both volumes share this velocity, so their distance stays at 2 against a radius of 1 and a
    // single evaluation settles the answer. More evaluations would mean the solver steps through
    // time for a pair that cannot come closer.
    const NiPoint3 common(0.0f, 4.0f, 0.0f);
    solver.Run(common, common);
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::NO_CONTACT);
    EXPECT_EQ(solver.m_iEvaluations, 1);

    // The time starts at a value that differs from the expected one, so the check at the end
    // proves that the call wrote it. Without contact it holds the largest float, which a caller
    // must not take for a moment in the interval.
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
    NiSphereBV apart(NiPoint3(3.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(NiBoundingVolume::PairFirstContact(1.0f, box.get(), common, &apart, common, time, point, true, normalA,
                                                    normalB));
    EXPECT_EQ(time, 3.4028235e38f) << "the time output is written without contact";
}

TEST(NiBoxTests, ContactNormal)
{
    // The box is turned so that its axes differ from x and y; a result built from world axes
    // instead of the box's own would fail.
    const auto box = Box(NiPoint3::ZERO, 1.0f, 1.0f, 1.0f, Turn(0.5f, {0, 0, 1}));
    const NiPoint3 a0 = box->GetAxis(0);
    const NiPoint3 a1 = box->GetAxis(1);
    const NiPoint3 a2 = box->GetAxis(2);
    NiPoint3 corner = a0 - a1 + a2;
    corner.Normalize();
    NiPoint3 edge = a0 + a2;
    edge.Normalize();
    // Each flag is -1, 0 or 1 and names the side of the box along one axis. The normal is the
    // normalised sum of the flagged axes, each with its flag's sign. When `w` is not zero, an axis
    // along which it has no component drops out, whatever the sign of the others. So flags {1, -1,
    // 1} with `w` along a0 + a2 lose axis 1 and give the edge direction, and with no axis left the
    // result is zero rather than a unit vector.
    struct Case {
        const char* what;
        int flags[3];
        NiPoint3 w;
        NiPoint3 normal;
    };
    const Case cases[] = {
        {"one face, no motion: the axis as it is", {1, 0, 0}, NiPoint3::ZERO, a0},
        {"a corner, no motion: the diagonal", {1, -1, 1}, NiPoint3::ZERO, corner},
        {"a corner, motion along axes 0 and 2 only", {1, -1, 1}, a0 + a2, edge},
        {"a corner, motion along axis 1 only: that face", {1, -1, 1}, a1 * 3.0f, -a1},
        {"inside: zero", {0, 0, 0}, a0, NiPoint3::ZERO},
        {"a face the motion does not cross: zero", {1, 0, 0}, a1, NiPoint3::ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExpectNear(box->ContactNormal(c.flags[0], c.flags[1], c.flags[2], c.w), c.normal, 1e-6f, "normal");
    }
}

TEST(NiBoxTests, BoxPairs)
{
    // A edge-on: A turned 45 degrees about z, B 45 degrees about y. Along x the edge of A along z
    // and the edge of B along y reach 2 sqrt(2) apart; only that edge pair separates them beyond.
    const NiMat3 aboutZ = Turn(0.7853982f, {0, 0, 1});
    const NiMat3 aboutY = Turn(0.7853982f, {0, 1, 0});
    const VolumeShared edgeA = Box(NiPoint3::ZERO, 1, 1, 1, aboutZ);
    const NiPoint3 common(0.0f, 5.0f, 0.0f);
    // This is the gap between the two edges, about 0.072. It also serves as the expected contact
    // time, because the closing case moves B at speed 1.
    const float edgeGap = 2.9f - 2.0f * ROOT_TWO;

    // B's edge along its z axis, tilted 5e-4 out of parallel with A's edge along z, crosses it at
    // (1, 1, 0.8) at time 0.5: the edges count as parallel, so the point is the middle of A's edge.
    const NiMat3 tilt = Turn(0.0005f, {1, 1, 0});
    // B's near edge starts around (1.5, 1.5) and moves by (-1, -1) per unit of time, so it meets
    // A's edge at (1, 1) after 0.5.
    const VolumeShared tilted = Box({2.5f, 2.5f, 0.8f}, 1, 1, 1, tilt);

    // Boxes overlapping at the start take the midpoint of their centres and the direction between
    // them, or x when the centres coincide. In the diagonal pass B overlaps A in y from 1/11 to
    // 5/11 but in x only from 6/11 to 10/11, so they never meet although each axis alone sees an
    // overlap; an axis across the motion is needed to tell. For the edge of B reaching a face of
    // A, the gap 3 - sqrt(2) closes at speed 4, and the point has risen with A by that time. At
    // 2.8 apart the edge-on boxes overlap, since 2.8 is below 2 sqrt(2).
    const PairCase cases[] = {
        {"identical boxes at rest",
         Box(NiPoint3::ZERO),
         STILL,
         Box(NiPoint3::ZERO),
         STILL,
         1.0f,
         {true, true, 0.0f, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"boxes touching exactly at the end of the interval",
         Box(NiPoint3::ZERO),
         STILL,
         Box({4, 0, 0}),
         {-2, 0, 0},
         1.0f,
         {true, true, 1.0f, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"boxes stopping short", Box(NiPoint3::ZERO), STILL, Box({4, 0, 0}), {-2, 0, 0}, 0.99f, NO_TOUCH},
        {"A's corner reaching a face of B",
         edgeA,
         {0, 4, 0},
         Box({0, 4, 0}),
         STILL,
         1.0f,
         {true, true, (3.0f - ROOT_TWO) / 4.0f, {0, 3, 0}, {0, 1, 0}, {0, -1, 0}}},
        {"a face of A reached by B's edge, both moving",
         Box({0, 0, 0}),
         {0, 1, 0},
         Box({0, 4, 0}, 1, 1, 1, aboutZ),
         {0, -3, 0},
         1.0f,
         {true, true, (3.0f - ROOT_TWO) / 4.0f, {0, 1.0f + (3.0f - ROOT_TWO) / 4.0f, 0}, {0, 1, 0}, {0, -1, 0}}},
        {"boxes overlapping at the start",
         Box(NiPoint3::ZERO),
         STILL,
         Box({1, 1, 0}),
         {5, 0, 0},
         1.0f,
         {true, true, 0.0f, {0.5f, 0.5f, 0}, {ROOT_HALF, ROOT_HALF, 0}, {-ROOT_HALF, -ROOT_HALF, 0}}},
        {"a box passing diagonally by a corner",
         Box(NiPoint3::ZERO),
         STILL,
         Box({-8, -3, 0}),
         {11, 11, 0},
         1.0f,
         NO_TOUCH},
        {"the same with both boxes moving",
         Box(NiPoint3::ZERO),
         {1, 2, 3},
         Box({-8, -3, 0}),
         {12, 13, 3},
         1.0f,
         NO_TOUCH},
        {"edge-on boxes apart, moving together", edgeA, common, Box({2.9f, 0, 0}, 1, 1, 1, aboutY), common, 1.0f,
         NO_TOUCH},
        {"edge-on boxes overlapping, moving together",
         edgeA,
         common,
         Box({2.8f, 0, 0}, 1, 1, 1, aboutY),
         common,
         1.0f,
         {true, true, 0.0f, {1.4f, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
        {"edge-on boxes closing: the edges' crossing",
         edgeA,
         STILL,
         Box({2.9f, 0, 0}, 1, 1, 1, aboutY),
         {-1, 0, 0},
         1.0f,
         {true, true, edgeGap, {ROOT_TWO, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1e-4f}},
        {"nearly parallel edges: the middle of A's edge",
         Box(NiPoint3::ZERO),
         STILL,
         tilted,
         {-1, -1, 0},
         1.0f,
         {true, true, 0.5f, {1, 1, 0}, {ROOT_HALF, ROOT_HALF, 0}, {-ROOT_HALF, -ROOT_HALF, 0}, 1e-4f}},
    };
    CheckPairCases(std::begin(cases), std::end(cases));
}

TEST(NiBoxTests, ContactPointsAreSnappedOntoTheBoxes)
{
    // A wide plate rising face up under a small box: A's face axis gives the centre of B's top face,
    // far off A, which is moved onto A's bottom face (coordinates beyond 0.99 of an extent clamped).
    const VolumeShared small = Box(NiPoint3::ZERO);
    // The plate's top starts at z = -2.5 and rises at speed 1 to A's bottom at -1, hence the time
    // 1.5 within an interval of 2.
    const VolumeShared plate = Box({3.0f, 4.0f, -3.0f}, 5, 5, 0.5f);
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
    ASSERT_TRUE(NiBoundingVolume::PairFirstContact(2.0f, small.get(), STILL, plate.get(), {0, 0, 1}, time, point, true,
                                                   normalA, normalB));
    EXPECT_NEAR(time, 1.5f, 1e-5f);
    test::ExpectNear(point, {1, 1, -1}, 1e-5f, "B's face centre (3, 4, -1) snapped onto A");
    test::ExpectNear(normalA, {0, 0, -1}, 0.0f, "normal A");

    // Snapping by itself: a point on neither box moves onto A, then onto B.
    NiPoint3 loose(5.0f, 0.5f, 0.0f);
    const VolumeShared right = Box({7, 0, 0});
    EXPECT_TRUE(SnapContactToBoxes(1.0f, small.get(), STILL, right.get(), STILL, 0.0f, loose));
    test::ExpectNear(loose, {6, 0.5f, 0}, 0.0f, "onto A at x 1, then onto B's face at x 6");
    // The faces coincide at x = 1, so this point already lies on both boxes and the call must
    // report no move.
    NiPoint3 onBoth(1.0f, 0.0f, 0.0f);
    const VolumeShared touching = Box({2, 0, 0});
    EXPECT_FALSE(SnapContactToBoxes(1.0f, small.get(), STILL, touching.get(), STILL, 0.0f, onBoth));
}

TEST(NiBoxTests, BoxesWithoutExtentGiveFiniteAnswers)
{
    const VolumeShared flat = Box(NiPoint3::ZERO, 0, 0, 0);
    // One box is a single point and the other a segment along y at x = 0.5, so several of their
    // axes and projections have no length, where a careless division would give NaN or infinity.
    const VolumeShared other = Box({0.5f, 0, 0}, 0, 1, 0);
    // At rest the point and the segment stay 0.5 apart. With velocity (1, 1, 0) the point reaches
    // the segment at time 0.5. The test accepts either answer for the boxes and checks only that
    // what is reported is finite.
    for (const NiPoint3& velocity : {STILL, NiPoint3(1, 1, 0)}) {
        float time = 0.0f;
        NiPoint3 point;
        NiPoint3 normalA;
        NiPoint3 normalB;
        NiBoundingVolume::PairOverlaps(1.0f, flat.get(), velocity, other.get(), STILL);
        if (NiBoundingVolume::PairFirstContact(1.0f, flat.get(), velocity, other.get(), STILL, time, point, true,
                                               normalA, normalB)) {
            EXPECT_TRUE(std::isfinite(time));
            for (const NiPoint3* p : {&point, &normalA, &normalB}) {
                EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z));
            }
        }
        // The sphere reaches from -0.3 to 0.7 along x and so contains the point box from the
        // start, which is why contact is demanded here for both velocities.
        NiSphereBV sphere(NiPoint3(0.2f, 0.0f, 0.0f), 0.5f);
        ASSERT_TRUE(NiBoundingVolume::PairFirstContact(1.0f, flat.get(), velocity, &sphere, STILL, time, point, true,
                                                       normalA, normalB));
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(normalA.x));
    }
}

namespace {

// --- reference: boxes placed at one moment, tested on their fifteen axes in double precision -----

struct Vec {
    double x, y, z;
};

Vec ToVec(const NiPoint3& p)
{
    return {p.x, p.y, p.z};
}

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct PlacedBox {
    Vec center;
    Vec axes[3];
    double extents[3];
};

// Puts a box where it is at `time`. Boxes only translate, so the axes carry over unchanged. `grow`
// is added to each half-extent, and a negative value shrinks the box; it must stay smaller in size
// than the smallest extent.
PlacedBox Place(const NiBoxBV& box, const NiPoint3& velocity, double time, double grow)
{
    PlacedBox placed;
    placed.center = {box.GetCenter().x + time * velocity.x, box.GetCenter().y + time * velocity.y,
                     box.GetCenter().z + time * velocity.z};
    for (int i = 0; i < 3; ++i) {
        placed.axes[i] = ToVec(box.GetAxis(i));
        placed.extents[i] = box.GetExtent(i) + grow;
    }
    return placed;
}

// Half the length of the box's shadow on the axis, multiplied by the axis's length. With extents
// of 1 and axis (1, 1, 0) it gives 2. The axis need not be a unit vector as long as the value it
// is compared with carries the same factor.
double Radius(const PlacedBox& box, const Vec& axis)
{
    double radius = 0.0;
    for (int i = 0; i < 3; ++i) {
        radius += box.extents[i] * std::fabs(Dot(box.axes[i], axis));
    }
    return radius;
}

// How far the point lies outside the box.
double DistanceOutside(const PlacedBox& box, const NiPoint3& point)
{
    const Vec offset{point.x - box.center.x, point.y - box.center.y, point.z - box.center.z};
    double distance2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double c = std::fabs(Dot(offset, box.axes[i]));
        // Only the excess beyond each face counts, so a point inside gives 0. For extents of 1, an
        // offset of (2, 3, 0) exceeds by 1 and 2 and gives sqrt(5).
        if (c > box.extents[i]) {
            distance2 += (c - box.extents[i]) * (c - box.extents[i]);
        }
    }
    return std::sqrt(distance2);
}

// Two boxes are apart exactly when one of fifteen axes separates them: three face normals of each
// and the nine cross products of their edges. One separating axis ends the search. The comparison
// is strict, so touching boxes count as overlapping.
bool StaticOverlap(const PlacedBox& a, const PlacedBox& b)
{
    Vec axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        axes[count++] = a.axes[i];
        axes[count++] = b.axes[i];
        for (int j = 0; j < 3; ++j) {
            axes[count++] = Cross(a.axes[i], b.axes[j]);
        }
    }
    const Vec offset{b.center.x - a.center.x, b.center.y - a.center.y, b.center.z - a.center.z};
    for (const Vec& axis : axes) {
        // Parallel edges have a cross product of about zero, whose direction is only rounding
        // noise and could seem to separate the boxes. Skipping it loses nothing, as the face
        // normals cover that case.
        if (Dot(axis, axis) < 1e-12) {
            continue;
        }
        if (std::fabs(Dot(axis, offset)) > Radius(a, axis) + Radius(b, axis)) {
            return false;
        }
    }
    return true;
}

constexpr int SAMPLES = 1000;
constexpr double GROW = 0.02;  // more than the boxes move between two samples

// The first sampled moment at which the boxes, grown by `grow`, overlap; -1 for none.
double FirstSampledOverlap(float t, const NiBoxBV& a, const NiPoint3& velocityA, const NiBoxBV& b,
                           const NiPoint3& velocityB, double grow)
{
    // Both ends of the interval are sampled, so the loop runs SAMPLES + 1 times. Sampled times are
    // never negative, which leaves -1 free to mean that no overlap was found.
    for (int k = 0; k <= SAMPLES; ++k) {
        const double time = t * k / SAMPLES;
        if (StaticOverlap(Place(a, velocityA, time, grow), Place(b, velocityB, time, grow))) {
            return time;
        }
    }
    return -1.0;
}

class RandomBoxes {
public:
    explicit RandomBoxes(unsigned int seed) : m_kEngine(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_kEngine); }
    // Braces fix the order of the three draws as x, y, z; in a plain call the order of the
    // arguments would be unspecified.
    NiPoint3 Point(float range) { return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)}; }
    std::shared_ptr<NiBoxBV> Box(float range)
    {
        // The small offset gives a usable axis even if all three components are drawn as zero,
        // which could not be normalised.
        const NiMat3 turn = Turn(Uniform(0.0f, 6.2831853f), Point(1.0f) + NiPoint3(0.0f, 0.0f, 0.01f));
        // The leading `::` reaches the free function, which this member of the same name hides.
        // The arguments may be drawn in different orders on different compilers, so one seed does
        // not promise the same boxes everywhere.
        return ::Box(Point(range), Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), turn);
    }

private:
    std::mt19937 m_kEngine;
};

}  // namespace

// Compares the exact answers with a sampled motion that can only bracket them. If the boxes touch,
// the grown ones must overlap at some sample; if the shrunk ones overlap at a sample, the boxes
// must touch. Pairs falling between the two bounds are left to the agreement of the two queries.
TEST(NiBoxTests, BoxPairsAgreeWithSampledMotion)
{
    RandomBoxes random(2024);
    int touching = 0;
    int during = 0;
    int apart = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const auto a = random.Box(1.0f);
        const auto b = random.Box(4.0f);
        const NiPoint3 velocityA = random.Point(3.0f);
        const NiPoint3 velocityB = random.Point(3.0f);
        // Solving for B's start puts its centre within 2.5 per axis of A's at time 0.5: half the
        // relative motion is subtracted now and made up by then. The other half of the pairs stay
        // wholly random and supply many misses.
        if (i % 2 == 0) {
            // B passes close by A halfway through, where the axes along the motion decide most.
            b->SetCenter(a->GetCenter() + random.Point(2.5f) - (velocityB - velocityA) * 0.5f);
        }
        const bool overlaps = NiBoundingVolume::PairOverlaps(1.0f, a.get(), velocityA, b.get(), velocityB);
        // The start value lies outside the interval, so a contact reported without writing its
        // time fails the range check below.
        float time = -1.0f;
        NiPoint3 point;
        NiPoint3 normalA;
        NiPoint3 normalB;
        const bool contact = NiBoundingVolume::PairFirstContact(1.0f, a.get(), velocityA, b.get(), velocityB, time,
                                                                point, true, normalA, normalB);
        EXPECT_EQ(contact, overlaps) << "both exact for translating boxes";
        const double grown = FirstSampledOverlap(1.0f, *a, velocityA, *b, velocityB, GROW);
        const double shrunk = FirstSampledOverlap(1.0f, *a, velocityA, *b, velocityB, -GROW);
        if (overlaps) {
            EXPECT_GE(grown, 0.0) << "reported touching, yet slightly larger boxes never meet";
        }
        if (shrunk >= 0.0) {
            EXPECT_TRUE(overlaps) << "slightly smaller boxes meet at " << shrunk;
        }
        // Without contact the time, point and normals describe nothing, so the remaining checks
        // apply to touching pairs only.
        if (!contact) {
            ++apart;
            continue;
        }
        ++touching;
        ASSERT_GE(time, 0.0f);
        ASSERT_LE(time, 1.0f);
        // Growing both boxes absorbs rounding in the reported time, when the real ones touch at a
        // mere point, edge or face.
        EXPECT_TRUE(StaticOverlap(Place(*a, velocityA, time, GROW), Place(*b, velocityB, time, GROW)))
            << "not touching at the contact time " << time;
        // Shrunk boxes lie inside the real ones and so cannot meet earlier; a smaller sampled time
        // would mean the reported contact came too late.
        if (shrunk >= 0.0) {
            EXPECT_GE(shrunk, time) << "slightly smaller boxes meet before the contact time";
        }
        EXPECT_NEAR(normalA.Length(), 1.0f, 1e-5f);
        // Compared without tolerance: the second normal has to be the exact negation of the first.
        EXPECT_EQ(normalB, -normalA);
        if (time > 0.0f) {
            // A contact during the motion lies on one of the boxes at the contact time; it is snapped
            // onto the other only when that box never comes near it during the interval. (Boxes
            // touching at the start take the midpoint of their centres.)
            const double offA = DistanceOutside(Place(*a, velocityA, time, 0.0), point);
            const double offB = DistanceOutside(Place(*b, velocityB, time, 0.0), point);
            EXPECT_LT(std::min(offA, offB), 1e-3) << "point off both boxes: " << offA << ", " << offB;
            ++during;
        }
    }
    // These counts keep the test from passing emptily. If changed ranges made nearly all pairs
    // miss, or touch only at the start, the checks above would hardly run. The limits are far
    // below 300 because the random pairs may vary between platforms.
    EXPECT_GT(touching, 30);
    EXPECT_GT(during, 30);
    EXPECT_GT(apart, 30);
}

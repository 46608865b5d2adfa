// Union volumes against other volumes, unions and triangles, asked through the public entry points:
// which child decides (hitChild) and what it reports.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

const NiPoint3 STILL = NiPoint3::ZERO;

NiBoundingVolume* NewSphere(float x, float y, float z, float radius)
{
    return new NiSphereBV(NiPoint3(x, y, z), radius);
}

// Children are added in list order, so a child's position in the list is the index the tests
// expect from GetHitChild. The tests never delete a child after passing it in, so each one must be
// a fresh heap object.
std::unique_ptr<NiUnionBV> Union(std::initializer_list<NiBoundingVolume*> children)
{
    auto unionVolume = std::make_unique<NiUnionBV>();
    for (NiBoundingVolume* child : children) {
        unionVolume->AddChild(child);
    }
    return unionVolume;
}

// The other fields mean something only when found is true; the time of -1 cannot be mistaken for a
// contact time.
struct Contact {
    bool found = false;
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
};

// The interval is fixed at 1, so a contact time is also the fraction of the velocity travelled.
// Normal A belongs to whichever operand is passed first, which the reversed calls below rely on.
Contact FirstContact(NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b, const NiPoint3& velocityB)
{
    Contact c;
    c.found = NiBoundingVolume::PairFirstContact(1.0f, a, velocityA, b, velocityB, c.time, c.point, true, c.normalA,
                                                 c.normalB);
    return c;
}

}  // namespace

TEST(NiUnionTests, WithoutChildrenNothingOverlapsAndHitChildStays)
{
    const auto empty = Union({});
    // An empty union has no child 7, so reading 7 back proves that no query wrote to the field.
    empty->SetHitChild(7);
    NiSphereBV sphere(NiPoint3::ZERO, 1.0f);
    EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, empty.get(), STILL, &sphere, STILL));
    EXPECT_FALSE(FirstContact(empty.get(), STILL, &sphere, STILL).found);
    EXPECT_FALSE(NiBoundingVolume::TriangleOverlaps(1.0f, empty.get(), STILL, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, STILL));
    EXPECT_EQ(empty->GetHitChild(), 7u);

    // A miss keeps the earlier answer too.
    const auto far = Union({NewSphere(10, 0, 0, 1)});
    far->SetHitChild(3);
    EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, far.get(), STILL, &sphere, STILL));
    // The union is the second operand here and the first one above, so a miss is checked from both
    // sides. The centres are 10 apart while the radii add up to 2.
    EXPECT_FALSE(FirstContact(&sphere, STILL, far.get(), STILL).found);
    EXPECT_EQ(far->GetHitChild(), 3u);
}

TEST(NiUnionTests, OverlapStopsAtTheFirstChild)
{
    const auto pair = Union({NewSphere(0, 0, 0, 1), NewSphere(1, 0, 0, 1)});
    pair->SetHitChild(5);
    // The probe is 0.5 from both centres, well within the radius sum of 1.2, so both children
    // touch and only the search order can decide. The planted 5 shows that index 0 was really
    // written.
    NiSphereBV between(NiPoint3(0.5f, 0.0f, 0.0f), 0.2f);
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, pair.get(), STILL, &between, STILL));
    EXPECT_EQ(pair->GetHitChild(), 0u);

    // Only the second touches: asked with the union second, the operands are exchanged.
    NiSphereBV right(NiPoint3(2.5f, 0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, &right, STILL, pair.get(), STILL));
    EXPECT_EQ(pair->GetHitChild(), 1u);
}

TEST(NiUnionTests, FirstContactIsTheEarliestChild)
{
    // A sphere moving along x at 10 meets child 1 at time 0.3 and child 0 at 0.8.
    const auto row = Union({NewSphere(10, 0, 0, 1), NewSphere(5, 0, 0, 1)});
    // Contact comes when the centres are 2 apart: for child 1 the mover is then at x = 3, for
    // child 0 at x = 8, and dividing by the speed of 10 gives 0.3 and 0.8. Both fall within the
    // interval, so the overlap query and the first-contact query pick different children.
    NiSphereBV mover(NiPoint3::ZERO, 1.0f);
    const NiPoint3 along(10.0f, 0.0f, 0.0f);

    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, row.get(), STILL, &mover, along));
    EXPECT_EQ(row->GetHitChild(), 0u) << "overlap takes the first child that touches at all";

    const Contact c = FirstContact(row.get(), STILL, &mover, along);
    ASSERT_TRUE(c.found);
    // The overlap query above left 0 in the field, so reading 1 shows that the first-contact query
    // stored its own choice.
    EXPECT_EQ(row->GetHitChild(), 1u);
    EXPECT_NEAR(c.time, 0.3f, 1e-5f);
    test::ExpectNear(c.point, {4, 0, 0}, 1e-5f, "point");
    test::ExpectNear(c.normalA, {-1, 0, 0}, 1e-5f, "the union's normal");
    test::ExpectNear(c.normalB, {1, 0, 0}, 1e-5f, "the sphere's normal");

    // Asked the other way round: the same child, the normals exchanged.
    const Contact reversed = FirstContact(&mover, along, row.get(), STILL);
    ASSERT_TRUE(reversed.found);
    EXPECT_EQ(row->GetHitChild(), 1u);
    EXPECT_NEAR(reversed.time, 0.3f, 1e-5f);
    test::ExpectNear(reversed.normalA, {1, 0, 0}, 1e-5f, "the sphere's normal");
    test::ExpectNear(reversed.normalB, {-1, 0, 0}, 1e-5f, "the union's normal");

    // Two children touching at the same time: the lower index.
    const auto twins = Union({NewSphere(5, 0, 0, 1), NewSphere(5, 0, 0, 1)});
    // Both children meet the mover at 0.3, so a later child must be strictly earlier to replace
    // the one already found. The 9 rules out a stale 0.
    twins->SetHitChild(9);
    ASSERT_TRUE(FirstContact(twins.get(), STILL, &mover, along).found);
    EXPECT_EQ(twins->GetHitChild(), 0u);
}

TEST(NiUnionTests, HalfSpaceAgainstAUnionGetsItsOwnNormal)
{
    NiHalfSpaceBV ground(NiPoint3::ZERO, NiPoint3::UNIT_Y);  // the solid y >= 0
    // Child 1 has its top at y = -2 and rises at 4, so it reaches y = 0 at 0.5. Child 0 only gets
    // from -20 to -16 and never arrives.
    const auto rising = Union({NewSphere(20, -20, 0, 1), NewSphere(0, -3, 0, 1)});
    const NiPoint3 up(0.0f, 4.0f, 0.0f);
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, &ground, STILL, rising.get(), up));
    EXPECT_EQ(rising->GetHitChild(), 1u);
    // The solid lies on the side its constructor normal points to, so its outward contact normal
    // is the opposite, -UNIT_Y.
    test::CheckPair(1.0f, &ground, STILL, rising.get(), up,
                    {true, true, 0.5f, {0, 0, 0}, -NiPoint3::UNIT_Y, NiPoint3::UNIT_Y});
    EXPECT_EQ(rising->GetHitChild(), 1u);
}

TEST(NiUnionTests, NestedUnionsAreSearchedDepthFirst)
{
    auto inner = Union({NewSphere(10, 0, 0, 1), NewSphere(0, 0, 0, 1)});
    // Kept because release() below empties the unique_ptr; the pointer is good only while the
    // outer union lives.
    NiUnionBV* innerView = inner.get();
    // The outer union's own second child touches the probe too. Expecting index 0 shows that the
    // inner union is searched to its end, past its far first child, before the outer search moves
    // on.
    const auto outer = Union({inner.release(), NewSphere(0, 0, 0, 1)});
    NiSphereBV probe(NiPoint3(0.5f, 0.0f, 0.0f), 0.2f);
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, outer.get(), STILL, &probe, STILL));
    EXPECT_EQ(outer->GetHitChild(), 0u);
    EXPECT_EQ(innerView->GetHitChild(), 1u);
}

TEST(NiUnionTests, TwoUnions)
{
    const auto first = Union({NewSphere(10, 0, 0, 1), NewSphere(0, 0, 0, 1)});
    const auto second = Union({NewSphere(20, 0, 0, 1), NewSphere(30, 0, 0, 1), NewSphere(1.5f, 0, 0, 1)});
    // Only the spheres at x = 0 and x = 1.5 are closer than 2, so the search has to go through the
    // pairs up to the last one, and each union records its own index.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, first.get(), STILL, second.get(), STILL));
    EXPECT_EQ(first->GetHitChild(), 1u);
    EXPECT_EQ(second->GetHitChild(), 2u);

    const auto apart = Union({NewSphere(0, 50, 0, 1)});
    EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, first.get(), STILL, apart.get(), STILL));
    EXPECT_FALSE(FirstContact(first.get(), STILL, apart.get(), STILL).found);
    // The 1 is left from the overlap above, while apart still has the 0 it was created with, so
    // neither union was written on the miss.
    EXPECT_EQ(first->GetHitChild(), 1u);
    EXPECT_EQ(apart->GetHitChild(), 0u);

    // Two rows, the second sliding along x at -10: the pair (0, 0) meets at 0.6, the pair (1, 1) at
    // 0.1; the rows are too far apart for the crossed pairs.
    const auto lower = Union({NewSphere(0, 0, 0, 1), NewSphere(0, 5, 0, 1)});
    const auto sliding = Union({NewSphere(8, 0, 0, 1), NewSphere(3, 5, 0, 1)});
    const NiPoint3 left(-10.0f, 0.0f, 0.0f);
    // The pair (0, 0) touches within the interval and is met first, so overlap reports it although
    // the pair (1, 1) touches earlier.
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, lower.get(), STILL, sliding.get(), left));
    EXPECT_EQ(lower->GetHitChild(), 0u);
    EXPECT_EQ(sliding->GetHitChild(), 0u);
    const Contact c = FirstContact(lower.get(), STILL, sliding.get(), left);
    ASSERT_TRUE(c.found);
    EXPECT_NEAR(c.time, 0.1f, 1e-5f);
    // Lower's child 1 is centred at (0, 5, 0) with radius 1, so its side facing the approaching
    // sphere is at x = 1.
    test::ExpectNear(c.point, {1, 5, 0}, 1e-5f, "point");
    EXPECT_EQ(lower->GetHitChild(), 1u);
    EXPECT_EQ(sliding->GetHitChild(), 1u);
}

TEST(NiUnionTests, Triangles)
{
    const float extents[3] = {1.0f, 1.0f, 1.0f};
    const auto mixed = Union({NewSphere(20, 0, 0, 1), new NiBoxBV(extents, NiPoint3::ZERO, NiPoint3::UNIT_X,
                                                                  NiPoint3::UNIT_Y, NiPoint3::UNIT_Z)});
    const NiPoint3 corners[3] = {{-5, -5, 3}, {5, -5, 3}, {0, 5, 3}};
    // The box reaches up to z = 1 and the triangle falls from z = 3 at 4, so the gap of 2 closes
    // at 0.5. The volume's normal comes first in the expected values and here points along the
    // triangle's motion. The sphere at x = 20 is out of reach of corners that end at x = 5.
    test::CheckTriangle(1.0f, mixed.get(), STILL, corners, {0, 0, -4},
                        {true, true, 0.5f, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}});
    EXPECT_EQ(mixed->GetHitChild(), 1u);
}

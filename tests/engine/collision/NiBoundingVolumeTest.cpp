// The volume classes: world transform, defaults, copies, equality, viewer strings and the box fit.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/math/NiTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using test::VolumePtr;

// Allows for the rounding of the rotation, whose angle is only an approximation of a quarter turn.
constexpr float EPS = 1e-5f;

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = EPS)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quarter turn about z, scale 3 and a shift of 1 along x. The engine's rotation takes +x to -y,
// so the point (1,0,0) turns to (0,-1,0), scales to (0,-3,0) and moves to (1,-3,0). The three
// parts differ in effect, so applying them in the wrong order shows.
NiTransform MakeWorld()
{
    NiTransform world;
    world.m_Rotate.MakeZRotation(0.5f * 3.14159265f);
    world.m_Translate = NiPoint3(1.0f, 0.0f, 0.0f);
    world.m_fScale = 3.0f;
    return world;
}

// One volume of every kind, a union holding a nested union among them.
std::vector<VolumePtr> OneOfEachKind()
{
    // The volumes are made afresh on each call, so a test can change its own set freely.
    std::vector<VolumePtr> volumes;
    volumes.emplace_back(new NiSphereBV(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f));
    const float extents[3] = {1.0f, 2.0f, 3.0f};
    volumes.emplace_back(new NiBoxBV(extents, NiPoint3(5.0f, 6.0f, 7.0f), NiPoint3::UNIT_Y, NiPoint3::UNIT_Z,
                                     NiPoint3::UNIT_X));
    volumes.emplace_back(new NiCapsuleBV(0.5f, 2.0f, NiPoint3(1.0f, 1.0f, 1.0f), NiPoint3::UNIT_Z));
    volumes.emplace_back(new NiHalfSpaceBV(NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3(0.0f, 2.0f, 0.0f)));
    auto* inner = new NiUnionBV();
    inner->AddChild(new NiSphereBV(NiPoint3(9.0f, 9.0f, 9.0f), 0.25f));
    auto* outer = new NiUnionBV();
    outer->AddChild(new NiCapsuleBV(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X));
    outer->AddChild(inner);
    outer->AddChild(new NiBoxBV());
    // The union has to stay last: CreateDefaultCloneAndCopy fetches it with back().
    volumes.emplace_back(outer);
    return volumes;
}

std::vector<std::string> ViewerStrings(const NiBoundingVolume& volume, const char* name)
{
    NiDebugStringList strings;
    volume.AddViewerStrings(name, strings);
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < strings.GetSize(); ++i) {
        // The texts are copied into std::string here because FreeDebugStrings releases the
        // originals below.
        texts.emplace_back(strings.GetAt(i));
    }
    FreeDebugStrings(strings);
    return texts;
}

} // namespace

// The defaults matter beyond this test, because other tests compare against default-built volumes,
// for instance the children of a union's CreateDefault.
TEST(NiBoundingVolume, KindsAndDefaults)
{
    const NiSphereBV sphere;
    EXPECT_EQ(sphere.GetType(), NiBoundingVolume::SPHERE_BV);
    EXPECT_EQ(sphere.GetCenter(), NiPoint3::ZERO);
    EXPECT_EQ(sphere.GetRadius(), 1.0f);

    const NiBoxBV box;
    EXPECT_EQ(box.GetType(), NiBoundingVolume::BOX_BV);
    EXPECT_EQ(box.GetAxis(0), NiPoint3::UNIT_X);
    EXPECT_EQ(box.GetAxis(1), NiPoint3::UNIT_Y);
    EXPECT_EQ(box.GetAxis(2), NiPoint3::UNIT_Z);
    EXPECT_EQ(box.GetExtent(0), 1.0f);
    EXPECT_EQ(box.GetExtent(2), 1.0f);

    const NiCapsuleBV capsule;
    EXPECT_EQ(capsule.GetType(), NiBoundingVolume::CAPSULE_BV);
    EXPECT_EQ(capsule.GetDirection(), NiPoint3::UNIT_X);
    // The core's half-length is extent - radius = 1 - 1 = 0, so the capsule is in effect a sphere.
    EXPECT_EQ(capsule.GetSegmentDirection(), NiPoint3::ZERO) << "extent 1 and radius 1 leave no core";

    const NiUnionBV unionBV;
    EXPECT_EQ(unionBV.GetType(), NiBoundingVolume::UNION_BV);
    EXPECT_EQ(unionBV.GetChildCount(), 0u);
    EXPECT_EQ(unionBV.GetHitChild(), 0u);

    const NiHalfSpaceBV halfSpace;
    EXPECT_EQ(halfSpace.GetType(), NiBoundingVolume::HALFSPACE_BV);
    EXPECT_EQ(halfSpace.GetNormal(), NiPoint3::UNIT_Y);
    EXPECT_EQ(halfSpace.GetConstant(), 0.0f);
    EXPECT_EQ(halfSpace.GetCenter(), NiPoint3::ZERO);

    EXPECT_EQ(test::FakeKindVolume(-1).GetHitChild(), 0u);
}

// The capsule stores its core segment beside the values it derives from, so every setter has to
// rebuild it. With h = extent - radius, the segment starts at centre - h * direction and spans 2 *
// h * direction.
TEST(NiBoundingVolume, CapsuleKeepsItsCoreSegmentCurrent)
{
    // h = 3 - 1 = 2, so the core starts at x = -2 and is 4 long.
    NiCapsuleBV capsule(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X);
    EXPECT_EQ(capsule.GetSegmentOrigin(), NiPoint3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(capsule.GetSegmentDirection(), NiPoint3(4.0f, 0.0f, 0.0f));

    capsule.SetCenter(NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(capsule.GetSegmentOrigin(), NiPoint3(-2.0f, 1.0f, 0.0f));
    // A larger radius shortens the core: h = 3 - 2 = 1, length 2. Extent 4 then brings h back to
    // 2.
    capsule.SetRadius(2.0f);
    EXPECT_EQ(capsule.GetSegmentDirection(), NiPoint3(2.0f, 0.0f, 0.0f));
    capsule.SetExtent(4.0f);
    EXPECT_EQ(capsule.GetSegmentDirection(), NiPoint3(4.0f, 0.0f, 0.0f));
    capsule.SetDirection(NiPoint3::UNIT_Z);
    EXPECT_EQ(capsule.GetSegmentOrigin(), NiPoint3(0.0f, 1.0f, -2.0f));
    EXPECT_EQ(capsule.GetSegmentDirection(), NiPoint3(0.0f, 0.0f, 4.0f));
}

// The plane is stored with a unit normal, so the constant is a true distance from the origin.
// Built from a point, the constant is the unit normal times that point: (0,1,0) . (0,5,0) = 5.
TEST(NiBoundingVolume, HalfSpacePlaneIsNormalised)
{
    const NiHalfSpaceBV halfSpace(NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(halfSpace.GetNormal(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(halfSpace.GetConstant(), 5.0f);
    EXPECT_EQ(halfSpace.GetCenter(), NiPoint3(0.0f, 5.0f, 0.0f));

    NiHalfSpaceBV set;
    // The normal has length 4, so it becomes (0,0,-1) and the constant 8 / 4 = 2. Scaling one
    // without the other would move the plane.
    set.SetPlane(NiPoint3(0.0f, 0.0f, -4.0f), 8.0f);
    EXPECT_EQ(set.GetNormal(), NiPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(set.GetConstant(), 2.0f) << "the constant is divided by the normal's former length";

    set.SetPlane(NiPoint3(0.0f, 1e-7f, 0.0f), 3.0f);
    // The whole call is refused, so normal and constant still belong together; taking just the new
    // constant would shift the old plane.
    EXPECT_EQ(set.GetNormal(), NiPoint3(0.0f, 0.0f, -1.0f)) << "a normal too short to divide by changes nothing";
    EXPECT_EQ(set.GetConstant(), 2.0f);
    EXPECT_TRUE(std::isfinite(set.GetConstant()));
}

// UpdateWorldData computes a volume's world values from a separate model volume. Centres are
// rotated, scaled and moved, directions are only rotated, and lengths are only scaled. Since the
// model is left alone, repeated updates do not add up.
TEST(NiBoundingVolume, WorldDataOfEveryKind)
{
    const NiTransform world = MakeWorld();

    const NiSphereBV modelSphere(NiPoint3(1.0f, 0.0f, 0.0f), 2.0f);
    NiSphereBV sphere;
    sphere.UpdateWorldData(modelSphere, world);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 6.0f);
    // Checked twice: against the formula with the engine's own rotation, and against fixed
    // numbers, so that a change in the rotation's sense is noticed as well.
    ExpectNear(sphere.GetCenter(), world.m_Rotate * NiPoint3(1.0f, 0.0f, 0.0f) * 3.0f + NiPoint3(1.0f, 0.0f, 0.0f));
    ExpectNear(sphere.GetCenter(), NiPoint3(1.0f, -3.0f, 0.0f));

    const float extents[3] = {1.0f, 2.0f, 3.0f};
    const NiBoxBV modelBox(extents, NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
    NiBoxBV box;
    box.UpdateWorldData(modelBox, world);
    // (0,1,0) turns to (1,0,0), scales to (3,0,0) and moves to (4,0,0).
    ExpectNear(box.GetCenter(), NiPoint3(4.0f, 0.0f, 0.0f));
    ExpectNear(box.GetAxis(0), world.m_Rotate * NiPoint3::UNIT_X);
    ExpectNear(box.GetAxis(1), world.m_Rotate * NiPoint3::UNIT_Y);
    ExpectNear(box.GetAxis(2), NiPoint3::UNIT_Z);
    EXPECT_FLOAT_EQ(box.GetExtent(0), 3.0f);
    EXPECT_FLOAT_EQ(box.GetExtent(1), 6.0f);
    EXPECT_FLOAT_EQ(box.GetExtent(2), 9.0f);

    const NiCapsuleBV modelCapsule(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X);
    NiCapsuleBV capsule;
    capsule.UpdateWorldData(modelCapsule, world);
    ExpectNear(capsule.GetCenter(), NiPoint3(1.0f, 0.0f, 0.0f));
    ExpectNear(capsule.GetDirection(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_FLOAT_EQ(capsule.GetExtent(), 9.0f);
    EXPECT_FLOAT_EQ(capsule.GetRadius(), 3.0f);
    // The core follows the new values: h = 9 - 3 = 6 along (0,-1,0), so it starts at y = 0 + 6 and
    // spans -12.
    ExpectNear(capsule.GetSegmentOrigin(), NiPoint3(1.0f, 6.0f, 0.0f));
    ExpectNear(capsule.GetSegmentDirection(), NiPoint3(0.0f, -12.0f, 0.0f));

    const NiHalfSpaceBV modelHalfSpace(NiPoint3(2.0f, 0.0f, 0.0f), NiPoint3::UNIT_X);
    NiHalfSpaceBV halfSpace;
    // An unusual centre, so that any write to it by the update would be seen.
    halfSpace.SetCenter(NiPoint3(7.0f, 7.0f, 7.0f));
    halfSpace.UpdateWorldData(modelHalfSpace, world);
    ExpectNear(halfSpace.GetNormal(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_NEAR(halfSpace.GetConstant(), 6.0f, EPS) << "T . n (0) plus s times the model constant";
    EXPECT_EQ(halfSpace.GetCenter(), NiPoint3(7.0f, 7.0f, 7.0f)) << "the centre is not transformed";

    NiUnionBV modelUnion;
    // The union gets clones because it keeps its children, while the originals are locals of this
    // test.
    modelUnion.AddChild(modelSphere.Clone());
    modelUnion.AddChild(modelCapsule.Clone());
    // CreateDefault supplies children of the matching kinds. The update fills existing children
    // and does not make new ones, so an empty union would stay empty.
    VolumePtr worldUnion(modelUnion.CreateDefault());
    worldUnion->UpdateWorldData(modelUnion, world);
    const auto& unionBV = static_cast<const NiUnionBV&>(*worldUnion);
    ASSERT_EQ(unionBV.GetChildCount(), 2u);
    // The children must match the sphere and capsule that were updated on their own above.
    EXPECT_TRUE(unionBV.GetChild(0)->IsEqual(sphere));
    EXPECT_TRUE(unionBV.GetChild(1)->IsEqual(capsule));
}

// A model of a different kind is ignored. Between unions the children are paired by index, and
// those without a partner keep their data.
TEST(NiBoundingVolume, WorldDataFromAModelOfAnotherShapeTouchesOnlyWhatMatches)
{
    const NiTransform world = MakeWorld();
    NiSphereBV sphere(NiPoint3(1.0f, 1.0f, 1.0f), 1.0f);
    sphere.UpdateWorldData(NiBoxBV(), world);
    EXPECT_TRUE(sphere.IsEqual(NiSphereBV(NiPoint3(1.0f, 1.0f, 1.0f), 1.0f)));

    NiUnionBV twoChildren;
    twoChildren.AddChild(new NiSphereBV());
    twoChildren.AddChild(new NiSphereBV());
    NiUnionBV oneChild;
    oneChild.AddChild(new NiSphereBV(NiPoint3::ZERO, 2.0f));
    twoChildren.UpdateWorldData(oneChild, world);
    // The first child takes the model's radius, 2 * 3 = 6; the second has no partner and stays at
    // 1.
    EXPECT_FLOAT_EQ(static_cast<const NiSphereBV*>(twoChildren.GetChild(0))->GetRadius(), 6.0f);
    EXPECT_FLOAT_EQ(static_cast<const NiSphereBV*>(twoChildren.GetChild(1))->GetRadius(), 1.0f);
}

// Clone copies kind and data in one step; CreateDefault followed by CopyFrom must reach the same
// result for every kind. For a union this works because its default already has children to copy
// into.
TEST(NiBoundingVolume, CreateDefaultCloneAndCopy)
{
    for (const VolumePtr& volume : OneOfEachKind()) {
        SCOPED_TRACE(volume->GetType());
        VolumePtr clone(volume->Clone());
        EXPECT_TRUE(clone->IsEqual(*volume));
        EXPECT_FALSE(clone->IsNotEqual(*volume));

        VolumePtr fresh(volume->CreateDefault());
        EXPECT_EQ(fresh->GetType(), volume->GetType());
        fresh->CopyFrom(*volume);
        EXPECT_TRUE(fresh->IsEqual(*volume));
    }

    // A union's default has its children's kinds, each with default data.
    VolumePtr unionDefault(OneOfEachKind().back()->CreateDefault());
    const auto& unionBV = static_cast<const NiUnionBV&>(*unionDefault);
    ASSERT_EQ(unionBV.GetChildCount(), 3u);
    EXPECT_TRUE(unionBV.GetChild(0)->IsEqual(NiCapsuleBV()));
    EXPECT_EQ(unionBV.GetChild(1)->GetType(), NiBoundingVolume::UNION_BV);
    EXPECT_EQ(static_cast<const NiUnionBV*>(unionBV.GetChild(1))->GetChildCount(), 1u);
    EXPECT_TRUE(unionBV.GetChild(2)->IsEqual(NiBoxBV()));

    // A half-space copy takes the plane and keeps its own centre.
    NiHalfSpaceBV target;
    target.SetCenter(NiPoint3(3.0f, 3.0f, 3.0f));
    target.CopyFrom(NiHalfSpaceBV(NiPoint3(0.0f, 0.0f, 2.0f), NiPoint3::UNIT_Z));
    EXPECT_EQ(target.GetNormal(), NiPoint3::UNIT_Z);
    EXPECT_EQ(target.GetConstant(), 2.0f);
    // The centre has to be checked by itself, because IsEqual ignores it for half-spaces.
    EXPECT_EQ(target.GetCenter(), NiPoint3(3.0f, 3.0f, 3.0f));
}

// Tries each ordered pair of different kinds: 5 targets with 4 sources each, 20 in all. Every pair
// starts from a new clone, so a target changed by one source cannot affect the next.
TEST(NiBoundingVolume, CopyFromAnotherKindChangesNothing)
{
    const std::vector<VolumePtr> sources = OneOfEachKind();
    for (const VolumePtr& targetModel : OneOfEachKind()) {
        for (const VolumePtr& source : sources) {
            if (source->GetType() == targetModel->GetType()) {
                continue;
            }
            SCOPED_TRACE(std::to_string(targetModel->GetType()) + " from " + std::to_string(source->GetType()));
            VolumePtr target(targetModel->Clone());
            target->CopyFrom(*source);
            EXPECT_TRUE(target->IsEqual(*targetModel));
        }
    }
}

TEST(NiBoundingVolume, EqualityComparesTheShape)
{
    EXPECT_FALSE(NiSphereBV().IsEqual(NiSphereBV(NiPoint3::ZERO, 2.0f)));
    EXPECT_TRUE(NiSphereBV().IsNotEqual(NiCapsuleBV())) << "kinds differ";

    // Capsules compare their core segment and radius.
    EXPECT_TRUE(NiCapsuleBV(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X)
                    .IsEqual(NiCapsuleBV(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X)));
    // Both capsules have h = 2, from 3 - 1 and 4 - 2, so their core segments are identical and
    // only the radius tells them apart.
    EXPECT_FALSE(NiCapsuleBV(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X)
                     .IsEqual(NiCapsuleBV(2.0f, 4.0f, NiPoint3::ZERO, NiPoint3::UNIT_X)))
        << "the same core segment with another radius";
    // Half-spaces compare the plane, not the centre.
    NiHalfSpaceBV elsewhere;
    elsewhere.SetCenter(NiPoint3(1.0f, 0.0f, 5.0f));
    EXPECT_TRUE(elsewhere.IsEqual(NiHalfSpaceBV()));

    // Unions compare child by child in order, so the same set in another sequence is not equal.
    NiUnionBV ab;
    ab.AddChild(new NiSphereBV());
    ab.AddChild(new NiBoxBV());
    NiUnionBV ba;
    ba.AddChild(new NiBoxBV());
    ba.AddChild(new NiSphereBV());
    EXPECT_FALSE(ab.IsEqual(ba)) << "the same children in another order";
    VolumePtr abCopy(ab.Clone());
    EXPECT_TRUE(ab.IsEqual(*abCopy));
    // Adding to the copy also shows that it has its own list of children: ab still has two.
    static_cast<NiUnionBV&>(*abCopy).AddChild(new NiSphereBV());
    EXPECT_FALSE(ab.IsEqual(*abCopy)) << "another child count";
}

// Only a sphere adds lines below its kind. Numbers are cut after two decimals, not rounded, so
// 1.239 prints as 1.23, and trailing zeros are dropped, so 2.0 prints as 2.
TEST(NiBoundingVolume, ViewerStrings)
{
    const NiSphereBV sphere(NiPoint3(1.0f, 2.0f, 3.0f), 1.239f);
    EXPECT_EQ(ViewerStrings(sphere, "m_pkModelABV->Type"),
              (std::vector<std::string>{"m_pkModelABV->Type = SPHERE_BV", "     center = (1,2,3)",
                                        "     radius = 1.23"}));
    EXPECT_EQ(ViewerStrings(NiBoxBV(), "v"), std::vector<std::string>{"v = BOX_BV"});
    EXPECT_EQ(ViewerStrings(NiCapsuleBV(), "v"), std::vector<std::string>{"v = CAPSULE_BV"});
    EXPECT_EQ(ViewerStrings(NiHalfSpaceBV(), "v"), std::vector<std::string>{"v = HALFSPACE_BV"});

    NiUnionBV unionBV;
    unionBV.AddChild(new NiBoxBV());
    unionBV.AddChild(new NiSphereBV(NiPoint3::ZERO, 2.0f));
    // Each child is named by its index, and a sphere child brings its own detail lines directly
    // after its name, so a sphere's lines always belong to the entry above them.
    EXPECT_EQ(ViewerStrings(unionBV, "v"),
              (std::vector<std::string>{"v = UNION_BV", "   child 0 = BOX_BV", "   child 1 = SPHERE_BV",
                                        "     center = (0,0,0)", "     radius = 2"}));
}

TEST(NiBoxBV, FitToPointsSharingOneCoordinate)
{
    // All z equal: the coordinate axes, and a half-length of 0.1 where the points do not spread.
    const NiPoint3 points[] = {{0.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f}, {0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f}};
    VolumePtr fitted(NiBoxBV::CreateFittedToPoints(4, points));
    ASSERT_TRUE(fitted);
    // x runs from 0 to 4 and y from 0 to 2, giving the middle (2, 1) and half-lengths 2 and 1. The
    // mean would be (1.25, 0.75), and a box of these sizes around it would miss the point at x =
    // 4.
    const auto& box = static_cast<const NiBoxBV&>(*fitted);
    EXPECT_EQ(box.GetAxis(0), NiPoint3::UNIT_X);
    EXPECT_EQ(box.GetAxis(1), NiPoint3::UNIT_Y);
    EXPECT_EQ(box.GetAxis(2), NiPoint3::UNIT_Z);
    EXPECT_FLOAT_EQ(box.GetExtent(0), 2.0f);
    EXPECT_FLOAT_EQ(box.GetExtent(1), 1.0f);
    EXPECT_FLOAT_EQ(box.GetExtent(2), 0.1f);
    // The points crowd at x = 0, so their mean is not the middle: the box still holds them all.
    ExpectNear(box.GetCenter(), NiPoint3(2.0f, 1.0f, 2.0f));
}

// The fitted axes are not known in advance here, so the test checks properties instead of numbers:
// unit axes at right angles, every point inside, and no extent larger than needed.
TEST(NiBoxBV, FitToPointsInGeneralPositionHoldsThemAll)
{
    const NiPoint3 points[] = {{0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.5f}, {6.0f, 2.0f, 1.0f}, {1.0f, 3.0f, -0.5f},
                               {4.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f}, {5.0f, 3.5f, -1.0f}};
    VolumePtr fitted(NiBoxBV::CreateFittedToPoints(7, points));
    ASSERT_TRUE(fitted);
    const auto& box = static_cast<const NiBoxBV&>(*fitted);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.GetAxis(i).Length(), 1.0f, 1e-4f);
        for (int j = i + 1; j < 3; ++j) {
            EXPECT_NEAR(box.GetAxis(i).Dot(box.GetAxis(j)), 0.0f, 1e-4f);
        }
    }
    for (const NiPoint3& p : points) {
        // Projecting the offset from the centre onto an axis gives the point's coordinate in the
        // box's own frame, which must not exceed the extent there.
        const NiPoint3 local = p - box.GetCenter();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(std::fabs(local.Dot(box.GetAxis(i))), box.GetExtent(i) + 1e-4f);
        }
    }
    // Tight: every face has a point on it.
    for (int i = 0; i < 3; ++i) {
        // Finds the point farthest from the centre along this axis. Without this check a box that
        // is far too big would pass the test above.
        float most = 0.0f;
        for (const NiPoint3& p : points) {
            most = std::fmax(most, std::fabs((p - box.GetCenter()).Dot(box.GetAxis(i))));
        }
        EXPECT_NEAR(most, box.GetExtent(i), 1e-4f);
    }
}

// No points, whether by count or by a null array, means no box. The count is reduced to 16 bits
// first, so 0x10000 becomes 0 and is treated as empty.
TEST(NiBoxBV, FitToNoPointsMakesNone)
{
    const NiPoint3 point(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(NiBoxBV::CreateFittedToPoints(0, &point), nullptr);
    EXPECT_EQ(NiBoxBV::CreateFittedToPoints(3, nullptr), nullptr);
    EXPECT_EQ(NiBoxBV::CreateFittedToPoints(0x10000, &point), nullptr) << "the count is taken as 16 bits";

    // 0x10001 reduces to 1, so the single point passed in is all that gets read.
    VolumePtr single(NiBoxBV::CreateFittedToPoints(0x10001, &point));
    ASSERT_TRUE(single) << "0x10001 is one point";
    const auto& box = static_cast<const NiBoxBV&>(*single);
    EXPECT_EQ(box.GetCenter(), point);
    // One point has no spread along any axis, so each half-length takes the minimum of 0.1, as the
    // flat axis does in the fit above.
    EXPECT_FLOAT_EQ(box.GetExtent(0), 0.1f);
    EXPECT_FLOAT_EQ(box.GetExtent(1), 0.1f);
    EXPECT_FLOAT_EQ(box.GetExtent(2), 0.1f);
}

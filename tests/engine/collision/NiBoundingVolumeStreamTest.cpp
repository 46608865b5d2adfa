// Bounding-volume stream blocks, read through a NIF file as the collision data reads them.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::BlockBytes;
using test::VolumePtr;

// `depth` unions, each holding the next, the innermost holding one unit sphere.
BlockBytes NestedUnions(unsigned int depth)
{
    // For depth 2 the block reads: union, 1, union, 1, sphere, centre, radius. Each union states
    // one child, and that child follows directly, so no closing mark is needed.
    BlockBytes bytes;
    for (unsigned int i = 0; i < depth; ++i) {
        bytes.I32(NiBoundingVolume::UNION_BV).U32(1);
    }
    bytes.I32(NiBoundingVolume::SPHERE_BV).Point(0.0f, 0.0f, 0.0f).F32(1.0f);
    return bytes;
}

} // namespace

// Each volume is written and read back, then compared by kind and by IsEqual. The set includes a
// union inside a union, default volumes and an empty union, so nesting and a child count of 0 are
// covered too.
TEST(NiBoundingVolumeStream, EveryKindReadsBackEqual)
{
    std::vector<VolumePtr> volumes;
    volumes.emplace_back(new NiSphereBV(NiPoint3(1.0f, -2.0f, 3.5f), 4.25f));
    const float extents[3] = {0.5f, 1.5f, 2.5f};
    volumes.emplace_back(
        new NiBoxBV(extents, NiPoint3(5.0f, 6.0f, 7.0f), NiPoint3::UNIT_Y, NiPoint3::UNIT_Z, NiPoint3::UNIT_X));
    volumes.emplace_back(new NiCapsuleBV(0.5f, 2.0f, NiPoint3(1.0f, 1.0f, 1.0f), NiPoint3::UNIT_Z));
    volumes.emplace_back(new NiHalfSpaceBV(NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3(0.0f, 2.0f, 0.0f)));
    auto* inner = new NiUnionBV();
    inner->AddChild(new NiSphereBV(NiPoint3(9.0f, 9.0f, 9.0f), 0.25f));
    inner->AddChild(new NiHalfSpaceBV());
    auto* outer = new NiUnionBV();
    outer->AddChild(new NiCapsuleBV());
    outer->AddChild(inner);
    outer->AddChild(new NiBoxBV());
    volumes.emplace_back(outer);
    volumes.emplace_back(new NiUnionBV());

    for (const VolumePtr& volume : volumes) {
        SCOPED_TRACE(volume->GetType());
        VolumePtr reloaded = test::ReloadVolume(*volume);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->GetType(), volume->GetType());
        EXPECT_TRUE(reloaded->IsEqual(*volume));
    }

    // The half-space's centre travels too, though equality ignores it; the capsule's segment is rebuilt.
    const auto& halfSpace = static_cast<const NiHalfSpaceBV&>(*volumes[3]);
    VolumePtr reloadedHalfSpace = test::ReloadVolume(halfSpace);
    EXPECT_EQ(static_cast<const NiHalfSpaceBV&>(*reloadedHalfSpace).GetCenter(), halfSpace.GetCenter());
    VolumePtr reloadedCapsule = test::ReloadVolume(*volumes[2]);
    // The core runs from centre - (extent - radius) * direction. With extent 2 and radius 0.5 the
    // half-length is 1.5, so z starts at 1 - 1.5 = -0.5.
    EXPECT_EQ(static_cast<const NiCapsuleBV&>(*reloadedCapsule).GetSegmentOrigin(), NiPoint3(1.0f, 1.0f, -0.5f));
}

TEST(NiBoundingVolumeStream, BlockLayoutIsTheKindThenTheData)
{
    // A box written by hand reads as the box it describes.
    BlockBytes bytes;
    // A box block holds the centre, the three axes and then the three extents. All values differ,
    // so any two that were swapped would fail the comparison.
    bytes.I32(NiBoundingVolume::BOX_BV).Point(1.0f, 2.0f, 3.0f);
    bytes.Point(0.0f, 1.0f, 0.0f).Point(-1.0f, 0.0f, 0.0f).Point(0.0f, 0.0f, 1.0f);
    bytes.F32(4.0f).F32(5.0f).F32(6.0f);
    VolumePtr volume;
    ASSERT_TRUE(test::LoadVolumeBlock(bytes.Data(), volume));
    ASSERT_TRUE(volume);
    const float extents[3] = {4.0f, 5.0f, 6.0f};
    EXPECT_TRUE(volume->IsEqual(
        NiBoxBV(extents, NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3::UNIT_Y, -NiPoint3::UNIT_X, NiPoint3::UNIT_Z)));

    // A half-space's plane is taken as read, not normalised.
    BlockBytes plane;
    // The order is normal, constant, centre. The normal has length 2 and keeps it, whereas the
    // constructor and SetPlane would scale it to 1.
    plane.I32(NiBoundingVolume::HALFSPACE_BV).Point(0.0f, 2.0f, 0.0f).F32(3.0f).Point(0.0f, 1.5f, 0.0f);
    ASSERT_TRUE(test::LoadVolumeBlock(plane.Data(), volume));
    ASSERT_TRUE(volume);
    const auto& halfSpace = static_cast<const NiHalfSpaceBV&>(*volume);
    EXPECT_EQ(halfSpace.GetNormal(), NiPoint3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(halfSpace.GetConstant(), 3.0f);
    EXPECT_EQ(halfSpace.GetCenter(), NiPoint3(0.0f, 1.5f, 0.0f));
}

// The sphere takes the first point as its centre and the last number, 2.5, as its radius. The
// values 4 to 11 in between do not reach the volume.
TEST(NiBoundingVolumeStream, KindThreeBlockReadsAsASphere)
{
    BlockBytes bytes;
    bytes.I32(3).Point(1.0f, 2.0f, 3.0f).Point(4.0f, 5.0f, 6.0f).Point(7.0f, 8.0f, 9.0f);
    bytes.F32(10.0f).F32(11.0f).F32(2.5f);
    VolumePtr volume;
    ASSERT_TRUE(test::LoadVolumeBlock(bytes.Data(), volume));
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->IsEqual(NiSphereBV(NiPoint3(1.0f, 2.0f, 3.0f), 2.5f)));
}

// An unknown kind is not an error: the load succeeds and yields no volume. The values tried lie
// below and above the known kinds.
TEST(NiBoundingVolumeStream, UnknownKindsMakeNoVolume)
{
    for (int kind : {-1, 6, 0x7FFFFFFF}) {
        SCOPED_TRACE(kind);
        BlockBytes bytes;
        bytes.I32(kind);
        VolumePtr volume;
        EXPECT_TRUE(test::LoadVolumeBlock(bytes.Data(), volume));
        EXPECT_FALSE(volume);
    }

    // Inside a union an unknown child is dropped: the union has one child less.
    BlockBytes bytes;
    bytes.I32(NiBoundingVolume::UNION_BV).U32(2);
    bytes.I32(NiBoundingVolume::SPHERE_BV).Point(0.0f, 0.0f, 0.0f).F32(1.0f);
    // The unknown child is its kind alone, with no data after it, since the reader cannot tell how
    // much there would be to skip.
    bytes.I32(9);
    VolumePtr volume;
    ASSERT_TRUE(test::LoadVolumeBlock(bytes.Data(), volume));
    ASSERT_TRUE(volume);
    EXPECT_EQ(static_cast<const NiUnionBV&>(*volume).GetChildCount(), 1u);
}

// Nesting of exactly the permitted depth must load. The loop then walks down the first children
// and counts the unions until it meets the sphere, which shows that no level was lost on the way.
TEST(NiBoundingVolumeStream, DeepUnionsUpToTheLimitLoad)
{
    VolumePtr volume;
    ASSERT_TRUE(test::LoadVolumeBlock(NestedUnions(NiBoundingVolume::MAX_STREAM_UNION_DEPTH).Data(), volume));
    ASSERT_TRUE(volume);
    const NiBoundingVolume* level = volume.get();
    unsigned int depth = 0;
    while (level->GetType() == NiBoundingVolume::UNION_BV) {
        ++depth;
        level = static_cast<const NiUnionBV*>(level)->GetChild(0);
        ASSERT_TRUE(level);
    }
    EXPECT_EQ(depth, NiBoundingVolume::MAX_STREAM_UNION_DEPTH);
}

// These blocks must fail as a whole and leave no volume, unlike an unknown kind, which is passed
// over. The three cases are one level beyond the limit, 1000 children stated with data for one,
// and the largest 32-bit count with no child data at all.
TEST(NiBoundingVolumeStream, HostileUnionsFailTheLoad)
{
    VolumePtr volume;
    EXPECT_FALSE(test::LoadVolumeBlock(NestedUnions(NiBoundingVolume::MAX_STREAM_UNION_DEPTH + 1).Data(), volume))
        << "one union too deep";
    EXPECT_FALSE(volume);

    BlockBytes lying;
    lying.I32(NiBoundingVolume::UNION_BV).U32(1000);
    lying.I32(NiBoundingVolume::SPHERE_BV).Point(0.0f, 0.0f, 0.0f).F32(1.0f);
    EXPECT_FALSE(test::LoadVolumeBlock(lying.Data(), volume)) << "a child count the block cannot hold";
    EXPECT_FALSE(volume);

    BlockBytes huge;
    huge.I32(NiBoundingVolume::UNION_BV).U32(0xFFFFFFFFu);
    EXPECT_FALSE(test::LoadVolumeBlock(huge.Data(), volume));
    EXPECT_FALSE(volume);
}

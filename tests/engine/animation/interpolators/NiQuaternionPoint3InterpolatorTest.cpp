// Quaternion and point interpolators: poses and keyed data, the update rules (absent values, the
// same time twice), collapsing, time ranges (Euler axes included), range copies, cloning,
// equality, streams, malformed links and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/interpolators/NiQuaternionInterpolator.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::MakeKey;
using test::NewKeys;
using test::RotationAboutZ;

namespace {

using T = AnimKeyType;

// Marks an absent value. For these interpolators a value is absent only when all its components
// hold the marker, so one ordinary component makes it present.
constexpr float INVALID = -FLT_MAX;

// Wraps a key array in a data block. The type must match the class the keys were built with, and
// the count must match the array, except for Euler keys, where the callers pass 1 however many
// keys the axes hold.
NiPointer<NiRotData> RotData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiRotData> data(new NiRotData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// The counterpart for positions; the new block takes over the array passed in.
NiPointer<NiPosData> PosData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiPosData> data(new NiPosData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

NiPointer<NiPosData> Path()  // 0 -> (0, 0, 0), 1 -> (10, 0, 0), 2 -> (20, 0, 0)
{
    // Linear keys rising by 10 per time unit make expected values easy to work out: time 1.5 gives
    // x = 15 and time 0.5 gives x = 5.
    return PosData(T::Linear,
                   NewKeys(T::Linear, {MakeKey<PositionKey>(0, {0, 0, 0}), MakeKey<PositionKey>(1, {10, 0, 0}),
                                       MakeKey<PositionKey>(2, {20, 0, 0})}),
                   3);
}

NiPointer<NiRotData> Turn()  // step rotations about z: 0 at 0, 1 at 1, 2 at 2
{
    // Step keys hold their value until the next key, so time 1.5 gives exactly the rotation of key
    // 1. No blending takes place, which lets the tests compare rotations for equality.
    return RotData(
        T::Step,
        NewKeys(T::Step, {MakeKey<RotationKey>(0, RotationAboutZ(0)), MakeKey<RotationKey>(1, RotationAboutZ(1)),
                          MakeKey<RotationKey>(2, RotationAboutZ(2))}),
        3);
}

} // namespace

TEST(NiQuaternionPoint3Interpolator, PosesAnswerAtAnyTimeAndAreConstant)
{
    NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(RotationAboutZ(0.5f)));
    NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator(NiPoint3(1, 2, 3)));
    // A pose has no keys and so no time range; a negative time must answer like any other.
    for (const float time : {0.0f, 5.0f, -2.0f}) {
        NiQuaternion q;
        NiPoint3 p;
        EXPECT_TRUE(rotation->UpdateQuaternion(time, nullptr, q)) << time;
        EXPECT_EQ(q, RotationAboutZ(0.5f));
        EXPECT_TRUE(point->UpdatePoint3(time, nullptr, p)) << time;
        EXPECT_EQ(p, NiPoint3(1, 2, 3));
    }
    EXPECT_TRUE(rotation->IsChannelConstant(0));
    EXPECT_TRUE(point->IsChannelConstant(0));
    EXPECT_EQ(rotation->GetChannelCount(), 1u);
    EXPECT_EQ(rotation->GetChannelKeyContent(0), AnimKeyContent::Rotation);
    // Channel 4 does not exist on an interpolator with a single channel, yet the query still
    // answers.
    EXPECT_EQ(point->GetChannelKeyContent(4), AnimKeyContent::Position) << "any channel answers for channel 0";
    EXPECT_TRUE(rotation->SupportsQuaternion());
    EXPECT_FALSE(rotation->SupportsPoint3());
    EXPECT_TRUE(point->SupportsPoint3());
    EXPECT_FALSE(point->SupportsTransform());

    // Only a value with every component at the marker is absent.
    EXPECT_TRUE(
        NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(INVALID, INVALID, 0)))->IsChannelConstant(0));
    // A default interpolator has neither data nor a present value, so there is no constant to
    // report.
    EXPECT_FALSE(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator())->IsChannelConstant(0));
    EXPECT_FALSE(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator())->IsChannelConstant(0));
    // This one has keys that change the rotation over time, so its channel is not constant.
    EXPECT_FALSE(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(Turn()))->IsChannelConstant(0));

    // The data is set first so that the next call has something to drop. If the link stayed, the
    // keys would compete with the new pose.
    point->SetPoint3Data(Path());
    point->SetConstantValue(NiPoint3(4, 5, 6));
    EXPECT_EQ(point->GetPoint3Data(), nullptr) << "a pose drops the data";
    EXPECT_EQ(point->GetPoint3Value(), NiPoint3(4, 5, 6));
}

TEST(NiQuaternionPoint3Interpolator, AnAbsentValueLeavesTheOutputAlone)
{
    // Two ways of having nothing to sample: no data block at all, and a block without keys. Both
    // must behave alike. Nothing else refers to the new block, so the interpolator keeps it alive.
    for (NiRotData* data : {static_cast<NiRotData*>(nullptr), new NiRotData()}) {
        NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(data));
        // The output starts with a recognisable value, so a write on the failing path would show.
        NiQuaternion q(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_FALSE(rotation->UpdateQuaternion(1.0f, nullptr, q));
        EXPECT_EQ(q, NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
        // A failed update must not record its time. Otherwise a second call at the same time could
        // be taken for a repeat and answered from a stored value that is absent.
        EXPECT_EQ(rotation->GetLastUpdateTime(), NiInterpolator::NO_TIME);
    }
    for (NiPosData* data : {static_cast<NiPosData*>(nullptr), new NiPosData()}) {
        NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator(data));
        NiPoint3 p(7, 7, 7);
        EXPECT_FALSE(point->UpdatePoint3(1.0f, nullptr, p));
        EXPECT_EQ(p, NiPoint3(7, 7, 7));
        EXPECT_EQ(point->GetLastUpdateTime(), NiInterpolator::NO_TIME);
    }
}

TEST(NiQuaternionPoint3Interpolator, TheSameTimeAgainAnswersTheStoredValue)
{
    NiPointer<NiPosData> path = Path();
    NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator(path));
    NiPoint3 p;
    ASSERT_TRUE(point->UpdatePoint3(1.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(15, 0, 0));
    // Time 1.5 lies between keys 1 and 2, and the index names the earlier of the two.
    EXPECT_EQ(point->GetLastKeyIndex(), 1u);
    // The keys are swapped inside the shared data block, so the interpolator is not told. This
    // exposes whether the next update reads the keys or its stored value.
    path->ReplaceKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, {-1, -1, -1})}), 1, T::Linear);
    ASSERT_TRUE(point->UpdatePoint3(1.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(15, 0, 0)) << "the new keys are not read at the same time";
    // A different time forces a fresh read. The remembered index 1 now lies past the end of the
    // one-key array, so sampling has to cope with an outdated index. A single key answers for
    // every time.
    ASSERT_TRUE(point->UpdatePoint3(1.6f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(-1, -1, -1));

    NiPointer<NiRotData> turn = Turn();
    NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(turn));
    NiQuaternion q;
    ASSERT_TRUE(rotation->UpdateQuaternion(1.5f, nullptr, q));
    EXPECT_EQ(q, RotationAboutZ(1));
    // The key type changes from step to linear along with the array, and the repeated time still
    // gives the old rotation.
    turn->ReplaceKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(3))}), 1, T::Linear);
    ASSERT_TRUE(rotation->UpdateQuaternion(1.5f, nullptr, q));
    EXPECT_EQ(q, RotationAboutZ(1));
    ASSERT_TRUE(rotation->UpdateQuaternion(2.0f, nullptr, q));
    EXPECT_EQ(q, RotationAboutZ(3));

    // An index into the old keys means nothing for a new data block, so setting data has to leave
    // it at 0.
    rotation->SetQuaternionData(Turn());
    EXPECT_EQ(rotation->GetLastKeyIndex(), 0u);
}

TEST(NiQuaternionPoint3Interpolator, CollapseReplacesConstantKeysByThePose)
{
    struct RotationCase {
        const char* what;
        std::function<NiPointer<NiRotData>()> data;
        // Where this is true the value field is not compared, so those cases leave it empty.
        bool keepsData;
        NiQuaternion value;  // afterwards, when the data went
    };
    // Collapsing depends on the key type as well as the values. No keys, a single linear key, or
    // step keys that repeat one value become a pose; Euler data stays even with one key.
    const RotationCase rotations[] = {
        {"0 keys: no data and an absent value", [] { return NiPointer<NiRotData>(new NiRotData()); }, false,
         NiQuaternionInterpolator::INVALID_QUATERNION},
        {"one linear key",
         [] { return RotData(T::Linear, NewKeys(T::Linear, {MakeKey<RotationKey>(1, RotationAboutZ(1))}), 1); }, false,
         RotationAboutZ(1)},
        {"step keys of one value",
         [] {
             return RotData(T::Step,
                            NewKeys(T::Step, {MakeKey<RotationKey>(0, RotationAboutZ(2)),
                                              MakeKey<RotationKey>(1, RotationAboutZ(2))}),
                            2);
         },
         false, RotationAboutZ(2)},
        {"step keys that change", Turn, true, {}},
        {"one Euler key",
         [] {
             // Only the first axis gets a key. Release hands the array from its holder to the data
             // block, so that it has one owner.
             auto euler = test::MakeEulerKeys({MakeFloatKey(0, 1)}, {}, {});
             return RotData(T::Euler, euler->Release(), 1);
         },
         true,
         {}},
    };
    for (const RotationCase& c : rotations) {
        SCOPED_TRACE(c.what);
        NiPointer<NiQuaternionInterpolator> interpolator(new NiQuaternionInterpolator(c.data()));
        interpolator->CollapseConstant();
        // Stops the case on a mismatch, because the value below has meaning only once the data is
        // gone.
        ASSERT_EQ(interpolator->GetQuaternionData() != nullptr, c.keepsData);
        if (!c.keepsData) {
            EXPECT_EQ(interpolator->GetQuaternionValue(), c.value);
        }
    }

    struct PointCase {
        const char* what;
        std::function<NiPointer<NiPosData>()> data;
        bool keepsData;
        NiPoint3 value;
    };
    // Linear keys of one value collapse, but Bezier keys of one value do not: their tangents can
    // bend the curve away from that value between the keys.
    const PointCase points[] = {
        {"0 keys", [] { return NiPointer<NiPosData>(new NiPosData()); }, false, NiPoint3Interpolator::INVALID_POINT3},
        {"one TCB key",
         [] {
             // A single key has no neighbour to interpolate towards, so the position is constant
             // even for a curved type. Its time of 2 is lost in the pose.
             return PosData(T::Tcb, NewKeys(T::Tcb, {MakeKey<TcbPositionKey>(2, {1, 2, 3})}), 1);
         },
         false, NiPoint3(1, 2, 3)},
        {"Bezier keys of one value",
         [] {
             return PosData(T::Bezier,
                            NewKeys(T::Bezier, {MakeKey<BezierPositionKey>(0, {1, 2, 3}),
                                                MakeKey<BezierPositionKey>(1, {1, 2, 3})}),
                            2);
         },
         true,
         {}},
        {"linear keys of one value",
         [] {
             // All three keys must agree; the moving path below differs from key to key and is
             // kept.
             return PosData(T::Linear,
                            NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 2, 3}), MakeKey<PositionKey>(1, {1, 2, 3}),
                                                MakeKey<PositionKey>(2, {1, 2, 3})}),
                            3);
         },
         false, NiPoint3(1, 2, 3)},
        {"a moving path", Path, true, {}},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.what);
        NiPointer<NiPoint3Interpolator> interpolator(new NiPoint3Interpolator(c.data()));
        interpolator->CollapseConstant();
        ASSERT_EQ(interpolator->GetPoint3Data() != nullptr, c.keepsData);
        if (!c.keepsData) {
            EXPECT_EQ(interpolator->GetPoint3Value(), c.value);
        }
    }

    NiPointer<NiPoint3Interpolator> pose(new NiPoint3Interpolator(NiPoint3(1, 1, 1)));
    // Without data there is nothing to collapse. Treating that like a block with 0 keys would
    // overwrite the pose with the absent value.
    pose->CollapseConstant();
    EXPECT_EQ(pose->GetPoint3Value(), NiPoint3(1, 1, 1)) << "no data: nothing changes";
}

TEST(NiQuaternionPoint3Interpolator, TimeRangesSpanTheKeysAndTheEulerAxes)
{
    // Both outputs start at a time that no key uses, so an output left unwritten would show.
    float begin = -9.0f;
    float end = -9.0f;
    // The range is the union over the axes: 1 to 2 on the first, nothing on the second, and 4 on
    // the third, giving 1 to 4. The empty axis must not pull the start down to 0.
    auto euler = test::MakeEulerKeys({MakeFloatKey(1, 0), MakeFloatKey(2, 1)}, {}, {MakeFloatKey(4, 0.5f)});
    NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(RotData(T::Euler, euler->Release(), 1)))
        ->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 1.0f);
    EXPECT_EQ(end, 4.0f);

    NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(Turn()))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 2.0f);
    NiPointer<NiPoint3Interpolator>(
        new NiPoint3Interpolator(PosData(
            T::Linear, NewKeys(T::Linear, {MakeKey<PositionKey>(0.5f, {0, 0, 0}), MakeKey<PositionKey>(3, {1, 1, 1})}),
            2)))
        ->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.5f);
    EXPECT_EQ(end, 3.0f);
    // Without keys both outputs are set to 0. They still hold 0.5 and 3 from the previous call, so
    // the check proves that they are written.
    NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(1, 1, 1)))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 0.0f);
}

TEST(NiQuaternionPoint3Interpolator, RangeCopiesCutTheDataAndLeaveTheSourceWhole)
{
    NiPointer<NiPosData> path = Path();
    NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator(path));
    NiPoint3 p;
    // Sampling first moves the key index to 1, so the 0 expected of the copy shows that it does
    // not inherit the position.
    ASSERT_TRUE(point->UpdatePoint3(1.5f, nullptr, p));
    // The keys at 1 and 2 both fall in the range, so its ends are included. Their times are
    // shifted by the start of the range and become 0 and 1.
    const NiInterpolatorPtr pointCopy = point->CopyForTimeRange(1.0f, 2.0f);
    const auto* pointCut = NiTypeCastTo<NiPoint3Interpolator>(pointCopy);
    ASSERT_NE(pointCut, nullptr);
    ASSERT_NE(pointCut->GetPoint3Data(), nullptr);
    EXPECT_NE(pointCut->GetPoint3Data(), path.Get());
    ASSERT_EQ(pointCut->GetPoint3Data()->GetNumKeys(), 2u);
    EXPECT_EQ(pointCut->GetPoint3Data()->GetKeys()->m_fTime, 0.0f);
    EXPECT_EQ(pointCut->GetLastKeyIndex(), 0u);
    EXPECT_EQ(path->GetNumKeys(), 3u);

    NiPointer<NiRotData> turn = Turn();
    NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(turn));
    // Only the key at time 1 lies inside 0.5 to 1.5, and it moves to 1 - 0.5 = 0.5. No keys are
    // added at the ends of the range.
    const NiInterpolatorPtr rotationCopy = rotation->CopyForTimeRange(0.5f, 1.5f);
    const auto* rotationCut = NiTypeCastTo<NiQuaternionInterpolator>(rotationCopy);
    ASSERT_NE(rotationCut, nullptr);
    ASSERT_EQ(rotationCut->GetQuaternionData()->GetNumKeys(), 1u);
    EXPECT_EQ(rotationCut->GetQuaternionData()->GetKeys()->m_fTime, 0.5f);
    EXPECT_EQ(turn->GetNumKeys(), 3u);

    // Unlike the copies above, this edits the interpolator's own data: keys at -1 and 3 are added
    // to the three present, which gives 5.
    rotation->EnsureKeysAtRange(-1.0f, 3.0f);
    EXPECT_EQ(turn->GetNumKeys(), 5u);
    // Only time 4 needs a new key, so the count goes from 3 to 4.
    point->EnsureKeysAtRange(0.0f, 4.0f);
    EXPECT_EQ(path->GetNumKeys(), 4u) << "a key at 0 exists already";

    NiPointer<NiPoint3Interpolator> pose(new NiPoint3Interpolator(NiPoint3(2, 2, 2)));
    // A pose has no keys to cut, so its copy is simply an equal pose.
    const NiInterpolatorPtr poseCopy = pose->CopyForTimeRange(0.0f, 1.0f);
    EXPECT_TRUE(poseCopy->IsEqualTo(pose));
}

TEST(NiQuaternionPoint3Interpolator, ClonesShareTheDataAndEqualityNeedsEqualData)
{
    NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator(Path()));
    NiPoint3 p;
    // Sampling first gives the interpolator a stored value and a key index, so the clone has state
    // to carry over.
    ASSERT_TRUE(point->UpdatePoint3(1.5f, nullptr, p));
    const NiPointer<NiPoint3Interpolator> pointClone(static_cast<NiPoint3Interpolator*>(point->Clone()));
    // The clone points to the same block, so editing the keys through one of them affects the
    // other. CopyForTimeRange is the call that yields separate data.
    EXPECT_EQ(pointClone->GetPoint3Data(), point->GetPoint3Data());
    EXPECT_EQ(pointClone->GetPoint3Value(), NiPoint3(15, 0, 0));
    EXPECT_EQ(pointClone->GetLastKeyIndex(), 1u);
    EXPECT_TRUE(pointClone->IsEqualTo(point));

    NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(Turn()));
    const NiPointer<NiQuaternionInterpolator> rotationClone(static_cast<NiQuaternionInterpolator*>(rotation->Clone()));
    EXPECT_EQ(rotationClone->GetQuaternionData(), rotation->GetQuaternionData());
    EXPECT_TRUE(rotationClone->IsEqualTo(rotation));

    // The two data blocks are different objects with the same keys, so equality looks at the
    // contents and not at the pointers.
    EXPECT_TRUE(rotation->IsEqualTo(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(Turn()))));
    EXPECT_FALSE(rotation->IsEqualTo(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator())));
    // The comparison is also made the other way round, so a missing block must be handled on
    // either side.
    EXPECT_FALSE(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator())->IsEqualTo(rotation));
    EXPECT_FALSE(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(1, 2, 3)))
                     ->IsEqualTo(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(1, 2, 4)))));
    // Both hold absent values and no data, so only the type tells them apart.
    EXPECT_FALSE(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator())
                     ->IsEqualTo(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator())));
}

TEST(NiQuaternionPoint3Interpolator, StreamsAreTheValueThenTheDataLink)
{
    test::NifFileSpec spec;
    spec.types = {"NiQuaternionInterpolator", "NiPoint3Interpolator"};
    // The rotation is stored with w first, and the -1 stands for an absent data link.
    spec.AddBlock(0, spec.NewBlock().F32(1).F32(0).F32(0).F32(0).I32(-1));
    spec.AddBlock(1, spec.NewBlock().F32(1).F32(2).F32(3).I32(-1));
    spec.tops = {0, 1};
    EXPECT_EQ(test::SaveNif({NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(NiQuaternion::IDENTITY)),
                             NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(1, 2, 3)))}),
              test::BuildNif(spec));

    // Two interpolators share one block, to see whether the sharing survives a save and a load.
    NiPointer<NiPosData> shared = Path();
    NiPointer<NiPoint3Interpolator> first(new NiPoint3Interpolator(shared));
    NiPointer<NiPoint3Interpolator> second(new NiPoint3Interpolator(shared));
    NiPointer<NiQuaternionInterpolator> rotation(new NiQuaternionInterpolator(Turn()));
    NiPointer<NiQuaternionInterpolator> rotationPose(new NiQuaternionInterpolator(RotationAboutZ(0.75f)));
    const std::vector<uint8_t> saved = test::SaveNif({first, second, rotation, rotationPose});
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, saved)) << stream.GetLastErrorText();
    // Plain pointers suffice here, because the smart pointers above keep the originals alive
    // through the loop.
    const NiObject* originals[] = {first, second, rotation, rotationPose};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(stream.GetTopObjectAt(i)->IsEqualTo(originals[i])) << i;
    }
    EXPECT_EQ(NiTypeCastTo<NiPoint3Interpolator>(stream.GetTopObjectAt(0))->GetPoint3Data(),
              NiTypeCastTo<NiPoint3Interpolator>(stream.GetTopObjectAt(1))->GetPoint3Data())
        << "one block, written once";
    // Saving the loaded objects in the same order must reproduce the file byte for byte, which
    // also catches data that loads correctly but is written differently.
    EXPECT_EQ(test::SaveNif({stream.GetTopObjectAt(0), stream.GetTopObjectAt(1), stream.GetTopObjectAt(2),
                             stream.GetTopObjectAt(3)}),
              saved);
}

TEST(NiQuaternionPoint3Interpolator, MalformedDataFailsTheLoadAndLeaksNothing)
{
    struct Case {
        const char* what;
        const char* interpolator;
        // The number of floats ahead of the data link, which depends on the interpolator: 8 for a
        // full transform, 4 for a rotation and 3 for a point. A wrong number would put the link in
        // the wrong place and test something else.
        uint32_t valueFloats;
        const char* data;
        std::vector<uint32_t> dataWords;  // the data block
    };
    const uint32_t linear = static_cast<uint32_t>(T::Linear);
    // The first four cases use empty data blocks, so the type of the linked block is the only
    // error. The others link to the right type but claim more keys than the few words in the block
    // can hold.
    const Case cases[] = {
        {"a transform interpolator linked to position data", "NiTransformInterpolator", 8, "NiPosData", {0}},
        {"a quaternion interpolator linked to position data", "NiQuaternionInterpolator", 4, "NiPosData", {0}},
        {"a point interpolator linked to rotation data", "NiPoint3Interpolator", 3, "NiRotData", {0}},
        {"a point interpolator linked to transform data", "NiPoint3Interpolator", 3, "NiTransformData", {0, 0, 0}},
        {"a position count larger than the block", "NiPoint3Interpolator", 3, "NiPosData", {0x08000000, linear, 0, 0}},
        {"a rotation count larger than the block", "NiQuaternionInterpolator", 4, "NiRotData", {5, linear, 0, 0, 0}},
        {"a transform position count larger than the block",
         "NiTransformInterpolator",
         8,
         "NiTransformData",
         {0, 0x00100000, linear, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::NifFileSpec spec;
        spec.types = {c.interpolator, c.data};
        test::NifBytes block = spec.NewBlock();
        for (uint32_t i = 0; i < c.valueFloats; ++i) {
            block.F32(1);
        }
        // The link is the index of the data block, which is added next as block 1.
        spec.AddBlock(0, block.I32(1));
        test::NifBytes dataBlock = spec.NewBlock();
        for (const uint32_t word : c.dataWords) {
            dataBlock.U32(word);
        }
        spec.AddBlock(1, dataBlock);
        spec.tops = {0};
        const std::vector<uint8_t> file = test::BuildNif(spec);
        // Counted once the file bytes are ready and before the stream exists, so that only what
        // the load allocates can change the number.
        const uint64_t before = test::LiveEngineBlocks();
        {
            // The inner scope destroys the stream before the second count; objects that it still
            // held would otherwise look like leaks.
            NifStream stream;
            EXPECT_FALSE(test::LoadNif(stream, file));
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
            // A failed load must not leave a partly linked interpolator among the top objects.
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
        EXPECT_EQ(test::LiveEngineBlocks(), before) << "everything the load made is gone";
    }
}

TEST(NiQuaternionPoint3Interpolator, DebugLinesCarryTheValueAndTheData)
{
    const std::vector<std::string> rotationLines =
        test::DebugLines(NiPointer<NiQuaternionInterpolator>(new NiQuaternionInterpolator(NiQuaternion::IDENTITY)));
    // Five lines from the base classes come first, so the interpolator's own lines start at index
    // 5. The size is asserted because the indexing below relies on it.
    ASSERT_EQ(rotationLines.size(), 8u);
    EXPECT_EQ(rotationLines[5], "--- NiQuaternionInterpolator ---");
    EXPECT_EQ(rotationLines[6], "m_kQuaternionValue: (w=1,x=0,y=0,z=0)");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the equals sign is left open.
    EXPECT_EQ(rotationLines[7].rfind("m_spQuaternionData = ", 0), 0u);

    const std::vector<std::string> pointLines =
        test::DebugLines(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator(NiPoint3(1, -2, 0.5f))));
    ASSERT_EQ(pointLines.size(), 8u);
    EXPECT_EQ(pointLines[5], "--- NiPoint3Interpolator ---");
    EXPECT_EQ(pointLines[6], "m_kPoint3Value = (1,-2,0.5)");
    EXPECT_EQ(pointLines[7].rfind("m_spPoint3Data = ", 0), 0u);
}

TEST(NiQuaternionPoint3Interpolator, SetKeysMovesAnArrayInWithoutReleasingTheOldOne)
{
    NiPointer<NiPosData> source = Path();
    // Keeps a plain pointer to the array, which is needed later to check its identity and to hand
    // it back.
    AnimKey* keys = source->GetKeys();
    NiPointer<NiPoint3Interpolator> point(new NiPoint3Interpolator());
    // From here until the next line two data blocks refer to the same array. The source has to let
    // go of it, or both would release it.
    point->SetKeys(keys, 3, T::Linear);  // the interpolator makes its data block
    source->SetKeys(nullptr, 0, T::None);  // the array now belongs to the interpolator's block
    ASSERT_NE(point->GetPoint3Data(), nullptr);
    // The same address shows that the array was moved and not copied.
    EXPECT_EQ(point->GetPoint3Data()->GetKeys(), keys);
    NiPoint3 p;
    ASSERT_TRUE(point->UpdatePoint3(0.5f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(5, 0, 0));
    EXPECT_EQ(point->GetLastKeyIndex(), 0u);

    // A count of 0 empties the block without releasing: the caller keeps the array.
    point->SetKeys(nullptr, 0, T::None);
    // The block itself stays, now empty, and the local pointer is the only remaining hold on the
    // array.
    EXPECT_EQ(point->GetPoint3Data()->GetNumKeys(), 0u);
    // The source takes the array over again and releases it in the end; without this step it would
    // leak.
    source->ReplaceKeys(keys, 3, T::Linear);  // back where it is released
    NiPointer<NiPoint3Interpolator> empty(new NiPoint3Interpolator());
    // With no keys to hold and no block yet, none is created, unlike the call with three keys
    // above.
    empty->SetKeys(nullptr, 0, T::None);
    EXPECT_EQ(empty->GetPoint3Data(), nullptr);
}

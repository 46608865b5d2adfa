// The transform interpolator: round trips through NIF files that sample alike, the update rules
// (poses beside keys, absent values, the same time twice), collapsing, channel queries, time ranges
// (Euler axes included), range copies, cloning, equality, the stream form and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::MakeKey;
using test::NewKeys;
using test::RotationAboutZ;

namespace {

using T = AnimKeyType;

// Scale value that counts as absent: a pose built with it answers false to IsScaleValid.
constexpr float INVALID = -FLT_MAX;

// Sets tension and bias only; the remaining fields keep what MakeKey gave them.
TcbPositionKey Tcb(float time, const NiPoint3& point, float tension, float bias)
{
    TcbPositionKey key = MakeKey<TcbPositionKey>(time, point);
    key.m_fTension = tension;
    key.m_fBias = bias;
    return key;
}

// Derived fields filled, as a load fills them.
AnimKey* Filled(AnimKeyContent content, T type, AnimKey* keys, uint32_t count)
{
    // The derived fields are written in place and the same array is returned, so the call can be
    // nested inside a Replace call. The stride comes from content and type, so both must match the
    // real key class in the array, or the walk over the keys would step wrongly.
    AnimKeyOps::FillDerived(content, type, keys, count, AnimKeyOps::KeySize(content, type));
    return keys;
}

// Bezier rotations, TCB positions and linear scales.
NiPointer<NiTransformData> CurvedData()
{
    // The tracks end at different times on purpose: rotations at 2.5, positions at 2 and scales at
    // 3. A sample at 2.2 is therefore past the last position key while the other two tracks are
    // still between keys.
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplaceRotationKeys(Filled(AnimKeyContent::Rotation, T::Bezier,
                                     NewKeys(T::Bezier, {MakeKey<BezierRotationKey>(0, RotationAboutZ(0)),
                                                         MakeKey<BezierRotationKey>(1, RotationAboutZ(1.2f)),
                                                         MakeKey<BezierRotationKey>(2.5f, RotationAboutZ(0.4f))}),
                                     3),
                              3, T::Bezier);
    data->ReplacePositionKeys(
        Filled(AnimKeyContent::Position, T::Tcb,
               NewKeys(T::Tcb, {Tcb(0, {0, 0, 0}, 0.5f, 0), Tcb(1, {3, 1, 0}, 0, 0.5f), Tcb(2, {1, 4, -2}, -0.5f, 0)}),
               3),
        3, T::Tcb);
    data->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(3, 2)}), 2, T::Linear);
    return data;
}

// The x axis runs from 0.5 to 3, the y axis has no keys and the z axis runs from -1 to 1. Together
// with positions from 0 to 2 this gives a total range of -1 to 3, with both ends set by an Euler
// axis.
NiPointer<NiTransformData> EulerData()
{
    NiPointer<NiTransformData> data(new NiTransformData());
    auto euler = test::MakeEulerKeys({MakeFloatKey(0.5f, 0), MakeFloatKey(3, 1.5f)}, {},
                                     {MakeFloatKey(-1, 0.25f), MakeFloatKey(1, -0.5f)});
    // The count is 1 because a single Euler key stands for the whole rotation track; the four
    // float keys sit inside it, by axis.
    data->ReplaceRotationKeys(euler->Release(), 1, T::Euler);
    data->ReplacePositionKeys(
        NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 0, 0}), MakeKey<PositionKey>(2, {0, 2, 0})}), 2, T::Linear);
    return data;
}

// The count must be the length of the array passed in. The keys go in as they are, without the
// derived fields being filled, so curved keys passed here keep what MakeKey left in them.
NiPointer<NiTransformData> PositionsOnly(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplacePositionKeys(keys, count, type);
    return data;
}

NiQuatTransform Pose(const NiPoint3& translate, const NiQuaternion& rotate, float scale)
{
    return NiQuatTransform(translate, rotate, scale);
}

} // namespace

TEST(NiTransformInterpolator, ReloadedInterpolatorsCompareEqualAndSampleAlike)
{
    const std::function<NiPointer<NiTransformData>()> makers[] = {CurvedData, EulerData};
    for (const auto& make : makers) {
        const NiPointer<NiTransformInterpolator> original(new NiTransformInterpolator(make()));
        const NiObjectPtr reloadedObject = test::RoundTrip(original);
        auto* reloaded = NiTypeCastTo<NiTransformInterpolator>(reloadedObject);
        ASSERT_NE(reloaded, nullptr);
        // Equality is checked before anything is sampled, because an update changes the held value
        // and the held value takes part in IsEqualTo. Both directions are asked, since each side
        // runs the comparison from its own data.
        EXPECT_TRUE(reloaded->IsEqualTo(original)) << "tangents and intermediates are computed again on load";
        EXPECT_TRUE(original->IsEqualTo(reloaded));
        ASSERT_NE(reloaded->GetTransformData(), nullptr);
        EXPECT_NE(reloaded->GetTransformData(), original->GetTransformData());

        // The times lie before the first keys, on keys, between keys and after the last ones. The
        // final step goes back from 4.0 to 1.3, so a search that starts at the last used key index
        // must also cope with time running backwards.
        for (const float time : {-0.5f, 0.0f, 0.25f, 0.8f, 1.0f, 1.6f, 2.2f, 2.5f, 2.9f, 4.0f, 1.3f}) {
            NiQuatTransform expected;
            NiQuatTransform actual;
            ASSERT_TRUE(original->UpdateTransform(time, nullptr, expected)) << time;
            ASSERT_TRUE(reloaded->UpdateTransform(time, nullptr, actual)) << time;
            EXPECT_EQ(actual, expected) << time;
        }
    }

    // The keys are what the values come from.
    NiPointer<NiTransformInterpolator> curved(new NiTransformInterpolator(CurvedData()));
    // Time 1 is exactly the middle position key, so the translate must be that key's point
    // whatever its tension and bias. The scale lies a third of the way from 1 at time 0 to 2 at
    // time 3, which gives 1 + 1/3.
    NiQuatTransform value;
    ASSERT_TRUE(curved->UpdateTransform(1.0f, nullptr, value));
    EXPECT_NEAR((value.GetTranslate() - NiPoint3(3, 1, 0)).Length(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(value.GetScale(), 1.0f + 1.0f / 3.0f);
}

TEST(NiTransformInterpolator, ARotationTrackKeepsThePoseTranslation)
{
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplaceRotationKeys(
        NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(0)), MakeKey<RotationKey>(1, RotationAboutZ(1))}), 2,
        T::Linear);
    // The pose supplies only a translate. Setting the data afterwards leaves it in place, so a
    // part without keys falls back to the pose while the rotation comes from the keys.
    NiPointer<NiTransformInterpolator> interpolator(
        new NiTransformInterpolator(Pose({1, 2, 3}, NiQuatTransform::INVALID_ROTATE, INVALID)));
    interpolator->SetTransformData(data);
    NiQuatTransform value;
    ASSERT_TRUE(interpolator->UpdateTransform(1.0f, nullptr, value)) << "an absent scale does not fail the update";
    EXPECT_EQ(value.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_TRUE(value.IsRotateValid());
    EXPECT_NEAR(value.GetRotate().m_fZ, RotationAboutZ(1).m_fZ, 1e-3f);
    EXPECT_FALSE(value.IsScaleValid());
    EXPECT_EQ(interpolator->GetLastUpdateTime(), 1.0f);

    // A channel is constant only when it has no keys and the pose holds a valid value for it.
    // Channel 0 meets both conditions, channel 1 fails the first, channel 2 fails the second, and
    // channel 3 does not exist.
    EXPECT_TRUE(interpolator->IsChannelConstant(0)) << "no position keys and a valid pose part";
    EXPECT_FALSE(interpolator->IsChannelConstant(1)) << "keys";
    EXPECT_FALSE(interpolator->IsChannelConstant(2)) << "no keys but no valid scale";
    EXPECT_FALSE(interpolator->IsChannelConstant(3));
}

TEST(NiTransformInterpolator, AnAbsentValueFailsEveryUpdate)
{
    // No data and a block without keys must behave alike here, because neither has a pose to fall
    // back on.
    for (NiTransformData* data : {static_cast<NiTransformData*>(nullptr), new NiTransformData()}) {
        NiPointer<NiTransformInterpolator> interpolator(new NiTransformInterpolator(data));
        // Time 1.0 comes twice so that the shortcut for a repeated time can't turn a failure into
        // a success. The last update time stays at NO_TIME after each failed update, so there is
        // no earlier time to match.
        for (const float time : {0.0f, 1.0f, 1.0f}) {
            // Starts out fully valid, so the check for an invalid transform proves that a failed
            // update still writes to its output.
            NiQuatTransform value(NiPoint3(9, 9, 9), NiQuaternion::IDENTITY, 9.0f);
            EXPECT_FALSE(interpolator->UpdateTransform(time, nullptr, value)) << time;
            EXPECT_TRUE(value.IsTransformInvalid()) << "the held value is handed out all the same";
            EXPECT_EQ(interpolator->GetLastUpdateTime(), NiInterpolator::NO_TIME);
        }
    }
}

TEST(NiTransformInterpolator, TheSameTimeAgainAnswersTheHeldValue)
{
    NiPointer<NiTransformData> data =
        PositionsOnly(T::Linear,
                      NewKeys(T::Linear, {MakeKey<PositionKey>(0, {0, 0, 0}), MakeKey<PositionKey>(1, {10, 0, 0}),
                                          MakeKey<PositionKey>(2, {20, 0, 0})}),
                      3);
    NiPointer<NiTransformInterpolator> interpolator(new NiTransformInterpolator(data));
    NiQuatTransform value;
    // Time 1.5 is halfway between the keys at 1 and 2, so x is 10 + 0.5 * 10 = 15. The search
    // stops at the key that begins this segment, index 1.
    ASSERT_TRUE(interpolator->UpdateTransform(1.5f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(15, 0, 0));
    EXPECT_EQ(interpolator->GetLastTransIdx(), 1u);

    // The keys are swapped directly in the block, so the interpolator is not told and keeps its
    // last time of 1.5. Asking for 1.5 again gives the old 15, and 1.6 is the first time that
    // reads the new keys and gives 100.
    data->ReplacePositionKeys(
        NewKeys(T::Linear, {MakeKey<PositionKey>(0, {100, 0, 0}), MakeKey<PositionKey>(5, {100, 0, 0})}), 2, T::Linear);
    // Cleared so that the 15 expected next can only have been written by the second update.
    value = NiQuatTransform();
    ASSERT_TRUE(interpolator->UpdateTransform(1.5f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(15, 0, 0)) << "the new keys are not read at the same time";
    ASSERT_TRUE(interpolator->UpdateTransform(1.6f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(100, 0, 0));

    // It is the same block as before, and setting it still puts all three key indices back to 0.
    // An index kept from one key array could point past the end of a shorter one.
    interpolator->SetTransformData(data);
    EXPECT_EQ(interpolator->GetLastTransIdx(), 0u) << "new data restarts the searches";
    EXPECT_EQ(interpolator->GetLastRotIdx(), 0u);
    EXPECT_EQ(interpolator->GetLastScaleIdx(), 0u);
}

TEST(NiTransformInterpolator, CollapseTurnsConstantTracksIntoThePose)
{
    // Each case carries a function instead of a finished interpolator, so its objects are built
    // only when the loop reaches it. The three key counts are checked only where the data is kept.
    struct Case {
        const char* what;
        std::function<NiPointer<NiTransformInterpolator>()> make;
        bool keepsData;
        uint32_t posKeys, rotKeys, scaleKeys;  // left in the data
        NiQuatTransform value;                 // the held value afterwards
    };
    const Case cases[] = {
        {"linear positions all (1, 2, 3), beside changing rotations",
         [] {
             // Equal linear keys can't produce any other value in between, so the position track
             // becomes the pose translate and its count drops to 0. The rotations differ, which
             // keeps both of their keys and the block itself.
             NiPointer<NiTransformData> data = PositionsOnly(
                 T::Linear,
                 NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 2, 3}), MakeKey<PositionKey>(1, {1, 2, 3}),
                                     MakeKey<PositionKey>(2, {1, 2, 3})}),
                 3);
             data->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(0)),
                                                           MakeKey<RotationKey>(1, RotationAboutZ(1))}),
                                       2, T::Linear);
             return NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(data));
         },
         true, 0, 2, 0, Pose({1, 2, 3}, NiQuatTransform::INVALID_ROTATE, INVALID)},
        {"Bezier positions of one value stay; the valid pose part stays with them",
         [] {
             // The pose translate of (7, 7, 7) differs from the key value of (1, 2, 3), so the
             // expected value shows which one won. Two Bezier keys are not collapsed even when
             // their values match, and the pose is left untouched.
             NiPointer<NiTransformInterpolator> interpolator(
                 new NiTransformInterpolator(Pose({7, 7, 7}, RotationAboutZ(0.5f), INVALID)));
             interpolator->SetTransformData(
                 PositionsOnly(T::Bezier,
                               NewKeys(T::Bezier, {MakeKey<BezierPositionKey>(0, {1, 2, 3}),
                                                   MakeKey<BezierPositionKey>(1, {1, 2, 3})}),
                               2));
             return interpolator;
         },
         true, 2, 0, 0, Pose({7, 7, 7}, RotationAboutZ(0.5f), INVALID)},
        {"one Bezier position key, the only keyed track: the data goes",
         [] {
             // A single key has no segment to curve over, so even a Bezier track collapses to the
             // key's value. No keyed track is left after that, and the interpolator lets go of its
             // data.
             return NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(
                 PositionsOnly(T::Bezier, NewKeys(T::Bezier, {MakeKey<BezierPositionKey>(1, {4, 5, 6})}), 1)));
         },
         false, 0, 0, 0, Pose({4, 5, 6}, NiQuatTransform::INVALID_ROTATE, INVALID)},
        {"step scales all 2 and one linear rotation key",
         [] {
             // Both tracks collapse, one through equal step values and one through having a single
             // key, and the block goes with them. The translate had neither keys nor a pose value,
             // so it stays absent.
             NiPointer<NiTransformData> data(new NiTransformData());
             data->ReplaceScaleKeys(NewKeys(T::Step, {MakeFloatKey(0, 2), MakeFloatKey(1, 2)}), 2, T::Step);
             data->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0.5f, RotationAboutZ(1))}), 1,
                                       T::Linear);
             return NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(data));
         },
         false, 0, 0, 0, Pose(NiQuatTransform::INVALID_TRANSLATE, RotationAboutZ(1), 2)},
        {"one Euler key stays",
         [] {
             // The rotation count is 1 here too, but that one key contains axis tracks of its own,
             // so the rule for single keys does not apply. The key stays and the held rotation
             // remains absent.
             NiPointer<NiTransformData> data(new NiTransformData());
             auto euler = test::MakeEulerKeys({MakeFloatKey(0, 1)}, {}, {});
             data->ReplaceRotationKeys(euler->Release(), 1, T::Euler);
             return NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(data));
         },
         true, 0, 1, 0, NiQuatTransform()},
        {"linear scales that change",
         [] {
             // The scales run from 1 to 2, so both keys stay and the pose scale of 5 is not
             // overwritten by either of them.
             NiPointer<NiTransformData> data(new NiTransformData());
             data->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1, 2)}), 2, T::Linear);
             NiPointer<NiTransformInterpolator> interpolator(
                 new NiTransformInterpolator(Pose({1, 1, 1}, NiQuatTransform::INVALID_ROTATE, 5)));
             interpolator->SetTransformData(data);
             return interpolator;
         },
         true, 0, 0, 2, Pose({1, 1, 1}, NiQuatTransform::INVALID_ROTATE, 5)},
        {"no data: nothing",
         [] {
             return NiPointer<NiTransformInterpolator>(
                 new NiTransformInterpolator(Pose({1, 1, 1}, NiQuatTransform::INVALID_ROTATE, 5)));
         },
         false, 0, 0, 0, Pose({1, 1, 1}, NiQuatTransform::INVALID_ROTATE, 5)},
        {"an empty block goes and the pose parts stay",
         [] {
             // A block with no keys in any track is dropped, and parts that had no keys keep their
             // pose values. Collapsing must not reset the pose just because there was nothing to
             // take from the data.
             NiPointer<NiTransformInterpolator> interpolator(
                 new NiTransformInterpolator(Pose({3, 2, 1}, NiQuatTransform::INVALID_ROTATE, 4)));
             interpolator->SetTransformData(NiPointer<NiTransformData>(new NiTransformData()));
             return interpolator;
         },
         false, 0, 0, 0, Pose({3, 2, 1}, NiQuatTransform::INVALID_ROTATE, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NiPointer<NiTransformInterpolator> interpolator = c.make();
        interpolator->CollapseConstant();
        NiTransformData* data = interpolator->GetTransformData();
        // Stops the test on a mismatch, since the counts below would mean nothing for a block that
        // is wrongly present or missing.
        ASSERT_EQ(data != nullptr, c.keepsData);
        if (data) {
            EXPECT_EQ(data->GetNumPosKeys(), c.posKeys);
            EXPECT_EQ(data->GetNumRotKeys(), c.rotKeys);
            EXPECT_EQ(data->GetNumScaleKeys(), c.scaleKeys);
        }
        // Compares the whole transform, so a part that should be absent but was given a value
        // fails as well.
        EXPECT_EQ(interpolator->GetTransformValue(), c.value);
    }
}

TEST(NiTransformInterpolator, ChannelsMapToTheDataTracks)
{
    NiPointer<NiTransformInterpolator> interpolator(new NiTransformInterpolator(CurvedData()));
    EXPECT_EQ(interpolator->GetChannelCount(), 3u);
    struct Channel {
        uint16_t channel;
        AnimKeyContent content;
        AnimKeyType type;
        uint32_t count;
        uint8_t stride;
    };
    // Channel 0 is position, 1 is rotation and 2 is scale, which reports float content. Channel 3
    // is the first one past the end and 200 is far past it; both must answer with no content, no
    // type and zeros instead of reading some other track.
    const Channel channels[] = {
        {0, AnimKeyContent::Position, T::Tcb, 3, sizeof(TcbPositionKey)},
        {1, AnimKeyContent::Rotation, T::Bezier, 3, sizeof(BezierRotationKey)},
        {2, AnimKeyContent::Float, T::Linear, 2, sizeof(FloatKey)},
        {3, AnimKeyContent::None, T::None, 0, 0},
        {200, AnimKeyContent::None, T::None, 0, 0},
    };
    NiTransformData* data = interpolator->GetTransformData();
    // These are the block's own arrays, so the comparison in the loop shows that a channel hands
    // out the stored keys and not a copy. The order must match the rows of the table above.
    const AnimKey* arrays[] = {data->GetPosKeys(), data->GetRotKeys(), data->GetScaleKeys(), nullptr, nullptr};
    for (uint32_t i = 0; i < std::size(channels); ++i) {
        const Channel& c = channels[i];
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(interpolator->GetChannelKeyContent(c.channel), c.content);
        EXPECT_EQ(interpolator->GetChannelKeyType(c.channel), c.type);
        EXPECT_EQ(interpolator->GetChannelKeyCount(c.channel), c.count);
        EXPECT_EQ(interpolator->GetChannelKeyStride(c.channel), c.stride);
        EXPECT_EQ(interpolator->GetChannelKeys(c.channel), arrays[i]);
        EXPECT_FALSE(interpolator->IsChannelConstant(c.channel));
    }
    EXPECT_TRUE(interpolator->SupportsTransform());
    EXPECT_FALSE(interpolator->SupportsQuaternion());

    // Without data the channel layout still holds: channel 1 reports rotation content, but with no
    // keys and a count of 0. Callers must look at the count before they use the key pointer.
    NiPointer<NiTransformInterpolator> bare(new NiTransformInterpolator());
    EXPECT_EQ(bare->GetChannelKeyCount(1), 0u);
    EXPECT_EQ(bare->GetChannelKeys(1), nullptr);
    EXPECT_EQ(bare->GetChannelKeyContent(1), AnimKeyContent::Rotation);
}

TEST(NiTransformInterpolator, TheTimeRangeCoversEveryTrackAndEulerAxis)
{
    // Neither value is an expected result, so a range that is not written at all would be noticed.
    float begin = -9.0f;
    float end = -9.0f;
    NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(EulerData()))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, -1.0f) << "the z axis starts first";
    EXPECT_EQ(end, 3.0f) << "the x axis ends last";

    // Only the y axis has keys, so it alone must set the range. An empty axis must not add a time
    // of its own.
    NiPointer<NiTransformData> eulerOnly(new NiTransformData());
    auto euler = test::MakeEulerKeys({}, {MakeFloatKey(0.5f, 0), MakeFloatKey(1.5f, 1)}, {});
    eulerOnly->ReplaceRotationKeys(euler->Release(), 1, T::Euler);
    NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(eulerOnly))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.5f) << "axes without keys are skipped; the Euler key's own time is not used";
    EXPECT_EQ(end, 1.5f);

    // The start is shared by all three tracks at 0. The end is the latest of 2.5 for rotations, 2
    // for positions and 3 for scales.
    NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(CurvedData()))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 3.0f);
    // A pose without data has no keys, and the range is then 0 to 0. The end still holds 3 from
    // the call before, so this also checks that both outputs are written.
    NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(Pose({1, 1, 1}, NiQuaternion::IDENTITY, 1)))
        ->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 0.0f);
}

TEST(NiTransformInterpolator, RangeOperationsWorkOnEveryTrack)
{
    NiPointer<NiTransformData> data = CurvedData();
    NiPointer<NiTransformInterpolator> source(new NiTransformInterpolator(data));
    NiQuatTransform value;
    // Moves the stored key indices away from 0 first. Without this, the zeros checked on the copy
    // below would prove nothing about a restart.
    ASSERT_TRUE(source->UpdateTransform(2.2f, nullptr, value));
    ASSERT_GT(source->GetLastTransIdx(), 0u);

    // Only keys inside the range are copied, and their times are counted from its start. The
    // position keys at 1 and 2 survive, the first becoming 1 - 0.5 = 0.5. The rotation key at 2.5
    // lies on the end and is kept, while the scale keys at 0 and 3 both fall outside, so that
    // track is empty.
    const NiInterpolatorPtr copy = source->CopyForTimeRange(0.5f, 2.5f);
    const auto* cut = NiTypeCastTo<NiTransformInterpolator>(copy);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut->GetTransformData(), nullptr);
    EXPECT_NE(cut->GetTransformData(), data.Get()) << "the copy has a block of its own";
    EXPECT_EQ(cut->GetTransformData()->GetNumPosKeys(), 2u);
    EXPECT_EQ(cut->GetTransformData()->GetPosKeys()->m_fTime, 0.5f);
    EXPECT_EQ(cut->GetTransformData()->GetNumRotKeys(), 2u);
    EXPECT_EQ(cut->GetTransformData()->GetNumScaleKeys(), 0u);
    EXPECT_EQ(cut->GetLastTransIdx(), 0u);
    EXPECT_EQ(cut->GetLastRotIdx(), 0u);
    EXPECT_EQ(data->GetNumPosKeys(), 3u) << "the source keeps its keys";

    // Every track starts after -1 and ends before 5, so each gains one key at either end: 3
    // becomes 5 for positions and rotations, and 2 becomes 4 for scales. Unlike the copy above,
    // this changes the source's own block.
    source->EnsureKeysAtRange(-1.0f, 5.0f);
    EXPECT_EQ(data->GetNumPosKeys(), 5u);
    EXPECT_EQ(data->GetNumRotKeys(), 5u);
    EXPECT_EQ(data->GetNumScaleKeys(), 4u);
    // Without data there are no keys to extend, and the call must simply return.
    NiPointer<NiTransformInterpolator>(new NiTransformInterpolator())->EnsureKeysAtRange(0.0f, 1.0f);
}

TEST(NiTransformInterpolator, ClonesShareTheDataAndEqualityNeedsEqualValues)
{
    NiPointer<NiTransformInterpolator> source(new NiTransformInterpolator(CurvedData()));
    NiQuatTransform value;
    // Updating before cloning gives the held value, the key indices and the last time something
    // other than their starting values, so the checks below can tell a copied state from a fresh
    // one.
    ASSERT_TRUE(source->UpdateTransform(1.5f, nullptr, value));
    const NiPointer<NiTransformInterpolator> copy(static_cast<NiTransformInterpolator*>(source->Clone()));
    // The block is shared by pointer, so a change to its keys through one interpolator is seen by
    // the other.
    EXPECT_EQ(copy->GetTransformData(), source->GetTransformData());
    EXPECT_EQ(copy->GetTransformValue(), value);
    EXPECT_EQ(copy->GetLastTransIdx(), source->GetLastTransIdx());
    EXPECT_EQ(copy->GetLastRotIdx(), source->GetLastRotIdx());
    EXPECT_EQ(copy->GetLastUpdateTime(), 1.5f);
    EXPECT_TRUE(copy->IsEqualTo(source));

    NiPointer<NiTransformInterpolator> alike(new NiTransformInterpolator(CurvedData()));
    NiPointer<NiTransformInterpolator> bare(new NiTransformInterpolator());
    EXPECT_TRUE(alike->IsEqualTo(NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(CurvedData()))))
        << "equal blocks, not the same block";
    // The keys are equal in both, so the held value alone decides: the source took its value from
    // the update at 1.5, while this one has never been updated.
    EXPECT_FALSE(alike->IsEqualTo(source)) << "the source's held value changed in its update";
    EXPECT_FALSE(alike->IsEqualTo(bare));
    EXPECT_FALSE(bare->IsEqualTo(alike));
    // Neither side has data and only the scale differs, 1 against 2, which must be enough to make
    // them unequal.
    EXPECT_FALSE(
        NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(Pose({1, 0, 0}, NiQuaternion::IDENTITY, 1)))
            ->IsEqualTo(NiPointer<NiTransformInterpolator>(
                new NiTransformInterpolator(Pose({1, 0, 0}, NiQuaternion::IDENTITY, 2)))));
}

TEST(NiTransformInterpolator, TheBlockIsTheValueThenTheDataLink)
{
    test::NifFileSpec spec;
    spec.types = {"NiTransformInterpolator", "NiTransformData"};
    // The order is translate (1, 2, 3), rotation with w first (1, 0, 0, 0), scale 0.5 and then the
    // index of the data block, 1.
    spec.AddBlock(0, spec.NewBlock().F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(0.5f).I32(1));
    // The data block starts with 0 rotation keys, then 1 position key with its type, time 0 and
    // point (4, 5, 6), and ends with 0 scale keys. A track without keys writes its count alone and
    // no type, so a type written there would shift everything after it.
    spec.AddBlock(
        1, spec.NewBlock().U32(0).U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(4).F32(5).F32(6).U32(0));
    spec.tops = {0};
    NiPointer<NiTransformInterpolator> interpolator(
        new NiTransformInterpolator(Pose({1, 2, 3}, NiQuaternion::IDENTITY, 0.5f)));
    interpolator->SetTransformData(
        PositionsOnly(T::Linear, NewKeys(T::Linear, {MakeKey<PositionKey>(0, {4, 5, 6})}), 1));
    // The saved bytes are compared whole, so any change in field order, width or block order fails
    // here.
    EXPECT_EQ(test::SaveNif({interpolator}), test::BuildNif(spec));

    // Two interpolators over one block: the block is written once and shared again after loading.
    NiPointer<NiTransformData> shared = CurvedData();
    NiPointer<NiTransformInterpolator> first(new NiTransformInterpolator(shared));
    NiPointer<NiTransformInterpolator> second(new NiTransformInterpolator(shared));
    NifStream stream;
    // Both interpolators are top objects and link to the same block. Comparing the loaded
    // pointers, not the contents, shows that the two links lead to one object again and not to two
    // equal ones.
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({first, second}))) << stream.GetLastErrorText();
    EXPECT_EQ(NiTypeCastTo<NiTransformInterpolator>(stream.GetTopObjectAt(0))->GetTransformData(),
              NiTypeCastTo<NiTransformInterpolator>(stream.GetTopObjectAt(1))->GetTransformData());
}

TEST(NiTransformInterpolator, DebugLinesCarryTheValueAndTheData)
{
    NiPointer<NiTransformInterpolator> interpolator(
        new NiTransformInterpolator(Pose({1, 2, 3}, NiQuaternion::IDENTITY, 2)));
    // The first four lines come before the key based section and are only counted here. A line
    // added or removed there moves every index used below.
    std::vector<std::string> lines = test::DebugLines(interpolator);
    ASSERT_EQ(lines.size(), 10u) << "no data, no data lines";
    EXPECT_EQ(lines[4], "--- NiKeyBasedInterpolator ---");
    EXPECT_EQ(lines[5], "--- NiTransformInterpolator ---");
    EXPECT_EQ(lines[6], "--- NiQuatTransform ---");
    EXPECT_EQ(lines[7], "m_kTranslate = (1,2,3)");
    EXPECT_EQ(lines[8], "m_kRotate: (w=1,x=0,y=0,z=0)");
    EXPECT_EQ(lines[9], "m_fScale = 2");

    interpolator->SetTransformData(CurvedData());
    lines = test::DebugLines(interpolator);
    // The data adds seven lines to the ten above. Its own heading is at 13, after three others,
    // and the scale key count comes last at 16.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[13], "--- NiTransformData ---");
    EXPECT_EQ(lines[16], "m_uiNumScaleKeys = 2");
}

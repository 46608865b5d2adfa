// Bool interpolators: the plain and the timeline update over step keys (short pulses, time going
// back), invalid values, collapsing, cloning, range copies, streams and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiBoolTimelineInterpolator.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using test::MakeBoolKey;
using test::NewKeys;

namespace {

using T = AnimKeyType;

// Builds a block whose keys are all step keys. The type is given twice, once for the array that
// NewKeys makes and once for the block, and the two must agree because the block reads the array
// by its type.
NiPointer<NiBoolData> StepKeys(std::initializer_list<BoolKey> keys)
{
    NiPointer<NiBoolData> data(new NiBoolData());
    data->ReplaceKeys(NewKeys(T::Step, keys), static_cast<uint32_t>(keys.size()), T::Step);
    return data;
}

// Runs one interpolator through the times in the given order. The interpolator keeps its search
// state between calls, so the same times in another order can give other values. A refused update
// is reported with its time but still adds an entry, which keeps one value per time.
std::vector<bool> Sample(NiBoolInterpolator& interpolator, const std::vector<float>& times)
{
    std::vector<bool> values;
    for (const float time : times) {
        // Starts at false for each time, so a true from the previous time cannot carry over.
        bool value = false;
        EXPECT_TRUE(interpolator.UpdateBool(time, nullptr, value)) << time;
        values.push_back(value);
    }
    return values;
}

} // namespace

// Both kinds read the same block. Each case makes new interpolators, since an answer depends on
// the samples before it.
TEST(NiBoolInterpolator, TheTimelineReportsPulsesThePlainSearchSkips)
{
    struct Case {
        const char* what;
        // The array behind the list lives as long as the case it initialises in place. A copy of a
        // case would still point to the array of the first one.
        std::initializer_list<BoolKey> keys;
        std::vector<float> times;
        std::vector<bool> plain;
        std::vector<bool> timeline;
    };
    // In the first case 0.9 finds index 0 and 1.5 finds index 2, the false key at 1.1. The plain
    // search answers with that key, while the timeline also sees the true key at 1 that was passed
    // over. At 2.0 the index is still 2, nothing was passed, and both answer false. In the second
    // case the index falls from 1 to 0, and the scan from index 2 to the end meets the true key at
    // 2. In the third both samples find index 0.
    const Case cases[] = {
        {"a pulse between two samples",
         {MakeBoolKey(0, false), MakeBoolKey(1, true), MakeBoolKey(1.1f, false), MakeBoolKey(3, false)},
         {0.9f, 1.5f, 2.0f},
         {false, false, false},
         {false, true, false}},
        {"time going back scans from the key after the previous index to the end",
         {MakeBoolKey(0, false), MakeBoolKey(1, false), MakeBoolKey(2, true), MakeBoolKey(2.1f, false),
          MakeBoolKey(3, false)},
         {1.5f, 0.5f},
         {false, false},
         {false, true}},
        {"time going back inside the first interval scans nothing",
         {MakeBoolKey(0, false), MakeBoolKey(1, false), MakeBoolKey(2, true), MakeBoolKey(2.1f, false),
          MakeBoolKey(3, false)},
         {0.5f, 0.2f},
         {false, false},
         {false, false}},
    };
    for (const Case& c : cases) {
        NiPointer<NiBoolData> data = StepKeys(c.keys);
        NiPointer<NiBoolInterpolator> plain(new NiBoolInterpolator(data));
        NiPointer<NiBoolTimelineInterpolator> timeline(new NiBoolTimelineInterpolator(data));
        EXPECT_EQ(Sample(*plain, c.times), c.plain) << c.what;
        EXPECT_EQ(Sample(*timeline, c.times), c.timeline) << c.what;
    }

    // The second case in detail: the search went from index 1 back to 0.
    NiPointer<NiBoolTimelineInterpolator> timeline(new NiBoolTimelineInterpolator(StepKeys(
        {MakeBoolKey(0, false), MakeBoolKey(1, false), MakeBoolKey(2, true), MakeBoolKey(2.1f, false),
         MakeBoolKey(3, false)})));
    // Called only for the state it leaves behind; the values themselves are checked in the table
    // above.
    Sample(*timeline, {1.5f, 0.5f});
    EXPECT_EQ(timeline->GetPreviousKeyIndex(), 1u);
    EXPECT_EQ(timeline->GetLastKeyIndex(), 0u);
    // The second call answered true because of the key at 2, yet the remembered search value is
    // false: the reported pulse is not what gets stored.
    EXPECT_FALSE(timeline->GetPreviousSearchValue());
}

TEST(NiBoolInterpolator, AnInvalidValueAnswersFalse)
{
    NiPointer<NiBoolInterpolator> empty(new NiBoolInterpolator());
    // Starts at true so that the write of false shows. A failed float update, in contrast, leaves
    // its output untouched.
    bool value = true;
    EXPECT_FALSE(empty->UpdateBool(1.0f, nullptr, value));
    EXPECT_FALSE(value) << "false is written";
    EXPECT_EQ(empty->GetBoolValue(), NiInterpolator::INVALID_BOOL);
    EXPECT_FALSE(empty->IsChannelConstant(0));

    NiPointer<NiBoolInterpolator> pose(new NiBoolInterpolator(true));
    EXPECT_TRUE(pose->UpdateBool(2.0f, nullptr, value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(pose->IsChannelConstant(0));
    EXPECT_EQ(pose->GetLastUpdateTime(), NiInterpolator::NO_TIME) << "no search, no new update time";

    // 1.5 lies after the last key at 1, so that key's false holds. The value was true before the
    // call, so the change comes from this update.
    NiPointer<NiBoolInterpolator> keyed(new NiBoolInterpolator(StepKeys({MakeBoolKey(0, true), MakeBoolKey(1, false)})));
    EXPECT_TRUE(keyed->UpdateBool(1.5f, nullptr, value));
    EXPECT_FALSE(value);
    EXPECT_EQ(keyed->GetLastUpdateTime(), 1.5f);
    EXPECT_EQ(keyed->GetChannelKeyContent(0), AnimKeyContent::Bool);
    EXPECT_TRUE(keyed->SupportsBool());
    EXPECT_FALSE(keyed->SupportsFloat());
}

TEST(NiBoolInterpolator, CollapseKeepsOneValueOrNothing)
{
    NiPointer<NiBoolInterpolator> allTrue(
        new NiBoolInterpolator(StepKeys({MakeBoolKey(0, true), MakeBoolKey(1, true), MakeBoolKey(2, true)})));
    allTrue->CollapseConstant();
    EXPECT_EQ(allTrue->GetBoolData(), nullptr);
    EXPECT_EQ(allTrue->GetBoolValue(), 1u);

    // The result 0 is a real false and differs from INVALID_BOOL, which stands for having no
    // value.
    NiPointer<NiBoolInterpolator> oneKey(new NiBoolInterpolator(StepKeys({MakeBoolKey(4, false)})));
    oneKey->CollapseConstant();
    EXPECT_EQ(oneKey->GetBoolData(), nullptr);
    EXPECT_EQ(oneKey->GetBoolValue(), 0u);

    NiPointer<NiBoolInterpolator> mixed(new NiBoolInterpolator(StepKeys({MakeBoolKey(0, true), MakeBoolKey(1, false)})));
    mixed->CollapseConstant();
    EXPECT_NE(mixed->GetBoolData(), nullptr);

    // An attached block without keys costs the interpolator its pose: the true it was made with
    // becomes invalid on collapsing.
    NiPointer<NiBoolInterpolator> noKeys(new NiBoolInterpolator(true));
    noKeys->SetBoolData(NiPointer<NiBoolData>(new NiBoolData()));
    noKeys->CollapseConstant();
    EXPECT_EQ(noKeys->GetBoolData(), nullptr);
    EXPECT_EQ(noKeys->GetBoolValue(), NiInterpolator::INVALID_BOOL);
}

TEST(NiBoolInterpolator, ATimelineCloneStartsWithoutPreviousState)
{
    NiPointer<NiBoolTimelineInterpolator> source(new NiBoolTimelineInterpolator(
        StepKeys({MakeBoolKey(0, false), MakeBoolKey(1, true), MakeBoolKey(1.1f, false), MakeBoolKey(3, false)})));
    // The samples find the indices 0, 1 and 1. The third is needed because the previous index
    // trails by one update: after 1.05 it would still be 0, the same as in a fresh clone, and the
    // checks on the copy would prove nothing.
    Sample(*source, {0.9f, 1.05f, 1.08f});
    ASSERT_EQ(source->GetPreviousKeyIndex(), 1u);
    ASSERT_EQ(source->GetLastKeyIndex(), 1u);
    ASSERT_TRUE(source->GetPreviousSearchValue());
    ASSERT_EQ(source->GetBoolValue(), 1u) << "inside the pulse";

    const NiPointer<NiBoolTimelineInterpolator> copy(static_cast<NiBoolTimelineInterpolator*>(source->Clone()));
    ASSERT_TRUE(NiIsExactKindClass<NiBoolTimelineInterpolator>(copy));
    EXPECT_EQ(copy->GetPreviousKeyIndex(), 0u);
    EXPECT_FALSE(copy->GetPreviousSearchValue());
    EXPECT_EQ(copy->GetLastKeyIndex(), source->GetLastKeyIndex()) << "the bool interpolator's members are copied";
    EXPECT_EQ(copy->GetBoolValue(), source->GetBoolValue());
    EXPECT_EQ(copy->GetBoolData(), source->GetBoolData()) << "the data block is shared";
    // The previous indices differ here, 1 in the source and 0 in the copy, so equality does not
    // look at the timeline's search state.
    EXPECT_TRUE(copy->IsEqualTo(source));
}

TEST(NiBoolInterpolator, RangeOperationsWorkOnTheData)
{
    NiPointer<NiBoolInterpolator> interpolator(
        new NiBoolInterpolator(StepKeys({MakeBoolKey(0, false), MakeBoolKey(1.5f, true), MakeBoolKey(3, false)})));
    // Only the key at 1.5 lies in the range, and its time is counted from the start of the range:
    // 1.5 - 1.0 = 0.5. No keys are added at the borders.
    const NiInterpolatorPtr copy = interpolator->CopyForTimeRange(1.0f, 2.0f);
    const auto* boolCopy = NiTypeCastTo<NiBoolInterpolator>(copy);
    ASSERT_NE(boolCopy, nullptr);
    ASSERT_EQ(boolCopy->GetChannelKeyCount(0), 1u);
    EXPECT_EQ(boolCopy->KeyAt(0, 0)->m_fTime, 0.5f);
    EXPECT_EQ(interpolator->GetChannelKeyCount(0), 3u);

    // Neither -1 nor 5 has a key yet, so one is added at each end and the three keys become five,
    // which the count below confirms.
    interpolator->EnsureKeysAtRange(-1.0f, 5.0f);
    float begin = 0.0f;
    float end = 0.0f;
    interpolator->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, -1.0f);
    EXPECT_EQ(end, 5.0f);

    // The outputs start with values that differ from the expected ones, so the check shows that
    // they are reset even when there is no array to return.
    uint32_t count = 9;
    AnimKeyType type = T::Linear;
    uint8_t stride = 9;
    EXPECT_EQ(NiPointer<NiBoolInterpolator>(new NiBoolInterpolator(false))->KeyArrayView(count, type, stride), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(type, T::None);
    EXPECT_EQ(stride, 0u);
    EXPECT_NE(interpolator->KeyArrayView(count, type, stride), nullptr);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(type, T::Step);
}

TEST(NiBoolInterpolator, StreamsRoundTripAndTheKindsStayApart)
{
    NiPointer<NiBoolData> data = StepKeys({MakeBoolKey(0, true), MakeBoolKey(2, false)});
    NiPointer<NiBoolInterpolator> keyed(new NiBoolInterpolator(data));
    NiPointer<NiBoolInterpolator> pose(new NiBoolInterpolator(true));
    NiPointer<NiBoolTimelineInterpolator> timeline(new NiBoolTimelineInterpolator(data));
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({keyed, pose, timeline}))) << stream.GetLastErrorText();
    EXPECT_TRUE(stream.GetTopObjectAt(0)->IsEqualTo(keyed));
    EXPECT_TRUE(stream.GetTopObjectAt(1)->IsEqualTo(pose));
    EXPECT_TRUE(stream.GetTopObjectAt(2)->IsEqualTo(timeline));
    EXPECT_TRUE(NiIsExactKindClass<NiBoolTimelineInterpolator>(stream.GetTopObjectAt(2)));
    // Both share one block and neither has been updated, so only the class can make them unequal.
    EXPECT_FALSE(keyed->IsEqualTo(timeline)) << "a timeline is another class";

    const std::vector<std::string> lines = test::DebugLines(timeline);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "--- NiBoolInterpolator ---");
    // The timeline was never updated, so its value is neither 0 nor 1.
    EXPECT_EQ(lines[6], "m_bBoolValue = 2");
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(lines[7].rfind("m_spBoolData = ", 0), 0u);
    EXPECT_EQ(lines[8], "--- NiBoolTimelineInterpolator ---");
}

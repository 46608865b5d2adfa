// Float and colour interpolators: pose values and keyed data, the update rules (same time, failed
// update, stale pose), collapsing, range copies, time ranges, equality, cloning, streams and debug
// lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/interpolators/NiColorInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

using test::DebugLines;
using test::MakeColorKey;
using test::MakeFloatKey;
using test::NewKeys;

namespace {

using T = AnimKeyType;

// The value a float interpolator holds when it has none to give; the collapse table expects it for
// a block without keys.
constexpr float INVALID = -FLT_MAX;

// Puts a key array into a new block. The count must be the length of the array and the type the
// one it was made with, as neither can be read from the pointer. The type comes first here but
// last in ReplaceKeys.
NiPointer<NiFloatData> FloatData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// Each call makes a new block, so two calls give blocks that are equal but not the same, which the
// equality test relies on.
NiPointer<NiFloatData> Ramp()  // 0 -> 0, 1 -> 10, 2 -> 20
{
    return FloatData(T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 0), MakeFloatKey(1, 10), MakeFloatKey(2, 20)}), 3);
}

NiPointer<NiColorData> ColorData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiColorData> data(new NiColorData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// Sets only time and value; whatever else the key holds stays as its constructor left it.
BezierFloatKey Bezier(float time, float value)
{
    BezierFloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    return key;
}

} // namespace

TEST(NiFloatInterpolator, APoseAnswersItsValueAtAnyTimeAndIsConstant)
{
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(2.5f));
    // The times run forward, back below zero and forward again, so the answer must not depend on
    // the order or sign of the times.
    for (const float time : {0.0f, 7.0f, -3.0f, 7.0f}) {
        float value = 0.0f;
        EXPECT_TRUE(interpolator->UpdateFloat(time, nullptr, value)) << time;
        EXPECT_EQ(value, 2.5f) << time;
    }
    EXPECT_TRUE(interpolator->IsChannelConstant(0));
    EXPECT_EQ(interpolator->GetChannelCount(), 1u);
    EXPECT_EQ(interpolator->GetChannelKeyCount(0), 0u);
    EXPECT_EQ(interpolator->GetChannelKeys(0), nullptr);
    EXPECT_EQ(interpolator->GetChannelKeyContent(0), AnimKeyContent::Float);
    EXPECT_TRUE(interpolator->SupportsFloat());
    EXPECT_FALSE(interpolator->SupportsColor());

    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator(NiColorRGBA(1, 0.5f, 0.25f, 1)));
    NiColorRGBA value;
    EXPECT_TRUE(colour->UpdateColor(3.0f, nullptr, value));
    EXPECT_EQ(value, NiColorRGBA(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(colour->IsChannelConstant(0));
    EXPECT_EQ(colour->GetChannelKeyContent(0), AnimKeyContent::Color);
    // Without a pose and without data there is no valid value, and that does not count as
    // constant.
    EXPECT_FALSE(NiPointer<NiColorInterpolator>(new NiColorInterpolator())->IsChannelConstant(0));
    EXPECT_FALSE(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator())->IsChannelConstant(0));
}

TEST(NiFloatInterpolator, KeysAreSearchedOnlyWhenTheTimeChanges)
{
    NiPointer<NiFloatData> data = Ramp();
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(data));
    float value = 0.0f;
    // 1.5 lies halfway between the keys at 1 and 2, so the value is 10 + 0.5 * 10 = 15 and the
    // index is that of the key at 1.
    ASSERT_TRUE(interpolator->UpdateFloat(1.5f, nullptr, value));
    EXPECT_EQ(value, 15.0f);
    EXPECT_EQ(interpolator->GetLastKeyIndex(), 1u);
    EXPECT_EQ(interpolator->GetLastUpdateTime(), 1.5f);

    // New keys under the interpolator: the same time answers the stored value without a search.
    data->ReplaceKeys(NewKeys(T::Linear, {MakeFloatKey(0, 100), MakeFloatKey(5, 100)}), 2, T::Linear);
    // Cleared so that the 15 below must have been written by the call and is not left over from
    // the first update.
    value = 0.0f;
    EXPECT_TRUE(interpolator->UpdateFloat(1.5f, nullptr, value));
    EXPECT_EQ(value, 15.0f);
    EXPECT_EQ(interpolator->GetLastKeyIndex(), 1u);
    // The stored index 1 is now the last of two keys, while 1.6 lies between 0 and 5. The search
    // has to come back to index 0 instead of going on from the old place.
    EXPECT_TRUE(interpolator->UpdateFloat(1.6f, nullptr, value));
    EXPECT_EQ(value, 100.0f) << "a new time searches the new keys";
    EXPECT_EQ(interpolator->GetLastKeyIndex(), 0u);
}

TEST(NiFloatInterpolator, AFailedUpdateLeavesTheOutputAndTheLastTimeAlone)
{
    NiPointer<NiFloatInterpolator> empty(new NiFloatInterpolator());
    // A value that no interpolator here holds, so any write by a failed update would show.
    float value = 7.0f;
    EXPECT_FALSE(empty->UpdateFloat(1.0f, nullptr, value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(empty->GetLastUpdateTime(), NiInterpolator::NO_TIME);

    // A block without keys fails in the same way as no block at all when there is no pose to fall
    // back on.
    NiPointer<NiFloatInterpolator> noKeys(new NiFloatInterpolator(NiPointer<NiFloatData>(new NiFloatData())));
    EXPECT_FALSE(noKeys->UpdateFloat(1.0f, nullptr, value));
    EXPECT_EQ(value, 7.0f);

    // A block without keys leaves a pose in place: it stays valid.
    NiPointer<NiFloatInterpolator> stale(new NiFloatInterpolator(3.0f));
    // Attaching the block does not clear the 3.0, so the update answers with it. Collapsing the
    // same arrangement does drop the pose, as the collapse table shows.
    stale->SetFloatData(NiPointer<NiFloatData>(new NiFloatData()));
    EXPECT_TRUE(stale->UpdateFloat(1.0f, nullptr, value));
    EXPECT_EQ(value, 3.0f);

    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator());
    NiColorRGBA out(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(colour->UpdateColor(2.0f, nullptr, out));
    EXPECT_EQ(out, NiColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(colour->GetLastUpdateTime(), NiInterpolator::NO_TIME);
}

// Collapsing drops the data block and keeps a single value when the keys cannot give more than
// one. The table goes through the key types, a single key, an empty block and no block; the colour
// checks after it repeat the main outcomes.
TEST(NiFloatInterpolator, OnlyLinearAndStepTracksOfOneValueCollapse)
{
    struct Case {
        const char* what;
        // A function instead of a ready interpolator: each one is built when its case runs and is
        // then changed by the collapse.
        std::function<NiPointer<NiFloatInterpolator>()> make;
        bool keepsData;
        float value;  // the value afterwards when the data went
    };
    // Two Bezier keys keep their block even with equal values, since equal end points do not make
    // the curve between them flat. One Bezier key has no curve and collapses to its 6. The block
    // without keys turns the pose of 5 into INVALID, while a pose with no block keeps its 1.5.
    const Case cases[] = {
        {"linear keys all 2.5",
         [] {
             return NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(FloatData(
                 T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 2.5f), MakeFloatKey(1, 2.5f), MakeFloatKey(2, 2.5f)}),
                 3)));
         },
         false, 2.5f},
        {"Bezier keys all 2.5",
         [] {
             return NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(
                 FloatData(T::Bezier, NewKeys(T::Bezier, {Bezier(0, 2.5f), Bezier(1, 2.5f)}), 2)));
         },
         true, 0},
        {"step keys all 4",
         [] {
             return NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(
                 FloatData(T::Step, NewKeys(T::Step, {MakeFloatKey(0, 4), MakeFloatKey(1, 4)}), 2)));
         },
         false, 4.0f},
        {"linear keys that change",
         [] { return NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(Ramp())); }, true, 0},
        {"one Bezier key",
         [] {
             return NiPointer<NiFloatInterpolator>(
                 new NiFloatInterpolator(FloatData(T::Bezier, NewKeys(T::Bezier, {Bezier(1, 6)}), 1)));
         },
         false, 6.0f},
        {"a block without keys",
         [] {
             NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(5.0f));
             interpolator->SetFloatData(NiPointer<NiFloatData>(new NiFloatData()));
             return interpolator;
         },
         false, INVALID},
        {"no data", [] { return NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(1.5f)); }, false, 1.5f},
    };
    for (const Case& c : cases) {
        const NiPointer<NiFloatInterpolator> interpolator = c.make();
        interpolator->CollapseConstant();
        EXPECT_EQ(interpolator->GetFloatData() != nullptr, c.keepsData) << c.what;
        // The value is compared only when the block is gone; for a kept block the 0 in the table
        // is just a filler.
        if (!c.keepsData) {
            EXPECT_EQ(interpolator->GetFloatValue(), c.value) << c.what;
        }
    }

    NiPointer<NiColorInterpolator> same(new NiColorInterpolator(ColorData(
        T::Linear, NewKeys(T::Linear, {MakeColorKey(0, {1, 0, 0, 1}), MakeColorKey(1, {1, 0, 0, 1})}), 2)));
    same->CollapseConstant();
    EXPECT_EQ(same->GetColorData(), nullptr);
    EXPECT_EQ(same->GetColorValue(), NiColorRGBA(1, 0, 0, 1));
    // The two colours differ in alpha alone, 1 against 0.5, so alpha counts in the comparison too.
    NiPointer<NiColorInterpolator> changing(new NiColorInterpolator(ColorData(
        T::Step, NewKeys(T::Step, {MakeColorKey(0, {1, 0, 0, 1}), MakeColorKey(1, {1, 0, 0, 0.5f})}), 2)));
    changing->CollapseConstant();
    EXPECT_NE(changing->GetColorData(), nullptr);
    // As with floats, an empty block makes the collapse replace a valid pose, here white, by the
    // invalid value.
    NiPointer<NiColorInterpolator> empty(new NiColorInterpolator(NiColorRGBA(1, 1, 1, 1)));
    empty->SetColorData(NiPointer<NiColorData>(new NiColorData()));
    empty->CollapseConstant();
    EXPECT_EQ(empty->GetColorData(), nullptr);
    EXPECT_EQ(empty->GetColorValue(), NiInterpolator::INVALID_COLOR);
}

TEST(NiFloatInterpolator, CopyForTimeRangeCutsTheKeysAndLeavesTheSourceWhole)
{
    NiPointer<NiFloatData> data = FloatData(
        T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1.5f, 2), MakeFloatKey(3, 3)}), 3);
    NiPointer<NiFloatInterpolator> source(new NiFloatInterpolator(data));
    float value = 0.0f;
    // Moves the source's index to 1, so that the 0 found in the copy below shows a restarted
    // search and not an index that had never moved.
    ASSERT_TRUE(source->UpdateFloat(2.5f, nullptr, value));
    ASSERT_EQ(source->GetLastKeyIndex(), 1u);

    // Of the keys at 0, 1.5 and 3 only the middle one lies in the range. It moves to 1.5 - 1.0 =
    // 0.5, because the copy's time starts at the beginning of the range.
    const NiInterpolatorPtr copy = source->CopyForTimeRange(1.0f, 2.0f);
    const auto* floatCopy = NiTypeCastTo<NiFloatInterpolator>(copy);
    ASSERT_NE(floatCopy, nullptr);
    ASSERT_NE(floatCopy->GetFloatData(), nullptr);
    EXPECT_NE(floatCopy->GetFloatData(), data.Get()) << "the copy has a block of its own";
    ASSERT_EQ(floatCopy->GetFloatData()->GetNumKeys(), 1u);
    EXPECT_EQ(floatCopy->GetFloatData()->GetKeys()->m_fTime, 0.5f);
    EXPECT_EQ(floatCopy->GetLastKeyIndex(), 0u);
    // The source must still hold the same block with all three keys: cutting in place would also
    // change every other interpolator that shares the block.
    EXPECT_EQ(source->GetFloatData(), data.Get());
    EXPECT_EQ(data->GetNumKeys(), 3u);

    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator(ColorData(
        T::Linear, NewKeys(T::Linear, {MakeColorKey(0, {0, 0, 0, 1}), MakeColorKey(1.5f, {1, 1, 1, 1})}), 2)));
    const NiInterpolatorPtr colourCopy = colour->CopyForTimeRange(1.0f, 2.0f);
    const auto* colourCut = NiTypeCastTo<NiColorInterpolator>(colourCopy);
    ASSERT_NE(colourCut, nullptr);
    ASSERT_EQ(colourCut->GetColorData()->GetNumKeys(), 1u);
    EXPECT_EQ(colourCut->GetColorData()->GetKeys()->m_fTime, 0.5f);

    // A pose has no keys to cut, so its copy is simply equal to it.
    NiPointer<NiFloatInterpolator> pose(new NiFloatInterpolator(9.0f));
    const NiInterpolatorPtr poseCopy = pose->CopyForTimeRange(1.0f, 2.0f);
    EXPECT_TRUE(poseCopy->IsEqualTo(pose));
}

TEST(NiFloatInterpolator, TheTimeRangeSpansTheKeys)
{
    // Both start at -1 so that the zeros written for a pose are visible.
    float begin = -1.0f;
    float end = -1.0f;
    NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(2.0f))->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f) << "no channel with keys";
    EXPECT_EQ(end, 0.0f);
    NiPointer<NiFloatInterpolator> keyed(new NiFloatInterpolator(
        FloatData(T::Linear, NewKeys(T::Linear, {MakeFloatKey(0.5f, 0), MakeFloatKey(3, 1)}), 2)));
    keyed->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.5f);
    EXPECT_EQ(end, 3.0f);
    // The first argument is the key index and the second the channel; index 1 is the key at 3.
    EXPECT_EQ(keyed->KeyAt(1, 0)->m_fTime, 3.0f);

    // The keys span 0.5 to 3, so the range reaches beyond them on both sides and both ends have to
    // grow.
    keyed->EnsureKeysAtRange(0.0f, 4.0f);
    keyed->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 4.0f);
}

TEST(NiFloatInterpolator, ReplaceKeysMakesDataWhenNeededAndRestartsTheSearch)
{
    // A pose has no block, so the first ReplaceKeys has to make one before it can store the keys.
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(1.0f));
    interpolator->ReplaceKeys(NewKeys(T::Linear, {MakeFloatKey(0, 0), MakeFloatKey(1, 1), MakeFloatKey(2, 2)}), 3,
                              T::Linear);
    ASSERT_NE(interpolator->GetFloatData(), nullptr);
    float value = 0.0f;
    // Brings the index to 1; otherwise the 0 expected after the next ReplaceKeys would hold even
    // without a restart.
    ASSERT_TRUE(interpolator->UpdateFloat(1.5f, nullptr, value));
    EXPECT_EQ(interpolator->GetLastKeyIndex(), 1u);
    interpolator->ReplaceKeys(NewKeys(T::Step, {MakeFloatKey(0, 5), MakeFloatKey(1, 6)}), 2, T::Step);
    EXPECT_EQ(interpolator->GetLastKeyIndex(), 0u);
    EXPECT_EQ(interpolator->GetFloatData()->GetKeyType(), T::Step);

    // A plain pointer that does not keep the block alive. It may be used while the block is
    // attached, but no longer after SetConstantValue below, which lets the block go.
    NiFloatData* data = interpolator->GetFloatData();
    // No array and a count of zero empty the block without detaching it, unlike SetConstantValue,
    // which removes the block and stores the value.
    interpolator->ReplaceKeys(nullptr, 0, T::None);
    EXPECT_EQ(interpolator->GetFloatData(), data) << "the block stays attached";
    EXPECT_EQ(data->GetNumKeys(), 0u);

    interpolator->SetConstantValue(8.0f);
    EXPECT_EQ(interpolator->GetFloatData(), nullptr);
    EXPECT_EQ(interpolator->GetFloatValue(), 8.0f);
}

// No interpolator here is updated, so the stored values stay as constructed and cannot hide or
// cause a difference in the data.
TEST(NiFloatInterpolator, EqualityNeedsEqualValuesAndEqualData)
{
    NiPointer<NiFloatInterpolator> keyed(new NiFloatInterpolator(Ramp()));
    NiPointer<NiFloatInterpolator> keyedAlike(new NiFloatInterpolator(Ramp()));
    NiPointer<NiFloatInterpolator> bare(new NiFloatInterpolator());
    EXPECT_TRUE(keyed->IsEqualTo(keyedAlike)) << "equal blocks, not the same block";
    EXPECT_FALSE(keyed->IsEqualTo(bare)) << "one with data, one without, equal values";
    // Asked from both sides, because the missing block may be on either one.
    EXPECT_FALSE(bare->IsEqualTo(keyed));
    EXPECT_FALSE(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(1.0f))
                     ->IsEqualTo(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(2.0f))));
    // Neither has a value or data, so the class alone decides.
    EXPECT_FALSE(bare->IsEqualTo(NiPointer<NiColorInterpolator>(new NiColorInterpolator())));
}

TEST(NiFloatInterpolator, ClonesShareTheDataBlock)
{
    NiPointer<NiFloatInterpolator> source(new NiFloatInterpolator(Ramp()));
    float value = 0.0f;
    // Gives the source a value and an index that a new interpolator would not have, so the 15 and
    // the 1 in the copy must come from cloning.
    ASSERT_TRUE(source->UpdateFloat(1.5f, nullptr, value));
    const NiPointer<NiFloatInterpolator> copy(static_cast<NiFloatInterpolator*>(source->Clone()));
    // Because the block is shared, replacing its keys through one interpolator also changes what
    // the other one reads.
    EXPECT_EQ(copy->GetFloatData(), source->GetFloatData());
    EXPECT_EQ(copy->GetFloatValue(), 15.0f);
    EXPECT_EQ(copy->GetLastKeyIndex(), 1u);
    EXPECT_TRUE(copy->IsEqualTo(source));

    // The block has no keys, and the clone still shares it: an empty block is not treated as a
    // missing one.
    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator(NiPointer<NiColorData>(new NiColorData())));
    const NiPointer<NiColorInterpolator> colourCopy(static_cast<NiColorInterpolator*>(colour->Clone()));
    EXPECT_EQ(colourCopy->GetColorData(), colour->GetColorData());
}

TEST(NiFloatInterpolator, InterpolatorsWithAndWithoutDataRoundTrip)
{
    // Two interpolators hold this one block, so the file must store it once and link to it twice,
    // and loading must restore the sharing.
    NiPointer<NiFloatData> shared = Ramp();
    NiPointer<NiFloatInterpolator> first(new NiFloatInterpolator(shared));
    NiPointer<NiFloatInterpolator> second(new NiFloatInterpolator(shared));
    NiPointer<NiFloatInterpolator> pose(new NiFloatInterpolator(-2.0f));
    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator(ColorData(
        T::Step, NewKeys(T::Step, {MakeColorKey(0, {0, 1, 0, 1}), MakeColorKey(1, {1, 0, 1, 0})}), 2)));
    NiPointer<NiColorInterpolator> colourPose(new NiColorInterpolator(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f)));

    const std::vector<uint8_t> saved = test::SaveNif({first, second, pose, colour, colourPose});
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, saved)) << stream.GetLastErrorText();
    ASSERT_EQ(stream.GetTopObjectCount(), 5u);
    // In the order of the save call, because top objects are compared by position.
    const NiObject* originals[] = {first, second, pose, colour, colourPose};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(stream.GetTopObjectAt(i)->IsEqualTo(originals[i])) << i;
    }
    const auto* firstBack = NiTypeCastTo<NiFloatInterpolator>(stream.GetTopObjectAt(0));
    const auto* secondBack = NiTypeCastTo<NiFloatInterpolator>(stream.GetTopObjectAt(1));
    EXPECT_EQ(firstBack->GetFloatData(), secondBack->GetFloatData()) << "one block, saved once";
    EXPECT_EQ(NiTypeCastTo<NiFloatInterpolator>(stream.GetTopObjectAt(2))->GetFloatData(), nullptr);
    // Saving the loaded objects again must give the same bytes, which also covers what IsEqualTo
    // cannot tell, such as the order of blocks and a block stored twice.
    EXPECT_EQ(test::SaveNif({stream.GetTopObjectAt(0), stream.GetTopObjectAt(1), stream.GetTopObjectAt(2),
                             stream.GetTopObjectAt(3), stream.GetTopObjectAt(4)}),
              saved);
}

TEST(NiFloatInterpolator, TheBlockIsTheValueThenTheDataLink)
{
    test::NifFileSpec spec;
    spec.types = {"NiFloatInterpolator", "NiFloatData"};
    // The first argument of AddBlock is an index into the types above. The block holds the value
    // 1.25 and then the link 1, the index of the data block added next.
    spec.AddBlock(0, spec.NewBlock().F32(1.25f).I32(1));
    // The key count comes first, then the key type, then the time 0 and the value 4 of the single
    // key.
    spec.AddBlock(1, spec.NewBlock().U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(4));
    spec.tops = {0};
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(1.25f));
    interpolator->SetFloatData(FloatData(T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 4)}), 1));
    // Comparing whole files byte for byte pins the order and width of the fields, which a round
    // trip alone would not: a reader and writer with the same mistake would still agree.
    EXPECT_EQ(test::SaveNif({interpolator}), test::BuildNif(spec));

    // The colour form: four floats, then the link (-1 for none).
    test::NifFileSpec colourSpec;
    colourSpec.types = {"NiColorInterpolator"};
    colourSpec.AddBlock(0, colourSpec.NewBlock().F32(1).F32(0.5f).F32(0.25f).F32(0).I32(-1));
    colourSpec.tops = {0};
    EXPECT_EQ(test::SaveNif({NiPointer<NiColorInterpolator>(new NiColorInterpolator(NiColorRGBA(1, 0.5f, 0.25f, 0)))}),
              test::BuildNif(colourSpec));
}

// Each interpolator links to the other one's data class. The link itself points to an existing
// block, so the load has to fail on the class.
TEST(NiFloatInterpolator, ADataLinkToAnotherClassFailsTheLoad)
{
    struct Case {
        const char* interpolator;
        const char* data;
        // The number of floats before the link, one for a float and four for a colour. With a
        // wrong number the link would be read from the wrong place and the load could fail for
        // another reason.
        uint32_t valueFloats;
    };
    const Case cases[] = {{"NiFloatInterpolator", "NiColorData", 1}, {"NiColorInterpolator", "NiFloatData", 4}};
    for (const Case& c : cases) {
        test::NifFileSpec spec;
        spec.types = {c.interpolator, c.data};
        test::NifBytes block = spec.NewBlock();
        for (uint32_t i = 0; i < c.valueFloats; ++i) {
            block.F32(0);
        }
        spec.AddBlock(0, block.I32(1));
        // A key count of zero is all the block holds, so no keys have to be parsed.
        spec.AddBlock(1, spec.NewBlock().U32(0));
        spec.tops = {0};
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec))) << c.interpolator;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.interpolator;
    }
}

TEST(NiFloatInterpolator, DebugLinesCarryTheValueAndTheData)
{
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(2.5f));
    const std::vector<std::string> lines = DebugLines(interpolator);
    // The headings of the base classes come first, so the interpolator's own lines start at index
    // 5 and end with the link.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "--- NiObject ---");
    EXPECT_EQ(lines[3], "--- NiInterpolator ---");
    EXPECT_EQ(lines[4], "--- NiKeyBasedInterpolator ---");
    EXPECT_EQ(lines[5], "--- NiFloatInterpolator ---");
    EXPECT_EQ(lines[6], "m_fFloatValue = 2.5");
    // Only the start of the line is compared; what is printed for the block is left open.
    EXPECT_EQ(lines[7].rfind("m_spFloatData = ", 0), 0u);

    NiPointer<NiColorInterpolator> colour(new NiColorInterpolator(NiColorRGBA(1, 0.5f, 0.25f, 1)));
    const std::vector<std::string> colourLines = DebugLines(colour);
    ASSERT_EQ(colourLines.size(), 8u);
    EXPECT_EQ(colourLines[5], "--- NiColorInterpolator ---");
    // Colour components are printed with three decimals, unlike the float value above, which
    // appears as plain 2.5.
    EXPECT_EQ(colourLines[6], "m_kColorValue = (1.000,0.500,0.250,1.000)");
    EXPECT_EQ(colourLines[7].rfind("m_spColorData = ", 0), 0u);
}

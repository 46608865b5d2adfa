// The accumulating transform blend: a looping item keeps adding its motion across wrap-arounds,
// several items add their blended changes, switching between one item and several re-bases without
// a jump, a repeated time adds nothing, the records follow the item slots, and the block keeps every
// record through a NIF file.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using test::MakeKey;
using test::NewKeys;
using test::RotationAboutZ;

namespace {

using T = AnimKeyType;
using Accum = NiBlendAccumTransformInterpolator;

// Moves linearly from `from` (time 0) to `to` (time 1); turns about z from 0 to `turn` radians when
// `turn` is not 0.
NiPointer<NiTransformInterpolator> Mover(const NiPoint3& from, const NiPoint3& to, float turn = 0.0f)
{
    // The interpolator returned below shares ownership of this data, so the data outlives the
    // local pointer.
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplacePositionKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, from), MakeKey<PositionKey>(1, to)}), 2,
                              T::Linear);
    // Without a turn there is no rotation track at all, rather than one that stands still. The
    // rotation part then stays invalid, and tests rely on that to see that a blend does not invent
    // one.
    if (turn != 0.0f) {
        data->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(0)),
                                                      MakeKey<RotationKey>(1, RotationAboutZ(turn))}),
                                  2, T::Linear);
    }
    return NiPointer<NiTransformInterpolator>(new NiTransformInterpolator(data));
}

NiQuatTransform Update(Accum& blend, float time)
{
    // A new transform for every call keeps parts of an earlier result from passing for new ones. A
    // failed update is reported without stopping, because the helper still has to return a value.
    NiQuatTransform value;
    EXPECT_TRUE(blend.UpdateTransform(time, nullptr, value)) << "at " << time;
    return value;
}

} // namespace

// An accumulating blend outputs the motion since it started, not the item's own position. When the
// item's time jumps back at a loop, the blend has to add the rest of the old cycle and the start
// of the new one instead of moving backwards.
TEST(NiBlendAccumTransformInterpolator, ALoopingItemKeepsAddingItsMotion)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    // AddItem returns the slot it used. The same index selects the item's accumulation record in
    // GetAccumRecord.
    ASSERT_EQ(blend->AddItem(Mover({3, 0, 0}, {5, 0, 0}), 1, 0, 1), 0u);  // 2 units per second

    // Three loops of one second, sampled every quarter: the output is the distance walked so far.
    for (int step = 0; step < 12; ++step) {
        const float total = step * 0.25f;
        // At step 4 the item's time falls from 0.75 to 0 and its own x from 4.5 back to 3, while
        // the output must go on from 1.5 to 2.
        const float looped = std::fmod(total, 1.0f);
        const NiQuatTransform value = Update(*blend, looped);
        SCOPED_TRACE(testing::Message() << "after " << total << " s");
        ASSERT_TRUE(value.IsTranslateValid());
        // The item starts at x = 3, but the first output is 0: with a single item the starting
        // position is not part of the distance walked.
        EXPECT_NEAR(value.GetTranslate().x, 2.0f * total, 1e-5f);
        EXPECT_EQ(value.GetTranslate().y, 0.0f);
        EXPECT_FALSE(value.IsRotateValid()) << "the item drives no rotation";
    }
    const Accum::AccumArrayItem* record = blend->GetAccumRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->m_kDeltaValue.GetTranslate().x, 2.0f, 1e-6f) << "one cycle's change, kept";

    NiQuatTransform read;
    // Reading does not advance time. The last sample was taken after 2.75 s, so 2 units per second
    // give 5.5.
    ASSERT_TRUE(blend->ReadAccumulation(read));
    EXPECT_NEAR(read.GetTranslate().x, 5.5f, 1e-5f) << "the accumulation and the item's last value";
}

// Each loop turns the item by 0.5 radians, and the next loop must walk along the new heading.
// Restarting in the old direction or snapping back to the start would show up as a step of the
// wrong size.
TEST(NiBlendAccumTransformInterpolator, ALoopingTurningItemContinuesFromWhereItStood)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}, 0.5f), 1, 0, 1);
    NiQuatTransform previous = Update(*blend, 0.0f);
    EXPECT_NEAR(previous.GetRotate().m_fW, 1.0f, 1e-6f) << "the output starts at the identity";
    EXPECT_NEAR(previous.GetTranslate().x, 0.0f, 1e-6f);
    // The 15 steps cover 3 seconds, so the time wraps three times, at steps 5, 10 and 15. A
    // wrapping step has to look like any other.
    for (int step = 1; step < 16; ++step) {
        const float total = step * 0.2f;
        const NiQuatTransform value = Update(*blend, std::fmod(total, 1.0f));
        SCOPED_TRACE(testing::Message() << "after " << total << " s");
        // One step of 0.2 s moves 0.2 along the item's heading and turns 0.1 rad: never more.
        const NiPoint3 moved = value.GetTranslate() - previous.GetTranslate();
        EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y), 0.2f, 0.01f);
        // The angle between two unit quaternions is 2 * acos(|dot|). The absolute value accepts
        // either sign of the same rotation, and the limit of 1 keeps rounding from pushing acos
        // outside its domain.
        const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(NiQuaternion::Dot(value.GetRotate(),
                                                                                           previous.GetRotate()))));
        EXPECT_NEAR(turned, 0.1f, 1e-3f);
        // The turn adds up over the loops at 0.5 radians per second, reaching 1.5 radians at the
        // end, three times what the keys themselves contain.
        const NiQuaternion expected = RotationAboutZ(0.5f * total);
        EXPECT_NEAR(std::fabs(NiQuaternion::Dot(value.GetRotate(), expected)), 1.0f, 1e-5f);
        previous = value;
    }
}

// With several items the blend averages their changes and adds the result to the accumulation.
// Equal weights and equal speeds leave the speed at 2 per second, while the different heights show
// how the first update is seeded.
TEST(NiBlendAccumTransformInterpolator, TwoItemsAtOneSpeedGrowTheTranslationBySpeedTimesTime)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    ASSERT_EQ(blend->AddItem(Mover({0, 0, 0}, {2, 0, 0}), 1, 0, 1), 0u);
    ASSERT_EQ(blend->AddItem(Mover({0, 5, 0}, {2, 5, 0}), 1, 0, 1), 1u);
    for (int step = 0; step < 10; ++step) {
        const float time = step * 0.1f;
        const NiQuatTransform value = Update(*blend, time);
        SCOPED_TRACE(testing::Message() << "at " << time);
        EXPECT_NEAR(value.GetTranslate().x, 2.0f * time, 1e-5f);
        // The starting heights 0 and 5 average to 2.5. Neither item moves in y, so later updates
        // must leave that value alone.
        EXPECT_NEAR(value.GetTranslate().y, 2.5f, 1e-5f) << "the first update blends the values themselves";
    }
    NiQuatTransform read;
    ASSERT_TRUE(blend->ReadAccumulation(read));
    EXPECT_EQ(read, blend->GetAccumulatedTransform()) << "several items: the accumulation alone";
}

// One item and several items are handled in different ways, and the accumulation has to be
// converted at each change. The test goes from one to two and back to one, and compares the output
// on both sides of each change.
TEST(NiBlendAccumTransformInterpolator, SwitchingBetweenOneItemAndTwoKeepsTheOutputContinuous)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    NiQuatTransform last;
    for (float time : {0.0f, 0.2f, 0.4f}) {
        last = Update(*blend, time);
    }
    EXPECT_NEAR(last.GetTranslate().x, 0.4f, 1e-6f);

    // A second item joins: the single output moves into the accumulation.
    ASSERT_EQ(blend->AddItem(Mover({0, 0, 0}, {3, 0, 0}), 1, 0, 1), 1u);
    // The items move at 1 and 3 units per second, so a full step of 0.1 s adds 0.2. The checks set
    // limits instead of an exact value, which leaves room for a smaller step when the new item
    // joins without an earlier value to compare with.
    for (float time : {0.5f, 0.6f, 0.7f}) {
        const NiQuatTransform value = Update(*blend, time);
        const float step = value.GetTranslate().x - last.GetTranslate().x;
        EXPECT_GE(step, -1e-6f) << "at " << time;
        EXPECT_LE(step, 0.2f + 1e-5f) << "at " << time << ": the mean speed is 2 per second";
        last = value;
    }

    // The first item leaves: the next update re-bases on the one that stays.
    const NiInterpolatorPtr removed = blend->RemoveItem(0);
    ASSERT_NE(removed.Get(), nullptr);
    // The remaining item keeps slot 1; the slots are not closed up after a removal. NO_TIME in its
    // record tells the next update to start afresh instead of computing a change.
    EXPECT_EQ(blend->GetAccumRecord(1)->m_fLastTime, NiInterpolator::NO_TIME) << "the remaining record restarts";
    // The item itself moves 0.3 between 0.7 and 0.8, but this update only sets the new base, so
    // the output stays where it was. Motion counts again from the update after it.
    const NiQuatTransform rebased = Update(*blend, 0.8f);
    EXPECT_NEAR(rebased.GetTranslate().x, last.GetTranslate().x, 1e-5f) << "no jump";
    const NiQuatTransform next = Update(*blend, 0.9f);
    EXPECT_NEAR(next.GetTranslate().x - rebased.GetTranslate().x, 0.3f, 1e-5f) << "the remaining item's speed";
}

// Updating twice without moving the items' times must not add the previous change a second time.
// Both the path for several items and the path for one are covered.
TEST(NiBlendAccumTransformInterpolator, ARepeatedTimeAddsNoMotion)
{
    // The first argument makes the blend manager-controlled: the items get their times through
    // ChangeItemTime, and the update itself is called with NO_TIME.
    NiPointer<Accum> blend(new Accum(true, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    blend->ChangeItemTime(0, 0.25f);
    blend->ChangeItemTime(1, 0.25f);
    // This first update takes the items' own values, so the output starts at x = 0.25. The next
    // one adds the change of 0.25 and reaches 0.5.
    Update(*blend, NiInterpolator::NO_TIME);
    blend->ChangeItemTime(0, 0.5f);
    blend->ChangeItemTime(1, 0.5f);
    const NiQuatTransform moved = Update(*blend, NiInterpolator::NO_TIME);
    EXPECT_NEAR(moved.GetTranslate().x, 0.5f, 1e-6f);

    const NiQuatTransform again = Update(*blend, NiInterpolator::NO_TIME);
    EXPECT_EQ(again, moved) << "the items' times did not move";
    // The stored change becomes neutral, with no translation, no rotation and scale 1, instead of
    // keeping the 0.25 of the step before.
    EXPECT_EQ(blend->GetAccumRecord(0)->m_kDeltaValue.GetTranslate(), NiPoint3(0, 0, 0));
    EXPECT_EQ(blend->GetAccumRecord(0)->m_kDeltaValue.GetRotate(), NiQuaternion::IDENTITY);
    EXPECT_EQ(blend->GetAccumRecord(0)->m_kDeltaValue.GetScale(), 1.0f);

    // The single path: the same time again changes nothing either.
    blend->RemoveItem(1);
    // With one item left the blend uses the path for a single item, so it needs a new time first
    // and then the same time once more.
    blend->ChangeItemTime(0, 0.75f);
    const NiQuatTransform single = Update(*blend, NiInterpolator::NO_TIME);
    EXPECT_EQ(Update(*blend, NiInterpolator::NO_TIME), single);
}

// Three ways to have no result: no items, an item without any valid part, and a managed blend
// whose item was never given a time.
TEST(NiBlendAccumTransformInterpolator, NothingToAccumulateAnswersFalse)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    NiQuatTransform value;
    EXPECT_FALSE(blend->UpdateTransform(0.5f, nullptr, value));
    // The time is recorded even though the update failed, so a matching last update time does not
    // prove that there was a value.
    EXPECT_EQ(blend->GetLastUpdateTime(), 0.5f);
    EXPECT_FALSE(blend->ReadAccumulation(value));

    NiPointer<NiTransformInterpolator> empty(new NiTransformInterpolator());
    blend->AddItem(empty, 1, 0, 1);
    EXPECT_FALSE(blend->UpdateTransform(0.5f, nullptr, value)) << "an item without any valid part";
    blend->SetManagerControlled(true);
    EXPECT_FALSE(blend->UpdateTransform(NiInterpolator::NO_TIME, nullptr, value)) << "no single time";
    EXPECT_EQ(blend->GetLastUpdateTime(), NiInterpolator::NO_TIME);
}

// Records are kept in parallel with the item slots. When a new item does not fit, both must grow
// together, with the old records preserved and the added ones in their starting state.
TEST(NiBlendAccumTransformInterpolator, RecordsGrowWithTheItemArray)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    Update(*blend, 0.5f);
    // This is a copy by value, because growing the array may move the records and leave a pointer
    // to the old one useless.
    const Accum::AccumArrayItem before = *blend->GetAccumRecord(1);
    // Both slots are taken, so the third item goes into slot 2 and the array grows from 2 to 4.
    // Index 3 is then the last valid record, and index 4 answers null.
    EXPECT_EQ(blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1), 2u);
    EXPECT_EQ(blend->GetArraySize(), 4u);
    ASSERT_NE(blend->GetAccumRecord(3), nullptr);
    EXPECT_EQ(blend->GetAccumRecord(4), nullptr);
    EXPECT_EQ(blend->GetAccumRecord(1)->m_fLastTime, before.m_fLastTime);
    EXPECT_EQ(blend->GetAccumRecord(1)->m_kLastValue, before.m_kLastValue);
    // A fresh record has no time, no valid value and an identity frame, so the first update of its
    // item starts a new base.
    EXPECT_EQ(blend->GetAccumRecord(2)->m_fLastTime, NiInterpolator::NO_TIME);
    EXPECT_TRUE(blend->GetAccumRecord(2)->m_kLastValue.IsTransformInvalid());
    EXPECT_EQ(blend->GetAccumRecord(3)->m_kRefFrame, NiMat3::IDENTITY);

    // A default blend (as stream loading makes it) grows its records from none.
    NiPointer<Accum> empty(new Accum());
    EXPECT_EQ(empty->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1), 0u);
    EXPECT_NE(empty->GetAccumRecord(1), nullptr);
}

// The accumulation, the last values, the changes and the frames survive the file, but the last
// times do not: after loading, every item starts from a new time.
TEST(NiBlendAccumTransformInterpolator, TheBlockKeepsEveryRecordAndRestartsTheirTimes)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}, 0.5f), 1, 0, 1);
    // The items differ in height and in direction of turn, so swapped or merged records cannot
    // pass unnoticed.
    blend->AddItem(Mover({0, 1, 0}, {2, 1, 0}, -0.25f), 1, 0, 1);
    // The last time goes back from 0.75 to 0.25, which the blend takes as a loop. With turning
    // items this gives the records frames other than the identity.
    for (float time : {0.25f, 0.5f, 0.75f, 0.25f}) {
        Update(*blend, time);
    }
    ASSERT_NE(blend->GetAccumRecord(0)->m_kRefFrame, NiMat3::IDENTITY) << "frames worth keeping";

    const NiObjectPtr loaded = test::RoundTrip(blend);
    const auto* copy = NiTypeCastTo<Accum>(loaded);
    ASSERT_NE(copy, nullptr);
    // Equality holds although the copy's last times are NO_TIME and the source's are not, so the
    // comparison does not take them into account.
    EXPECT_TRUE(copy->IsEqualTo(blend));
    EXPECT_EQ(copy->GetAccumulatedTransform(), blend->GetAccumulatedTransform());
    for (uint8_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(int(i));
        const Accum::AccumArrayItem& mine = *blend->GetAccumRecord(i);
        const Accum::AccumArrayItem& theirs = *copy->GetAccumRecord(i);
        EXPECT_EQ(theirs.m_kLastValue, mine.m_kLastValue);
        EXPECT_EQ(theirs.m_kDeltaValue, mine.m_kDeltaValue);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The frames are compared with a small tolerance, unlike the transforms above,
                // which must match exactly.
                EXPECT_NEAR(theirs.m_kRefFrame.GetEntry(row, col), mine.m_kRefFrame.GetEntry(row, col), 1e-8f);
            }
        }
        EXPECT_EQ(theirs.m_fLastTime, NiInterpolator::NO_TIME);
        EXPECT_NE(mine.m_fLastTime, NiInterpolator::NO_TIME);
    }

    // A managed blend saves its records but no items.
    NiPointer<Accum> managed(new Accum(true, 0, 2));
    const NiObjectPtr managedCopy = test::RoundTrip(managed);
    ASSERT_NE(NiTypeCastTo<Accum>(managedCopy), nullptr);
    // The record for slot 1 exists although no item was ever added, so the number of records does
    // not depend on the slots in use.
    EXPECT_NE(NiTypeCastTo<Accum>(managedCopy)->GetAccumRecord(1), nullptr);
    EXPECT_TRUE(NiTypeCastTo<Accum>(managedCopy)->GetAccumulatedTransform().IsTransformInvalid());
}

// A clone keeps the last times as well, unlike a block read from a file, so it can continue with
// the next update without a new base.
TEST(NiBlendAccumTransformInterpolator, ClonesCopyTheRecordsAndTheAccumulation)
{
    NiPointer<Accum> blend(new Accum(false, 0, 2));
    blend->AddItem(Mover({0, 0, 0}, {1, 0, 0}), 1, 0, 1);
    Update(*blend, 0.25f);
    Update(*blend, 0.5f);
    // Clone returns a base class pointer, and the cast is valid because the source is known to be
    // an Accum. The smart pointer takes over the new object.
    const NiPointer<Accum> copy(static_cast<Accum*>(blend->Clone()));
    EXPECT_TRUE(copy->IsEqualTo(blend));
    EXPECT_EQ(copy->GetAccumRecord(0)->m_fLastTime, 0.5f);
    EXPECT_EQ(copy->GetAccumRecord(0)->m_kLastValue, blend->GetAccumRecord(0)->m_kLastValue);
    // The copy carries on where the source stands.
    EXPECT_EQ(Update(*copy, 0.75f), Update(*blend, 0.75f));

    const std::vector<std::string> lines = test::DebugLines(copy);
    const auto header = std::find(lines.begin(), lines.end(), "--- NiBlendAccumTransformInterpolator ---");
    ASSERT_NE(header, lines.end());
    // The checks below read up to four lines past the header, so at least five lines must be left,
    // counting the header itself.
    ASSERT_GE(lines.end() - header, 5);
    EXPECT_EQ(header[1], "--- NiQuatTransform ---");
    // Searching with rfind from position 0 can match only at the start of the line, so a result of
    // 0 means the line begins with that text. The numbers after it are left open.
    EXPECT_EQ(header[2].rfind("m_kTranslate = (", 0), 0u);
    EXPECT_EQ(header[4].rfind("m_fScale = ", 0), 0u);
}

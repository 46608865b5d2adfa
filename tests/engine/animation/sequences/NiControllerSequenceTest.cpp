// Controller sequences: local time over the cycle types and frequency, the update's easing and
// transitions, the traffic with blend interpolators, activation rules with state observers, the
// "morph:" keys and their phase mapping, text-key lookups, the text-key matcher, destruction and
// equality.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/TextKeyMatcher.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <initializer_list>
#include <utility>
#include <vector>

using test::TestProbeInterpolator;

namespace {

using Sequence = NiControllerSequence;

// Marks a time that is not set or a key that is not found. It lies below the times used here, so a
// plain comparison with a time also treats it as lying behind.
constexpr float NO_TIME = -FLT_MAX;

// The sequence has no entries, which is enough for tests of time, state and text keys. With the
// default arguments it loops at normal pace.
NiPointer<Sequence> MakeSequence(float begin, float end, uint32_t cycle = Sequence::LOOP, float frequency = 1.0f)
{
    NiPointer<Sequence> sequence(new Sequence());
    sequence->SetKeyTimes(begin, end);
    sequence->SetCycleType(cycle);
    sequence->SetFrequency(frequency);
    return sequence;
}

// Returns a new object with no reference taken; SetTextKeys or an NiPointer has to take it over.
// The keys are stored in the order given, so callers list them by rising time.
NiTextKeyExtraData* MakeKeys(std::initializer_list<std::pair<float, const char*>> keys)
{
    std::vector<NiTextKey> list;
    for (const auto& [time, text] : keys) {
        list.emplace_back(time, NiSharedString(text));
    }
    auto* data = new NiTextKeyExtraData();
    data->SetKeys(std::move(list));
    return data;
}

// One entry of `sequence` fed into `blend` through the index accessors.
void Wire(Sequence& sequence, uint32_t index, NiInterpolator* interpolator, NiBlendInterpolator* blend)
{
    // Either pointer may be null: a null interpolator makes an empty slot, a null blend an unbound
    // entry, and JoinBlends has to skip both.
    Sequence::InterpolatorEntry& entry = sequence.GetEntryAt(index);
    entry.m_spInterpolator = interpolator;
    entry.m_pkBlendInterp = blend;
}

// A sequence from 0 to 10 with one entry in `blend`.
NiPointer<Sequence> SequenceInBlend(NiBlendInterpolator* blend, uint32_t cycle = Sequence::CLAMP)
{
    // The entry is only wired here. It gets an item in the blend when the sequence is activated or
    // JoinBlends is called. Clamping keeps times past 10 at the end.
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 10.0f, cycle);
    sequence->AllocateEntries(1, 0);
    Wire(*sequence, 0, new TestProbeInterpolator(), blend);
    return sequence;
}

const NiBlendInterpolator::InterpArrayItem& ItemOf(const Sequence& sequence, const NiBlendInterpolator& blend)
{
    // Call this only while entry 0 has its item: the index is invalid if joining failed, and it
    // keeps its old value after the item has left the blend.
    return *blend.GetItem(sequence.GetBlendIndexAt(0));
}

// Records every state change it is told of.
class StateRecorder : public Sequence::StateObserver {
public:
    std::vector<Sequence::AnimState> m_kStates;
    void OnSequenceStateChanged(NiControllerSequence*, Sequence::AnimState state) override
    {
        // States are kept in the order they arrive, repeats included, so a test can compare the
        // whole history.
        m_kStates.push_back(state);
    }
};

} // namespace

// --- local time ---

TEST(NiControllerSequence, LocalTimeFollowsCycleTypeKeyRangeAndFrequency)
{
    // The expected value is the local time in the clip, between begin and end, for a global time
    // counted from 0.
    struct Case {
        const char* what;
        float begin, end;
        uint32_t cycle;
        float frequency;
        float time;
        float expected;
    };
    // Looping takes the remainder over the length: 5 in a clip of 2 gives 1. Below the begin it
    // wraps up: 0.5 in 1 to 3 is -0.5 from the begin, which becomes 1.5 and so 2.5. The frequency
    // applies before the wrap: 1.5 at frequency 2 is 3, which loops to 1. The end itself stays 2
    // and does not fall back to 0.
    const Case cases[] = {
        {"loop wraps", 0.0f, 2.0f, Sequence::LOOP, 1.0f, 5.0f, 1.0f},
        {"loop keeps the end itself", 0.0f, 2.0f, Sequence::LOOP, 1.0f, 2.0f, 2.0f},
        {"loop below the begin wraps up", 1.0f, 3.0f, Sequence::LOOP, 1.0f, 0.5f, 2.5f},
        {"clamp stops at the end", 0.0f, 2.0f, Sequence::CLAMP, 1.0f, 5.0f, 2.0f},
        {"clamp stops at the begin", 1.0f, 3.0f, Sequence::CLAMP, 1.0f, 0.5f, 1.0f},
        {"reverse plays as clamp", 0.0f, 2.0f, Sequence::REVERSE, 1.0f, 5.0f, 2.0f},
        {"begin equals end", 4.0f, 4.0f, Sequence::LOOP, 1.0f, 7.3f, 4.0f},
        {"frequency 2 doubles the pace", 0.0f, 10.0f, Sequence::CLAMP, 2.0f, 1.5f, 3.0f},
        {"frequency 2 in a loop", 0.0f, 2.0f, Sequence::LOOP, 2.0f, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        NiPointer<Sequence> sequence = MakeSequence(c.begin, c.end, c.cycle, c.frequency);
        // Remembering time 0 gives the measured call a fixed start, so the elapsed time equals
        // c.time in every case.
        sequence->LocalTime(0.0f, true);  // an update at 0
        EXPECT_FLOAT_EQ(sequence->LocalTime(c.time, false), c.expected) << c.what;
    }
}

TEST(NiControllerSequence, LocalTimeRemembersOnlyWhenAsked)
{
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 10.0f, Sequence::CLAMP, 2.0f);
    EXPECT_EQ(sequence->GetLastTime(), NO_TIME) << "nothing remembered yet";
    sequence->LocalTime(1.0f, false);
    // With false the call is a pure question: it computes a local time and leaves the sequence's
    // clock as it was.
    EXPECT_EQ(sequence->GetLastTime(), NO_TIME);

    // One unit of time at frequency 2 gives 2. With true, the global time, the accumulated time
    // and the local time are all stored for the next call.
    EXPECT_FLOAT_EQ(sequence->LocalTime(1.0f, true), 2.0f);
    EXPECT_FLOAT_EQ(sequence->GetLastTime(), 1.0f);
    EXPECT_FLOAT_EQ(sequence->GetAccumulatedTime(), 2.0f);
    EXPECT_FLOAT_EQ(sequence->GetLastLocalTime(), 2.0f);

    // Further time runs at the frequency from the remembered update on.
    sequence->SetFrequency(1.0f);
    // Only the time since the remembered update runs at the new frequency: 2 + (3 - 1) * 1 = 4.
    // Scaling the whole time anew would give 3 and make the clip jump.
    EXPECT_FLOAT_EQ(sequence->LocalTime(3.0f, true), 4.0f);
    EXPECT_FLOAT_EQ(sequence->GetAccumulatedTime(), 4.0f);
}

// --- update ---

TEST(NiControllerSequence, EaseInRisesOverItsDurationThenAnimates)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    NiPointer<Sequence> other = SequenceInBlend(blend);  // a second item: the blend keeps eases
    // The arguments used throughout these tests are, after the first: start over, weight, duration
    // of the ease or transition, partner to follow, and whether this is a transition. A duration
    // of 0 starts at full strength.
    ASSERT_TRUE(other->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    NiPointer<Sequence> sequence = SequenceInBlend(blend);

    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.5f, nullptr, false));
    EXPECT_EQ(sequence->GetState(), Sequence::EASINGIN);
    // Activation stores only a duration. The first update anchors it to the global time, so the
    // ease runs from 10 to 10.5 and starts at 0.
    sequence->Update(10.0f, true);
    EXPECT_FLOAT_EQ(sequence->GetStartTime(), 10.0f);
    EXPECT_FLOAT_EQ(sequence->GetEndTime(), 10.5f) << "the duration became an absolute end";
    EXPECT_FLOAT_EQ(ItemOf(*sequence, *blend).m_fEaseFactor, 0.0f);

    // A quarter of a unit into an ease of 0.5 is half way: (10.25 - 10) / 0.5 = 0.5.
    sequence->Update(10.25f, true);
    EXPECT_FLOAT_EQ(ItemOf(*sequence, *blend).m_fEaseFactor, 0.5f);
    EXPECT_EQ(sequence->GetState(), Sequence::EASINGIN);
    EXPECT_FLOAT_EQ(ItemOf(*sequence, *blend).m_fUpdateTime, 0.25f) << "the sequence's own clock began at 10";

    // Reaching the end time exactly is enough to finish the ease; no later update is needed.
    sequence->Update(10.5f, true);
    EXPECT_EQ(sequence->GetState(), Sequence::ANIMATING);
    EXPECT_FLOAT_EQ(ItemOf(*sequence, *blend).m_fEaseFactor, 1.0f);
}

TEST(NiControllerSequence, EaseOutEndsInactiveWithTheBlendItemsRemoved)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    // The other sequence keeps an item of its own in the blend, so the ease of the tested item is
    // stored and the count can fall to 1 instead of 0.
    NiPointer<Sequence> other = SequenceInBlend(blend);
    ASSERT_TRUE(other->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    NiPointer<Sequence> sequence = SequenceInBlend(blend);
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    sequence->Update(1.0f, true);
    ASSERT_EQ(blend->GetInterpCount(), 2);

    // Deactivating with a duration does not stop the sequence; it goes on playing with a falling
    // ease until an update reaches the end.
    ASSERT_TRUE(sequence->Deactivate(1.0f, false));
    EXPECT_EQ(sequence->GetState(), Sequence::EASINGOUT);
    // This update anchors the ease-out at 2, so it ends at 3. At 2.25 a quarter has passed, which
    // leaves 1 - 0.25 = 0.75.
    sequence->Update(2.0f, true);
    sequence->Update(2.25f, true);
    EXPECT_FLOAT_EQ(ItemOf(*sequence, *blend).m_fEaseFactor, 0.75f);
    EXPECT_EQ(blend->GetInterpCount(), 2);

    sequence->Update(3.0f, true);
    EXPECT_EQ(sequence->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(blend->GetInterpCount(), 1) << "the sequence's item left the blend";
    // The entry still remembers its old index, but the blend no longer has an interpolator there.
    EXPECT_EQ(blend->GetInterpolator(sequence->GetBlendIndexAt(0)), nullptr);
    EXPECT_EQ(sequence->GetInterpolatorAt(0)->GetRefCount(), 1u) << "the blend's reference was released";
}

TEST(NiControllerSequence, TransitionsWeighTheSequenceAndTheDestinationTakesItsFrame)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    NiPointer<Sequence> source = SequenceInBlend(blend);
    NiPointer<Sequence> destination = SequenceInBlend(blend);
    // A weight other than 1 shows that the transition scales the sequence's own weight instead of
    // replacing it.
    ASSERT_TRUE(source->Activate(0, true, 0.8f, 0.0f, nullptr, false));
    source->Update(20.0f, true);
    // The last argument chooses a transition over an ease-out: the weight falls, and the state is
    // TRANSSOURCE instead of EASINGOUT.
    ASSERT_TRUE(source->Deactivate(2.0f, true));
    EXPECT_EQ(source->GetState(), Sequence::TRANSSOURCE);

    ASSERT_TRUE(destination->Activate(0, true, 1.0f, 2.0f, nullptr, true));
    EXPECT_EQ(destination->GetState(), Sequence::TRANSDEST);
    // Set before the first update, so the destination stays on this frame of its clip for the
    // whole transition while its weight rises.
    destination->SetDestinationFrame(0.75f);

    // The first update of each sequence anchors its transition of length 2 at 20. Both get the
    // same times, so the two weights move against each other and both end at 22.
    source->Update(20.0f, true);
    destination->Update(20.0f, true);
    source->Update(21.5f, true);
    destination->Update(21.5f, true);
    // At 21.5 three quarters have passed: the source keeps 0.25 of its 0.8, which is 0.2, and the
    // destination has 0.75 of its 1.0. The destination's time is also 0.75, but that is the frame
    // it is held at and not the progress.
    EXPECT_FLOAT_EQ(ItemOf(*source, *blend).m_fWeight, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(*destination, *blend).m_fWeight, 0.75f);
    EXPECT_FLOAT_EQ(ItemOf(*destination, *blend).m_fUpdateTime, 0.75f) << "held at the destination frame";

    source->Update(22.0f, true);
    destination->Update(22.0f, true);
    EXPECT_EQ(source->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(destination->GetState(), Sequence::ANIMATING);
    // The frame is used up when the transition ends; a value left here would keep the clip from
    // moving on.
    EXPECT_EQ(destination->GetDestinationFrame(), NO_TIME);
    // The offset is chosen so that 22 reads as 0.75, with no jump from the held frame. One unit
    // later, at 23, the local time is 23 - 21.25 = 1.75.
    EXPECT_FLOAT_EQ(destination->GetTimeOffset(), 0.75f - 22.0f) << "plays on from the frame";
    destination->Update(23.0f, true);
    EXPECT_FLOAT_EQ(destination->GetLastLocalTime(), 1.75f);
}

TEST(NiControllerSequence, StoppedClockGoesOnAfterReactivationWithoutStartOver)
{
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 10.0f, Sequence::CLAMP);
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // The first update after starting over makes 5 the zero of the sequence's clock, so 7 then
    // reads as 2.
    sequence->Update(5.0f, true);
    EXPECT_FLOAT_EQ(sequence->GetLastLocalTime(), 0.0f);
    sequence->Update(7.0f, true);
    EXPECT_FLOAT_EQ(sequence->GetLastLocalTime(), 2.0f);
    // With a duration of 0 the sequence is inactive at once, which the next activation needs: an
    // active sequence refuses to be activated.
    ASSERT_TRUE(sequence->Deactivate(0.0f, false));

    ASSERT_TRUE(sequence->Activate(0, false, 1.0f, 0.0f, nullptr, false));
    // The clock picks up from the last update at 7, so the pause counts as well: 2 + (10 - 7) = 5.
    // The clip does not resume at 2.
    sequence->Update(10.0f, true);
    EXPECT_FLOAT_EQ(sequence->GetLastLocalTime(), 5.0f);

    // With startOver the clock begins again.
    ASSERT_TRUE(sequence->Deactivate(0.0f, false));
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Starting over drops the old clock, and this first update at 30 becomes the new zero.
    sequence->Update(30.0f, true);
    EXPECT_FLOAT_EQ(sequence->GetLastLocalTime(), 0.0f);
}

TEST(NiControllerSequence, UpdateDoesNothingWhileInactiveOrWithoutInterpolators)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    NiPointer<Sequence> sequence = SequenceInBlend(blend);
    // An inactive sequence must not even set its time offset, or a later activation would find a
    // clock that was never started.
    sequence->Update(3.0f, true);
    EXPECT_EQ(sequence->GetTimeOffset(), NO_TIME);
    EXPECT_EQ(sequence->GetLastTime(), NO_TIME);

    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // With false the update still starts the clock, giving an offset of -3, but it works out no
    // local time and passes none to the blend.
    sequence->Update(3.0f, false);
    EXPECT_FLOAT_EQ(sequence->GetTimeOffset(), -3.0f);
    EXPECT_EQ(sequence->GetLastTime(), NO_TIME) << "no local time without the interpolators";
    // The sequence holds the one item of this blend, so a time passed on would appear as the
    // single time.
    EXPECT_EQ(blend->GetSingleTime(), NO_TIME);
}

// --- blend traffic ---

TEST(NiControllerSequence, JoinBlendsGivesEachBoundEntryItsItem)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    NiPointer<NiBlendFloatInterpolator> full(new NiBlendFloatInterpolator(true, 0.0f, 2));
    // Filled up to its maximum size, this blend has no room for another item, which makes joining
    // fail for entry 1.
    for (int i = 0; i < NiBlendInterpolator::MAX_ARRAY_SIZE; ++i) {
        ASSERT_NE(full->AddItem(new TestProbeInterpolator(), 1.0f, 0, 1.0f), NiBlendInterpolator::INVALID_INDEX);
    }
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 1.0f);
    // One entry for each case: normal, blend full, no interpolator, no blend. A failure in one
    // must not stop the others.
    sequence->AllocateEntries(4, 0);
    Wire(*sequence, 0, new TestProbeInterpolator(), blend);
    Wire(*sequence, 1, new TestProbeInterpolator(), full);
    Wire(*sequence, 2, nullptr, blend);                       // empty slot
    Wire(*sequence, 3, new TestProbeInterpolator(), nullptr);  // unbound

    sequence->JoinBlends(-3);
    EXPECT_EQ(sequence->GetBlendIndexAt(0), 0);
    // A joined item starts with weight 0, so it adds nothing to the blend until PushBlendValues
    // gives it a weight; its ease starts at 1.
    const NiBlendInterpolator::InterpArrayItem& item = *blend->GetItem(0);
    EXPECT_EQ(item.m_spInterpolator, sequence->GetInterpolatorAt(0));
    EXPECT_EQ(item.m_fWeight, 0.0f);
    EXPECT_EQ(item.m_cPriority, -3);
    EXPECT_EQ(item.m_fEaseFactor, 1.0f);
    EXPECT_EQ(sequence->GetBlendIndexAt(1), NiBlendInterpolator::INVALID_INDEX) << "the full blend cannot grow";
    EXPECT_EQ(sequence->GetBlendIndexAt(2), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(sequence->GetBlendIndexAt(3), NiBlendInterpolator::INVALID_INDEX);
    EXPECT_EQ(blend->GetInterpCount(), 1);

    // Joining again without leaving adds a second item at index 1. The entry now knows only that
    // one, and the first item stays in the blend without an owner that could remove it. The
    // priority wraps: 300 - 256 = 44.
    sequence->JoinBlends(300);  // a priority is a signed byte: 300 is 44
    EXPECT_EQ(blend->GetItem(sequence->GetBlendIndexAt(0))->m_cPriority, 44);

    // Removes the item at index 1 and leaves the older one at 0, so the count goes from 2 to 1.
    sequence->LeaveBlends();
    EXPECT_EQ(blend->GetInterpCount(), 1) << "only the latest item of the entry left";
    EXPECT_EQ(full->GetInterpCount(), NiBlendInterpolator::MAX_ARRAY_SIZE) << "an index of 255 removes nothing";
    EXPECT_EQ(sequence->GetBlendIndexAt(0), 1) << "the index is left as it was";
}

TEST(NiControllerSequence, PushBlendValuesMarksTheBlendOnlyWhenAValueChanges)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    // Another item has to be in the blend first. If the sequence's item were the single one,
    // PushBlendValues would store only the single time and neither weight nor ease.
    blend->AddItem(new TestProbeInterpolator(), 1.0f, 0, 1.0f);
    NiPointer<Sequence> sequence = SequenceInBlend(blend);
    sequence->JoinBlends(0);
    const uint8_t k = sequence->GetBlendIndexAt(0);

    // The item joined with weight 0 and ease 1, so both values change here and the blend is marked
    // for a new normalisation.
    sequence->PushBlendValues(0.5f, 0.25f, 3.0f);
    EXPECT_TRUE(blend->GetWeightsChanged());
    EXPECT_FLOAT_EQ(blend->GetItem(k)->m_fWeight, 0.5f);
    EXPECT_FLOAT_EQ(blend->GetItem(k)->m_fEaseFactor, 0.25f);
    EXPECT_FLOAT_EQ(blend->GetItem(k)->m_fUpdateTime, 3.0f);

    // Normalising clears the mark, so the next checks show what each later push does by itself.
    blend->NormalizeWeights();
    ASSERT_FALSE(blend->GetWeightsChanged());
    sequence->PushBlendValues(0.5f, 0.25f, 4.0f);
    EXPECT_FALSE(blend->GetWeightsChanged()) << "same weight and ease, only a new time";
    EXPECT_FLOAT_EQ(blend->GetItem(k)->m_fUpdateTime, 4.0f);
    // The weight is the same as before; a change of either value alone is enough to set the mark.
    sequence->PushBlendValues(0.5f, 0.75f, 4.0f);
    EXPECT_TRUE(blend->GetWeightsChanged()) << "a new ease";
}

TEST(NiControllerSequence, TheSingleItemGetsOnlyTheSingleTime)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.0f, 2));
    NiPointer<Sequence> sequence = SequenceInBlend(blend);
    sequence->JoinBlends(0);
    const uint8_t k = sequence->GetBlendIndexAt(0);
    // With one item in the blend, that item is the single one, and this condition decides which
    // path PushBlendValues takes.
    ASSERT_EQ(blend->GetSingleIdx(), k);
    // Clears any mark left by adding the item, so the last check speaks for the push alone.
    blend->NormalizeWeights();

    // Both values differ from the stored 0 and 1, so the checks below would notice if they were
    // written.
    sequence->PushBlendValues(0.5f, 0.25f, 6.0f);
    EXPECT_FLOAT_EQ(blend->GetSingleTime(), 6.0f);
    EXPECT_EQ(blend->GetItem(k)->m_fWeight, 0.0f) << "weight and ease are not stored for the single item";
    EXPECT_EQ(blend->GetItem(k)->m_fEaseFactor, 1.0f);
    EXPECT_FALSE(blend->GetWeightsChanged());
}

// --- activation ---

TEST(NiControllerSequence, ActivationRulesAndObserversSeeEveryStateChange)
{
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 10.0f, Sequence::CLAMP);
    // The recorder is declared after the sequence and so is destroyed first; the test removes it
    // again while both are alive.
    StateRecorder recorder;
    sequence->AddStateObserver(&recorder);
    // A null observer is dropped instead of stored, so the count stays 1 and state changes have no
    // null to call.
    sequence->AddStateObserver(nullptr);
    EXPECT_EQ(sequence->GetStateObserverCount(), 1u);

    // A refused call must not report a state; neither this one nor the second activation adds to
    // the expected list.
    EXPECT_FALSE(sequence->Deactivate(0.0f, false)) << "already inactive";
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 1.0f, nullptr, false));
    EXPECT_FALSE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false)) << "already active";
    // Anchors the ease-in of length 1 at 0, so that the update at 1 ends it. The ease-out below
    // works the same way, from 2 to 2.5.
    sequence->Update(0.0f, true);
    sequence->Update(1.0f, true);  // ease-in over
    ASSERT_TRUE(sequence->Deactivate(0.5f, false));
    sequence->Update(2.0f, true);
    sequence->Update(2.5f, true);  // ease-out over
    // With no duration the state goes straight to ANIMATING, without EASINGIN in between.
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // A duration of 0 leads to INACTIVE at once even when a transition is asked for; TRANSSOURCE
    // is not reported.
    ASSERT_TRUE(sequence->Deactivate(0.0f, true));

    // The first four states come from the round with eases, the last two from the round without
    // them.
    const std::vector<Sequence::AnimState> expected = {
        Sequence::EASINGIN, Sequence::ANIMATING, Sequence::EASINGOUT, Sequence::INACTIVE,
        Sequence::ANIMATING, Sequence::INACTIVE,
    };
    EXPECT_EQ(recorder.m_kStates, expected);

    sequence->RemoveStateObserver(&recorder);
    EXPECT_EQ(sequence->GetStateObserverCount(), 0u);
    ASSERT_TRUE(sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_EQ(recorder.m_kStates.size(), expected.size()) << "a removed observer hears nothing";
}

TEST(NiControllerSequence, SyncNeedsSharedMorphKeysAndNoPartnerLoop)
{
    // The sequences a and b have the same morph keys at different times, which is enough for
    // following; c has keys, but none with the morph prefix.
    NiPointer<Sequence> a = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> b = MakeSequence(0.0f, 4.0f);
    NiPointer<Sequence> c = MakeSequence(0.0f, 2.0f);
    a->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {1.0f, "morph:b"}}));
    b->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {2.0f, "morph:b"}}));
    c->SetTextKeys(MakeKeys({{0.0f, "start"}, {2.0f, "end"}}));

    EXPECT_FALSE(a->Activate(0, true, 1.0f, 0.0f, c, false)) << "no shared morph keys";
    // A refused activation leaves nothing half done: the state is unchanged and no partner is
    // kept.
    EXPECT_EQ(a->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(a->GetPartner(), nullptr);

    ASSERT_TRUE(a->Activate(0, true, 1.0f, 0.0f, b, false));
    EXPECT_EQ(a->GetPartner(), b);
    // Accepting this would close a loop in which a follows b and b follows a, and neither would
    // have a clock of its own to lead.
    EXPECT_FALSE(b->Activate(0, true, 1.0f, 0.0f, a, false)) << "a follows b already";
    EXPECT_EQ(b->GetState(), Sequence::INACTIVE);

    // A longer loop: b follows d, d follows a (which follows b).
    NiPointer<Sequence> d = MakeSequence(0.0f, 2.0f);
    d->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {0.5f, "morph:b"}}));
    ASSERT_TRUE(d->Activate(0, true, 1.0f, 0.0f, a, false));
    // The check walks the whole chain of partners: d follows a, a follows b, so b would end up
    // following itself. Looking at the direct partner d alone would miss this.
    EXPECT_FALSE(b->Activate(0, true, 1.0f, 0.0f, d, false));

    // Deactivation lets the partner go.
    ASSERT_TRUE(a->Deactivate(0.0f, false));
    EXPECT_EQ(a->GetPartner(), nullptr);
}

TEST(NiControllerSequence, SharesMorphKeysNeedsTheSameSetBothWays)
{
    NiPointer<Sequence> a = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> b = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> c = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> none = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> plain = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> upper = MakeSequence(0.0f, 2.0f);
    // The matching pair a and b has its keys at other times and in the opposite order, so only the
    // set of names can make them equal.
    a->SetTextKeys(MakeKeys({{0.0f, "start"}, {0.5f, "morph:left"}, {1.5f, "morph:right"}}));
    b->SetTextKeys(MakeKeys({{0.2f, "morph:right"}, {0.7f, "morph:left"}, {2.0f, "end"}}));
    c->SetTextKeys(MakeKeys({{0.5f, "morph:left"}, {1.0f, "morph:middle"}, {1.5f, "morph:right"}}));
    plain->SetTextKeys(MakeKeys({{0.0f, "start"}}));
    upper->SetTextKeys(MakeKeys({{0.5f, "MORPH:left"}, {1.5f, "morph:right"}}));

    EXPECT_TRUE(a->SharesMorphKeys(b));
    EXPECT_TRUE(b->SharesMorphKeys(a));
    // Every morph key of a is also in c, but not the other way round; comparing in one direction
    // only would accept this pair.
    EXPECT_FALSE(a->SharesMorphKeys(c)) << "a third key on one side";
    EXPECT_FALSE(c->SharesMorphKeys(a));
    EXPECT_FALSE(a->SharesMorphKeys(none)) << "no keys at all";
    EXPECT_FALSE(none->SharesMorphKeys(a));
    // Two empty sets are not a match: without a morph key there is no phase to follow, even for a
    // sequence and itself.
    EXPECT_FALSE(plain->SharesMorphKeys(plain)) << "keys but no morph key";
    // The key "MORPH:left" does not count as a morph key, so this sequence has only "morph:right"
    // to offer.
    EXPECT_FALSE(a->SharesMorphKeys(upper)) << "the prefix is compared by its bytes";
    EXPECT_FALSE(a->SharesMorphKeys(nullptr));
}

TEST(NiControllerSequence, MapMorphTimeFollowsThePhaseBetweenMorphKeys)
{
    // Source 0..2 with keys at 0 and 1; this sequence 0..4 with the same keys at 0 and 2.
    NiPointer<Sequence> source = MakeSequence(0.0f, 2.0f);
    // The target is twice as long, with its keys twice as far apart, so a wrong mapping does not
    // pass by chance through equal times. The source's "step" key lies between the morph keys and
    // must be ignored.
    NiPointer<Sequence> target = MakeSequence(0.0f, 4.0f);
    source->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {0.5f, "step"}, {1.0f, "morph:b"}}));
    target->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {2.0f, "morph:b"}}));
    // One shared key only: it maps onto itself across a whole cycle.
    NiPointer<Sequence> lone = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> loneTarget = MakeSequence(0.0f, 4.0f);
    lone->SetTextKeys(MakeKeys({{0.5f, "morph:a"}}));
    loneTarget->SetTextKeys(MakeKeys({{1.0f, "morph:a"}}));

    // The phase is a local time in the clip of `from`, and the expected value is the matching
    // local time in the clip of `map`.
    struct Case {
        const char* what;
        Sequence* map;
        Sequence* from;
        float sourcePhase;
        float expected;
    };
    // Phase 1.5 lies half way from b at 1 to a in the next cycle at 2, so the target stands half
    // way from 2 to 4, at 3. Phase 0 counts as the end of that stretch and gives 4, not 0. With
    // one key the stretch is a whole cycle: 1.0 is 0.5 past the key, a quarter of 2, so the target
    // is 1 + 0.25 * 4 = 2.
    const Case cases[] = {
        {"half way from a to b", target, source, 0.5f, 1.0f},
        {"past the last key wraps to the first", target, source, 1.5f, 3.0f},
        {"on the first key comes from the last one", target, source, 0.0f, 4.0f},
        {"on the second key", target, source, 1.0f, 2.0f},
        {"the source's phase loops first", target, source, 2.5f, 1.0f},
        {"one key, after it (wrapped)", loneTarget, lone, 1.0f, 2.0f},
        {"one key, before it", loneTarget, lone, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.map->MapMorphTime(c.from, c.sourcePhase), c.expected) << c.what;
    }
    EXPECT_EQ(source->GetLastTime(), NO_TIME) << "the source's clock is not touched";
}

TEST(NiControllerSequence, MorphSourceMovesItsPartnerToTheMatchingPhase)
{
    NiPointer<Sequence> source = MakeSequence(0.0f, 2.0f);
    NiPointer<Sequence> destination = MakeSequence(0.0f, 4.0f);
    source->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {1.0f, "morph:b"}}));
    destination->SetTextKeys(MakeKeys({{0.0f, "morph:a"}, {2.0f, "morph:b"}}));
    ASSERT_TRUE(source->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    source->Update(10.0f, true);  // the source's own clock starts at 10
    // The destination is active but gets no update in this test, so the offset checked at the end
    // can come only from the source.
    ASSERT_TRUE(destination->Activate(0, true, 1.0f, 0.0f, nullptr, false));

    // The manager's morph: the source follows the destination and fades out.
    ASSERT_TRUE(source->Deactivate(0.0f, true));
    // The source had to be deactivated first, since an active sequence refuses activation. Not
    // starting over keeps its clock, so 10.5 still reads as 0.5.
    ASSERT_TRUE(source->Activate(0, false, 1.0f, 1.0f, destination, true));
    // Activating as a transition gives TRANSDEST, so the state for a morph has to be set by hand
    // before the next update.
    source->ChangeState(Sequence::MORPHSOURCE);
    // Half way from a to b in the source is 0.5, which maps to 1.0 in the destination. Its offset
    // becomes 1 - 10.5 = -9.5. The same update then turns the source into a transition source that
    // fades out.
    source->Update(10.5f, true);  // the source stands at phase 0.5 of its clip
    EXPECT_EQ(source->GetState(), Sequence::TRANSSOURCE);
    EXPECT_FLOAT_EQ(destination->GetTimeOffset(), 1.0f - 10.5f) << "the destination starts at its phase 1.0";
}

// --- text keys ---

TEST(NiControllerSequence, KeyTimeFindsTheFirstKeyWithTheName)
{
    NiPointer<Sequence> sequence = MakeSequence(0.0f, 2.0f);
    EXPECT_EQ(sequence->KeyTime(NiSharedString("hit")), NO_TIME) << "no keys";
    // The name "hit" appears twice, so the result shows that the search stops at the earliest key.
    sequence->SetTextKeys(MakeKeys({{0.0f, "start"}, {0.5f, "hit"}, {1.5f, "hit"}, {2.0f, "end"}}));
    EXPECT_FLOAT_EQ(sequence->KeyTime(NiSharedString("hit")), 0.5f);
    EXPECT_FLOAT_EQ(sequence->KeyTime(NiSharedString("end")), 2.0f);
    // Names are compared as shared strings, by handle and not by text without case, so another
    // spelling is another key.
    EXPECT_EQ(sequence->KeyTime(NiSharedString("HIT")), NO_TIME) << "handles differ";
    EXPECT_EQ(sequence->KeyTime(NiSharedString()), NO_TIME);
    EXPECT_EQ(sequence->FindKeyTime(nullptr), NO_TIME);
}

TEST(NiControllerSequence, NextKeyTimeLooksAheadWithinAndAcrossCycles)
{
    // Both the time asked for and the expected one are global times, while the keys are stored in
    // the clip's local time.
    struct Case {
        const char* what;
        uint32_t cycle;
        float frequency;
        float time;
        float expected;
    };
    // Keys "hit" at 0.5 and 1.0 in a clip of 0..2 whose own clock equals the global time.
    const Case cases[] = {
        {"ahead in this cycle", Sequence::LOOP, 1.0f, 0.25f, 0.5f},
        {"exactly on a key", Sequence::LOOP, 1.0f, 1.0f, 1.0f},
        {"behind: the first match of the next cycle", Sequence::LOOP, 1.0f, 1.5f, 2.5f},
        {"at frequency 2", Sequence::LOOP, 2.0f, 0.75f, 1.25f},
        {"a later cycle", Sequence::LOOP, 1.0f, 5.5f, 6.5f},
    };
    // At 1.5 both keys have passed, so the answer is the first one a cycle later, 0.5 + 2 = 2.5.
    // At frequency 2 the time 0.75 is local 1.5; the next key is at 2.5 of that clock and so at
    // 2.5 / 2 = 1.25. At 5.5 the phase is again 1.5, and the next cycle starts at 6, which gives
    // 6.5. A key exactly at the time asked for counts as next.
    for (const Case& c : cases) {
        NiPointer<Sequence> sequence = MakeSequence(0.0f, 2.0f, c.cycle, c.frequency);
        sequence->SetTextKeys(MakeKeys({{0.0f, "start"}, {0.5f, "hit"}, {1.0f, "hit"}, {2.0f, "end"}}));
        // A new sequence has no offset yet, and no update runs here to set one.
        sequence->SetTimeOffset(0.0f);
        EXPECT_FLOAT_EQ(sequence->NextKeyTime(NiSharedString("hit"), c.time), c.expected) << c.what;
    }

    NiPointer<Sequence> clamped = MakeSequence(0.0f, 2.0f, Sequence::CLAMP);
    clamped->SetTextKeys(MakeKeys({{0.5f, "hit"}, {2.0f, "end"}}));
    clamped->SetTimeOffset(0.0f);
    // A clamped clip has no next cycle. The test only asks that the result is not later than the
    // given time, so a caller has to compare the two to learn that no key is coming.
    EXPECT_LE(clamped->NextKeyTime(NiSharedString("hit"), 1.5f), 1.5f) << "every match lies behind";
    EXPECT_EQ(clamped->NextKeyTime(NiSharedString("miss"), 1.5f), NO_TIME);
    EXPECT_EQ(clamped->NextKeyTime(NiSharedString(), 1.5f), NO_TIME);
}

TEST(TextKeyMatcher, MatchesByHandleAndRemembersTheMatch)
{
    const TextKeyMatcherPtr matcher(new TextKeyMatcher(NiSharedString("hit")));
    EXPECT_FALSE(matcher->IsKeyMatch(NiSharedString("Hit")));
    // A failed comparison must not be remembered; the last match stays empty until one succeeds.
    EXPECT_TRUE(matcher->GetLastMatchedKey().IsNull());
    EXPECT_TRUE(matcher->IsKeyMatch(NiSharedString("hit")));
    EXPECT_EQ(matcher->GetLastMatchedKey(), NiSharedString("hit"));
}

// --- lifetime and equality ---

TEST(NiControllerSequence, DefaultsAndDestructionReleaseEverything)
{
    NiPointer<Sequence> sequence(new Sequence());
    EXPECT_EQ(sequence->GetWeight(), 1.0f);
    EXPECT_EQ(sequence->GetFrequency(), 1.0f);
    // Begin lies above end, which marks a key range that has not been set yet.
    EXPECT_EQ(sequence->GetBeginKeyTime(), FLT_MAX);
    EXPECT_EQ(sequence->GetEndKeyTime(), -FLT_MAX);
    EXPECT_EQ(sequence->GetTimeOffset(), NO_TIME);
    EXPECT_EQ(sequence->GetDestinationFrame(), NO_TIME);
    EXPECT_EQ(sequence->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(sequence->GetEntryCount(), 0u);
    EXPECT_STREQ(sequence->GetType()->GetName(), "NiControllerSequence");

    // The test holds its own references, so the objects outlive the sequence and their counts can
    // still be read afterwards.
    NiPointer<NiInterpolator> interpolator(new TestProbeInterpolator());
    NiPointer<NiTextKeyExtraData> keys(MakeKeys({{0.0f, "start"}}));
    // Only entry 1 is filled, so destruction also has to cope with an entry without an
    // interpolator.
    sequence->AllocateEntries(2, 1);
    sequence->GetEntryAt(1).m_spInterpolator = interpolator;
    sequence->SetTextKeys(keys);
    EXPECT_EQ(interpolator->GetRefCount(), 2u);
    // The sequence's last reference goes here, which destroys it; each count must fall back to the
    // one this test holds.
    sequence = nullptr;
    EXPECT_EQ(interpolator->GetRefCount(), 1u);
    EXPECT_EQ(keys->GetRefCount(), 1u);
}

TEST(NiControllerSequence, EqualityComparesClipFieldsAndTargetIDs)
{
    // Each call makes new interpolator and text key objects. Two results can be equal only if the
    // contents are compared and not the pointers.
    auto build = [] {
        NiPointer<Sequence> sequence = MakeSequence(0.0f, 2.0f);
        sequence->SetName(NiSharedString("Walk"));
        sequence->AllocateEntries(1, 2);
        sequence->GetEntryAt(0).m_spInterpolator = new TestProbeInterpolator(1.0f);
        sequence->GetTargetIDAt(0).m_kAVObjectName = "Bip01";
        sequence->GetTargetIDAt(0).m_kCtlrType = "NiTransformController";
        sequence->SetTextKeys(MakeKeys({{0.0f, "start"}, {2.0f, "end"}}));
        return sequence;
    };
    NiPointer<Sequence> a = build();
    NiPointer<Sequence> b = build();
    EXPECT_TRUE(a->IsEqualTo(b));
    // Playing state is not compared.
    ASSERT_TRUE(b->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_TRUE(a->IsEqualTo(b));

    // One change per case, applied to a new copy, so each failure to compare a field shows up by
    // its own name.
    struct Change {
        const char* what;
        void (*apply)(Sequence&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Change.
    const Change changes[] = {
        {"name", [](Sequence& s) { s.SetName(NiSharedString("Run")); }},
        {"grow-by", [](Sequence& s) { s.SetGrowBy(3); }},
        {"target ID", [](Sequence& s) { s.GetTargetIDAt(0).m_kCtlrID = "x"; }},
        {"interpolator", [](Sequence& s) { s.GetEntryAt(0).m_spInterpolator = nullptr; }},
        {"weight", [](Sequence& s) { s.SetWeight(0.5f); }},
        {"text keys", [](Sequence& s) { s.SetTextKeys(nullptr); }},
        {"cycle type", [](Sequence& s) { s.SetCycleType(Sequence::CLAMP); }},
        {"frequency", [](Sequence& s) { s.SetFrequency(2.0f); }},
        {"key times", [](Sequence& s) { s.SetKeyTimes(0.0f, 3.0f); }},
        {"accumulation root name", [](Sequence& s) { s.SetAccumRootName(NiSharedString("Bip01")); }},
        {"extra word", [](Sequence& s) { s.SetExtraWord(7); }},
    };
    for (const Change& change : changes) {
        // The reference sequence a is never changed; building anew keeps one change from hiding
        // the next.
        NiPointer<Sequence> changed = build();
        change.apply(*changed);
        EXPECT_FALSE(a->IsEqualTo(changed)) << change.what;
    }
}

// The emitter controller: which particles each update hands to its emitter, and with which ages;
// its two interpolators as a sequence sees them.
#include "ControllerTestSupport.h"
#include "ParticleTestSupport.h"

#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysGravityModifier.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using test::RecordingEmitter;

namespace {

constexpr float SYSTEM_TIME = 10.0f;  // the system's last update time in every rig

// A system with a recording emitter named "emitter" and an emitter controller over the two given
// interpolators, with key range [low, high] and the given cycle.
struct Rig {
    // Builds a working set in dependency order: the system has its time and its emitter before the
    // controller is pointed at it. SetTarget comes last because whether a system is accepted
    // depends on the modifier name already set, as the AcceptsTarget checks further down show.
    // Either interpolator may be null; one test passes no active interpolator on purpose.
    Rig(NiInterpolator* rate, NiInterpolator* active, float low, float high, uint16_t cycle)
    {
        system->UpdateNow(SYSTEM_TIME);
        system->AddModifier(emitter);
        controller->SetModifierName("emitter");
        controller->PutInterpolator(rate, NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
        controller->PutInterpolator(active, NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
        controller->SetKeyTimes(low, high);
        controller->SetCycleType(cycle);
        controller->SetTarget(system);
    }

    NiParticleSystemPtr system = test::MakeSystem(16);
    // Stores one entry in m_kBatches for each group of births it is handed, with the ages and the
    // emission time of that group. Batches pile up over updates, so a test that wants only the
    // latest ones clears the list first.
    NiPointer<RecordingEmitter> emitter = new RecordingEmitter();
    NiPSysEmitterCtlrPtr controller = new NiPSysEmitterCtlr();
};

// A rate with a single value and no keys. The controller treats this differently from a keyed rate
// when the time wraps: compare the constant and keyed wrap cases in the table below.
NiInterpolator* ConstantRate(float rate)
{
    return new NiFloatInterpolator(rate);
}

NiInterpolator* ConstantOn(bool on = true)
{
    return new NiBoolInterpolator(on);
}

// Each pair is a time and the state that holds from that time until the next key, so {{0, true},
// {1, false}} is one on-period from 0 to 1.
NiInterpolator* OnOffKeys(std::initializer_list<std::pair<float, bool>> keys)
{
    return new NiBoolInterpolator(test::MakeBoolData(keys));
}

NiInterpolator* RateKeys(std::initializer_list<std::pair<float, float>> keys)
{
    return new NiFloatInterpolator(test::MakeFloatData(keys));
}

} // namespace

// Runs each case through its updates and checks what the last one emits. Births lie on a grid with
// a spacing of 1 / rate, and a birth counts if it is later than the previous update and no later
// than the end of the window. The first update has no previous time, so it records its time and
// emits nothing; most cases therefore need two.
TEST(NiPSysEmitterCtlr, EmitsTheGridBirthsBetweenUpdatesWithTheirAges)
{
    using Ages = std::vector<std::vector<float>>;
    struct Case {
        const char* m_pcName;
        NiInterpolator* m_pkRate;
        NiInterpolator* m_pkActive;
        // End of the key range, which starts at 0 in every case. With LOOP it is also the period:
        // time 1.2 in a range of 1 becomes 0.2.
        float m_fHigh;
        uint16_t m_usCycle;
        std::vector<float> m_kTimes;  // application times of the updates
        // Outer entries are batches in the order they were handed over, inner entries the ages
        // from oldest to youngest. An age is counted to the end of the on-period, not to the
        // update: with the switch off at 1 and an update at 1.3, the births at 0.75 and 1.0 have
        // ages 0.25 and 0.
        Ages m_kLastAges;             // the batches of the last update
        // The scaled controller time after the last update, so 0.2 rather than 1.2 after a wrap.
        // It is recorded even when nothing is born, as with rate 0, but a constant off switch
        // leaves it at -FLT_MAX.
        float m_fLastEmission;
    };
    const uint16_t CLAMP = NiTimeController::CLAMP;
    const uint16_t LOOP = NiTimeController::LOOP;
    // In the first case rate 10 gives births at 1.0, 1.1 and 1.2, which are 0.25, 0.15 and 0.05
    // old at 1.25. In a constant wrap the rest of the old cycle is dropped: from 0.95 to 0.2 only
    // 0.1 and 0.2 are born. In a keyed wrap both parts count: at rate 8 the births 1.875 and 2.0
    // form one batch, and 0.125, 0.25 and 0.375 the next. The start of an on-period is itself no
    // birth, so switching on at 0.5 with rate 4 first emits at 0.75.
    const Case cases[] = {
        {"constant on, rate 10", ConstantRate(10), ConstantOn(), 2, CLAMP, {0.95f, 1.25f}, {{0.25f, 0.15f, 0.05f}},
         1.25f},
        {"constant on, the time wraps to 0.2", ConstantRate(10), ConstantOn(), 1, LOOP, {0.95f, 1.2f},
         {{0.1f, 0.0f}}, 0.2f},
        {"rate 0", ConstantRate(0), ConstantOn(), 2, CLAMP, {0.95f, 1.25f}, {}, 1.25f},
        {"constant off", ConstantRate(10), ConstantOn(false), 2, CLAMP, {0.95f, 1.25f}, {}, -FLT_MAX},
        {"keyed on at 0, off at 1, rate 4", ConstantRate(4), OnOffKeys({{0, true}, {1, false}}), 2, CLAMP,
         {0.6f, 1.3f}, {{0.25f, 0.0f}}, 1.3f},
        {"keyed: switched on between the updates", ConstantRate(4), OnOffKeys({{0, false}, {0.5f, true}, {2, true}}), 2, CLAMP,
         {0.25f, 1.0f}, {{0.25f, 0.0f}}, 1.0f},
        {"keyed: two on-periods between the updates", ConstantRate(4),
         OnOffKeys({{0, true}, {0.5f, false}, {1, true}, {1.5f, false}}), 2, CLAMP, {0.125f, 1.75f},
         {{0.25f, 0.0f}, {0.25f, 0.0f}}, 1.75f},
        {"keyed wrap: the old period's rest and the new period's start", ConstantRate(8),
         OnOffKeys({{0, true}, {2, false}}), 2, LOOP, {1.75f, 2.375f}, {{0.125f, 0.0f}, {0.25f, 0.125f, 0.0f}},
         0.375f},
        {"keyed rate wrap: the old cycle's rest and the new cycle's start", RateKeys({{0, 8}, {2, 8}}), ConstantOn(),
         2, LOOP, {1.75f, 2.375f}, {{0.125f, 0.0f}, {0.25f, 0.125f, 0.0f}}, 0.375f},
        {"keyed: the last key is on and the time lies beyond it (the walk ends)", ConstantRate(4),
         OnOffKeys({{0, true}}), 2, CLAMP, {0.5f, 1.0f}, {}, 1.0f},
        {"first keyed update", ConstantRate(4), OnOffKeys({{0, true}, {1, false}}), 2, CLAMP, {0.6f}, {}, 0.6f},
        {"first constant update", ConstantRate(10), ConstantOn(), 2, CLAMP, {0.95f}, {}, 0.95f},
        {"time runs backwards: the next update only records", ConstantRate(10), ConstantOn(), 2, CLAMP,
         {0.5f, 1.0f, 0.75f}, {}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Every case gets its own rig and its own interpolators, so no emission time or batch
        // carries over from the case before.
        Rig rig(c.m_pkRate, c.m_pkActive, 0.0f, c.m_fHigh, c.m_usCycle);
        for (size_t i = 0; i < c.m_kTimes.size(); ++i) {
            // Dropping the earlier batches just before the final update leaves that update's
            // births alone in the list. In the backwards case this removes what the step from 0.5
            // to 1.0 emitted, so the empty expectation speaks for the step back to 0.75.
            if (i + 1 == c.m_kTimes.size()) {
                rig.emitter->m_kBatches.clear();
            }
            rig.controller->Update(c.m_kTimes[i]);
        }
        // Must be an assertion that stops the test, since the loops below index the recorded
        // batches by the expected counts.
        ASSERT_EQ(rig.emitter->m_kBatches.size(), c.m_kLastAges.size());
        for (size_t b = 0; b < c.m_kLastAges.size(); ++b) {
            const std::vector<float>& ages = rig.emitter->m_kBatches[b].m_kAges;
            ASSERT_EQ(ages.size(), c.m_kLastAges[b].size()) << "batch " << b;
            for (size_t k = 0; k < ages.size(); ++k) {
                EXPECT_NEAR(ages[k], c.m_kLastAges[b][k], 1e-5f) << "batch " << b << ", particle " << k;
            }
        }
        // The tolerance is for wrapped times, which are not exact in float. It also suits the
        // unset case, where both sides are -FLT_MAX and their difference is 0.
        EXPECT_NEAR(rig.controller->GetLastEmissionTime(), c.m_fLastEmission, 1e-5f);
    }
}

TEST(NiPSysEmitterCtlr, TheEmissionTimeIsTheSystemTimePlusTheElapsedControllerTime)
{
    Rig rig(ConstantRate(10), ConstantOn(), 0.0f, 2.0f, NiTimeController::CLAMP);
    rig.controller->Update(0.95f);
    rig.controller->Update(1.25f);
    ASSERT_EQ(rig.emitter->m_kBatches.size(), 1u);
    // The step from 0.95 to 1.25 adds 0.3 to the system's 10. The emitter gets this moment
    // together with the ages, so the two have to agree on the same elapsed time.
    EXPECT_NEAR(rig.emitter->m_kBatches[0].m_fTime, SYSTEM_TIME + 0.3f, 1e-5f);

    // Keyed wrap: both spans are handed over as of the same moment.
    Rig keyed(ConstantRate(8), OnOffKeys({{0, true}, {2, false}}), 0.0f, 2.0f, NiTimeController::LOOP);
    keyed.controller->Update(1.75f);
    keyed.controller->Update(2.375f);
    ASSERT_EQ(keyed.emitter->m_kBatches.size(), 2u);
    // The elapsed time runs across the wrap: 0.25 to the end of the old period plus 0.375 in the
    // new one is 0.625. The values are exact in binary, so plain equality is possible. The first
    // batch is not stamped with the earlier moment at which its period ended.
    EXPECT_EQ(keyed.emitter->m_kBatches[0].m_fTime, SYSTEM_TIME + 0.625f);
    EXPECT_EQ(keyed.emitter->m_kBatches[1].m_fTime, SYSTEM_TIME + 0.625f);
}

// Shows that the count is limited before it can overflow an integer or fill memory. At rate 1e9
// the step of 0.3 holds about 3e8 births; at 1e12 the wrapped step from 0 to 0.2 holds about 2e11,
// more than 32 bits can count. Both end as a single batch of MAX_BATCH ages, not as several
// batches that share the total.
TEST(NiPSysEmitterCtlr, AHugeRateIsClampedToOneBatchOfTheLargestCount)
{
    struct Case {
        float m_fRate;
        float m_fHigh;
        uint16_t m_usCycle;
        float m_fSecond;
    };
    const Case cases[] = {
        {1.0e9f, 2.0f, NiTimeController::CLAMP, 1.25f},  // counts inside the 32-bit range
        {1.0e12f, 1.0f, NiTimeController::LOOP, 1.2f},   // beyond it (the wrap starts from 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_fRate);
        Rig rig(ConstantRate(c.m_fRate), ConstantOn(), 0.0f, c.m_fHigh, c.m_usCycle);
        rig.controller->Update(0.95f);
        rig.controller->Update(c.m_fSecond);
        ASSERT_EQ(rig.emitter->m_kBatches.size(), 1u);
        EXPECT_EQ(rig.emitter->m_kBatches[0].m_kAges.size(), NiPSysEmitterCtlr::MAX_BATCH);
    }
}

// Calls the emission step directly, without Update, to reach windows that are hard to produce with
// interpolators. A window gives births only if the rate is positive and its end lies after both
// the previous time and the anchor.
TEST(NiPSysEmitterCtlr, TheEmissionStepAnswersNothingForEmptyOrReversedWindows)
{
    Rig rig(ConstantRate(10), ConstantOn(), 0.0f, 2.0f, NiTimeController::CLAMP);
    struct Case {
        float m_fWindowEnd, m_fPrevious, m_fAnchor, m_fEnd, m_fRate;
        size_t m_uiCount;
    };
    // The first row has births at 0.1 to 1.0, so 10, with none at the anchor 0. The rows with 0
    // cover a zero and a negative rate, an anchor at or after the window's end, and a previous
    // time at or after it. In the last row the previous time is -3, but births start at the
    // anchor, so the count stays 10 and does not grow to 40.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 10},  {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0},   {1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0},
        {1.0f, 0.0f, 1.0f, 1.0f, 10.0f, 0},   {1.0f, 0.0f, 1.5f, 2.0f, 10.0f, 0},  {1.0f, 1.0f, 0.0f, 1.0f, 10.0f, 0},
        {0.5f, 0.8f, 0.0f, 2.0f, 10.0f, 0},   {1.0f, -3.0f, 0.0f, 1.0f, 10.0f, 10},
    };
    for (const Case& c : cases) {
        rig.emitter->m_kBatches.clear();
        rig.controller->EmitForWindow(1.0f, c.m_fWindowEnd, c.m_fPrevious, c.m_fAnchor, c.m_fEnd, c.m_fRate);
        EXPECT_EQ(rig.emitter->AllAges().size(), c.m_uiCount)
            << c.m_fWindowEnd << " " << c.m_fPrevious << " " << c.m_fAnchor << " " << c.m_fEnd << " " << c.m_fRate;
    }
}

// Under a manager the controller watches which birth-rate interpolator it is given. When that
// changes, the next update records its time and state but emits nothing, because a time of the old
// interpolator is no valid start for the new one.
TEST(NiPSysEmitterCtlr, AManagedSwitchOfBirthRateReAnchorsWithoutEmitting)
{
    Rig rig(ConstantRate(10), ConstantOn(), 0.0f, 3.0f, NiTimeController::CLAMP);
    rig.controller->SetManagerControlled(true);
    rig.controller->Update(1.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty()) << "the first birth rate anchors";
    EXPECT_EQ(rig.controller->GetLastEmissionTime(), 1.0f);
    EXPECT_TRUE(rig.controller->GetLastActive());
    rig.controller->Update(1.5f);
    EXPECT_EQ(rig.emitter->AllAges().size(), 5u);

    rig.emitter->m_kBatches.clear();
    // The new interpolator has the same rate as the old, so the change is noticed by the object
    // and not by its value. Without the new anchor the update at 2.0 would emit the 5 births since
    // 1.5.
    rig.controller->PutInterpolator(NiPointer<NiInterpolator>(ConstantRate(10)), NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    rig.controller->Update(2.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty()) << "a new birth rate anchors again";
    EXPECT_EQ(rig.controller->GetLastEmissionTime(), 2.0f);
    rig.controller->Update(2.5f);
    EXPECT_EQ(rig.emitter->AllAges().size(), 5u);
}

// Under a manager the controller takes its time from the chosen birth-rate item, not from the
// argument of Update or from the switch item. The times 20 and 7 are far from 0.5 so that a mix-up
// would show.
TEST(NiPSysEmitterCtlr, BlendsGiveTheirHighestWeightedItemAndItsTime)
{
    NiPointer<NiBlendFloatInterpolator> rates = new NiBlendFloatInterpolator(true, 0.0f, 2);
    const uint8_t slow = rates->AddItem(NiPointer<NiInterpolator>(ConstantRate(10)), 1.0f, 0, 1.0f);
    const uint8_t fast = rates->AddItem(NiPointer<NiInterpolator>(ConstantRate(100)), 3.0f, 0, 1.0f);
    NiPointer<NiBlendBoolInterpolator> switches = new NiBlendBoolInterpolator(true, 0.0f, 1);
    const uint8_t on = switches->AddItem(NiPointer<NiInterpolator>(ConstantOn()), 1.0f, 0, 1.0f);
    Rig rig(rates, switches, 0.0f, 100.0f, NiTimeController::CLAMP);
    rig.controller->SetManagerControlled(true);

    rates->ChangeItemTime(slow, 0.5f);
    rates->ChangeItemTime(fast, 0.5f);
    switches->ChangeItemTime(on, 7.0f);
    rig.controller->Update(20.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty());
    EXPECT_EQ(rig.controller->GetLastEmissionTime(), 0.5f) << "the birth-rate item's time";

    // Only the rate items move on; the switch item stays at 7. The step of 0.1 gives 10 births at
    // rate 100, while the lighter item alone would give 1.
    rates->ChangeItemTime(slow, 0.6f);
    rates->ChangeItemTime(fast, 0.6f);
    rig.controller->Update(30.0f);
    EXPECT_EQ(rig.emitter->AllAges().size(), 10u) << "100 per unit over 0.1: the heavier item's rate";
    EXPECT_FLOAT_EQ(rig.controller->GetLastEmissionTime(), 0.6f);

    // An empty blend gives no interpolator: nothing happens.
    NiPointer<NiBlendFloatInterpolator> empty = new NiBlendFloatInterpolator(true, 0.0f, 2);
    rig.controller->PutInterpolator(empty, NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    rig.emitter->m_kBatches.clear();
    rig.controller->Update(40.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty());
    // The recorded time stays at 0.6, so an update without a usable rate does not move the point
    // from which births are counted.
    EXPECT_FLOAT_EQ(rig.controller->GetLastEmissionTime(), 0.6f);
}

TEST(NiPSysEmitterCtlr, StopForgetsTheLastEmissionTime)
{
    Rig rig(ConstantRate(10), ConstantOn(), 0.0f, 2.0f, NiTimeController::CLAMP);
    rig.controller->Update(0.5f);
    rig.controller->Stop();
    EXPECT_EQ(rig.controller->GetLastEmissionTime(), NiPSysEmitterCtlr::EMISSION_TIME_UNSET);
    EXPECT_FALSE(rig.controller->GetActive());
    rig.controller->Start(1.0f);
    // After the restart this update only records 1.0, and the next emits 1.1 to 1.5. The batches
    // are never cleared here, so a leftover time of 0.5 would show as 10 births instead of 5.
    rig.controller->Update(1.0f);
    rig.controller->Update(1.5f);
    EXPECT_EQ(rig.emitter->AllAges().size(), 5u);
}

// Covers two reasons for silence: no active interpolator, and a modifier name that leads to
// something other than an emitter. Each half uses two updates, because the first may only record
// its time and would be silent anyway.
TEST(NiPSysEmitterCtlr, NothingIsEmittedWithoutAnEmitterOrAnInterpolator)
{
    Rig rig(ConstantRate(10), nullptr, 0.0f, 2.0f, NiTimeController::CLAMP);
    rig.controller->Update(0.5f);
    rig.controller->Update(1.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty());

    NiPointer<NiPSysGravityModifier> gravity = new NiPSysGravityModifier();
    gravity->SetName("gravity");
    rig.system->AddModifier(gravity);
    rig.controller->PutInterpolator(NiPointer<NiInterpolator>(ConstantOn()), NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    rig.controller->SetModifierName("gravity");
    EXPECT_FALSE(rig.controller->AcceptsTarget(rig.system)) << "not an emitter";
    rig.controller->Update(1.5f);
    rig.controller->Update(2.0f);
    EXPECT_TRUE(rig.emitter->m_kBatches.empty());
    // Acceptance follows the current name, so setting it back is enough for the same system to be
    // accepted again.
    rig.controller->SetModifierName("emitter");
    EXPECT_TRUE(rig.controller->AcceptsTarget(rig.system));
}

// A sequence reaches the two slots by name or index, 0 for the birth rate and 1 for the switch.
// Lookups ignore case; an unknown or null name gives INVALID_INDEX, and an index past the last
// slot gives null.
TEST(NiPSysEmitterCtlr, ASequenceFindsBothInterpolatorsByNameInAnyCase)
{
    NiPSysEmitterCtlrPtr controller = new NiPSysEmitterCtlr();
    EXPECT_EQ(controller->CountInterpolators(), 2u);
    EXPECT_STREQ(controller->InterpolatorNameAt(0), "BirthRate");
    EXPECT_STREQ(controller->InterpolatorNameAt(1), "EmitterActive");
    EXPECT_EQ(controller->InterpolatorNameAt(2), nullptr);
    EXPECT_EQ(controller->FindInterpolatorIndex("birthrate"), 0u);
    EXPECT_EQ(controller->FindInterpolatorIndex("EMITTERACTIVE"), 1u);
    EXPECT_EQ(controller->FindInterpolatorIndex("Speed"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(controller->FindInterpolatorIndex(nullptr), NiInterpController::INVALID_INDEX);

    // A pose interpolator starts at rate 0 and switched off, so it emits nothing until a value is
    // set.
    const NiInterpolatorPtr ratePose(controller->MakePoseInterpolator(0));
    ASSERT_TRUE(NiIsKindOf(NiFloatInterpolator::ms_kRTTI, ratePose));
    EXPECT_EQ(static_cast<NiFloatInterpolator*>(ratePose.Get())->GetFloatValue(), 0.0f);
    const NiInterpolatorPtr activePose(controller->MakePoseInterpolator(1));
    ASSERT_TRUE(NiIsKindOf(NiBoolInterpolator::ms_kRTTI, activePose));
    EXPECT_EQ(static_cast<NiBoolInterpolator*>(activePose.Get())->GetBoolValue(), 0u);

    NiPointer<NiBlendInterpolator> rateBlend = controller->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    NiPointer<NiBlendInterpolator> activeBlend = controller->MakeBlendInterpolator(1, true, false, 0.0f, 2);
    EXPECT_STREQ(rateBlend->GetType()->GetName(), "NiBlendFloatInterpolator");
    EXPECT_STREQ(activeBlend->GetType()->GetName(), "NiBlendBoolInterpolator");
    // Each slot takes the plain and the blend interpolator of its own value type and refuses those
    // of the other slot. Index 2 refuses even a float interpolator that slot 0 takes.
    EXPECT_TRUE(controller->AcceptsInterpolator(ratePose, 0));
    EXPECT_TRUE(controller->AcceptsInterpolator(rateBlend, 0));
    EXPECT_FALSE(controller->AcceptsInterpolator(activePose, 0));
    EXPECT_TRUE(controller->AcceptsInterpolator(activePose, 1));
    EXPECT_TRUE(controller->AcceptsInterpolator(activeBlend, 1));
    EXPECT_FALSE(controller->AcceptsInterpolator(rateBlend, 1));
    EXPECT_FALSE(controller->AcceptsInterpolator(ratePose, 2));

    controller->PutInterpolator(ratePose, 0);
    controller->PutInterpolator(activePose, 1);
    controller->PutInterpolator(rateBlend, 2);  // no such slot
    EXPECT_EQ(controller->InterpolatorAt(0), ratePose.Get());
    EXPECT_EQ(controller->InterpolatorAt(1), activePose.Get());
    EXPECT_EQ(controller->InterpolatorAt(2), nullptr);
}

TEST(NiPSysEmitterCtlr, TheKeyRangeCoversBothInterpolators)
{
    NiPSysEmitterCtlrPtr controller = new NiPSysEmitterCtlr();
    controller->PutInterpolator(NiPointer<NiInterpolator>(RateKeys({{0.5f, 1}, {2, 1}})), 0);
    controller->PutInterpolator(NiPointer<NiInterpolator>(OnOffKeys({{0.25f, true}, {1.5f, false}})), 1);
    controller->RefreshKeyTimeBounds();
    // The range is the union of both key ranges: 0.25 comes from the switch and 2.0 from the rate.
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.25f);
    EXPECT_EQ(controller->GetEndKeyTime(), 2.0f);

    controller->EnsureInterpolatorKeysAtRange(0.0f, 3.0f);
    auto* active = static_cast<NiBoolInterpolator*>(controller->GetActiveInterpolator());
    // The switch had keys at 0.25 and 1.5 and gains one at 0 and one at 3. The refresh below is
    // needed before the controller's own range follows.
    EXPECT_EQ(active->GetChannelKeyCount(0), 4u) << "keys added at both ends";
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(controller->GetEndKeyTime(), 3.0f);

    controller->SetKeyTimes(5.0f, 6.0f);
    controller->SetManagerControlled(true);
    // The keys now run from 0 to 3, so an effective refresh would overwrite the 5 and 6 set just
    // above.
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 5.0f) << "a managed controller keeps its range";
}

// Follows births through to the system's data: the controller emits, the emitter really creates
// particles, and the system's own update at the matching time counts them as active.
TEST(NiPSysEmitterCtlr, ParticlesBecomeLiveInTheSameFrame)
{
    Rig rig(ConstantRate(10), ConstantOn(), 0.0f, 100.0f, NiTimeController::CLAMP);
    rig.emitter->m_bCreate = true;
    rig.emitter->SetLifeSpan(100.0f);
    test::ScriptedRandom random;
    rig.controller->Update(0.5f);
    rig.controller->Update(1.0f);
    // The system moves on by the same 0.5 as the controller, to 10.5, which is the emission time
    // of the batch. The 5 births are at most 0.4 old then, far below the life span of 100.
    rig.system->UpdateNow(SYSTEM_TIME + 0.5f);
    EXPECT_EQ(rig.system->GetPSysData()->GetActiveVertexCount(), 5);
}

TEST(NiPSysEmitterCtlr, CopiesCompareAndDescribeBothInterpolators)
{
    NiPointer<NiNode> node = new NiNode();
    Rig rig(ConstantRate(10), OnOffKeys({{0, true}, {1, false}}), 0.0f, 2.0f, NiTimeController::CLAMP);
    // The system is cloned through a parent, so the controller has to be copied along with its
    // system and linked to the copied emitter instead of the original one.
    node->AttachChild(rig.system);

    NiPointer<NiNode> nodeCopy = static_cast<NiNode*>(node->Clone());
    auto* systemCopy = NiTypeCastTo<NiParticleSystem>(nodeCopy->GetAt(0));
    ASSERT_NE(systemCopy, nullptr);
    auto* copy = NiTypeCastTo<NiPSysEmitterCtlr>(systemCopy->GetControllers());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetModifier(), systemCopy->FindModifierByName("emitter"));
    ASSERT_NE(copy->GetActiveInterpolator(), nullptr);
    EXPECT_NE(copy->GetActiveInterpolator(), rig.controller->GetActiveInterpolator());
    EXPECT_NE(copy->GetBirthRateInterpolator(), rig.controller->GetBirthRateInterpolator());
    EXPECT_TRUE(copy->IsEqualTo(rig.controller));
    EXPECT_EQ(copy->GetLastEmissionTime(), NiPSysEmitterCtlr::EMISSION_TIME_UNSET);

    // The two changes take the switch from keyed to constant and then to none. The birth rate
    // stays equal throughout, so the switch alone must make the comparison fail.
    copy->PutInterpolator(NiPointer<NiInterpolator>(ConstantOn()), NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    EXPECT_FALSE(copy->IsEqualTo(rig.controller)) << "another active interpolator";
    copy->PutInterpolator(nullptr, NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    EXPECT_FALSE(copy->IsEqualTo(rig.controller)) << "no active interpolator";

    const std::vector<std::string> lines = test::DebugLines(rig.controller);
    for (const char* line : {"--- NiPSysModifierCtlr ---", "Modifier Name = emitter", "--- NiPSysEmitterCtlr ---",
                             "--- NiBoolInterpolator ---", "--- NiFloatInterpolator ---"}) {
        EXPECT_TRUE(test::HasLine(lines, line)) << line;
    }
}

// What a used quest item shows on the player's tamer (or its target): effect models, animations, timed
// control locks and sounds, by the quest effect.
#include "client/object/CsC_EffectProp.h"
#include "client/world/quest/QuestItemEffect.h"

#include "CharacterFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace world_test;

namespace {

// Chained to kTamerRTTI, so the fake character counts as a kind of tamer and not only as class 13.
const CsC_ClassRTTI kTamerUserRTTI = { 13, &kTamerRTTI };

int32_t FreeEffects(FakeCharacter& kCharacter) { return kCharacter.GetEffectProp()->GetFreeEffectCount(); }

TEST(QuestItemEffect, EachEffectPlaysItsAnimationLocksAndSound)
{
    // kLog is compared whole and in order, so a line too many fails a row just as a missing one
    // does.
    struct Case {
        uint32_t nEffect;
        std::vector<std::string> kLog;
        int32_t nEffects;       // effect models added to the tamer
        uint32_t nLockMs;       // control slot 0's timer, 0 for none
    };
    const Case kCases[] = {
        { 212, { "Tamer play 901114", "Tamer sound _Quest\\Antenna.mp3" }, 1, 3000 },
        { 291, { "Tamer play 901114", "Tamer sound _Quest\\Antenna.mp3" }, 1, 3000 },
        { 290, { "Tamer play 901114", "Tamer sound _Quest\\Quest_Mission.wav" }, 1, 1000 },
        { 329, { "Tamer play 901114", "Tamer sound _Quest\\Quest_Mission.wav" }, 1, 2000 },
        { 603, { "Tamer sound _Quest\\Fireworks.wav" }, 1, 0 },
        { 661, { "Tamer play 901105", "Tamer sound _Quest\\Bomb_Set.wav" }, 1, 0 },
        { 707, { "Tamer play 901105", "Tamer sound _Quest\\water_Get.wav" }, 0, 0 },
        { 5, { "Tamer sound _Quest\\Quest_Mission.wav" }, 0, 0 },
    };
    for (const Case& c : kCases) {
        std::vector<std::string> kLog;
        FakeCharacter kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", kLog };
        // Slot 0 is locked beforehand so that the rows can be told apart at the end: 661 and 707
        // must release this lock, the others must leave it standing.
        kTamer.SetControlLock(0, 1);
        QuestItemEffect::Play(c.nEffect, &kTamer, nullptr);
        EXPECT_EQ(kLog, c.kLog) << c.nEffect;
        EXPECT_EQ(FreeEffects(kTamer), c.nEffects) << c.nEffect;
        // A row with 0 skips the timer checks; it does not prove that no timer was set.
        if (c.nLockMs != 0) {
            EXPECT_EQ(kTamer.GetControl(0).dwDurationMs, c.nLockMs) << c.nEffect;
            // Slot 1 runs as long as slot 0, 3000 ms for effect 212, and its second argument holds
            // the idle animation that follows.
            EXPECT_EQ(kTamer.GetControl(1).dwDurationMs, c.nLockMs) << c.nEffect;
            EXPECT_EQ(kTamer.GetControl(1).nArg2, 901101) << "idle again afterwards";
        }
        const bool bUnlocks = c.nEffect == 661 || c.nEffect == 707;
        EXPECT_EQ(kTamer.IsControlLocked(0), !bUnlocks) << c.nEffect;
    }
}

TEST(QuestItemEffect, TheEffectsAheadAndBelowStandWhereTheTamerLooks)
{
    std::vector<std::string> kLog;
    FakeCharacter kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", kLog };
    kTamer.SetPos(NiPoint3(1000.0f, 2000.0f, 50.0f));
    // Both effects go to one tamer, so the order of the calls fixes their indices below: 212 is
    // free effect 0 and 329 is free effect 1.
    QuestItemEffect::Play(212, &kTamer, nullptr);
    QuestItemEffect::Play(329, &kTamer, nullptr);
    ASSERT_EQ(FreeEffects(kTamer), 2);
    const NiPoint3 kAhead = kTamer.GetPos() + kTamer.GetDir() * 100.0f;
    EXPECT_NEAR(kTamer.GetEffectProp()->GetFreeEffect(0)->GetPos().x, kAhead.x, 0.01f);
    EXPECT_NEAR(kTamer.GetEffectProp()->GetFreeEffect(0)->GetPos().y, kAhead.y, 0.01f);
    // The tamer stands at z 50, so -150 means 200 units below its position.
    EXPECT_NEAR(kTamer.GetEffectProp()->GetFreeEffect(1)->GetPos().z, -150.0f, 0.01f);
}

TEST(QuestItemEffect, TheSmellBombNeedsATarget)
{
    std::vector<std::string> kLog;
    FakeCharacter kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", kLog };
    FakeCharacter kMonster{ kMonsterRTTI, 3, 7, L"Monster", kLog };
    QuestItemEffect::Play(697, &kTamer, nullptr);
    EXPECT_TRUE(kLog.empty());
    QuestItemEffect::Play(697, &kTamer, &kMonster);
    EXPECT_EQ(kLog, std::vector<std::string>{ "Monster sound _Quest\\Smell_Bomb.wav" });
    EXPECT_EQ(FreeEffects(kMonster), 1);
    EXPECT_EQ(FreeEffects(kTamer), 0);
    // The log still holds the monster's sound from the call before, so a size of 1 means that this
    // call added nothing.
    QuestItemEffect::Play(212, nullptr, &kMonster);
    EXPECT_EQ(kLog.size(), 1u) << "nothing without a tamer";
}

} // namespace

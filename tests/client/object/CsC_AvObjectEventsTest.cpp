// The base reactions to animation ends and events: the end table, critical hits that wait for their hit
// events, the basic and numbered hit effects, event sounds (footsteps, voices, hit sounds) and the
// projectiles of a launch event.
#include "AttackTestSupport.h"

#include "client/object/CsC_EffectObject.h"

#include "client/shell/cResist.h"
#include "client/table/CsTableMng.h"

#include <bit>

using namespace object_test;

namespace {

using Event = CsC_LoadSequence::sTEXTKEY_EVENT;
using PlayState = CsC_SequencePlayer::sPLAY_STATE;

// The text is cut to the size of szText and stays terminated. A scale of 100 percent leaves an
// effect at its own size, which the hit effect test counts on.
Event MakeEvent(int32_t nType, int32_t nValue, const char* szText = "")
{
    Event kEvent;
    kEvent.nType = nType;
    kEvent.nValue = nValue;
    std::snprintf(kEvent.szText, sizeof(kEvent.szText), "%s", szText);
    kEvent.fScalePercent = 100.0f;
    return kEvent;
}

// Slots 3 and 4 are the ones a played hit record fills with its type and effect number, so an
// event handler reads this state as if a real attack had set it.
PlayState MakeState(int32_t nHitType, int32_t nAttackEffect)
{
    PlayState kState;
    kState.anValue[3] = nHitType;
    kState.anValue[4] = nAttackEffect;
    return kState;
}

class EventsTest : public AttackFixture {
protected:
    // Plays a hit record so that the attack property's hit target is set, then gives the player the
    // play state of an attack.
    void GiveHitTarget(Fighter* pFighter, Fighter* pTarget, const PlayState& kState)
    {
        CsC_AttackProp::sHIT_INFO kHit;
        kHit.nAniID = 901301;
        kHit.kHitTarget = pTarget;
        Attack(pFighter).AddHitInfo(kHit);
        // The record has no wait of its own, so an update of 0 s is enough to play it and set the
        // hit target.
        pFighter->Update(0.0f);
        // Has to follow the update: playing a hit record writes the play state itself and would
        // overwrite what the test wants to see there.
        m_kPlayer.PlayState() = kState;
    }
};

} // namespace

// OnAniEnd returns true when it knows the ended animation and has chosen what comes next. Besides
// the next number, the test checks what happens to the locks and the hit target, as these differ
// from one group of animations to another.
TEST_F(EventsTest, AnimationEndTable)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    pFighter->SetControlLock(1, 1);
    EXPECT_TRUE(pFighter->OnAniEnd(901108));
    EXPECT_FALSE(pFighter->IsControlLocked(1));
    EXPECT_EQ(pFighter->kAnimations.back(), 901107);

    EXPECT_TRUE(pFighter->OnAniEnd(901112));
    EXPECT_EQ(pFighter->kAnimations.back(), 901101);

    Fighter* pTarget = MakeFighter(50.0f, 0.0f);
    GiveHitTarget(pFighter, pTarget, PlayState{});
    ASSERT_EQ(Attack(pFighter).GetHitTargetRaw(), pTarget);
    // Locks every slot so that the order shows: kLocksAtAni notes the lock state at the moment an
    // animation is requested. Unlocking after the request would leave true there.
    pFighter->SetAllControlLocks(1);
    EXPECT_TRUE(pFighter->OnAniEnd(901505));
    EXPECT_EQ(Attack(pFighter).GetHitTargetRaw(), nullptr);
    EXPECT_FALSE(pFighter->kLocksAtAni.back()) << "unlocked before the default animation";
    EXPECT_EQ(pFighter->kAnimations.back(), 901101);

    pFighter->SetControlLock(0, 1);
    // Unlike the attack's end above, this must not free the controls, since the lock may belong to
    // something that outlasts the reaction.
    EXPECT_TRUE(pFighter->OnAniEnd(901502));
    EXPECT_TRUE(pFighter->kLocksAtAni.back()) << "a hit reaction's end keeps the locks";

    struct Case { int32_t nEnded, nNext; };
    // 901411 and 901413 each lead to a number ten higher, while 901421 and 901425 follow
    // themselves and so repeat until something else stops them.
    for (const Case& kCase : { Case{ 901411, 901421 }, Case{ 901421, 901421 }, Case{ 901413, 901423 }, Case{ 901425, 901425 } }) {
        EXPECT_TRUE(pFighter->OnAniEnd(kCase.nEnded));
        EXPECT_EQ(Ani(pFighter).kPlayed.back().nAniID, kCase.nNext) << kCase.nEnded;
        EXPECT_EQ(Ani(pFighter).kPlayed.back().nFlag, 0);
    }
    const size_t nPlayed = pFighter->kAnimations.size();
    // An animation outside the table gives false and requests nothing, so the count taken before
    // the call stays the same.
    EXPECT_FALSE(pFighter->OnAniEnd(901201));
    EXPECT_EQ(pFighter->kAnimations.size(), nPlayed);
}

// The sequence has two hit events, at 0.1 s and 0.2 s. At 0.15 s one is still to come, so the
// first shows the normal effect only. At 0.25 s the last one has passed, and the critical effect,
// its text and the critical reaction come once, not once per event.
TEST_F(EventsTest, ACriticalHitShowsAsNormalUntilItsHitEventsHavePassed)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pTarget = MakeFighter(100.0f, 0.0f);
    pTarget->MarkLoaded();
    BuildPlayer(pFighter, { { 901301, 1, { { 0.1f, 3, 0, 0 }, { 0.2f, 3, 0, 0 } }, {} } });
    // Done before the player starts, because the hit events read both the target and the critical
    // type when they fire.
    GiveHitTarget(pFighter, pTarget, MakeState(CsC_AttackProp::HIT_CRITICAL, 0));
    m_kPlayer.SetNext(901301);
    m_kPlayer.Update(0.15f);
    EXPECT_EQ(Effects(pFighter).Files(), (std::vector<std::string>{ "System\\Attack.nif" })) << "the first of two hits";
    EXPECT_EQ(pFighter->nCritical, 0);
    EXPECT_TRUE(Effects(pFighter).kAt.empty());
    m_kPlayer.Update(0.1f);
    EXPECT_EQ(Effects(pFighter).Files(), (std::vector<std::string>{ "System\\Attack.nif", "System\\CriticalAttack.nif" }));
    EXPECT_EQ(pFighter->nCritical, 1);
    EXPECT_EQ(Effects(pFighter).kAt, (std::vector<std::string>{ "System\\Critical_Text.nif z=50 s=1.3" }));
}

// The event's value picks the source of the effect. Value 0 uses the common attack file, to which
// effect number 2 adds Attack2.nif; value 2 uses the file named in the event's text. Effect number
// -1 shows nothing at all.
TEST_F(EventsTest, HitEffectsByAttackEffectNumber)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    struct Case { int32_t nValue, nEffect; std::vector<std::string> kFiles; };
    const Case kCases[] = {
        { 0, 0, { "System\\Attack.nif" } },
        { 0, 2, { "System\\Attack.nif", "System\\Attack2.nif" } },
        { 2, 0, { "slash.nif" } },
        { 0, -1, {} },
    };
    for (const Case& kCase : kCases) {
        // The list grows with every event, so it is emptied to compare each case with its own
        // files only.
        Effects(pFighter).kEffects.clear();
        const Event kEvent = MakeEvent(3, kCase.nValue, "slash.nif");
        PlayState kState = MakeState(CsC_AttackProp::HIT_NORMAL, kCase.nEffect);
        kState.anValue[2] = 1;
        pFighter->OnAniEvent(901301, &kEvent, &kState);
        EXPECT_EQ(Effects(pFighter).Files(), kCase.kFiles) << kCase.nValue << " " << kCase.nEffect;
        for (const auto& pEffect : Effects(pFighter).kEffects) {
            EXPECT_FLOAT_EQ(pEffect->fScale, 100.0f) << "own size 100 x 0.01 x 100 %";
            EXPECT_EQ(pEffect->dwPlacementFlags, Event::AT_OFFSET);
            EXPECT_EQ(pEffect->nProjectileFlag, 0) << "hit effects stay where they are placed";
        }
    }
}

// Each row is run for both fighters, and the sound folder set for the monster must make no
// difference to event sounds. The rows show what decides the file: event type and value, hit type,
// country, the voice option and whether the fighter plays voices.
TEST_F(EventsTest, EventSounds)
{
    cResist kResist;
    // The country code is global to the program. It is saved here and put back at the end, so that
    // later tests do not run with the last row's country.
    const int nCountry = g_nCountryCode;
    Fighter* pTamer = MakeFighter(0.0f, 0.0f);
    Fighter* pMonster = MakeFighter(10.0f, 0.0f);
    pMonster->kSoundDir = "Data\\Sound\\Monster";
    struct Case { int32_t nType, nValue, nHitType; int nCountry; bool bVoiceOption, bPlayVoice; std::vector<std::string> kFiles; };
    // Some rows differ in a single field to show its effect. Value 10 takes Kor_Tr for country 100
    // but Kor_Org, with a 2 added to the name, for 101, and is silent with the voice option off.
    // Value 13 also needs bPlayVoice. Hit type 12 replaces the sound of values 2 and 101 with the
    // miss sound.
    const Case kCases[] = {
        { 4, 8, 10, 100, true, false, { ".\\Game\\T_foot_N_01.wav" } },
        { 4, 9, 10, 100, true, false, { ".\\Game\\T_foot_N_02.wav" } },
        { 4, 10, 10, 100, true, false, { "Language\\Kor_Tr\\hello" } },
        { 4, 10, 10, 101, true, false, { "Language\\Kor_Org\\hello2" } },
        { 4, 10, 10, 100, false, false, {} },
        { 4, 13, 10, 100, true, false, {} },
        { 4, 13, 10, 100, true, true, { "Language\\Kor_Tr\\hello" } },
        { 4, 11, 10, 100, true, false, { "Pelko\\hello" } },
        { 4, 14, 10, 100, true, false, {} },
        { 4, 12, 10, 100, true, true, { "hello" } },
        { 4, 101, 12, 100, true, false, { ".\\Game\\D_att_miss.wav" } },
        { 4, 101, 10, 100, true, false, { "hello" } },
        { 4, 2, 12, 100, true, false, { ".\\Game\\D_att_miss.wav" } },
        { 4, 2, 10, 100, true, false, { ".\\Game\\D_att_H.wav" } },
        { 4, 7, 13, 100, true, false, { ".\\Game\\D_att_power.wav" } },
        { 4, 3, 15, 100, true, false, {} },
        { 2, 0, 10, 100, true, false, { "hello" } },
    };
    for (const Case& kCase : kCases) {
        g_nCountryCode = kCase.nCountry;
        kResist.m_Global.bVoice = kCase.bVoiceOption ? 1 : 0;
        for (Fighter* pFighter : { pTamer, pMonster }) {
            pFighter->bVoice = kCase.bPlayVoice;
            pFighter->kPlayed.clear();
            const Event kEvent = MakeEvent(kCase.nType, kCase.nValue, "hello");
            PlayState kState = MakeState(kCase.nHitType, 0);
            pFighter->OnAniEvent(901301, &kEvent, &kState);
            EXPECT_EQ(pFighter->kPlayed, kCase.kFiles) << kCase.nType << "/" << kCase.nValue << " hit " << kCase.nHitType;
        }
    }
    // The table's last row played this same type 2 event during 901301. Only the animation is
    // different now, so the silence comes from the walk.
    Ani(pTamer).nAniID = 901201;
    pTamer->kPlayed.clear();
    const Event kWalkSound = MakeEvent(2, 0, "hello");
    PlayState kState = MakeState(10, 0);
    pTamer->OnAniEvent(901201, &kWalkSound, &kState);
    EXPECT_TRUE(pTamer->kPlayed.empty()) << "no plain sound events while walking";
    g_nCountryCode = nCountry;
}

// The events between value 101 and value 102 are not carried out by the fighter but handed to the
// projectiles. With follow-up targets set, each of those gets a projectile and the main target
// gets none.
TEST_F(EventsTest, ALaunchMakesOneProjectilePerFollowUpTarget)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pTarget = MakeFighter(300.0f, 0.0f);
    Fighter* pSecond = MakeFighter(300.0f, 100.0f);
    Fighter* pThird = MakeFighter(300.0f, 200.0f);
    for (Fighter* pObject : { pTarget, pSecond, pThird })
        pObject->MarkLoaded();
    BuildPlayer(pFighter, { { 901301, 1,
                              { { 0.1f, 3, 100, 0, "launch" }, { 0.1f, 3, 101, 0, "arrow.nif" }, { 0.1f, 3, 0, 0 },
                                { 0.1f, 4, 3, 0 }, { 0.1f, 3, 102, 0 }, { 0.2f, 3, 1, 0 } },
                              {} } });
    PlayState kState = MakeState(CsC_AttackProp::HIT_NORMAL, 0);
    kState.anValue[2] = 1;
    // Non-zero here makes the launch use the extra targets. The last part sets it to 0 and gets a
    // single projectile, although the extra targets are still stored.
    kState.anExtra[0] = 4;
    GiveHitTarget(pFighter, pTarget, kState);
    // Added in the order 7, 2 on purpose: the projectiles come out as 2, 7, so the order follows
    // the keys and not the calls.
    Attack(pFighter).SetExtraTarget(7, pThird);
    Attack(pFighter).SetExtraTarget(2, pSecond);
    m_kPlayer.SetNext(901301);
    // Stops between 0.1 s and 0.2 s, so the whole launch group has run but the final hit event has
    // not.
    m_kPlayer.Update(0.15f);
    auto& kEffects = Effects(pFighter).kEffects;
    ASSERT_EQ(kEffects.size(), 2u);
    EXPECT_EQ(kEffects[0]->pTarget, pSecond) << "extra targets in key order";
    EXPECT_EQ(kEffects[1]->pTarget, pThird);
    for (const auto& pProjectile : kEffects) {
        EXPECT_EQ(pProjectile->kFile, "arrow.nif");
        EXPECT_FLOAT_EQ(pProjectile->fEventOffset, 0.1f);
        EXPECT_EQ(pProjectile->nProjectileFlag, 1);
        EXPECT_EQ(pProjectile->kHits, (std::vector<int32_t>{ 0 })) << "every projectile gets the impact";
    }
    // The value 3 is that of the type 4 event in the group. A sound given to every projectile
    // would be heard once per target, whereas the impact belongs to each.
    EXPECT_EQ(kEffects[1]->kOthers, (std::vector<int32_t>{ 3 })) << "the last projectile gets the other events";

    // Without follow-up targets: one projectile toward the target.
    kEffects.clear();
    m_kPlayer.PlayState().anExtra[0] = 0;
    // Plays the same sequence from its beginning, so the launch events fire a second time with the
    // changed play state.
    m_kPlayer.Restart();
    m_kPlayer.Update(0.15f);
    ASSERT_EQ(kEffects.size(), 1u);
    EXPECT_EQ(kEffects[0]->pTarget, pTarget);
    EXPECT_EQ(kEffects[0]->kHits, (std::vector<int32_t>{ 0 }));
}

// A flight carries the play state of the attack, so a hit can be shown after the fighter has gone
// on to something else. The target is passed in as well: no hit record is played here, and the
// attack property has no hit target to offer.
TEST_F(EventsTest, AnArrivingProjectileShowsItsHitAndPlaysItsSoundsOnTheTarget)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pTarget = MakeFighter(300.0f, 0.0f);
    pTarget->MarkLoaded();
    PlayState kState = MakeState(CsC_AttackProp::HIT_NORMAL, 0);
    kState.anValue[0] = std::bit_cast<int32_t>(900.0f);
    kState.anExtra[1] = 5;
    // fSpeed reads the bits in anValue[0] and nCurve the hit type in anValue[3]. Turning the
    // flight back must lose nothing, hence the check that the 5 in anExtra[1] returns.
    const CsC_EffectObject::sFLIGHT kFlight = CsC_FlightOfPlayState(kState);
    EXPECT_FLOAT_EQ(kFlight.fSpeed, 900.0f);
    EXPECT_EQ(kFlight.nCurve, CsC_AttackProp::HIT_NORMAL) << "the flight reads the same eight values";
    EXPECT_EQ(CsC_PlayStateOfFlight(kFlight).anExtra[1], 5);

    const Event kHit = MakeEvent(3, 0);
    // The hit effect goes to the attacker's effects even though the target is the one struck,
    // while the sound below plays on the target. Mixing up the two arguments would swap them.
    CsC_OnProjectileHit(pFighter, &kHit, kFlight, pTarget);
    EXPECT_EQ(Effects(pFighter).Files(), (std::vector<std::string>{ "System\\Attack.nif" }));
    const Event kSound = MakeEvent(4, 2);
    CsC_OnProjectileEvent(pFighter, &kSound, kFlight, pTarget);
    EXPECT_EQ(pTarget->kPlayed, (std::vector<std::string>{ ".\\Game\\D_att_H.wav" }));
    EXPECT_TRUE(pFighter->kPlayed.empty());
}

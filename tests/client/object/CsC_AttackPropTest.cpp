// The attack playback: damage records in delay order, the death rule, recycled records and targets,
// hit records and their play state, event records held by the animation, the range test's step codes,
// the floating numbers and the attack animation's speed.
#include "AttackTestSupport.h"

#include "support/client/FakeWorldView.h"

#include <bit>

using namespace object_test;

namespace {

using Number = test::FakeWorldView::sNUMBER;

// Builds a record in state 1, the state in which the tests below see a record wait for its delay.
// State 2, set by hand in the stat test, skips that wait.
CsC_AttackProp::sDAMAGE_INFO Damage(int32_t nCode, float fDelay, int32_t nDamage)
{
    CsC_AttackProp::sDAMAGE_INFO kDamage;
    kDamage.nCode = nCode;
    kDamage.fDelay = fDelay;
    kDamage.nDamage = nDamage;
    kDamage.nState = 1;
    return kDamage;
}

class AttackTest : public AttackFixture {
protected:
    test::FakeWorldView m_kView;  // the damage numbers shown

    void SetUp() override
    {
        // The event test below needs 700 ms to count as passed although no kind-2 event has run
        // yet, so the clock starts far above that interval.
        m_kClock.Set(100000);
    }
    void TearDown() override
    {
        AttackFixture::TearDown();
    }
};

} // namespace

// The two delays run side by side, not one after the other. After 0.15 s the 0.1 s record is due
// and the 0.2 s record has 0.05 s left; after 0.25 s both are done. Run back to back they would
// need 0.3 s, and the second number would be missing here.
TEST_F(AttackTest, DamageRecordsCountDownEachOnTheirOwnAndShowTheirNumbers)
{
    Fighter* pFighter = MakeFighter(100.0f, 200.0f);
    CsC_AttackProp::sDAMAGE_INFO kFirst = Damage(CsC_AttackProp::DMG_HIT, 0.2f, 5);
    kFirst.nValue1 = 1;
    kFirst.nValue2 = 2;
    kFirst.fAngle = 0.35f; // a turn in radians reaches the display unrounded
    Attack(pFighter).AddDamageInfo(kFirst);
    Attack(pFighter).AddDamageInfo(Damage(CsC_AttackProp::DMG_HIT, 0.1f, 7));
    pFighter->Update(0.15f);
    ASSERT_EQ(m_kView.kNumbers.size(), 1u);
    EXPECT_EQ(m_kView.kNumbers[0].nValue, -7) << "the shorter delay shows first";
    pFighter->Update(0.1f);
    ASSERT_EQ(m_kView.kNumbers.size(), 2u);
    const Number& kShown = m_kView.kNumbers[1];
    EXPECT_EQ(kShown.nMotion, 1);
    EXPECT_EQ(kShown.nSet, 2);
    // Damage is shown with its sign turned: a record of 5 appears as -5.
    EXPECT_EQ(kShown.nValue, -5);
    EXPECT_FLOAT_EQ(kShown.fX, 100.0f);
    EXPECT_FLOAT_EQ(kShown.fY, 200.0f);
    EXPECT_FLOAT_EQ(kShown.fZ, pFighter->GetPos().z + pFighter->GetToolHeight() - 100.0f);
    EXPECT_FLOAT_EQ(kShown.fAngle, 0.35f);
    // Each DMG_HIT record asks for its own hit reaction, so the same animation is requested twice,
    // once per update.
    EXPECT_EQ(pFighter->kAnimations, (std::vector<int32_t>{ 901501, 901501 }));
    // A record leaves the queue once it has been carried out.
    EXPECT_EQ(Attack(pFighter).GetInfoCount(), 0u);
}

// All four records have no delay, so a single update goes through them in the order they were
// added. The order matters for the hit points, because the clamp is applied after each change: 250
// + 10 stops at 255, then 255 - 300 stops at 0.
TEST_F(AttackTest, DamageCodesAndStatChanges)
{
    Fighter* pFighter = MakeFighter(100.0f, 200.0f);
    pFighter->GetBaseStat()->SetHP(250);
    CsC_AttackProp::sDAMAGE_INFO kHeal = Damage(CsC_AttackProp::DMG_HIT_QUIET, 0.0f, 0);
    kHeal.anStat[0] = 10;
    // The two entries expected in kAbsorb both come from this record: nExtra gives the 9, and the
    // damage gives 45 / -20 = -2, as integer division drops the fraction.
    kHeal.nExtra = 9;
    kHeal.nDamage = 45;
    Attack(pFighter).AddDamageInfo(kHeal);
    Attack(pFighter).AddDamageInfo(Damage(CsC_AttackProp::DMG_MISS, 0.0f, 0));
    CsC_AttackProp::sDAMAGE_INFO kBlock = Damage(CsC_AttackProp::DMG_BLOCK, 0.0f, 0);
    kBlock.anStat[0] = -300;
    Attack(pFighter).AddDamageInfo(kBlock);
    // No handler takes code 150, so the update leaves this record in the queue while the other
    // three go. It is the one record counted at the end of this part.
    Attack(pFighter).AddDamageInfo(Damage(150, 0.0f, 0));
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->GetBaseStat()->GetHP(), 0) << "255, then clamped at 0";
    EXPECT_EQ(pFighter->kAbsorb, (std::vector<int32_t>{ 9, -2 })) << "damage / -20";
    EXPECT_EQ(Effects(pFighter).kTable, (std::vector<std::string>{ "System\\Miss.nif", "System\\Block.nif" }));
    // Only the miss and the block play a reaction. The quiet hit still shows its number, -45,
    // while the miss and the block, with damage 0, show none.
    EXPECT_EQ(pFighter->kAnimations, (std::vector<int32_t>{ 901502, 901503 }));
    EXPECT_TRUE(m_kView.kNumbers.size() == 1u && m_kView.kNumbers[0].nValue == -45);
    EXPECT_EQ(Attack(pFighter).GetInfoCount(), 1u) << "an unknown code stays";

    // Empties the queue of the record with the unknown code, so that the count of 0 at the end
    // speaks for the settled record alone.
    Attack(pFighter).Release();
    pFighter->GetBaseStat()->SetHP(250);
    // With 9 s of delay this record could not run in a 0.01 s update if the delay still counted.
    // State 2 makes it apply anStat at once, 250 + 10 capped at 255, and then leave the queue.
    CsC_AttackProp::sDAMAGE_INFO kSettled = Damage(CsC_AttackProp::DMG_HIT, 9.0f, 0);
    kSettled.nState = 2;
    kSettled.anStat[0] = 10;
    Attack(pFighter).AddDamageInfo(kSettled);
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->GetBaseStat()->GetHP(), 255) << "a settled record only applies its stats";
    EXPECT_EQ(Attack(pFighter).GetInfoCount(), 0u);
}

// A death has two conditions: no damage record may still be waiting, and the animation must allow
// it. At 0.1 s the damage has 0.4 s to go, at 0.6 s only the animation refuses, and at 0.7 s both
// are met. The death then drops the hit target and locks every control slot.
TEST_F(AttackTest, DeathWaitsBehindPendingDamageThenLocksEverything)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pTarget = MakeFighter(50.0f, 0.0f);
    CsC_AttackProp::sHIT_INFO kHit;
    kHit.nAniID = 901301;
    kHit.kHitTarget = pTarget;
    // This hit plays in the first update and sets the hit target, which gives the death something
    // to clear. Without it the later null check would prove nothing.
    Attack(pFighter).AddHitInfo(kHit);
    Attack(pFighter).AddDamageInfo(Damage(CsC_AttackProp::DMG_HIT, 0.5f, 3));
    Attack(pFighter).AddDieInfo();
    pFighter->Update(0.1f);
    EXPECT_EQ(pFighter->nDied, 0);
    EXPECT_EQ(Attack(pFighter).GetHitTargetRaw(), pTarget);
    // Switched off before the update in which the damage delay runs out, so that the animation is
    // the only thing left holding back the death.
    Ani(pFighter).bHitReactEx = false;
    pFighter->Update(0.5f);
    EXPECT_EQ(pFighter->nDied, 0) << "the animation does not allow it yet";
    Ani(pFighter).bHitReactEx = true;
    pFighter->Update(0.1f);
    EXPECT_EQ(pFighter->nDied, 1);
    EXPECT_EQ(Attack(pFighter).GetHitTargetRaw(), nullptr);
    for (int32_t nSlot = 0; nSlot < CsC_AvObject::kControlSlots; ++nSlot)
        EXPECT_TRUE(pFighter->IsControlLocked(nSlot)) << nSlot;
}

// A record taken from the free list still belongs to an earlier use, here with a delay of 99 s and
// an attacker. AddDieInfo must not inherit that delay: the update of 0 s would then leave the
// fighter alive.
TEST_F(AttackTest, ADeathRecordFromARecycledRecordRunsAtTheNextUpdate)
{
    // The pools are shared by all attack properties, so records left by earlier tests would spoil
    // the exact free list sizes checked below.
    CsC_AttackProp::DestroyPools();
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pAttacker = MakeFighter(50.0f, 0.0f);
    CsC_AttackProp::sDAMAGE_INFO kOld = Damage(CsC_AttackProp::DMG_HIT, 99.0f, 3);
    kOld.kAttacker = pAttacker;
    Attack(pFighter).AddDamageInfo(kOld);
    // Release hands the queued record back to the free list instead of destroying it, which is
    // what makes the size 1.
    Attack(pFighter).Release();
    ASSERT_EQ(CsC_AttackProp::DamageFreeList().Size(), 1u);
    Attack(pFighter).AddDieInfo();
    EXPECT_EQ(CsC_AttackProp::DamageFreeList().Size(), 0u) << "the recycled record was taken";
    pFighter->Update(0.0f);
    EXPECT_EQ(pFighter->nDied, 1);
}

// Follows one hit record from the queue to the player. The record waits until the animation
// accepts a hit, then its speed goes to the animation, its target to the attack property, and its
// type, effect number, projectile speed and last play to fixed slots of the play state that later
// hit and launch events read.
TEST_F(AttackTest, HitRecordsPlayTheirAnimationAndFillThePlayState)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Fighter* pTarget = MakeFighter(50.0f, 0.0f);
    pTarget->MarkLoaded();
    BuildPlayer(pFighter, {});
    CsC_AttackProp::sHIT_INFO kMiss;
    kMiss.nType = CsC_AttackProp::HIT_MISS;
    kMiss.nAniID = 901302;
    kMiss.fSpeed = 1.25f;
    kMiss.kHitTarget = pTarget;
    kMiss.fProjectileSpeed = 800.0f;
    kMiss.nAttackEffect = 3;
    kMiss.nLastPlay = 9;
    // nTurn makes the fighter face the point fX, fY when the hit plays. From the origin, (0, 100)
    // gives the direction (0, 1) that is checked below.
    kMiss.nTurn = 1;
    kMiss.fX = 0.0f;
    kMiss.fY = 100.0f;
    Ani(pFighter).bHitReact = false;
    Attack(pFighter).AddHitInfo(kMiss);
    pFighter->Update(0.01f);
    EXPECT_TRUE(Ani(pFighter).kPlayed.empty()) << "waits for the animation";
    Ani(pFighter).bHitReact = true;
    pFighter->Update(0.01f);
    ASSERT_EQ(Ani(pFighter).kPlayed.size(), 1u);
    EXPECT_EQ(Ani(pFighter).kPlayed[0].nAniID, 901302);
    EXPECT_EQ(Ani(pFighter).kPlayed[0].nFlag, 0);
    EXPECT_FLOAT_EQ(Ani(pFighter).kPlayed[0].fSpeed, 1.25f);
    EXPECT_EQ(Attack(pFighter).GetTarget(), pTarget);
    EXPECT_TRUE(pFighter->IsControlLocked(0) && pFighter->IsControlLocked(1));
    EXPECT_FLOAT_EQ(pFighter->GetDestRot(), CsC_HeadingOfDir(0.0f, 1.0f));
    const CsC_SequencePlayer::sPLAY_STATE& kState = m_kPlayer.PlayState();
    // The slot is an integer that holds the bits of the float, so it has to be read with bit_cast.
    // A plain conversion would give a wholly different number.
    EXPECT_EQ(std::bit_cast<float>(kState.anValue[0]), 800.0f);
    EXPECT_EQ(kState.anValue[3], CsC_AttackProp::HIT_MISS);
    EXPECT_EQ(kState.anValue[4], 3);
    EXPECT_FLOAT_EQ(kState.fRate, 1.5f);
    EXPECT_EQ(kState.anExtra[0], 0);
    EXPECT_EQ(kState.anExtra[1], 9);

    // The copy keeps the speed, target and effect of the miss, so the differences seen below come
    // from the type and the follow-up count: flag 1 instead of 0, and 4 instead of 0 in
    // anExtra[0].
    CsC_AttackProp::sHIT_INFO kCritical = kMiss;
    kCritical.nType = CsC_AttackProp::HIT_CRITICAL;
    kCritical.nFollowUp = 2;
    Attack(pFighter).AddHitInfo(kCritical);
    pFighter->Update(0.01f);
    EXPECT_EQ(Ani(pFighter).kPlayed.back().nFlag, 1);
    EXPECT_EQ(m_kPlayer.PlayState().anExtra[0], 4) << "follow-up targets";
}

// Adding a skill hit acts at once on hits still in the queue: it ends their linked effects with
// state 2, before any update. The skill hit's own effects end later, with state 1, when the update
// drops it.
TEST_F(AttackTest, SkillHitsEndTheLinkedEffectsOfQueuedHits)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    RecordingEffect kFirst, kSecond, kSkill;
    kFirst.pNext = &kSecond;
    CsC_AttackProp::sHIT_INFO kHit;
    kHit.nAniID = 901301;
    kHit.pLinkedEffects = &kFirst;
    // Keeps the first hit in the queue. If it could play, there would be no waiting hit whose
    // effects the skill hit could end.
    Ani(pFighter).bHitReact = false;
    Attack(pFighter).AddHitInfo(kHit);
    CsC_AttackProp::sHIT_INFO kHeld;
    kHeld.nType = CsC_AttackProp::HIT_SKILL_HELD;
    kHeld.pLinkedEffects = &kSkill;
    Attack(pFighter).AddHitInfo(kHeld);
    EXPECT_EQ(kFirst.nState, 2);
    EXPECT_EQ(kSecond.nState, 2) << "the whole chain";
    EXPECT_TRUE(Attack(pFighter).HasSkillHit());
    // The held skill hit is dealt with even though bHitReact is still false; only the ordinary hit
    // goes on waiting.
    pFighter->Update(0.01f);
    EXPECT_EQ(kSkill.nState, 1) << "a held skill hit never plays: its effects end";
    EXPECT_FALSE(Attack(pFighter).HasSkillHit());
    Attack(pFighter).AddHitInfoReplace(kHeld);
    EXPECT_EQ(Attack(pFighter).GetInfoCount(), 1u) << "the queued hit was replaced";
    // The queued records hold plain pointers to effects on this function's stack, so the test ends
    // with an empty queue before those effects go away.
    Attack(pFighter).CancelSkillHits();
    EXPECT_EQ(Attack(pFighter).GetInfoCount(), 0u);
}

// An event becomes a message only when the animation is free. A holding effect can also delay a
// kind-2 event, but only until 700 ms have passed since the previous one, so a hold that never
// ends cannot block the queue.
TEST_F(AttackTest, EventRecordsWaitForTheAnimationAndHoldingEffects)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    Ani(pFighter).bFree = false;
    Attack(pFighter).AddEventInfo(1, 0, 0, 0, 0);
    pFighter->Update(0.01f);
    EXPECT_TRUE(pFighter->kMessages.empty());
    Ani(pFighter).bFree = true;
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->kMessages, (std::vector<int32_t>{ 1 }));

    Effects(pFighter).bHold = true;
    Attack(pFighter).AddEventInfo(2, 5, 0, 0, 0);
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->kMessages.size(), 2u) << "700 ms since the last kind-2 event (none yet)";
    Attack(pFighter).AddEventInfo(2, 5, 0, 0, 0);
    // 500 ms is short of the limit, so the hold counts. The later 300 ms bring the total to 800
    // ms, and the event goes through although bHold is still set.
    m_kClock.Advance(500);
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->kMessages.size(), 2u) << "held by the effect";
    m_kClock.Advance(300);
    pFighter->Update(0.01f);
    EXPECT_EQ(pFighter->kMessages.size(), 3u);
}

// Walks the step codes with the fighter at x = 100. The answers depend on earlier calls, so the
// order of the checks matters: START comes only on entering the range, KEEP while staying in it,
// and REPATH towards a moving target at most once per 300 ms.
TEST_F(AttackTest, CheckAttackRangeStepCodes)
{
    Fighter* pFighter = MakeFighter(100.0f, 100.0f);
    Fighter* pTarget = MakeFighter(200.0f, 100.0f);
    pTarget->fBodyRange = 20.0f;
    CsC_AttackProp& kAttack = Attack(pFighter);
    kAttack.SetTarget(pTarget, 100.0f, 7, 0);
    // The reach is the range passed in plus the target's body range, 100 + 20. The target stands
    // 100 away, so it is within reach from the start.
    EXPECT_FLOAT_EQ(kAttack.GetReach(), 120.0f);
    int32_t nIndex = 0;
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_START);
    EXPECT_EQ(nIndex, 7);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_KEEP);
    // A blocked line counts as leaving the range although nobody has moved. That is why the next
    // free check gives START with its index again and not KEEP.
    m_kWorld.bLineFree = false;
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_BLOCKED);
    m_kWorld.bLineFree = true;
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_START) << "re-entered";

    // Now 500 away against a reach of 120. Out of range, the answer depends on who is walking.
    pTarget->SetPosOnTerrain(600.0f, 100.0f);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_REPATH) << "nobody walks";
    // The path ends 100 from the target, inside the reach, so while the target stands still
    // walking on is enough.
    ASSERT_TRUE(CsC_GetPathProp(pFighter)->SetPath(500.0f, 100.0f));
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_APPROACH);
    ASSERT_TRUE(CsC_GetPathProp(pTarget)->SetPath(900.0f, 900.0f));
    // This comes at the same clock time as the REPATH above, which therefore did not hold it back.
    // From here on the 300 ms count: 299 ms is too early, 300 ms is enough, and that REPATH starts
    // the wait anew.
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_REPATH) << "the target moves";
    m_kClock.Advance(299);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_WAIT);
    m_kClock.Advance(1);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_REPATH);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_WAIT);
    // Being in range is tested before the wait: START comes at once, though the call before it
    // still answered RANGE_WAIT.
    pTarget->SetPosOnTerrain(150.0f, 100.0f);
    EXPECT_EQ(kAttack.CheckAttackRange(nIndex), CsC_AttackProp::RANGE_START);
}

// The target is held in three places: as attack target, as extra target 3 and in a queued hit.
// After recycling, each must read as gone. A plain pointer would still be non-null and could lead
// the attack to whoever uses the object next.
TEST_F(AttackTest, ARecycledTargetReadsNull)
{
    Fighter* pFighter = MakeFighter(100.0f, 100.0f);
    Fighter* pTarget = MakeFighter(150.0f, 100.0f);
    pTarget->MarkLoaded();
    Attack(pFighter).SetTarget(pTarget, 100.0f, 1, 0);
    Attack(pFighter).SetExtraTarget(3, pTarget);
    CsC_AttackProp::sHIT_INFO kHit;
    kHit.nAniID = 901301;
    kHit.kHitTarget = pTarget;
    Attack(pFighter).AddHitInfo(kHit);
    Recycle(pTarget); // it may stand for another character now
    pFighter->Update(0.01f);
    EXPECT_EQ(Attack(pFighter).GetAttackTarget(), nullptr);
    EXPECT_EQ(Attack(pFighter).GetTarget(), nullptr);
    EXPECT_TRUE(Attack(pFighter).GetExtraTargets().empty());
    int32_t nIndex = 0;
    // With no attack target left the range test answers WAIT, not REPATH, so nobody is sent
    // walking towards a target that is gone.
    EXPECT_EQ(Attack(pFighter).CheckAttackRange(nIndex), CsC_AttackProp::RANGE_WAIT);
}

// The speed is the animation's length divided by 0.99 of the time it may take. That time is the
// attack interval, but never more than the length itself, so a slow attacker does not play in slow
// motion.
TEST_F(AttackTest, ChooseAttackAniFitsTheAttackInterval)
{
    Fighter* pFighter = MakeFighter(0.0f, 0.0f);
    BuildPlayer(pFighter, {});
    struct Case { int32_t nAttackMs; float fSpeed; };
    // For the 0.5 s animation, 400 ms gives 0.5 / 0.396, about 1.26. 1000 ms is cut to 0.5 s and
    // gives 0.5 / 0.495, about 1.01. An interval of 0 would mean a division by zero and gives
    // speed 1 instead.
    const Case kCases[] = { { 400, 0.5f / (0.4f * 0.99f) }, { 1000, 0.5f / (0.5f * 0.99f) }, { 0, 1.0f } };
    for (const Case& kCase : kCases) {
        pFighter->GetBaseStat()->SetAttackSpeed(kCase.nAttackMs);
        // Made afresh for each case, so a speed chosen in one pass cannot be mistaken for the
        // result of the next.
        sATTACK_ANI kAttack;
        kAttack.nObjectKind = 12; // a partner creature with its own attack, 0.5 s long
        CsC_ChooseAttackAni(kAttack, pFighter);
        EXPECT_EQ(kAttack.nAniID, 901505);
        EXPECT_FLOAT_EQ(kAttack.fSpeed, kCase.fSpeed) << kCase.nAttackMs;
        EXPECT_EQ(kAttack.bAttackType2, 0);
    }
}

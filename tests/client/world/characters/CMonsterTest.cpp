// The monster: its rise out of the ground, the name colour bands, the growth shrink, removal and death,
// the critical-hit camera effect and the manager's monsters.
#include "CharMngTestSupport.h"
#include "TamerTestSupport.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/IWorldHost.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace tamer_test;
using world_test::ScopedCharMng;

namespace {

// Level 20 with move speed 300 in the fixture's table; the record uses the same number as its
// model id.
constexpr uint32_t kWalker = 61001;
constexpr uint32_t kStill = 61002; // move speed 0

// The record starts zeroed and the names are far shorter than the copy limits, so they stay
// terminated. nCol7 is read as the level and nCol8 as the move speed.
CsMonsterMng::sINFO Monster(uint32_t nID, uint16_t nLevel, uint16_t nMoveSpeed)
{
    CsMonsterMng::sINFO kRecord{};
    kRecord.nID = static_cast<int32_t>(nID);
    kRecord.nModelId = static_cast<int32_t>(nID);
    std::wcsncpy(kRecord.szName, L"Goblimon", 63);
    std::wcsncpy(kRecord.szSecondName, L"Lv", 33);
    kRecord.nCol7 = nLevel;
    kRecord.nCol8 = nMoveSpeed;
    kRecord.fScale = 1.0f;
    return kRecord;
}

// A monster that can live on the stack: it sets itself up from the monster table, cleans up in its
// destructor and notes the animations it is asked to play.
class TestMonster : public CMonster
{
public:
    TestMonster(uint32_t nMonsterID, int32_t nSpawnState)
    {
        sCREATE_INFO kCreate;
        kCreate.dwPropFlags = PF_ANIMATION | 0x10 | PF_EFFECT;
        kCreate.dwLoadOption = kLoadOptionStatBlock;
        // Called from this class's own constructor, so the SetAnimation override below already
        // applies, and its list has been constructed by then.
        InitFromTable(3, nMonsterID, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate, nSpawnState);
        // Seen and holding a pick node: only the state decides.
        m_bVisible = 1;
        // The plain pointer doesn't keep the node alive; m_spPick does, for as long as the monster
        // exists.
        m_pPickNode = m_spPick;
    }
    ~TestMonster() override
    {
        // The cleanup runs here, while the pick node and the animation list still exist; they go
        // after this body ends.
        PreDelete();
        ResetObject();
    }
    void SetAnimation(int32_t nAniID, float fSpeed) override
    {
        // The call is noted and then passed on, so the monster's real animation handling still
        // runs.
        kAnimations.push_back(nAniID);
        CMonster::SetAnimation(nAniID, fSpeed);
    }
    std::vector<int32_t> kAnimations;

private:
    NiPointer<NiNode> m_spPick = new NiNode;
};

class MonsterTest : public ::testing::Test
{
protected:
    MonsterTest() : m_kTable({ Monster(kWalker, 20, 300), Monster(kStill, 20, 0) }) {}
    MonsterTable m_kTable;
    test::FakeWorldHost m_kHooks; // the gates and the dead-monster list
};

} // namespace

TEST_F(MonsterTest, AMonsterSpawnedRisingClimbsForTwoSecondsBeforeItCanBePicked)
{
    TestMonster kMonster(kWalker, CMonster::ST_RISING);
    // Spawning in the rising state opens one gate at once, before the first update.
    EXPECT_EQ(m_kHooks.kGates.size(), 1u);
    EXPECT_FALSE(kMonster.IsPickable());
    EXPECT_FLOAT_EQ(kMonster.m_fHeightOffset, -1000.0f);
    // Each half second lifts the monster by 250, so the offsets are -750, -500, -250 and 0. The
    // fourth update reaches the ground but the state is still rising.
    for (int i = 1; i <= 4; ++i) {
        kMonster.Update(0.5f);
        EXPECT_FLOAT_EQ(kMonster.m_fHeightOffset, -1000.0f + 250.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(kMonster.GetState(), CMonster::ST_RISING) << "still rising after update " << i;
    }
    EXPECT_FLOAT_EQ(kMonster.GetRiseTimer(), 0.0f);
    // The timer ran out in the previous update; it takes one more to switch to idle, and picking
    // is allowed from then on.
    kMonster.Update(0.5f);
    EXPECT_EQ(kMonster.GetState(), CMonster::ST_IDLE);
    EXPECT_FLOAT_EQ(kMonster.m_fHeightOffset, 0.0f);
    EXPECT_TRUE(kMonster.IsPickable());

    TestMonster kStanding(kWalker, CMonster::ST_IDLE);
    EXPECT_TRUE(kStanding.IsPickable());
    // The shown name is the record's two names joined by a space.
    EXPECT_STREQ(kStanding.GetName(), L"Goblimon Lv");
}

TEST_F(MonsterTest, NameColoursFollowTheLevelDifferenceBands)
{
    struct sCASE
    {
        int32_t nDifference;
        NiColor kColor;
    };
    const NiColor kGrey{ 0.745f, 0.745f, 0.745f };
    const NiColor kDarkBlue{ 0.054f, 0.094f, 0.792f };
    const NiColor kBlue{ 0.58f, 0.666f, 0.996f };
    const NiColor kPale{ 0.717f, 0.733f, 1.0f };
    const NiColor kWhite{ 1.0f, 1.0f, 1.0f };
    const NiColor kPink{ 1.0f, 178.0f / 255.0f, 178.0f / 255.0f };
    const NiColor kRose{ 1.0f, 125.0f / 255.0f, 125.0f / 255.0f };
    const NiColor kRed{ 1.0f, 67.0f / 255.0f, 67.0f / 255.0f };
    // The rows sit on both sides of each band's edge, so a limit moved by one fails. White covers
    // -2 to 2, and -9 is a band of its own between grey and blue.
    const sCASE kCases[] = {
        { -10, kGrey }, { -9, kDarkBlue }, { -8, kBlue }, { -6, kBlue }, { -5, kPale }, { -3, kPale }, { -2, kWhite },
        { 2, kWhite },  { 3, kPink },      { 5, kPink },  { 6, kRose }, { 8, kRose },  { 9, kRed },
    };
    for (const sCASE& kCase : kCases) {
        const NiColor kColor = CMonster::LevelDifferenceColor(kCase.nDifference);
        // The channels are compared one by one because 178 / 255 and the like need a float
        // tolerance, which an exact colour comparison would not give.
        EXPECT_FLOAT_EQ(kColor.r, kCase.kColor.r) << kCase.nDifference;
        EXPECT_FLOAT_EQ(kColor.g, kCase.kColor.g) << kCase.nDifference;
        EXPECT_FLOAT_EQ(kColor.b, kCase.kColor.b) << kCase.nDifference;
    }
}

TEST_F(MonsterTest, TheNameColourComparesWithTheOwnPartnerElseTheOwnTamerElseWhite)
{
    ScopedCharMng kScope;
    TestMonster kMonster(kWalker, CMonster::ST_IDLE);
    // Of all the bands white alone has green at 1, so one channel is enough to tell it.
    EXPECT_FLOAT_EQ(kMonster.GetNameColor().g, 1.0f) << "with neither, white";

    TestMonster kOwnTamer(kWalker, CMonster::ST_IDLE); // any object with a stat block
    kOwnTamer.GetBaseStat()->m_nLevel = 29;
    kScope.kManager.SetMyTamer(&kOwnTamer);
    // The difference is the monster's level minus the player's. A red of 0.054 occurs in the dark
    // blue band alone.
    EXPECT_FLOAT_EQ(kMonster.GetNameColor().r, 0.054f) << "20 - 29 is -9";

    TestMonster kOwnPartner(kWalker, CMonster::ST_IDLE);
    kOwnPartner.GetBaseStat()->m_nLevel = 11;
    // The own tamer is still set, and its level 29 would give dark blue. Getting the red band
    // instead shows that the partner is asked first.
    kScope.kManager.SetMyPelko(0, &kOwnPartner);
    EXPECT_FLOAT_EQ(kMonster.GetNameColor().g, 67.0f / 255.0f) << "20 - 11 is 9";
    // The partner and the tamer are destroyed before kScope, so the manager must let go of both
    // pointers here.
    kScope.kManager.SetMyPelko(0, nullptr);
    kScope.kManager.SetMyTamer(nullptr);
}

TEST_F(MonsterTest, AfterTheGrowthBuffEndsTheScaleFallsStepByStepToTheBaseScale)
{
    TestMonster kMonster(kWalker, CMonster::ST_BATTLE);
    kMonster.SetScale(1.1f, true);
    // One update of 0.1 seconds takes 0.03 off the scale, from 1.1 to 1.07.
    kMonster.Update(0.1f);
    EXPECT_NEAR(kMonster.m_fUserScale, 1.07f, 1e-5f);
    // Ten more such steps would end at 0.77. The scale passes 1.04 and 1.01, and the next step
    // stops at 1.0 instead of going to 0.98.
    for (int i = 0; i < 10; ++i)
        kMonster.Update(0.1f);
    EXPECT_FLOAT_EQ(kMonster.m_fUserScale, 1.0f) << "never below the base scale";
}

TEST_F(MonsterTest, AMonsterWithoutMoveSpeedOrRecordNeitherWalksNorTurns)
{
    // One monster has a record with speed 0 and the other has no record at all; both must end up
    // locked in the same way.
    for (uint32_t nID : { kStill, 99999u }) {
        TestMonster kMonster(nID, CMonster::ST_IDLE);
        EXPECT_TRUE(kMonster.IsControlLocked(0)) << nID;
        EXPECT_TRUE(kMonster.IsControlLocked(2)) << nID;
    }
    // A monster without a record still gets usable values: model 0, no attack range and an empty
    // name without the joining space, but a walk distance of 300.
    TestMonster kUnknown(99999u, CMonster::ST_IDLE);
    EXPECT_EQ(kUnknown.GetModelID(), 0u);
    EXPECT_FLOAT_EQ(kUnknown.GetAttackRange(), 0.0f);
    EXPECT_FLOAT_EQ(kUnknown.GetWalkDistance(), 300.0f);
    EXPECT_STREQ(kUnknown.GetName(), L"");
    // The counterpart with a move speed shows that the lock comes from the speed and isn't a fixed
    // answer.
    TestMonster kWalking(kWalker, CMonster::ST_IDLE);
    EXPECT_FALSE(kWalking.IsControlLocked(0));
}

TEST_F(MonsterTest, TimeOverStaysWhileFadingAndTheDeathAnimationQueuesTheMonsterOnce)
{
    TestMonster kMonster(kWalker, CMonster::ST_IDLE);
    kMonster.GetAlphaProp()->SetAlphaValue(1.0f);
    kMonster.SetDeleteType(2);
    // Both calls pass 0 seconds, so no time runs and the alpha value alone decides: at 1 the
    // monster is kept, at 0 the removal is finished.
    EXPECT_TRUE(kMonster.IsDeleting(0.0f));
    kMonster.GetAlphaProp()->SetAlphaValue(0.0f);
    EXPECT_FALSE(kMonster.IsDeleting(0.0f));

    kMonster.SetDieStat();
    EXPECT_EQ(kMonster.GetState(), CMonster::ST_DEAD);
    EXPECT_FALSE(kMonster.IsPickable());
    // The end of this animation puts the dead monster on the host's list; setting the dead state
    // did not need to do so itself.
    EXPECT_TRUE(kMonster.OnAniEnd(901509));
    ASSERT_EQ(m_kHooks.kDeadMonsters.size(), 1u);
    EXPECT_EQ(m_kHooks.kDeadMonsters[0], &kMonster);
    // Battle end would otherwise be a state change, and it must not bring a dead monster back.
    kMonster.SetBattleEnd();
    EXPECT_EQ(kMonster.GetState(), CMonster::ST_DEAD) << "battle end changes nothing on a dead monster";
}

TEST_F(MonsterTest, ACriticalHitOnThePlayersPartnerShakesTheCameraWhenTheOptionIsOn)
{
    test::FakeWorld kWorld;
    test::FakeCameraView kCamera;
    cResist kResist;
    cResist* pSaved = g_pResist;
    // The option object is installed by hand before the monster is made, and the old pointer
    // returns at the end, before the local object is destroyed.
    g_pResist = &kResist;
    TestMonster kMonster(kWalker, CMonster::ST_BATTLE);
    // The class id 11 is all that sets this object apart from kOther, so the effect is chosen by
    // class.
    struct PlayersPartner : public CsC_AvObject
    {
        int32_t GetClassID() const override { return 11; }
    } kPartner;
    CsC_AvObject kOther;

    kResist.m_Global.nEnemyCriticalEffect = 1;
    // Two hits with the option on leave one effect: the hit on kOther adds none.
    kMonster.OnCriticalHit(&kPartner);
    kMonster.OnCriticalHit(&kOther);
    ASSERT_EQ(kCamera.kCameraEffects.size(), 1u);
    EXPECT_EQ(kCamera.kCameraEffects[0], "Critical.nif");
    // With the option off the same hit on the partner must leave the count at 1.
    kResist.m_Global.nEnemyCriticalEffect = 0;
    kMonster.OnCriticalHit(&kPartner);
    EXPECT_EQ(kCamera.kCameraEffects.size(), 1u);
    g_pResist = pSaved;
}

TEST_F(MonsterTest, AfterAResetANewMonsterOfAHighlightedTypeIsOutlinedAtOnce)
{
    SEffectMgr kEffects;
    SEffectMgr* pSaved = g_pSEffectMgr;
    g_pSEffectMgr = &kEffects;
    {
        // The inner block ends the manager's life while the effect manager is still installed; the
        // old pointer comes back after that.
        ScopedCharMng kScope;
        // The highlight is set before the reset and the monster made after it, so the outline
        // below shows that the list of highlighted types outlives ResetAll.
        kScope.kManager.SetMonsterTypeHighlight(kWalker, true);
        kScope.kManager.ResetAll();
        CMonster* pMonster = kScope.kManager.CreateMonster(5, kWalker, 10, 20, 0.0f, CMonster::ST_IDLE);
        ASSERT_NE(pMonster, nullptr);
        EXPECT_EQ(kScope.kManager.GetMonster(5), pMonster);
        EXPECT_EQ(pMonster->GetKind(), 4);
        EXPECT_EQ(pMonster->GetClassID(), 15);
        // No update has run yet, so the outline must have been added during creation.
        EXPECT_NE(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pMonster), nullptr);
        // Kept as a copy, since the next call asks for 30, 40 and the position has to be compared
        // with the one from before it.
        const NiPoint3 kPos = pMonster->GetPos();
        EXPECT_EQ(kScope.kManager.CreateMonster(5, kWalker, 30, 40, 0.0f, 1), pMonster) << "the one in use";
        EXPECT_EQ(pMonster->GetPos(), kPos) << "a repeated create changes nothing";
        EXPECT_EQ(kScope.kManager.Monsters().GetCount(), 1);
        // The effects are keyed to this monster, so they are dropped before the manager that holds
        // it goes away.
        kEffects.RemoveEffectsOf(pMonster);
        kScope.kManager.SetMonsterTypeHighlight(kWalker, false);
    }
    g_pSEffectMgr = pSaved;
}

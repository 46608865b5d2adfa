// The player's partner's own behaviour: standing and following the tamer, its place beside the tamer,
// the approach distances, attacking in ordinary and in partner battle play, and walking to NPCs.
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CCharMng.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace user_test;
using world_test::ScopedCharMng;
using world_test::ScopedPlayMode;
using world_test::TestCharacter;

namespace {

// Steps a partner by hand around a tamer that stands at the origin facing +y, with the world,
// clock, message boxes and speech faked. SetUp registers the tamer with the character manager
// before a test builds its Partner, since following and standing are measured against it. A test
// then places the partner or a target, runs a single step or Update, and reads back the behaviour
// state, the requested paths and the printed codes.
class PelkoBehaviourTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kHooks.KeepDeleted();
        m_pTamer = m_kScope.Make(13, 2, 7);
        m_pTamer->m_vDir = NiPoint3(0.0f, 1.0f, 0.0f); // facing +y
        m_kScope.kManager.SetMyTamer(m_pTamer);
        // The game time is a global that outlives the fixture; without saving it, the 100.4 set by
        // the repath test would leak into the tests that run after it.
        m_dSavedGameTime = g_dGameTime;
    }
    void TearDown() override { g_dGameTime = m_dSavedGameTime; }

    // Counts exact matches, so a test can tell a message printed once from one repeated on each
    // step.
    int Printed(int nCode) const
    {
        return static_cast<int>(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), nCode));
    }

    PartnerTables m_kTables;
    PartnerWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageBoxes m_kMessages;
    // Mode 1 is ordinary play; the battle test puts a second ScopedPlayMode of 2 on top of it for
    // its own scope.
    ScopedPlayMode m_kMode{ 1 };
    ScopedCharMng m_kScope;
    test::FakeWorldHost m_kHooks; // after the manager's, so these answer; keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    TestCharacter* m_pTamer = nullptr;
    double m_dSavedGameTime = 0.0;
};

} // namespace

TEST_F(PelkoBehaviourTest, AStandingPartnerFollowsOnceTheTamerIs2600Away)
{
    Partner kPartner;
    kPartner.SetBehaviour(CPelkoUser::BH_STAND, nullptr);
    // One unit below the limit and then exactly on it: the pair shows that 2600 itself already
    // counts as too far.
    kPartner.m_vPos = NiPoint3(2599.0f, 0.0f, 0.0f);
    kPartner.StandStep();
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_STAND);
    kPartner.m_vPos = NiPoint3(2600.0f, 0.0f, 0.0f);
    kPartner.StandStep();
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
    // The state to resume changes together with the behaviour, so both have to be checked.
    EXPECT_EQ(kPartner.GetResumeState(), CPelkoUser::BH_FOLLOW);
}

TEST_F(PelkoBehaviourTest, FollowPointsOfTheThreeSlotsBehindAStandingTamer)
{
    Partner kMain(0);
    Partner kFirst(1);
    Partner kSecond(2);
    // The main slot's sideways offset depends on the model, so it is worked out from the partner
    // instead of being written as a number.
    const float fSide = kMain.m_fModelSize * kMain.m_fScale;
    const NiPoint3 kMainPoint = kMain.GetFollowPoint();
    EXPECT_FLOAT_EQ(kMainPoint.x, fSide);
    EXPECT_FLOAT_EQ(kMainPoint.y, -100.0f);
    const NiPoint3 kFirstPoint = kFirst.GetFollowPoint();
    // With the tamer facing +y, behind is -y. Slot 1 stands 100 back and 100 to the -x side, slot
    // 2 stands 250 straight back.
    EXPECT_FLOAT_EQ(kFirstPoint.x, -100.0f);
    EXPECT_FLOAT_EQ(kFirstPoint.y, -100.0f);
    const NiPoint3 kSecondPoint = kSecond.GetFollowPoint();
    // Compared with a tolerance because EXPECT_FLOAT_EQ allows just a few rounding steps, which
    // next to zero is far less than a turned vector can leave over.
    EXPECT_NEAR(kSecondPoint.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(kSecondPoint.y, -250.0f);

    // An unwalkable point falls back to the base point behind the tamer, then to the tamer's destination.
    m_kWorld.kFinder.kBlocked.emplace_back(fSide, -100.0f);
    NiPoint3 kPoint = kMain.GetFollowPoint();
    EXPECT_NEAR(kPoint.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(kPoint.y, -100.0f);
    // The first blocked point stays in the list, so now both the side point and the base point are
    // refused and (0, 0) is left.
    m_kWorld.kFinder.kBlocked.emplace_back(0.0f, -100.0f);
    kPoint = kMain.GetFollowPoint();
    EXPECT_FLOAT_EQ(kPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 0.0f);
}

TEST_F(PelkoBehaviourTest, ApproachDistancesByHowTheTargetMoves)
{
    struct sCASE
    {
        bool bWalking, bRunning;
        // The angle is in radians: near 0 the target comes toward the partner, near pi it moves
        // away. The factor is what the base distance of 100 is multiplied by.
        float fAngle, fFactor;
    };
    // Neighbouring angles bracket the steps: running changes between 2.8 and 2.9, walking between
    // 0.1 and 0.2. A walker coming head-on stretches the distance from 100 to 150, one walking
    // away shrinks it to 60.
    const sCASE kCases[] = {
        { false, false, 3.1f, 1.0f }, // standing
        { true, true, 2.9f, 0.9f },   // running away
        { true, true, 2.8f, 1.0f },
        { true, false, 0.1f, 1.5f },  // walking head-on
        { true, false, 0.2f, 1.2f },
        { true, false, 2.0f, 0.8f },
        { true, false, 3.05f, 0.6f },
    };
    for (const sCASE& kCase : kCases)
        EXPECT_FLOAT_EQ(CPelkoUser::ScaleApproach(100.0f, kCase.bWalking, kCase.bRunning, kCase.fAngle),
                        100.0f * kCase.fFactor)
            << kCase.fAngle;
}

TEST_F(PelkoBehaviourTest, AnApproachIntoANoBattleAreaGivesUpTheTarget)
{
    Partner kPartner;
    TestCharacter kTarget(15, 4, 9);
    // At 2000 the target is still out of reach, so the step stays in its approach instead of
    // striking.
    kTarget.m_vPos = NiPoint3(2000.0f, 0.0f, 0.0f);
    kPartner.SetBehaviour(CPelkoUser::BH_ATTACK, &kTarget);
    ASSERT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_ATTACK);
    // The partner walks toward the standing target.
    ASSERT_TRUE(CsC_GetPathProp(&kPartner)->SetPath(1000.0f, 0.0f));

    kPartner.AttackStep();
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_ATTACK) << "outside the areas the approach goes on";

    // Lower bounds this far negative on both axes put each position used here inside the no-battle
    // area, without moving the partner or the target.
    m_kWorld.fNoBattleFromX = -1.0e9f;
    m_kWorld.fNoBattleFromY = -1.0e9f;
    kPartner.AttackStep();
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
    EXPECT_EQ(CsC_GetAttackProp(&kPartner)->GetAttackTarget(), nullptr);
    // The count covers both steps, so it also shows that the first one, outside the area, printed
    // nothing.
    EXPECT_EQ(Printed(11101), 1);
    EXPECT_EQ(m_kHooks.Count("CloseTargetWindow"), 1);
}

TEST_F(PelkoBehaviourTest, InBattlePlayTheSecondRangeCheckPutsThePartnerOnHold)
{
    ScopedPlayMode kBattle(2);
    Partner kPartner;
    kPartner.GetUserStat()->SetAttackRange(100);
    TestCharacter kTarget(12, 1, 9);
    // 50 is within the attack range of 100 set above, so the first step can strike at once without
    // walking.
    kTarget.m_vPos = NiPoint3(50.0f, 0.0f, 0.0f);
    kPartner.SetBehaviourByMode(CPelkoUser::BH_ATTACK, &kTarget);
    ASSERT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_ATTACK);
    kPartner.AttackStepBattle(); // the first blow
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_ATTACK);
    // Nothing has moved since the first blow, so the hold comes from the repeated check and not
    // from a changed distance.
    kPartner.AttackStepBattle();
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_HOLD);
}

TEST_F(PelkoBehaviourTest, AnNpcWalkDuringBattleEndsOnTheNextFrame)
{
    Partner kPartner;
    kPartner.SetBattle();
    // The state is written directly because SetBehaviour without an NPC would fall back to
    // following at once, and Update would then have no walk to end.
    kPartner.SetBehaviourState(CPelkoUser::BH_NPC);
    kPartner.Update(0.0f);
    EXPECT_EQ(Printed(30027), 1);
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
}

TEST_F(PelkoBehaviourTest, AnNpcWalkWithoutAnNpcFallsBackToFollowing)
{
    Partner kPartner;
    // Starting from standing makes sure that the FOLLOW seen afterwards comes from the refused NPC
    // order.
    kPartner.SetBehaviour(CPelkoUser::BH_STAND, nullptr);
    kPartner.SetBehaviour(CPelkoUser::BH_NPC, nullptr);
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
}

TEST_F(PelkoBehaviourTest, ALeavingTargetIsDroppedAndThePartnerFollows)
{
    Partner kPartner;
    TestCharacter kTarget(15, 4, 9);
    kTarget.m_vPos = NiPoint3(300.0f, 0.0f, 0.0f);
    kPartner.SetBehaviour(CPelkoUser::BH_ATTACK, &kTarget);
    ASSERT_EQ(CsC_GetAttackProp(&kPartner)->GetAttackTarget(), &kTarget);
    // The target is still alive during this call. The partner must let go of the pointer here, or
    // it would dangle once the target is gone.
    kPartner.OnTargetRemoved(&kTarget);
    EXPECT_EQ(CsC_GetAttackProp(&kPartner)->GetAttackTarget(), nullptr);
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
}

TEST_F(PelkoBehaviourTest, AFarPartnerPathsToItsFollowPointOncePerInterval)
{
    Partner kPartner;
    kPartner.m_vPos = NiPoint3(1000.0f, 0.0f, 0.0f);
    g_dGameTime = 100.0;
    kPartner.FollowStep();
    ASSERT_EQ(m_kWorld.kFinder.kPaths.size(), 1u);
    // The tamer has not moved since the step, so asking again gives the same point the path was
    // requested for.
    const NiPoint3 kPoint = kPartner.GetFollowPoint();
    EXPECT_FLOAT_EQ(m_kWorld.kFinder.kPaths[0].first, kPoint.x);
    EXPECT_FLOAT_EQ(m_kWorld.kFinder.kPaths[0].second, kPoint.y);
    // With a new path asked for, the interval alone can hold back the next step: 100.2 is 0.2 s
    // after the follow at 100.0, while 100.4 is 0.4 s after it and past the limit of 0.3 s.
    kPartner.ScheduleRepath();
    g_dGameTime = 100.2;
    kPartner.FollowStep();
    EXPECT_EQ(m_kWorld.kFinder.kPaths.size(), 1u) << "within 0.3 s of the last follow";
    g_dGameTime = 100.4;
    kPartner.FollowStep();
    EXPECT_EQ(m_kWorld.kFinder.kPaths.size(), 2u);
}

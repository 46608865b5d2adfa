// The tutorial conditions the client tests: the camera's turn and zoom, the walk to a map object, the
// approach to a creature, the partner's attack and the partner-creature events; their restarts and what
// they leave behind.
#include "TutorialTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/quest/tutorial/CTC_Conditions.h"
#include "client/world/characters/CNpc.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

// A condition of the type with its parameters and counts, as the tracker builds it.
std::unique_ptr<IF_TRequireCondition> Make(int32_t nType, int32_t nFirst, int32_t nSecond, int32_t nTarget = 1)
{
    std::unique_ptr<IF_TRequireCondition> pCondition = CreateTutorialCondition(nType);
    // ASSERT cannot be used in a function that returns a value, so a null is still used on the
    // next line. Types that the factory refuses must be tested by calling it directly.
    EXPECT_NE(pCondition, nullptr);
    // These are addresses of this call's own parameters, valid only until Make returns. A
    // condition has to take the values during Init.
    pCondition->Init(&nFirst, &nSecond);
    pCondition->SetCounts(0, nTarget);
    return pCondition;
}

// Builds what the conditions reach without being handed it: the cursor, the camera, the game
// events, the process pool and the data manager. A test changes one of these and then calls Update
// by hand, one call standing for one frame.
class TutorialConditions : public testing::Test
{
protected:
    void SetUp() override
    {
        // The cursor lives without a host. The previous host goes back only after the cursor is
        // destroyed.
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
        m_pCamera = std::make_unique<CsGBCamera>();
        m_pEvents = std::make_unique<GameEventMng>();
        CreateQuestProcessPool();
        m_pData = std::make_unique<CDataMng>();
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    }
    void TearDown() override
    {
        // The global goes back before the test's data manager is destroyed, so it never points at
        // a dead object. The rest is taken down in the reverse order of SetUp.
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        DestroyQuestProcessPool();
        m_pEvents.reset();
        m_pCamera.reset();
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
    }
    void Wheel(int nDelta)
    {
        // The message carries the delta as a signed 16-bit value in the high word. Going through
        // short and WORD keeps the sign: -2 becomes 0xFFFE, which reads back as -2.
        m_pCursor->OnMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nDelta))), 0);
    }

    // Supplies the map objects the walk looks up and records each animation set on them.
    FakeWorld m_kWorld;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CsGBCamera> m_pCamera;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<CDataMng> m_pData;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

TEST_F(TutorialConditions, AZoomFinishesOnceTheWheelMovedMoreThanTheThresholdInAll)
{
    struct sCASE
    {
        std::vector<int> kDeltas;
        int nFinishedAfter; // 0: never
    };
    // The threshold is 3 and the sizes of the movements add up, whatever their direction. 2 + 2 =
    // 4 finishes on frame 2, 1 + 1 + 1 = 3 is not more than 3, -2 and -2 make 4 on frame 3 with
    // the still frame adding nothing, and a single 4 finishes on the very first update.
    const sCASE kCases[] = { { { 2, 2 }, 2 }, { { 1, 1, 1 }, 0 }, { { -2, 0, -2 }, 3 }, { { 4 }, 1 } };
    for (const sCASE& kCase : kCases) {
        auto pZoom = Make(3, CTC_CameraState::kModeZoom, 3);
        int nFrame = 0;
        int nFinished = 0;
        for (const int nDelta : kCase.kDeltas) {
            ++nFrame;
            Wheel(nDelta);
            pZoom->Update(0.1f);
            // Only the first finished frame is kept, as the condition stays finished on later
            // ones.
            if (pZoom->IsFinished() && nFinished == 0)
                nFinished = nFrame;
        }
        EXPECT_EQ(nFinished, kCase.nFinishedAfter) << "deltas of case " << (&kCase - kCases);
    }
}

TEST_F(TutorialConditions, ATurnCountsEveryFrameTheCameraStandsMoreThanTheThresholdFromItsStart)
{
    m_pCamera->m_fPitch = 0.2f;
    m_pCamera->m_fYaw = 1.0f;
    // A threshold parameter of 5 and a target of 3 counted frames.
    auto pTurn = Make(3, CTC_CameraState::kModeTurn, 5, 3);
    EXPECT_FLOAT_EQ(static_cast<CTC_CameraState&>(*pTurn).GetThreshold(), 0.5f) << "tenths of a radian";
    pTurn->Update(0.1f); // begins: pitch and yaw taken
    EXPECT_TRUE(pTurn->IsStarted());
    // The yaw began at 1.0, so it is now 0.5 away, and the comparison is strict.
    m_pCamera->m_fYaw = 1.5f;
    pTurn->Update(0.1f);
    EXPECT_EQ(pTurn->GetCurrentCount(), 0) << "exactly the threshold";
    m_pCamera->m_fYaw = 1.51f;
    pTurn->Update(0.1f);
    EXPECT_EQ(pTurn->GetCurrentCount(), 1);
    m_pCamera->m_fYaw = 1.0f;
    // The yaw is back at its start, so only the pitch can count: from 0.2 to -0.31 is 0.51. The
    // camera then stands still for two updates and each adds one, taking the count from 1 to 3.
    m_pCamera->m_fPitch = -0.31f;
    pTurn->Update(0.1f);
    pTurn->Update(0.1f);
    EXPECT_EQ(pTurn->GetCurrentCount(), 3) << "the pitch counts as well";
    EXPECT_TRUE(pTurn->IsFinished());
}

TEST_F(TutorialConditions, AResetTurnTakesThePitchAndYawAgain)
{
    auto pTurn = Make(3, CTC_CameraState::kModeTurn, 5);
    pTurn->Update(0.1f);
    m_pCamera->m_fYaw = 2.0f;
    // Reset only forgets the start. The next update takes yaw 2.0 as the new one and counts
    // nothing.
    pTurn->Reset();
    EXPECT_FALSE(pTurn->IsStarted());
    pTurn->Update(0.1f);
    EXPECT_EQ(pTurn->GetCurrentCount(), 0) << "the new start is where the camera stands";
    // 0.6 from the new start at 2.0, over the threshold of 0.5.
    m_pCamera->m_fYaw = 2.6f;
    pTurn->Update(0.1f);
    EXPECT_TRUE(pTurn->IsFinished());

    m_pCamera.reset();
    auto pWithout = Make(3, CTC_CameraState::kModeTurn, 5);
    pWithout->Update(0.1f);
    EXPECT_FALSE(pWithout->IsStarted()) << "no camera";
    m_pCamera = std::make_unique<CsGBCamera>();
}

TEST_F(TutorialConditions, AWalkWaitsForItsMapObjectAndFinishesStrictlyInsideAQuarterOfItsSize)
{
    TutorialCharacters kCharacters;
    kCharacters.kTamer.SetPos(0.0f, 0.0f, 0.0f);
    {
        // The walk lives in this block so that its destruction can be observed after it.
        auto pWalk = Make(2, 501, 0);
        pWalk->Update(0.1f);
        pWalk->Update(0.1f);
        EXPECT_FALSE(pWalk->IsStarted()) << "the object is not on the map: tried each frame";
        EXPECT_TRUE(m_kWorld.kObjectAnimations.empty());

        // The position in the ground plane and the size: a quarter of 400 gives the radius of 100
        // expected below.
        m_kWorld.kMapObjects[501] = { 300.0f, 400.0f, 400.0f };
        pWalk->Update(0.1f);
        EXPECT_TRUE(pWalk->IsStarted());
        EXPECT_FLOAT_EQ(static_cast<CTC_MovePosition&>(*pWalk).GetRadius(), 100.0f);
        // Animation 3 is set when the object is found, and 1 when the walk finishes or is
        // destroyed.
        EXPECT_EQ(m_kWorld.kObjectAnimations, (std::vector<std::pair<int32_t, int32_t>>{ { 501, 3 } }));

        kCharacters.kTamer.SetPos(300.0f, 300.0f, 0.0f); // exactly the radius away
        pWalk->Update(0.1f);
        EXPECT_FALSE(pWalk->IsFinished());

        pWalk->Reset();
        pWalk->Update(0.1f);
        EXPECT_EQ(m_kWorld.kObjectAnimations.back(), (std::pair<int32_t, int32_t>{ 501, 3 })) << "looked up again";

        // The ground distance to (300, 400) is now 99.9. The tamer's height went from 0 to 50 and
        // does not count.
        kCharacters.kTamer.SetPos(300.0f, 300.1f, 50.0f);
        pWalk->Update(0.1f);
        EXPECT_TRUE(pWalk->IsFinished());
        EXPECT_EQ(m_kWorld.kObjectAnimations.back(), (std::pair<int32_t, int32_t>{ 501, 1 }));
        // Cleared so that the list below holds only what the destructor adds.
        m_kWorld.kObjectAnimations.clear();
    }
    EXPECT_EQ(m_kWorld.kObjectAnimations, (std::vector<std::pair<int32_t, int32_t>>{ { 501, 1 } }))
        << "the object is idle again once the condition goes";
}

TEST_F(TutorialConditions, ANearNpcAdvancesOnlyCloserThan300)
{
    constexpr int32_t kNpc = 90012;
    TutorialCharacters kCharacters({ kNpc });
    CNpc* pNpc = kCharacters.kNpcs.GetNpc(kNpc);
    ASSERT_NE(pNpc, nullptr);
    pNpc->SetPos(1000.0f, 0.0f, 0.0f);
    kCharacters.kTamer.SetPos(700.0f, 0.0f, 0.0f);
    // The first parameter chooses the kind of target and the second its id.
    auto pApproach = Make(4, CTC_TargetTrace::kKindNpc, kNpc);
    pApproach->Update(0.1f);
    EXPECT_FALSE(pApproach->IsFinished()) << "300 units away";
    kCharacters.kTamer.SetPos(700.1f, 0.0f, 999.0f);
    pApproach->Update(0.1f);
    EXPECT_TRUE(pApproach->IsFinished()) << "299.9 units away in the ground plane";

    // The tamer still stands 299.9 away, so only the kind can keep this one from finishing.
    auto pOther = Make(4, 3, kNpc);
    pOther->Update(0.1f);
    EXPECT_FALSE(pOther->IsFinished()) << "another kind tests nothing";
}

TEST_F(TutorialConditions, AnAttackNeedsTheSelectedTargetAndThePartnersAttackStateOfItsMode)
{
    TutorialCharacters kCharacters;
    // A second tamer object serves as the monster; the condition compares its model id with the
    // second parameter.
    TutorialCharacters::Tamer kMonster;
    kMonster.m_nModelID = 4100;
    struct sCASE
    {
        int32_t nMode;
        int32_t nState;
        bool bAdvances;
    };
    // Mode 0 accepts attacking or approaching, mode 1 only attacking and mode 2 only approaching.
    // Mode 3 does not advance even in the attack state.
    const sCASE kCases[] = { { 0, CPelkoUser::BH_ATTACK, true }, { 0, CPelkoUser::BH_APPROACH, true },
                             { 0, CPelkoUser::BH_FOLLOW, false }, { 1, CPelkoUser::BH_ATTACK, true },
                             { 1, CPelkoUser::BH_APPROACH, false }, { 2, CPelkoUser::BH_APPROACH, true },
                             { 2, CPelkoUser::BH_ATTACK, false }, { 3, CPelkoUser::BH_ATTACK, false } };
    for (const sCASE& kCase : kCases) {
        kCharacters.kPartner.SetBehaviourState(kCase.nState);
        kCharacters.kHooks.pTarget = &kMonster;
        // A new condition for each case, since one that has finished would stay finished and hide
        // a later refusal.
        auto pAttack = Make(5, kCase.nMode, 4100);
        pAttack->Update(0.1f);
        EXPECT_EQ(pAttack->IsFinished(), kCase.bAdvances) << "mode " << kCase.nMode << " state " << kCase.nState;
    }
    kCharacters.kPartner.SetBehaviourState(CPelkoUser::BH_ATTACK);
    // Mode 0 with the attack state advanced in the table above, so the id alone decides here.
    auto pAttack = Make(5, 0, 4101);
    pAttack->Update(0.1f);
    EXPECT_FALSE(pAttack->IsFinished()) << "another table id";
    kCharacters.kHooks.pTarget = nullptr;
    auto pNoTarget = Make(5, 0, 4100);
    pNoTarget->Update(0.1f);
    EXPECT_FALSE(pNoTarget->IsFinished()) << "no target";
}

TEST_F(TutorialConditions, PartnerFeaturesCountTheirGameEventsAndAScanOfAnotherModeNeverStarts)
{
    struct sCASE
    {
        int32_t nType;
        int32_t nMode;
        int nEvent;
    };
    // Type 6 picks its event by mode, 147 for mode 1 and 148 for mode 2. Types 7 and 8 are tried
    // with mode 0 and count events 33 and 34.
    const sCASE kCases[] = { { 6, 1, 147 }, { 6, 2, 148 }, { 7, 0, 33 }, { 8, 0, 34 } };
    for (const sCASE& kCase : kCases) {
        auto pCondition = Make(kCase.nType, kCase.nMode, 0, 2);
        // The handler is registered by the first update, so an event fired earlier is lost and not
        // caught up.
        m_pEvents->FireEvent(kCase.nEvent, nullptr);
        EXPECT_EQ(pCondition->GetCurrentCount(), 0) << "not listening before its first update";
        pCondition->Update(0.1f);
        m_pEvents->FireEvent(kCase.nEvent, nullptr);
        EXPECT_EQ(pCondition->GetCurrentCount(), 1) << "event " << kCase.nEvent;
        int nPayload = 5;
        // The payload makes no difference: null counted above and this one counts too. The target
        // is 2, so the second of these two events finds the condition finished.
        m_pEvents->FireEvent(kCase.nEvent, &nPayload);
        m_pEvents->FireEvent(kCase.nEvent, &nPayload);
        EXPECT_EQ(pCondition->GetCurrentCount(), 2) << "finished: no more counting";
        EXPECT_TRUE(pCondition->IsFinished());
        // The handler must be removed on destruction, or the event manager would go on calling
        // into a dead condition.
        pCondition.reset();
        EXPECT_FALSE(m_pEvents->HasEvent(kCase.nEvent)) << "its handler goes with it";
    }
    // Mode 3 matches neither scan event. The condition stays unstarted however often it is
    // updated, and registers nothing.
    auto pScan = Make(6, 3, 0);
    pScan->Update(0.1f);
    pScan->Update(0.1f);
    EXPECT_FALSE(pScan->IsStarted());
    EXPECT_FALSE(m_pEvents->HasEvent(147) || m_pEvents->HasEvent(148));
}

TEST_F(TutorialConditions, TheQuestTakenCountsAtOnceAndThePartnerChangeNeverAdvances)
{
    auto pTaken = Make(1, 0, 0);
    pTaken->Update(0.1f);
    EXPECT_TRUE(pTaken->IsFinished());
    // Starting and advancing are separate: type 9 begins on an update but its count never moves.
    auto pChange = Make(9, 0, 0);
    for (int i = 0; i < 3; ++i)
        pChange->Update(0.1f);
    EXPECT_TRUE(pChange->IsStarted());
    EXPECT_FALSE(pChange->IsFinished());
    // The tests here create types 1 to 9; the numbers just outside that range give null.
    EXPECT_EQ(CreateTutorialCondition(10), nullptr);
    EXPECT_EQ(CreateTutorialCondition(0), nullptr);
}

TEST_F(TutorialConditions, ACountAtItsTargetStartsFinishedAndReported)
{
    IF_TRequireCondition kPlain;
    // The current count comes first, then the target. A count already at its target is marked as
    // reported as well as finished.
    kPlain.SetCounts(2, 2);
    EXPECT_TRUE(kPlain.IsFinished());
    EXPECT_TRUE(kPlain.IsReported());
    IF_TRequireCondition kOpen;
    kOpen.SetCounts(0, 2);
    kOpen.Update(0.1f);
    EXPECT_FALSE(kOpen.IsFinished()) << "a plain condition never advances by itself";
    // Advance returns whether the condition is finished after the step: 0 to 1 gives false, 1 to 2
    // gives true, and a further call gives true without raising the count past 2.
    EXPECT_FALSE(kOpen.Advance());
    EXPECT_TRUE(kOpen.Advance());
    EXPECT_EQ(kOpen.GetCurrentCount(), 2);
    EXPECT_TRUE(kOpen.Advance()) << "finished stays finished";
    EXPECT_EQ(kOpen.GetCurrentCount(), 2);
}

} // namespace
} // namespace test

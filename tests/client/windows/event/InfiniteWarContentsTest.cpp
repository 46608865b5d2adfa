// The infinite war's stage model (content 37): the talk menu, the requests, the server's answers with the
// revealed monsters and the next stage, the post-stage delay, the party rule and the reset.
#include "InfiniteWarTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/event/ContentsStream.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {
namespace {

using Model = CInfiniteWarContents;
using InfiniteWarModelTest = InfiniteWarTest;

// Records the model's notifications with their first value.
class WarObserver : public IUIContentObserver<CInfiniteWarContents>
{
public:
    explicit WarObserver(CInfiniteWarContents& kModel) : m_kModel(kModel)
    {
        // Just these two ids are subscribed, so an exact comparison of kIds says nothing about
        // other notifications the model may send.
        m_kModel.AddObserver(Model::IWN_POINTS, this);
        m_kModel.AddObserver(Model::IWN_START_COUNTDOWN, this);
    }
    // The observer is a local of the test and dies before the fixture's model, so it has to leave
    // the model's list here or the model would keep a dangling pointer.
    ~WarObserver() override { m_kModel.RemoveObserver(this); }
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        kIds.push_back(nNotifyID);
        // The id decides the type of the stream's value: the countdown carries a float in seconds,
        // the points an int. Reading the wrong type would misread the stream.
        if (nNotifyID == Model::IWN_START_COUNTDOWN) {
            kStream.ReadFloat(fSeconds);
        } else {
            kStream.ReadInt(nPoints);
        }
    }

    std::vector<int> kIds;
    // Both start values are -1, so a value that was not delivered can be told from a delivered 0.
    int32_t nPoints = -1;
    float fSeconds = -1.0f;

private:
    CInfiniteWarContents& m_kModel;
};

// A character manager holding n monsters while it lives.
class Monsters
{
public:
    // nCount may be at most 2, the size of m_akMonster. The current global manager is saved before
    // the body replaces it, and the destructor puts it back.
    explicit Monsters(int nCount) : m_pPrevious(g_pCharMng)
    {
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        // Ids are the index plus one: Monsters(2) adds ids 1 and 2, the same range RemoveAll
        // walks.
        for (int i = 0; i < nCount; ++i)
            m_kManager.AddMonster(static_cast<uint32_t>(i + 1), &m_akMonster[i]);
    }
    ~Monsters()
    {
        // Members are destroyed in reverse order, so the monsters go before the manager. Taking
        // them out first keeps the manager from being left with the addresses of dead monsters.
        RemoveAll();
        g_pCharMng = m_pPrevious;
    }
    void RemoveAll()
    {
        for (uint32_t i = 1; i <= 2; ++i) {
            // The lookup lets RemoveAll run twice: a test may empty the manager itself and the
            // destructor then finds nothing left to remove.
            if (m_kManager.GetMonster(i) != nullptr)
                m_kManager.Monsters().Remove(i);
        }
    }

private:
    CCharMng m_kManager;
    CMonster m_akMonster[2];
    CCharMng* m_pPrevious;
};

// --- the talk menu ---

TEST_F(InfiniteWarModelTest, TheStartEntryOpensTheStageListOnlyWhereItMayStart)
{
    LoadWar();
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    EXPECT_TRUE(Shown(167));
    EXPECT_EQ(m_pWar->GetTargetNpc(), &m_kWarNpc);
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), kWarNpc);
    // Closing the stage list also drops the target NPC, so a closed window leaves no pointer to an
    // NPC behind.
    m_pWar->ShowStartWindow(false);
    EXPECT_EQ(m_pWar->GetTargetNpc(), nullptr);

    // An NPC without stages opens nothing and is forgotten, without a message.
    Fire(Model::EVENT_TALK_START, &m_kBareNpc);
    EXPECT_FALSE(Shown(167));
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), 0u);
    EXPECT_TRUE(Printed().empty());

    // While a stage is fought: 30900, nothing opens.
    StartResult(5000);
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    Fire(Model::EVENT_TALK_GIVEUP, &m_kWarNpc);
    // One 30900 for each of the two entries: the start and the give-up entry are both refused
    // during a fight.
    EXPECT_EQ(Printed(), (std::vector<int>{30900, 30900}));
    EXPECT_FALSE(Shown(167));
    EXPECT_FALSE(Shown(168));

    // Between stages another war's NPC gives 30902 and is forgotten.
    StageResult(1, kGorgon, 50);
    m_pWar->ShowStartWindow(true);
    Fire(Model::EVENT_TALK_START, &m_kOtherNpc);
    // The two earlier 30900 messages are still in the list, so only its last element is compared.
    EXPECT_EQ(Printed().back(), 30902);
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), 0u);
    EXPECT_EQ(m_pWar->GetTargetNpc(), nullptr);
}

TEST_F(InfiniteWarModelTest, TheGiveUpEntryRemembersTheNpcAndOpensTheConfirmation)
{
    LoadWar();
    // Unlike the start entry, the give-up entry accepts an NPC without stages and keeps its id.
    Fire(Model::EVENT_TALK_GIVEUP, &m_kBareNpc);
    EXPECT_TRUE(Shown(168));
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), kBareNpc);
    // A null NPC must not wipe the id remembered from the talk before.
    Fire(Model::EVENT_TALK_GIVEUP, nullptr);
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), kBareNpc);
}

// --- requests ---

TEST_F(InfiniteWarModelTest, StartSendsTheTalkedNpcAndClosesTheStageList)
{
    LoadWar();
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    m_pWar->SendStart();
    m_kNet.ExpectNext(4126, PayloadBuilder().U32(kWarNpc).Data());
    EXPECT_FALSE(Shown(167));
    // Sending uses up the talked NPC. That is why the second SendStart below has no id to send and
    // stays silent.
    EXPECT_EQ(m_pWar->GetTalkedNpcID(), 0u);

    // Nothing talked to: nothing sent.
    m_pWar->SendStart();
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(InfiniteWarModelTest, StartingAtAnotherNpcThanTheWarsGives30902)
{
    LoadWar();
    // The start answer sets the war's NPC and the stage result ends the fight, so the refusals
    // below come from the wrong NPC (30902) and not from a running battle (30900).
    StartResult(1000);
    StageResult(1, kGorgon, 10);
    m_pWar->ShowStartWindow(false);
    // The other NPC is talked to through the give-up entry (the start entry would refuse it).
    Fire(Model::EVENT_TALK_GIVEUP, &m_kOtherNpc);
    m_pWar->SendStart();
    EXPECT_EQ(Printed(), (std::vector<int>{30902}));
    // The way from the stage list to giving up makes the same NPC check as the start. Each refusal
    // prints its own 30902 and neither sends a message.
    m_pWar->GiveupFromStartWindow();
    EXPECT_EQ(Printed(), (std::vector<int>{30902, 30902}));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(InfiniteWarModelTest, GivingUpFromTheStageListOpensTheConfirmationWhichSendsTheWarsNpc)
{
    LoadWar();
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    m_pWar->GiveupFromStartWindow();
    EXPECT_FALSE(Shown(167));
    EXPECT_TRUE(Shown(168));
    // The NPC is talked to once more before the confirmation is sent, and the request carries that
    // NPC's id.
    Fire(Model::EVENT_TALK_GIVEUP, &m_kWarNpc);
    m_pWar->SendGiveup();
    m_kNet.ExpectNext(4127, PayloadBuilder().U32(kWarNpc).Data());
    EXPECT_FALSE(Shown(168));
}

TEST_F(InfiniteWarModelTest, TheNextStageIsAskedOfTheWarsNpc)
{
    LoadWar();
    // No answer has named a war NPC yet, so the request is dropped. One stage result is enough to
    // set it, even without a start answer.
    m_pWar->SendNextStage();
    m_kNet.ExpectNothingBeforeMarker();
    StageResult(1, kGorgon, 10);
    m_pWar->SendNextStage();
    // The next stage uses the same message as the start, 4126. The difference is where the id
    // comes from: the war's NPC here, the talked NPC there.
    m_kNet.ExpectNext(4126, PayloadBuilder().U32(kWarNpc).Data());
}

TEST_F(InfiniteWarModelTest, WithoutAConnectionNothingIsSent)
{
    LoadWar();
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    // The connection is taken away just for the two sends and put back before the checks, as the
    // pointer is global and the fixture goes on using it.
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    m_pWar->SendStart();
    m_pWar->SendGiveup();
    net::g_pGame = pGame;
    // The stage list closes only along with a request that was really sent, so the player can try
    // again from the open window.
    EXPECT_TRUE(Shown(167));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(InfiniteWarModelTest, LeavingSendsNothingWhileAMonsterIsUnrevealed)
{
    // The map has two stages, so the first result leaves one monster hidden and the second reveals
    // the last one.
    LoadWar({{kWarNpc, 1, 10, 1}, {kWarNpc, 2, 20, 2}});
    StageResult(1, kGorgon, 10);
    // The window is opened by hand, so that the refused SendLeave can be seen to leave it open and
    // the accepted one to close it.
    m_pWar->ShowAllClearWindow(true);
    m_pWar->SendLeave();
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(Shown(171));
    StageResult(2, kWisp, 20, kWarNpc, true);
    m_pWar->SendLeave();
    m_kNet.ExpectNext(4127, PayloadBuilder().U32(kWarNpc).Data());
    EXPECT_FALSE(Shown(171));
}

// --- the server's answers ---

TEST_F(InfiniteWarModelTest, TheStartAnswerClosesThePopUpsAndStartsTheCountdown)
{
    LoadWar();
    WarObserver kObserver(*m_pWar);
    Fire(Model::EVENT_TALK_START, &m_kWarNpc);
    // These windows are opened directly, so that the start answer has every one of them to close.
    m_pWar->ShowNextStageWindow(true);
    m_pWar->ShowGiveupWindow(true);
    StartResult(12700);
    EXPECT_TRUE(m_pWar->IsInBattle());
    EXPECT_EQ(m_pWar->GetWarNpcID(), kWarNpc);
    for (const int nType : {167, 168, 170})
        EXPECT_FALSE(Shown(nType)) << nType;
    EXPECT_TRUE(Shown(172));
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::IWN_START_COUNTDOWN}));
    // The answer's time is in milliseconds and the notification's in seconds: 12700 / 1000 = 12.7.
    EXPECT_FLOAT_EQ(kObserver.fSeconds, 12.7f);

    // An answer for another NPC replaces the war's NPC.
    StartResult(1000, kOtherNpc);
    EXPECT_EQ(m_pWar->GetWarNpcID(), kOtherNpc);
}

TEST_F(InfiniteWarModelTest, AStageResultRevealsItsMonsterAndMovesTheNextStageOn)
{
    LoadWar();
    WarObserver kObserver(*m_pWar);
    StartResult(1000);
    StageResult(1, kGorgon, 120);
    EXPECT_FALSE(m_pWar->IsInBattle());
    const Model::sStageMonster* pMonster = m_pWar->FindStageMonster(1);
    ASSERT_NE(pMonster, nullptr);
    EXPECT_EQ(pMonster->nMonsterID, kGorgon);
    EXPECT_EQ(pMonster->strName, L"Gorgon");
    EXPECT_EQ(pMonster->strPortrait, "Data\\Monster\\Gorgon\\GorgonL.tga");
    EXPECT_EQ(m_pWar->GetCurrentStage(), 1);
    EXPECT_EQ(m_pWar->GetNextStage(), 2);
    // These are the points of stage 2, the stage to come, not of stage 1 that was just fought.
    EXPECT_EQ(m_pWar->GetNextStageWinPoint(), 200);
    EXPECT_EQ(m_pWar->GetNextStageLosePoint(), 20);
    // The start answer's countdown notification comes first in the list, so the last element is
    // the one to check.
    EXPECT_EQ(kObserver.kIds.back(), Model::IWN_POINTS);
    EXPECT_EQ(kObserver.nPoints, 120);
    // The window is only noted as pending at this point. It opens later, once the post-stage delay
    // has run out.
    EXPECT_EQ(m_pWar->GetPendingWindow(), 170);

    // Still hidden: stage 2 keeps the secret portrait and "???".
    const Model::sStageMonster* pHidden = m_pWar->FindStageMonster(2);
    ASSERT_NE(pHidden, nullptr);
    EXPECT_EQ(pHidden->nMonsterID, 0);
    EXPECT_EQ(pHidden->strName, L"???");
    EXPECT_EQ(pHidden->strPortrait, "Data\\Interface\\InfiniteMatch\\Infinite_Match_secret.tga");

    // An id the monster table lacks is stored, the name and portrait stay.
    StageResult(2, 4999, 130);
    // The id is stored even when the table lookup fails, so a non-zero nMonsterID does not prove
    // that the name and portrait were filled.
    EXPECT_EQ(m_pWar->FindStageMonster(2)->nMonsterID, 4999);
    EXPECT_EQ(m_pWar->FindStageMonster(2)->strName, L"???");
}

struct NextStageCase
{
    int32_t nStage;
    // -1 stands for no stage left.
    int32_t nNext;
};

class InfiniteWarNextStageTest : public InfiniteWarTest, public testing::WithParamInterface<NextStageCase>
{
};

TEST_P(InfiniteWarNextStageTest, TheLastStageLeavesNoNextStage)
{
    LoadWar();
    StageResult(GetParam().nStage, kGorgon, 10);
    EXPECT_EQ(m_pWar->GetNextStage(), GetParam().nNext);
    // Without a next stage both points must fall to 0 instead of keeping those of an earlier
    // stage.
    if (GetParam().nNext == -1) {
        EXPECT_EQ(m_pWar->GetNextStageWinPoint(), 0);
        EXPECT_EQ(m_pWar->GetNextStageLosePoint(), 0);
    }
}

// The fixture's map has stages 1 to 5: the first and the last but one move on by one, while stage
// 5 leaves none.
INSTANTIATE_TEST_SUITE_P(Stages, InfiniteWarNextStageTest,
                         testing::Values(NextStageCase{1, 2}, NextStageCase{4, 5}, NextStageCase{5, -1}));

TEST_F(InfiniteWarModelTest, AStageTheMapLacksChangesNoStageButStillTellsThePoints)
{
    LoadWar();
    WarObserver kObserver(*m_pWar);
    // Stage 9 is outside the map's 1 to 5, so no monster is revealed and the next stage stays 1.
    // The points, 77, and the all-clear window, 171, are still taken from the answer.
    StageResult(9, kGorgon, 77, kWarNpc, true);
    EXPECT_EQ(m_pWar->GetNextStage(), 1);
    EXPECT_EQ(m_pWar->GetCurrentStage(), 0);
    for (int nStage = 1; nStage <= 5; ++nStage)
        EXPECT_EQ(m_pWar->FindStageMonster(nStage)->nMonsterID, 0) << nStage;
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::IWN_POINTS}));
    EXPECT_EQ(m_pWar->GetPoints(), 77);
    EXPECT_EQ(m_pWar->GetPendingWindow(), 171);
}

TEST_F(InfiniteWarModelTest, TheServersWarMessageIsShownAsItsCode)
{
    // A single byte cannot hold 11080, so the message code comes from the model and not from the
    // event's data.
    uint8_t nNothing = 0;
    Fire(Model::EVENT_WAR_MESSAGE, &nNothing);
    EXPECT_EQ(Printed(), (std::vector<int>{11080}));
}

TEST_F(InfiniteWarModelTest, AStageResultFromTheServerReachesTheModel)
{
    LoadWar();
    // This goes through the network message instead of a fired event, so the field order and
    // widths count: stage 3 first, then a byte, the monster, 640 points, a 16-bit value and the
    // NPC.
    m_kNet.Deliver(4125, PayloadBuilder().U32(3).U8(0).U32(kGorgon).U16(640).U16(0).U32(kWarNpc));
    EXPECT_EQ(m_pWar->GetPoints(), 640);
    EXPECT_EQ(m_pWar->GetNextStage(), 4);
    EXPECT_EQ(m_pWar->FindStageMonster(3)->strName, L"Gorgon");
}

// --- the post-stage delay ---

TEST_F(InfiniteWarModelTest, TheNextStageWindowOpens3000MsAfterTheLastMonsterHasGone)
{
    LoadWar();
    Monsters kMonsters(2);
    StageResult(1, kGorgon, 10);
    // Ten seconds pass with monsters present. None of that time may count towards the delay.
    for (int i = 0; i < 10; ++i) {
        m_pClock->uNow += 1000;
        Frame();
    }
    EXPECT_FALSE(Shown(170)) << "monsters remain";
    kMonsters.RemoveAll();
    Frame(); // the count reads 0 here
    // The delay starts with the first frame that finds no monster, not with the stage result.
    const uint32_t nFirstZero = m_pClock->uNow;
    StageResult(2, kWisp, 20, kWarNpc, true); // replaces the window, keeps the delay running
    EXPECT_EQ(m_pWar->GetPendingWindow(), 171);
    // The delay includes its end: at 2999 ms the window is still closed, at 3000 it opens. Had the
    // second result restarted the delay, this frame would have begun it anew and the window would
    // not open 1 ms later.
    m_pClock->uNow = nFirstZero + 2999;
    Frame();
    EXPECT_FALSE(Shown(171));
    m_pClock->uNow = nFirstZero + 3000;
    Frame();
    EXPECT_TRUE(Shown(171));
    EXPECT_FALSE(Shown(170));
    // Clearing the pending window keeps later frames from opening it again.
    EXPECT_EQ(m_pWar->GetPendingWindow(), 0);
}

// --- the party rule ---

struct PartyCase
{
    // When false, the case runs on a model without a party adapter, and the fixture's party state
    // plays no part.
    bool bAdapter;
    bool bInParty;
    bool bLeader;
    bool bExpected;
};

class InfiniteWarPartyTest : public InfiniteWarTest, public testing::WithParamInterface<PartyCase>
{
};

TEST_P(InfiniteWarPartyTest, OnlyAPlainMemberIsNotLeaderOrSolo)
{
    const PartyCase& kCase = GetParam();
    m_pParty->bInParty = kCase.bInParty;
    m_pParty->bLeader = kCase.bLeader;
    if (kCase.bAdapter) {
        EXPECT_EQ(m_pWar->IsPartyLeaderOrSolo(), kCase.bExpected);
        return;
    }
    CInfiniteWarContents kUnbound; // never connected: no adapter
    // A missing adapter does not count as being solo: the answer is false, although no party is
    // known.
    EXPECT_EQ(kUnbound.IsPartyLeaderOrSolo(), kCase.bExpected);
}

// In order: solo, party leader, plain member, and no adapter.
INSTANTIATE_TEST_SUITE_P(Party, InfiniteWarPartyTest,
                         testing::Values(PartyCase{true, false, false, true}, PartyCase{true, true, true, true},
                                         PartyCase{true, true, false, false}, PartyCase{false, false, false, false}));

// --- the map back and the reset ---

TEST_F(InfiniteWarModelTest, TheReturnMapIsTheLoadedMapsReturnMap)
{
    EXPECT_EQ(m_pWar->GetReturnMapName(), L"Harbor Town");
    // A map without a return map gives an empty name, and callers have to expect that.
    m_pWorld->nMapID = kTown; // the town names no map back
    EXPECT_EQ(m_pWar->GetReturnMapName(), L"");
}

TEST_F(InfiniteWarModelTest, TheResetClosesEveryPopUpButTheCountdown)
{
    LoadWar();
    StartResult(5000);
    // This leaves points, a next stage of 2 and a pending window, so the reset has something to
    // clear.
    StageResult(1, kGorgon, 10);
    for (const int nType : {167, 168, 170, 171})
        g_pGameIF->OpenWindow(nType, 0, 0, false);
    m_pWar->ResetWar();
    for (const int nType : {167, 168, 170, 171})
        EXPECT_FALSE(Shown(nType)) << nType;
    // The countdown was opened by the start answer, and the reset deliberately leaves it alone.
    EXPECT_TRUE(Shown(172));
    EXPECT_EQ(m_pWar->GetWarNpcID(), 0u);
    EXPECT_EQ(m_pWar->GetNextStage(), 1);
    EXPECT_EQ(m_pWar->GetPoints(), 0);
    EXPECT_EQ(m_pWar->GetPendingWindow(), 0);
}

} // namespace
} // namespace test

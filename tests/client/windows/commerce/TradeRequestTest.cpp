// The trade model's requests: the checks of the player's own request (events 100 and 101), the incoming
// request (107), the answers of box 30018 (103) and the automatic refusals.
#include "TradeTestSupport.h"

#include "client/network/TradePayloads.h"
#include "client/network/cNetwork.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cCreateName.h"

#include "support/client/FakeWorldHost.h"

#include <functional>
#include <utility>

namespace test {
namespace {

// The tests expect a single 16-bit tamer id as the payload of these four. 1506 goes out for a no
// in the box, for the player's trade option and for a yes given during the tutorial; 1507 goes out
// when the player's present state or an unknown requester rules the request out.
constexpr uint16_t kRequestPacket = 1501;
constexpr uint16_t kAcceptPacket = 1502;
constexpr uint16_t kRefusePacket = 1506;
constexpr uint16_t kDeclinePacket = 1507;

// Answers the relocation query (337) with a flag.
class RelocationAnswer
{
public:
    explicit RelocationAnswer(uint8_t nFlag) : m_nFlag(nFlag)
    {
        // The object registers itself as the owner of the handler, so the destructor can take it
        // out by that pointer alone. Without the removal a later request would call into a dead
        // object.
        g_pGameEventMng->AddEvent(CTradeContents::EVENT_RELOCATION_QUERY, this, &RelocationAnswer::OnQuery);
    }
    ~RelocationAnswer() { g_pGameEventMng->RemoveOwnerEvents(this); }
    // A copy would have an address the event manager does not know, so copying is ruled out.
    RelocationAnswer(const RelocationAnswer&) = delete;
    RelocationAnswer& operator=(const RelocationAnswer&) = delete;

private:
    // The payload points at a byte of whoever fired the query, and the answer is written over it
    // in place.
    void OnQuery(void* pPayload) { *static_cast<uint8_t*>(pPayload) = m_nFlag; }
    uint8_t m_nFlag;
};

class TradeRequestTest : public TradeTest
{
protected:
    // One way the player is busy or the target unfit; arrange makes it so and undo takes it back.
    struct sCONDITION
    {
        const char* szName;
        std::function<void()> kArrange;
        // Must take back what kArrange did: the rows of a test share one fixture, and a leftover
        // state would stop the following rows for the wrong reason.
        std::function<void()> kUndo;
    };

    void RequestByID(uint16_t nUID)
    {
        // This event takes a pointer to a 32-bit id, while the incoming request and the answer
        // carry theirs inside a structure, so the 16-bit id is widened first.
        int32_t nID = nUID;
        Fire(CTradeContents::EVENT_REQUEST_BY_ID, &nID);
    }
    void Incoming(uint16_t nUID)
    {
        net::sTRADE_RESULT kRequest{0, nUID};
        Fire(CTradeContents::EVENT_INCOMING_REQUEST, &kRequest);
    }
    void Answer(uint8_t nAccept, uint16_t nUID)
    {
        // The id stands for the value the message box kept when the request was shown.
        MessageBoxActions::sFLAG_VALUE kAnswer{nAccept, nUID};
        Fire(CTradeContents::EVENT_ANSWER, &kAnswer);
    }

    sCONDITION NpcWindow()
    {
        return {"an NPC window is shown", [] { g_pGameIF->OpenWindow(54); }, [] { g_pGameIF->CloseWindow(54, 0, true); }};
    }
    sCONDITION PartnerFights()
    {
        return {"the partner fights", [this] { m_pSeam->kInBattle[&m_kPartner] = true; },
                [this] { m_pSeam->kInBattle.kOf.clear(); }};
    }
    sCONDITION SkillPending()
    {
        return {"a skill request waits",
                [this] {
                    // The wait is entered while there is no game client, which keeps the
                    // connection out of this step. The pointer has to be back before the request
                    // is fired, because a missing client stops an own request by itself and
                    // without a message.
                    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
                    m_pData->GetServerSync().AddWait(cData_ServerSync::PARTNER_CHANGE_RUNNING, 0);
                    net::g_pGame = pGame;
                },
                [this] { m_pData->GetServerSync().ResetAll(); }};
    }
    sCONDITION BoxOpen()
    {
        return {"a message box is open", [] { g_MessageBoxList.ShowBox(L"title", L"text", 99, 1); },
                [] { g_MessageBoxList.CloseAll(false); }};
    }
    sCONDITION Sorting()
    {
        return {"the bag sort runs",
                [this] {
                    m_pSortHooks = std::make_unique<FakeWorldHost>();
                    m_pSortHooks->bInventoryShown = true; // so a sort can start
                    // Slots 0 and 1 stay empty in front of these items, which gives the sort work
                    // to queue. The assertion below makes sure of it, since with an empty queue
                    // the row would prove nothing.
                    Put(5, kPotion, 3);
                    Put(2, kSword, 1);
                    m_pData->StartSort();
                    ASSERT_FALSE(m_pData->GetSortQueue().empty());
                },
                [this] {
                    // The sort ends before its hooks and the items it works on go away.
                    m_pData->ClearSort();
                    m_pSortHooks.reset();
                    m_pData->GetInven().Clear();
                }};
    }

    // These three hold what an arrange step made or took until its undo step runs. They sit in the
    // fixture because the two steps are separate functions that share only the fixture.
    std::unique_ptr<FakeWorldHost> m_pSortHooks;
    cCliGame* m_pSavedGame = nullptr;
    std::unique_ptr<RelocationAnswer> m_pRelocation;
};

TEST_F(TradeRequestTest, EachCheckOfAnOwnRequestStopsItWithItsMessageInItsOrder)
{
    // The character is captured by reference, so the step changes the fixture's own object when it
    // runs, not when the table is built.
    const auto Level = [](TradeCharacter& kWho, int32_t nLevel) { return [&kWho, nLevel] { kWho.SetLevel(nLevel); }; };
    struct sROW
    {
        sCONDITION kCondition;
        uint16_t nTarget;
        int nCode; // 0: nothing printed
    };
    // Each row sets up one obstacle and names the one code it must print. For the distance the own
    // tamer stands at x 1000, so x 2501 puts Ann 1501 units away, and the undo returns her to the
    // 1100 of SetUp.
    const sROW kRows[] = {
        {{"no object", [] {}, [] {}}, kUnknownUID, 30063},
        {NpcWindow(), kAnnUID, 30024},
        {PartnerFights(), kAnnUID, 30024},
        {SkillPending(), kAnnUID, 30024},
        {BoxOpen(), kAnnUID, 30024},
        {{"a monster", [] {}, [] {}}, kMonsterUID, 30064},
        {{"the target below level 10", Level(m_kAnn, 9), Level(m_kAnn, 20)}, kAnnUID, 30048},
        {{"1501 units apart", [this] { m_kAnn.SetPos(2501.0f, 1000.0f, 0.0f); },
          [this] { m_kAnn.SetPos(1100.0f, 1000.0f, 0.0f); }},
         kAnnUID,
         30022},
        {Sorting(), kAnnUID, 30023},
        {{"the own tamer below level 10", Level(m_kOwn, 9), Level(m_kOwn, 20)}, kAnnUID, 30047},
        {{"no game client", [this] { m_pSavedGame = std::exchange(net::g_pGame, nullptr); },
          [this] { net::g_pGame = m_pSavedGame; }},
         kAnnUID,
         0},
    };
    for (const sROW& kRow : kRows) {
        SCOPED_TRACE(kRow.kCondition.szName);
        kRow.kCondition.kArrange();
        // Arranging may leave records of its own; they are dropped here so that the checks below
        // see the request alone.
        ClearRecords();
        RequestByID(kRow.nTarget);
        // The whole list is compared, so a second message from another check fails the row too.
        if (kRow.nCode == 0)
            EXPECT_TRUE(m_kPrints.empty());
        else
            EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{kRow.nCode});
        // The player is stopped only after the checks have passed, so a refused request must leave
        // no call on the character fake.
        EXPECT_TRUE(m_pSeam->kCalls.empty()) << "nobody stopped";
        kRow.kCondition.kUndo();
    }
    // One check after the loop covers all rows. It needs the game client again, which the last
    // undo has put back.
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, ARequestThatPassesStopsThePlayerAndSendsTheTargetsId)
{
    RequestByID(kAnnUID);
    m_kNet.ExpectNext(kRequestPacket, PayloadBuilder().U16(kAnnUID).Data());
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30019});
    EXPECT_EQ(TextOf(30019), L"Ann");
    EXPECT_EQ(m_pPrinted->kBoxValues, std::vector<int32_t>{kAnnUID}) << "the box keeps the id for its answer";
    // The order counts: the attack target is dropped first, then the tamer is stopped, then the
    // partner.
    EXPECT_EQ(m_pSeam->kCalls, (std::vector<std::string>{"ClearTamerAttackTarget", m_pSeam->Line("StopCharacter", &m_kOwn),
                                        m_pSeam->Line("StopCharacter", &m_kPartner)}));
}

TEST_F(TradeRequestTest, ARequestByNameFindsTheTamerOfThatName)
{
    std::wstring strName = L"Ann";
    Fire(CTradeContents::EVENT_REQUEST_BY_NAME, &strName);
    m_kNet.ExpectNext(kRequestPacket, PayloadBuilder().U16(kAnnUID).Data());

    ClearRecords();
    strName = L"Slime"; // a monster's name: only tamers are looked up
    Fire(CTradeContents::EVENT_REQUEST_BY_NAME, &strName);
    // The code is the same as for an unknown id; a monster asked for by its id gives 30064
    // instead.
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30063});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, AnIncomingRequestIsRefusedSilentlyWhenItCannotBeShown)
{
    const auto Level = [this](int32_t nLevel) { return [this, nLevel] { m_kOwn.SetLevel(nLevel); }; };
    struct sROW
    {
        sCONDITION kCondition;
        uint16_t nRequester;
        uint16_t nAnswer;
    };
    // Bob asks in the first row because Ann is already the partner of the running trade. Only the
    // row of the trade option expects 1506; the others expect 1507, even where an own request
    // would print a message for the same condition.
    const sROW kRows[] = {
        {{"a trade runs", [this] { StartTrade(); }, [this] { m_pModel->ResetTrade(); }}, kBobUID, kDeclinePacket},
        {{"an unknown requester", [] {}, [] {}}, kUnknownUID, kDeclinePacket},
        {{"a relocation is pending", [this] { m_pRelocation = std::make_unique<RelocationAnswer>(1); },
          [this] { m_pRelocation.reset(); }},
         kAnnUID,
         kDeclinePacket},
        {NpcWindow(), kAnnUID, kDeclinePacket},
        {{"the evolution exchange window is shown", [] { g_pGameIF->OpenWindow(146); },
          [] { g_pGameIF->CloseWindow(146, 0, true); }},
         kAnnUID,
         kDeclinePacket},
        {PartnerFights(), kAnnUID, kDeclinePacket},
        {SkillPending(), kAnnUID, kDeclinePacket},
        {BoxOpen(), kAnnUID, kDeclinePacket},
        {Sorting(), kAnnUID, kDeclinePacket},
        {{"the trade option refuses", [] { g_pResist->m_Global.nTradeRequests = 0; },
          [] { g_pResist->m_Global.nTradeRequests = 1; }},
         kAnnUID,
         kRefusePacket},
        {{"the own tamer below level 10", Level(9), Level(20)}, kAnnUID, kDeclinePacket},
    };
    for (const sROW& kRow : kRows) {
        SCOPED_TRACE(kRow.kCondition.szName);
        kRow.kCondition.kArrange();
        ClearRecords();
        Incoming(kRow.nRequester);
        // The refusal carries the requester's id, also when no character with that id is known.
        m_kNet.ExpectNext(kRow.nAnswer, PayloadBuilder().U16(kRow.nRequester).Data());
        EXPECT_TRUE(m_kPrints.empty()) << "nothing is shown";
        kRow.kCondition.kUndo();
    }
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, AnIncomingRequestAsksThePlayerWithTheRequestersNameAndId)
{
    // The start value 9 tells a query that carried 0 from a query that was never fired.
    uint8_t nQueried = 9;
    GameEventLog kLog({CTradeContents::EVENT_RELOCATION_QUERY});
    kLog.inspectors.push_back([&](int, void* pPayload) { nQueried = *static_cast<uint8_t*>(pPayload); });
    // The dialog has to exist beforehand, or its absence after the request would prove nothing.
    ASSERT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_FRIEND_MEMO, 0, -1, -1), nullptr);

    Incoming(kAnnUID);
    EXPECT_EQ(nQueried, 0) << "the relocation flag starts at 0";
    EXPECT_EQ(cCreateName::Global(), nullptr) << "the naming dialog is gone";
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30018});
    EXPECT_EQ(TextOf(30018), L"Ann");
    EXPECT_EQ(m_pPrinted->kBoxValues, std::vector<int32_t>{kAnnUID});
    EXPECT_EQ(m_pSeam->kCalls, (std::vector<std::string>{"ClearTamerAttackTarget", m_pSeam->Line("StopCharacter", &m_kOwn),
                                        m_pSeam->Line("StopCharacter", &m_kPartner)}));
    // Showing the question sends nothing; a packet follows only from the answer.
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, TheAnswerAcceptsRefusesOrRefusesDuringTheTutorial)
{
    // No incoming request came before this, so the id in the packet can come only from the
    // answer's payload.
    Answer(1, kAnnUID);
    m_kNet.ExpectNext(kAcceptPacket, PayloadBuilder().U16(kAnnUID).Data());
    Answer(0, kAnnUID);
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    EXPECT_TRUE(m_kPrints.empty());

    // With the tutorial running even a yes goes out as a refusal, together with message 30412.
    m_pTutorial->bRunning = true;
    Answer(1, kAnnUID);
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30412});
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, AnyAnswerWhileTradingDoesNothing)
{
    StartTrade();
    // Ann is the partner here, so an answer that got through would send Bob's id during a trade
    // with somebody else.
    Answer(1, kBobUID);
    Answer(0, kBobUID);
    EXPECT_TRUE(m_kPrints.empty());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeRequestTest, RefusalAndMoneyEventsSendTheirPackets)
{
    uint16_t nUID = kBobUID;
    Fire(CTradeContents::EVENT_REFUSE, &nUID);
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kBobUID).Data());

    StartTrade();
    uint32_t nAmount = 1234;
    Fire(CTradeContents::EVENT_MONEY_ENTERED, &nAmount);
    m_kNet.ExpectNext(1509, PayloadBuilder().U32(1234).Data());
    // Once the own side is locked, the same amount that was sent a moment ago must not be sent
    // again.
    Locked(kOwnUID, 1);
    Fire(CTradeContents::EVENT_MONEY_ENTERED, &nAmount);
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test

// The server relocation's content: opening over the world (refused during a trade), the pages, the
// name check with the game server and its answer, the request's conditions in their order, the answer,
// and the camera the background scene borrows.

#include "LobbyTestSupport.h"

#include "client/lobby/CServerRelocateContents.h"
#include "client/lobby/CServerRelocatePage.h"
#include "client/map/CsGBCamera.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/contents/AdaptUnionStore.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsServerTransferMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cString.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeLobbyHost.h"
#include "support/client/FakeRichTextHost.h"
#include "support/net/lobby/NetworkTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// The trade, consignment-store and community contents as the relocation asks them.
template <int ID>
class FakeQueryContent final : public LobbyContents<FakeQueryContent<ID>, ID>,
                               public ITradeQuery,
                               public IUnionStoreQuery,
                               public ICommunityQuery
{
public:
    // One flag answers all three questions. Each fake is created under a single contents ID, so
    // setting the flag of one leaves the answers of the other two alone.
    bool IsTrading() const override { return bYes; }
    bool HasShop() const override { return bYes; }
    bool IsGuildMember() const override { return bYes; }
    // No by default: no trade, no shop and no guild, so nothing stands in the relocation's way
    // until a test sets it.
    bool bYes = false;
};
using FakeTrade = FakeQueryContent<CONTENTS_TRADE>;
using FakeStore = FakeQueryContent<CONTENTS_UNION_STORE>;
using FakeCommunity = FakeQueryContent<CONTENTS_COMMUNITY>;

IUIContentBase* MakeRelocateContents(int nContentsID)
{
    // Gives a new object for each call, and null for an ID outside these four.
    switch (nContentsID) {
    case CONTENTS_SERVER_RELOCATE:
        return new CServerRelocateContents;
    case CONTENTS_TRADE:
        return new FakeTrade;
    case CONTENTS_UNION_STORE:
        return new FakeStore;
    case CONTENTS_COMMUNITY:
        return new FakeCommunity;
    default:
        return nullptr;
    }
}

// Every notification the windows would get: the id and, when there is one, the int or byte it carries.
class NotifyRecorder final : public IUIContentObserver<CServerRelocateContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        // Stays -1 when the stream carries neither four bytes nor one, which is how a notification
        // without a value is recorded.
        int nValue = -1;
        // The stream does not tell its type, so the number of bytes written decides: four are read
        // as an int, one as a byte.
        if (kStream.GetWritePos() == 4) {
            int32_t nInt = 0;
            kStream.ReadInt(nInt);
            nValue = nInt;
        } else if (kStream.GetWritePos() == 1) {
            nValue = kStream.GetData()[0];
        }
        kNotes.push_back({nNotifyID, nValue});
    }
    std::vector<std::pair<int, int>> kNotes;
};

constexpr int kTarget = 21;
constexpr int kCurrent = 20;

// Sets up the relocation content with fakes for the contents it asks, a small server list and a
// one-word forbidden table. Tests play the server's answers by firing the game events, and use a
// loopback server only where something has to be connected or sent.
class ServerRelocateTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // The factory must be in place before CreateContents, or the IDs below would not get the
        // fakes.
        m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeRelocateContents);
        for (int nID : {CONTENTS_TRADE, CONTENTS_UNION_STORE, CONTENTS_COMMUNITY, CONTENTS_SERVER_RELOCATE})
            m_pContents->CreateContents(nID);
        ASSERT_NE(nullptr, Relocate());
        // Connected only after all four contents exist, so that the ones it asks are there to be
        // found.
        ASSERT_TRUE(Relocate()->ConnectContents(m_pContents.get()));
        // In the recorded notes 0 carries the page moved to, 2 the answer to the name, 3 the
        // answer to the request, and 4, without a value, tells that a confirmation was dropped.
        for (int nID : {0, 1, 2, 3, 4})
            Relocate()->AddObserver(nID, &m_kNotes);
        m_pConfig->SetCurrentServer(kCurrent, L"Home");
        m_pConfig->AddServer(kTarget, L"Far", 1, 4, 4); // a free slot
        m_pConfig->AddServer(22, L"Full", 4, 4, 4);     // none

        // The forbidden-word table: names holding "evil".
        CsCuidMng::sNAME_PATTERN kEvil{};
        const wchar_t szEvil[] = L"evil";
        // The array's end lies past the terminating zero, so the copy ends the pattern's text as
        // well.
        std::copy(std::begin(szEvil), std::end(szEvil), kEvil.szText);
        kEvil.nMode = CsCuidMng::MATCH_CONTAINS;
        const std::filesystem::path kBin = m_pProgram->Path() / "bin";
        std::filesystem::create_directories(kBin);
        // One pattern in the first section and an empty second one. The stream is a temporary, so
        // the file is flushed and closed at the end of this statement, before Load opens it.
        std::ofstream(kBin / "Cuid.bin", std::ios::binary)
            << test::TableFileWriter().PlainSection(std::vector<CsCuidMng::sNAME_PATTERN>{kEvil}).Count(0).Str();
        ASSERT_TRUE(m_kCuid.Load(kBin.string().c_str(), FT_FILE));
        // The name check reads the table through this global pointer, so it is put aside here and
        // restored in TearDown.
        m_pSavedCuid = g_pCuidMng;
        g_pCuidMng = &m_kCuid;
    }
    void TearDown() override
    {
        // Must happen before the fixture dies, as m_kCuid is a member and the pointer would
        // outlive it.
        g_pCuidMng = m_pSavedCuid;
        // The recorder is a member too, and the content must not keep its address; it is taken off
        // while the content can still be reached.
        Relocate()->RemoveObserver(&m_kNotes);
        m_pFakeContents.reset();
        LobbyTest::TearDown();
    }

    CServerRelocateContents* Relocate() const
    {
        return dynamic_cast<CServerRelocateContents*>(m_pContents->GetContents(CONTENTS_SERVER_RELOCATE));
    }
    // Null when the content under that ID is not a T, so the type and the ID have to match.
    template <class T> T* Fake(int nID) const { return dynamic_cast<T*>(m_pContents->GetContents(nID)); }
    // The event carries the address of the parameter, which is valid only until FireEvent returns.
    void Fire(int nEvent, int nValue) { m_pEvents->FireEvent(nEvent, &nValue); }
    // Opened from the world with the item at position 5.
    void Open()
    {
        ASSERT_TRUE(m_pFlows->PushFlow(FLOW_INGAME));
        // A pushed flow comes to the top in Update. The world has to be there first, and the
        // second Update brings up the relocation's own flow.
        m_pFlows->Update();
        Fire(GE_RELOCATE_OPEN, 5);
        m_pFlows->Update();
    }
    // A game server the client is connected to.
    std::unique_ptr<test::LoopbackGameServer> ConnectGame()
    {
        auto pServer = nettest::MakePumpedServer();
        EXPECT_TRUE(net::start(net::KIND_GAME, pServer->Address(), pServer->Port()));
        // Waits for the server's side of the connection too, so that a test can send at once. The
        // caller has to hold the returned server for as long as it needs the connection.
        EXPECT_TRUE(pServer->WaitForSession(kWaitMs));
        return pServer;
    }
    std::vector<int> TakePrinted()
    {
        // Takes the messages and empties the list, so each check sees only what was printed since
        // the last take.
        std::vector<int> kPrinted = m_kMessages.kPrinted;
        m_kMessages.kPrinted.clear();
        return kPrinted;
    }

    NotifyRecorder m_kNotes;
    test::FakeLobbyHost m_kHooks;
    CsCuidMng m_kCuid;

private:
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    CsCuidMng* m_pSavedCuid = nullptr;
};

uint8_t Query(GameEventMng& kEvents)
{
    // Starts at 7, which is neither answer: a query nobody writes to comes back as 7 and fails a
    // check for 0 as well as one for 1.
    uint8_t nOpen = 7;
    kEvents.FireEvent(GE_RELOCATE_QUERY, &nOpen);
    return nOpen;
}

TEST_F(ServerRelocateTest, OpeningDuringATradeIsRefusedAndPushesNothing)
{
    Fake<FakeTrade>(CONTENTS_TRADE)->bYes = true;
    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_INGAME));
    m_pFlows->Update();
    Fire(GE_RELOCATE_OPEN, 5);
    EXPECT_EQ(FLOW_INGAME, TopFlowAfterFrame());
    // Compares the whole list, so a second message beside the refusal would fail too.
    EXPECT_EQ(std::vector<int>{CServerRelocateContents::kMsgTrading}, TakePrinted());
    EXPECT_EQ(CServerRelocateContents::PAGE_CLOSED, Relocate()->GetPage());
    EXPECT_EQ(0, Query(*m_pEvents));
}

TEST_F(ServerRelocateTest, OpeningPushesTheRelocationOnTheTermsAndAnswersTheQueryWhileOpen)
{
    EXPECT_EQ(0, Query(*m_pEvents));
    Open();
    EXPECT_EQ(FLOW_CHARACTER_SERVER_RELOCATE, m_pFlows->GetTopFlowID());
    EXPECT_EQ(CServerRelocateContents::PAGE_TERMS, Relocate()->GetPage());
    EXPECT_EQ(5, Relocate()->GetItemPosition());
    // -1 means that no server is chosen yet; the item position, in contrast, came with the opening
    // event.
    EXPECT_EQ(-1, Relocate()->GetTargetServer());
    EXPECT_EQ(1, Query(*m_pEvents));
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(ServerRelocateTest, PagesMoveBetweenTheTermsAndTheRequestAndCloseLeaves)
{
    Open();
    // Three calls for two moves: from page 0 to 1 to 2, and the third stays at 2. The way back is
    // the same in reverse.
    for (int i = 0; i < 3; ++i)
        Relocate()->NextPage();
    EXPECT_EQ(CServerRelocateContents::PAGE_REQUEST, Relocate()->GetPage());
    for (int i = 0; i < 3; ++i)
        Relocate()->PrevPage();
    EXPECT_EQ(CServerRelocateContents::PAGE_TERMS, Relocate()->GetPage());
    // Four notes for six calls. The opening before them left no note either, or the list would
    // start with one.
    const std::vector<std::pair<int, int>> kExpected = {{0, 1}, {0, 2}, {0, 1}, {0, 0}};
    EXPECT_EQ(kExpected, m_kNotes.kNotes) << "a move at either end tells nothing";

    Relocate()->Close();
    EXPECT_EQ(FLOW_INGAME, TopFlowAfterFrame());
    // Close only takes the flow away. Leave is what forgets the item and turns the query's answer
    // back to 0.
    Relocate()->Leave(); // the page window's end
    EXPECT_EQ(0, Query(*m_pEvents));
    EXPECT_EQ(-1, Relocate()->GetItemPosition());
}

TEST_F(ServerRelocateTest, TheNameCheckRefusesBadNamesAndSendsAGoodOne)
{
    // No server is chosen here either, yet nothing is printed: the connection is tested before
    // anything that has a message.
    EXPECT_FALSE(Relocate()->CheckName(L"goodname")) << "no game server: false";
    EXPECT_TRUE(TakePrinted().empty()) << "and no message";

    auto pServer = ConnectGame();
    // Connected now, so the same call gets as far as the missing target server, still before the
    // name itself is looked at.
    EXPECT_FALSE(Relocate()->CheckName(L"goodname"));
    EXPECT_EQ(std::vector<int>{CServerRelocateContents::kMsgNoServer}, TakePrinted());

    Relocate()->SelectServer(kTarget);
    struct sCASE
    {
        const wchar_t* szName;
        int nMessage;
    };
    // Each name breaks one rule. Two, thirteen and zero characters fail on length; the names of
    // four characters pass it and fail on a space or on letters outside the allowed set; the last
    // has ten allowed characters but holds the forbidden word.
    const sCASE akCases[] = {
        {L"ab", CServerRelocateContents::kMsgNameLength},
        {L"abcdefghijklm", CServerRelocateContents::kMsgNameLength},
        {L"", CServerRelocateContents::kMsgNameLength},
        {L"ab c", CServerRelocateContents::kMsgNameCharacter},
        {L"\xD55C\xAE00\xC774\xB984", CServerRelocateContents::kMsgNameCharacter},
        {L"myevilname", CServerRelocateContents::kMsgForbiddenName},
    };
    for (const sCASE& kCase : akCases) {
        EXPECT_FALSE(Relocate()->CheckName(kCase.szName));
        EXPECT_EQ(std::vector<int>{kCase.nMessage}, TakePrinted()) << "name of " << std::wcslen(kCase.szName);
    }

    EXPECT_TRUE(Relocate()->CheckName(L"Rover12"));
    EXPECT_EQ(std::vector<int>{CServerRelocateContents::kMsgWaiting}, TakePrinted());
    EXPECT_EQ(L"Rover12", Relocate()->GetName());
    test::PeerFrame kFrame;
    ASSERT_TRUE(pServer->WaitForFrameOfType(protocol::TypeServerRelocate, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    // The fields are read in the order they are sent, the server's number first and then the name.
    // Overrun would report a payload too short for these reads.
    EXPECT_EQ(static_cast<uint32_t>(kTarget), kReader.U32());
    EXPECT_EQ("Rover12", kReader.ShortText());
    EXPECT_FALSE(kReader.Overrun());
}

TEST_F(ServerRelocateTest, TheNameAnswerConfirmsOrRefusesAndTypingOrAnotherServerUnconfirms)
{
    auto pServer = ConnectGame();
    Relocate()->SelectServer(kTarget);
    ASSERT_TRUE(Relocate()->CheckName(L"Rover12"));
    TakePrinted();
    m_kNotes.kNotes.clear();

    // The answer is fired as an event and not sent by the server, so the test knows that it has
    // been handled when the call returns.
    Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
    EXPECT_TRUE(Relocate()->IsNameConfirmed());
    EXPECT_TRUE(Closed(CServerRelocateContents::kMsgWaiting));
    EXPECT_FALSE(m_kMessages.kClosedRunCancel.back()) << "closed without its action";
    EXPECT_TRUE(TakePrinted().empty());
    Relocate()->InvalidateName(); // typing after the confirmation
    // The second call finds no confirmation to drop and stays silent, so the list below has one
    // note 4 and not two.
    Relocate()->InvalidateName(); // and again: nothing more to tell
    EXPECT_FALSE(Relocate()->IsNameConfirmed());
    // The pair {2, 1} is the accepted name; {4, -1} is the dropped confirmation, recorded as -1
    // because it carries no value.
    const std::vector<std::pair<int, int>> kAccepted = {{2, 1}, {4, -1}};
    EXPECT_EQ(kAccepted, m_kNotes.kNotes);

    Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
    // A confirmation holds for the name on one server only, so choosing another must drop it even
    // though the name is unchanged.
    Relocate()->SelectServer(22);
    EXPECT_FALSE(Relocate()->IsNameConfirmed()) << "another server clears the confirmation";

    m_kNotes.kNotes.clear();
    // A code other than kAccepted is a refusal, and the code itself is the number of the message
    // printed.
    Fire(GE_RELOCATE_NAME_RESULT, 10101);
    EXPECT_FALSE(Relocate()->IsNameConfirmed());
    EXPECT_TRUE(Relocate()->GetName().empty()) << "a refused name is forgotten";
    EXPECT_EQ(std::vector<int>{10101}, TakePrinted());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}}), m_kNotes.kNotes);
}

// The conditions of a request, each case failing first at its own row; every case starts from a state
// where all hold.
TEST_F(ServerRelocateTest, TheRequestChecksItsConditionsInOrder)
{
    auto pServer = ConnectGame();
    struct sCASE
    {
        const char* szWhat;
        // Spoils the state the loop has just prepared. It runs after the set-up of its own case,
        // so it needs to undo only what that case is about.
        std::function<void()> kBreak;
        int nMessage;
    };
    const std::vector<sCASE> kCases = {
        {"no item", [this] { Relocate()->Leave(); }, CServerRelocateContents::kMsgNoItem},
        {"warehouse and server",
         [this] {
             // Two conditions are broken at once, and the warehouse message has to win. This pins
             // its place before the server check, which the next row reaches alone.
             Relocate()->SetWarehouseAgreed(false);
             Relocate()->SelectServer(-1);
         },
         CServerRelocateContents::kMsgWarehouseNotAgreed},
        {"no server", [this] { Relocate()->SelectServer(-1); }, CServerRelocateContents::kMsgNoServer},
        {"guild", [this] { Fake<FakeCommunity>(CONTENTS_COMMUNITY)->bYes = true; },
         CServerRelocateContents::kMsgInGuild},
        {"store", [this] { Fake<FakeStore>(CONTENTS_UNION_STORE)->bYes = true; },
         CServerRelocateContents::kMsgStoreOpen},
        {"too early", [this] { m_kHooks.nRelocateStamp = 0x7FFFFFF0u; }, CServerRelocateContents::kMsgTooEarly},
        {"no slot",
         [this] {
             // Choosing the full server drops the confirmation, so the name is accepted once more.
             // The full server is then the only condition left unmet.
             Relocate()->SelectServer(22);
             Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
         },
         CServerRelocateContents::kMsgNoFreeSlot},
        {"name", [this] { Relocate()->InvalidateName(); }, CServerRelocateContents::kMsgNameNotConfirmed},
    };
    for (const sCASE& kCase : kCases) {
        // Ends what the case before left open, so the opening below starts afresh even after the
        // row that had already left.
        Relocate()->Leave();
        Fire(GE_RELOCATE_OPEN, 5);
        Relocate()->SetWarehouseAgreed(true);
        // The order is fixed: CheckName needs a chosen server, and the accepted answer comes last
        // because choosing a server would drop the confirmation.
        Relocate()->SelectServer(kTarget);
        ASSERT_TRUE(Relocate()->CheckName(L"Rover12"));
        Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
        Fake<FakeCommunity>(CONTENTS_COMMUNITY)->bYes = false;
        Fake<FakeStore>(CONTENTS_UNION_STORE)->bYes = false;
        // The fakes and the stamp keep what an earlier row set, so they go back to values that
        // pass; 0 means no waiting time.
        m_kHooks.nRelocateStamp = 0;
        // Throws away the waiting message that CheckName printed, which would otherwise be counted
        // with the refusal.
        TakePrinted();

        kCase.kBreak();
        EXPECT_FALSE(Relocate()->Request()) << kCase.szWhat;
        // Exactly one message: the request stops at the first condition that fails and does not go
        // on to list others.
        EXPECT_EQ(std::vector<int>{kCase.nMessage}, TakePrinted()) << kCase.szWhat;
    }

    // All met: the game server gets the request, the wait box shows.
    Relocate()->Leave();
    // 1007 does not fit into one byte, so reading it back below shows that the position travels in
    // full 16 bits.
    Fire(GE_RELOCATE_OPEN, 1007);
    Relocate()->SetWarehouseAgreed(true);
    Relocate()->SelectServer(kTarget);
    ASSERT_TRUE(Relocate()->CheckName(L"Rover12"));
    Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
    m_kHooks.nRelocateStamp = 1; // long past
    TakePrinted();
    EXPECT_TRUE(Relocate()->Request());
    EXPECT_EQ(std::vector<int>{CServerRelocateContents::kMsgWaiting}, TakePrinted());
    test::PeerFrame kFrame;
    // Waits for this type of frame because the server has by now also received the name checks of
    // the cases above.
    ASSERT_TRUE(pServer->WaitForFrameOfType(protocol::TypeRelocate, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    // The payload is the item position in 16 bits, the server in 32 bits and then the name.
    EXPECT_EQ(1007u, kReader.U16());
    EXPECT_EQ(static_cast<uint32_t>(kTarget), kReader.U32());
    EXPECT_EQ("Rover12", kReader.ShortText());
    EXPECT_FALSE(kReader.Overrun());
}

TEST_F(ServerRelocateTest, TooEarlyTellsTheRemainingSeconds)
{
    auto pServer = ConnectGame();
    Open();
    Relocate()->SetWarehouseAgreed(true);
    // No name check follows: the time condition comes before the one on the name, so the request
    // stops there without a confirmed name.
    Relocate()->SelectServer(kTarget);
    const int64_t nNow = net::GetGameServerTime();
    // One hour ahead of the game server's clock, which counts in seconds.
    m_kHooks.nRelocateStamp = static_cast<uint32_t>(nNow + 3600);
    int nRemaining = -1;
    m_kMessages.kOnPrintAll = [&nRemaining](int nCode, const std::array<void*, 5>& kArguments) {
        // The remaining time comes as a pointer to an int in the first argument, so the value is
        // copied out while the message is being printed.
        if (nCode == CServerRelocateContents::kMsgTooEarly && kArguments[0] != nullptr)
            nRemaining = *static_cast<const int*>(kArguments[0]);
    };
    EXPECT_FALSE(Relocate()->Request());
    // The hook holds a reference to the local nRemaining, so it is removed before that variable
    // goes out of scope.
    m_kMessages.kOnPrintAll = nullptr;
    // The clock may move on between the reading above and the one in Request. Two seconds are
    // allowed for that, and the result can never be more than the 3600 set.
    EXPECT_GE(nRemaining, 3598);
    EXPECT_LE(nRemaining, 3600);
}

// Without a game server a request that passes every condition is not announced (nothing would answer it).
TEST_F(ServerRelocateTest, WithoutAGameServerTheRequestAnswersFalseAndShowsNoWaitBox)
{
    {
        // The server is needed only to get the name checked. The network is reset while it still
        // lives, and the state prepared here outlasts the connection.
        auto pServer = ConnectGame();
        Open();
        Relocate()->SetWarehouseAgreed(true);
        Relocate()->SelectServer(kTarget);
        ASSERT_TRUE(Relocate()->CheckName(L"Rover12"));
        Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
        nettest::ResetNetwork();
    }
    TakePrinted();
    // All conditions still hold, so the missing connection alone makes this false, and it has no
    // message of its own.
    EXPECT_FALSE(Relocate()->Request());
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(ServerRelocateTest, TheAnswerIsPrintedAndToldAsSuccessOrFailure)
{
    // No request is made before either answer, so the closing, the message and the note all come
    // from the answer event alone.
    const std::pair<int, int> kCases[] = {{CServerRelocateContents::kAccepted, 1}, {10120, 0}};
    for (const auto& [nCode, nNote] : kCases) {
        m_kNotes.kNotes.clear();
        Fire(GE_RELOCATE_RESULT, nCode);
        EXPECT_TRUE(Closed(CServerRelocateContents::kMsgWaiting));
        // The code is printed on success as well, unlike the answer to the name check, where an
        // accepted name prints nothing.
        EXPECT_EQ(std::vector<int>{nCode}, TakePrinted());
        EXPECT_EQ((std::vector<std::pair<int, int>>{{3, nNote}}), m_kNotes.kNotes);
    }
}

TEST_F(ServerRelocateTest, TheSceneTakesTheCameraAndLeavingGivesBackOnlyASavedRange)
{
    Relocate()->LoadScene(); // no camera, no file: nothing
    EXPECT_EQ(0.0f, Relocate()->GetSavedMinDistance());

    // The camera is not handed to the content; LoadScene finds it once it has been constructed.
    auto pCamera = std::make_unique<CsGBCamera>();
    pCamera->SetDistanceRange(300.0f, 2400.0f);
    pCamera->m_fBaseZoomSpeed = 1000.0f;
    Relocate()->LoadScene();
    // The player's range is put aside before the scene sets its own, 0 to 1, checked below.
    EXPECT_EQ(300.0f, Relocate()->GetSavedMinDistance());
    EXPECT_EQ(2400.0f, Relocate()->GetSavedMaxDistance());
    EXPECT_EQ(0.0f, pCamera->GetMinDistance());
    EXPECT_EQ(1.0f, pCamera->GetMaxDistance());
    EXPECT_FLOAT_EQ(10000.0f, pCamera->GetSetup().s_fFar);
    EXPECT_EQ(nullptr, Relocate()->GetScene().GetNode()) << "no scene file: the node stays empty";

    Relocate()->Leave();
    EXPECT_EQ(300.0f, pCamera->GetMinDistance());
    EXPECT_EQ(2400.0f, pCamera->GetMaxDistance());
    EXPECT_FLOAT_EQ(1000.0f, pCamera->GetSetup().s_fDist);
    EXPECT_FLOAT_EQ(200000.0f, pCamera->GetSetup().s_fFar);
    // The angles are in radians: a yaw of 180 degrees, and pitch limits of -35 and 70 degrees.
    EXPECT_FLOAT_EQ(3.1415927f, pCamera->GetSetup().s_fYaw);
    EXPECT_FLOAT_EQ(-0.61086524f, pCamera->GetPitchLimitMin());
    EXPECT_FLOAT_EQ(1.2217305f, pCamera->GetPitchLimitMax());
    EXPECT_FLOAT_EQ(1500.0f, pCamera->m_fZoomSpeed);
    // Leave clears the saved range after giving it back, so another Leave has nothing to restore.
    EXPECT_EQ(0.0f, Relocate()->GetSavedMinDistance());

    // A range with one end 0 was never really saved: the camera stays as the scene left it.
    pCamera->SetDistanceRange(0.0f, 2400.0f);
    Relocate()->LoadScene();
    Relocate()->Leave();
    // The range is the scene's 0 to 1 and not the 0 to 2400 set before it, which shows that Leave
    // gave nothing back.
    EXPECT_EQ(0.0f, pCamera->GetMinDistance());
    EXPECT_EQ(1.0f, pCamera->GetMaxDistance());
    EXPECT_FLOAT_EQ(10000.0f, pCamera->GetSetup().s_fFar);
}

// --- the windows ---

class ServerRelocateWindowTest : public ServerRelocateTest
{
protected:
    // Adds the server transfer table to the base fixture, since the windows take the servers on
    // offer and their money limits from it.
    void SetUp() override
    {
        ServerRelocateTest::SetUp();
        m_pConfig->AddServer(23, L"Closed", 0, 4, 4);
        // Servers 20 (current), 21 and 22 may take part; 23 may not; 21 carries at most 5000000.
        test::TableFileWriter kFile;
        // The number of rows written ahead of them; it has to match the entries of kServers.
        kFile.Count(4);
        const struct
        {
            int32_t nIndex;
            uint8_t nFlag;
            int64_t nMoney;
        } kServers[] = {{20, 1, 1}, {21, 1, 5000000}, {22, 1, 7}, {23, 0, 9}};
        // A row is the index, the flag, a name, a list with one entry, an empty block of bytes and
        // the money, in the order Load reads them.
        for (const auto& kServer : kServers)
            kFile.I32(kServer.nIndex).U8(kServer.nFlag).WideText(L"S").Count(1).I32(1).Bytes().I64(kServer.nMoney);
        const std::filesystem::path kBin = m_pProgram->Path() / "bin";
        std::ofstream(kBin / "ServerTransfer.bin", std::ios::binary) << kFile.Str();
        ASSERT_TRUE(m_kTransfer.Load(kBin.string().c_str(), FT_FILE));
        m_pSavedTransfer = g_pServerTransferMng;
        g_pServerTransferMng = &m_kTransfer;
    }
    void TearDown() override
    {
        // Restored before the base goes down and before m_kTransfer, a member, is destroyed.
        g_pServerTransferMng = m_pSavedTransfer;
        ServerRelocateTest::TearDown();
    }

    CsServerTransferMng m_kTransfer;

private:
    CsServerTransferMng* m_pSavedTransfer = nullptr;
};

TEST_F(ServerRelocateWindowTest, ThePageShowsTheSubPageItIsToldAndClosesTheRelocationWhenItGoes)
{
    Open();
    {
        // Lives in its own block, so that its destructor has run by the time of the last query.
        CServerRelocatePage kPage;
        ASSERT_TRUE(kPage.BindContents());
        kPage.Build();
        EXPECT_EQ(CServerRelocateContents::PAGE_TERMS, kPage.GetShownPage());
        // The test moves the content and never the page; the page follows through the
        // notification, so it must be bound before the first move.
        Relocate()->NextPage();
        EXPECT_EQ(CServerRelocateContents::PAGE_CAUTION, kPage.GetShownPage());
        Relocate()->NextPage();
        EXPECT_EQ(CServerRelocateContents::PAGE_REQUEST, kPage.GetShownPage());
        EXPECT_FALSE(kPage.GetTerms().GetNextButton()->IsEnable()) << "next waits for the agreement";
        kPage.Update(0.1f);
        kPage.Render();
        EXPECT_EQ(1, Query(*m_pEvents));
    }
    EXPECT_EQ(0, Query(*m_pEvents)) << "the page's end closes the relocation";
    EXPECT_EQ(-1, Relocate()->GetItemPosition());
}

TEST_F(ServerRelocateWindowTest, TheRequestPageListsTheTargetsAndShowsTheChosenServersSlotAndMoney)
{
    // The money displays the money element asks for (a plain control of the asked size).
    test::FakeRichTextHost kRichText;
    // Installed before a server is chosen, because the display is made when the money text is set.
    // The host keeps each request, which lets the test read the amounts.
    kRichText.kMakeMoneyDisplay = [](UI::sMONEY_DISPLAY& kDisplay) -> cWindow* {
        kDisplay.nWidth = 144;
        kDisplay.nHeight = 20;
        return new cWindow;
    };
    Open();
    CServerRelocatePage kPage;
    ASSERT_TRUE(kPage.BindContents());
    kPage.Build();
    CRequestPageUI& kRequest = kPage.GetRequest();
    // 20 is the current server and the row of 23 has flag 0. The full server 22 is still listed,
    // since a missing slot is only refused when the request is made.
    EXPECT_EQ((std::vector<int>{21, 22}), kRequest.GetListedServers())
        << "neither the current server nor one the transfer table refuses";
    EXPECT_FALSE(kRequest.IsMoneyShown());
    EXPECT_TRUE(kRequest.GetMoneyPlaceholder()->IsVisible());

    // The choice is made on the content, and the page shows it because it is told, without a call
    // of its own.
    Relocate()->SelectServer(21);
    EXPECT_TRUE(kRequest.IsMoneyShown());
    EXPECT_FALSE(kRequest.GetMoneyPlaceholder()->IsVisible());
    ASSERT_EQ(1u, kRichText.kMoneyRequests.size());
    EXPECT_EQ(5000000, kRichText.kMoneyRequests[0].nAmount) << "the server's maximum money";
    ASSERT_EQ(1, kRequest.GetMoney()->GetElementCount());
    EXPECT_EQ(cString::MONEYIF, kRequest.GetMoney()->GetElement(0)->GetType());
    Relocate()->SelectServer(22);
    // Two displays have been asked for by now, yet the text holds one element, so the old money
    // was cleared and not added to.
    EXPECT_EQ(1, kRequest.GetMoney()->GetElementCount()) << "another server replaces the money";
    ASSERT_EQ(2u, kRichText.kMoneyRequests.size());
    EXPECT_EQ(CServerRelocateContents::GetMaxMoney(22), kRichText.kMoneyRequests[1].nAmount);
    EXPECT_EQ(5000000, CServerRelocateContents::GetMaxMoney(21));
    // A server without a row in the table gives 0 and not an error.
    EXPECT_EQ(0, CServerRelocateContents::GetMaxMoney(99));
    EXPECT_TRUE(CServerRelocateContents::HasFreeSlot(21));
    EXPECT_FALSE(CServerRelocateContents::HasFreeSlot(22));
}

TEST_F(ServerRelocateWindowTest, ASentRequestLocksTheControlsUntilAFailureAnswer)
{
    auto pServer = ConnectGame();
    Open();
    CServerRelocatePage kPage;
    ASSERT_TRUE(kPage.BindContents());
    kPage.Build();
    CRequestPageUI& kRequest = kPage.GetRequest();
    Relocate()->SetWarehouseAgreed(true);
    Relocate()->SelectServer(kTarget);
    ASSERT_TRUE(Relocate()->CheckName(L"Rover12"));
    Fire(GE_RELOCATE_NAME_RESULT, CServerRelocateContents::kAccepted);
    EXPECT_TRUE(kRequest.GetCheckNameButton()->IsEnable());

    // Calls the button's handler directly, with neither sender nor data. Everything the request
    // needs was met above, so it is really sent.
    kRequest.OnRequest(nullptr, nullptr);
    ASSERT_TRUE(kRequest.IsLocked());
    EXPECT_FALSE(kRequest.GetCheckNameButton()->IsEnable());
    EXPECT_FALSE(kRequest.GetServerList()->IsEnable());
    // The server stays silent; the event plays its failure answer and has to give back both
    // controls the lock took.
    Fire(GE_RELOCATE_RESULT, 10120);
    EXPECT_FALSE(kRequest.IsLocked()) << "a failure unlocks";
    EXPECT_TRUE(kRequest.GetCheckNameButton()->IsEnable());
    EXPECT_TRUE(kRequest.GetServerList()->IsEnable());

    // No new name check comes in between: the test counts on the confirmation outliving the failed
    // request.
    kRequest.OnRequest(nullptr, nullptr);
    Fire(GE_RELOCATE_RESULT, CServerRelocateContents::kAccepted);
    EXPECT_TRUE(kRequest.IsLocked()) << "a success keeps the page locked";
    EXPECT_FALSE(kRequest.GetCheckNameButton()->IsEnable());
}

} // namespace
} // namespace lobbytest

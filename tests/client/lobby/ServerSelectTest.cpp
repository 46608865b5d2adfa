// The server selection: the list from the loopback account server, the preselected server, the grid,
// the limited refresh, entering a server and the ways back.

#include "LobbyTestSupport.h"

#include "client/lobby/CSelectServer.h"
#include "client/lobby/ServerPictures.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliAccount.h"
#include "client/network/cNetwork.h"
#include "client/shell/AppMessage.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"

#include "support/ByteWriter.h"
#include "support/net/lobby/NetworkTestSupport.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// Drives the contents object and the window over it against a loopback account server. Lists
// arrive either as a network answer or as a fired game event, and the effects are read from the
// grid, the frames the server received, the printed message codes and the flow on top. The refresh
// tests move the clock by hand, so no real waiting is involved in the interval. Entering a server
// and going back need a connected account client, so most tests that send something connect first.
constexpr LPARAM kRepeat = LPARAM(1) << 30;

// Fills the message by hand, so a test can pass it straight to OnKeyMessage without a window or a
// message loop.
App::sAPP_MESSAGE Key(UINT uMessage, WPARAM wKey, LPARAM lParam = 0)
{
    return App::sAPP_MESSAGE{nullptr, uMessage, wKey, lParam, {}};
}

// The order differs from the structure's, so that the less used values can default to 0:
// Server(13, L"C", 1, 1) becomes {13, 0, 0, 1, 1, L"C", 5, 5}, with the count and the new mark
// behind status and load.
sSERVER_INFO Server(int nID, const wchar_t* szName, uint8_t nCount, uint8_t nNew = 0, uint8_t nStatus = 0,
                    uint8_t nLoad = 0)
{
    return sSERVER_INFO{nID, nStatus, nLoad, nCount, nNew, szName, 5, 5};
}

// The list answer (1701) of edition 2: the servers, then the three web-login texts.
std::vector<uint8_t> ListFrame(const std::vector<sSERVER_INFO>& kServers)
{
    test::ByteWriter kList;
    // The count takes one byte, so a list may hold at most 255 servers. The names are narrowed
    // character by character below, which keeps only plain ASCII names intact.
    kList.U8(static_cast<uint8_t>(kServers.size()));
    for (const sSERVER_INFO& kServer : kServers)
        kList.U32(static_cast<uint32_t>(kServer.nServerID))
            .ShortText(std::string(kServer.strName.begin(), kServer.strName.end()))
            .U8(kServer.nState1)
            .U8(kServer.nState2)
            .U8(kServer.nState3)
            .U8(kServer.nFront);
    kList.ShortText("w1").ShortText("w2").ShortText("w3");
    return kList.Data();
}

class ServerSelectTest : public LobbyTest
{
protected:
    // The window goes first, while the objects of the base fixture that it works with still exist.
    // A quit request left by a test is taken here so that it does not carry over into the next
    // one.
    void TearDown() override
    {
        m_pWindow.reset();
        TakeQuitCode();
        LobbyTest::TearDown();
    }

    // The list as the account client hands it over (game event 14).
    void List(std::vector<sSERVER_INFO> kServers)
    {
        // The event carries a pointer to this local list, so a receiver has to use or copy it
        // before FireEvent returns.
        ServerInfoList kList(kServers.begin(), kServers.end());
        m_pEvents->FireEvent(GE_SERVER_LIST, &kList);
    }
    CSelectServer& Open()
    {
        // Without this reset the assignment below would construct the new window before destroying
        // the old one, and two would exist for a moment. References returned by an earlier call
        // end here.
        m_pWindow.reset();
        m_pWindow = std::make_unique<CSelectServer>();
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Build();
        return *m_pWindow;
    }
    // Needs an open window with a grid, so the list must not have been empty.
    int SelectedID() const { return CSelectServer::ServerIdOf(m_pWindow->GetGrid()->GetSelectedItem()); }
    // The frames of the type the client sent before the sentinel (a selection of server 999).
    static int SentBefore(test::LoopbackGameServer& kServer, uint16_t nType)
    {
        // The sentinel follows everything the client sent earlier on the same connection, so once
        // it arrives the earlier frames have been read. This proves that nothing was sent without
        // waiting for a timeout. The frames are consumed, so the next call counts from zero.
        EXPECT_TRUE(net::g_pAccount->SendSelectServer(999));
        int nCount = 0;
        test::PeerFrame kFrame;
        // The first selection frame ends the loop, so a test must not leave a real selection
        // unread before calling this. A timeout ends it too, with the count so far.
        while (kServer.WaitForFrame(kFrame, kWaitMs) && kFrame.type != protocol::TypeSelectServer)
            nCount += kFrame.type == nType ? 1 : 0;
        return nCount;
    }

    std::unique_ptr<CSelectServer> m_pWindow;
};

TEST_F(ServerSelectTest, TheServersListLeadsFromTheLoginToThisScreenWithNewServersFirst)
{
    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_LOGIN));
    // Runs the pushed flow before the list arrives, so that the change checked at the end starts
    // from the login.
    m_pFlows->Update();
    auto pServer = ConnectAccount();
    Answer(*pServer, protocol::TypeServerList,
           ListFrame({Server(11, L"A", 2), Server(12, L"B", 0), Server(13, L"C", 1, 1)}));
    const ServerInfoList& kServers = ServerSelect()->GetServers();
    ASSERT_EQ(3u, kServers.size());
    EXPECT_EQ(13, kServers.front().nServerID) << "the new server listed last comes first";
    ASSERT_EQ(3u, m_pConfig->GetServerList().size());
    for (int nID : {11, 12, 13}) {
        // The answer frame carries no slot counts, so 5 and 0 are values the client supplies.
        // Starting from -1 shows that the call writes both.
        int32_t nOpen = -1;
        int32_t nLocked = -1;
        m_pConfig->GetSlotCounts(nID, nOpen, nLocked);
        EXPECT_EQ(5, nOpen) << nID;
        EXPECT_EQ(0, nLocked) << nID;
    }
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame());
}

TEST_F(ServerSelectTest, AListWhileTheScreenIsOpenRebuildsTheGrid)
{
    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_SERVER_SELECT));
    m_pFlows->Update();
    auto pServer = ConnectAccount();
    CSelectServer& kWindow = Open();
    EXPECT_EQ(nullptr, kWindow.GetGrid()) << "no grid for an empty list";
    test::PeerFrame kRequest;
    EXPECT_TRUE(pServer->WaitForFrameOfType(protocol::TypeServerList, kRequest, kWaitMs))
        << "the running client asks for the list";
    List({Server(1, L"One", 0)});
    ASSERT_NE(nullptr, kWindow.GetGrid());
    EXPECT_EQ(1, kWindow.GetGrid()->GetItemCount());
    // The grid is fetched again after each list, because a rebuild may replace it and a pointer
    // kept from before could dangle.
    List({Server(1, L"One", 0), Server(2, L"Two", 0), Server(3, L"Three", 0)});
    EXPECT_EQ(3, kWindow.GetGrid()->GetItemCount());
    // The server selection is already on top, so the list must not ask for another flow change.
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(ServerSelectTest, AFailedReconnectionClosesTheWaitingBoxAndLeavesForTheLogin)
{
    // Nothing listens on this port, so the connection attempt fails. It has to be set before Open,
    // which starts the attempt.
    WriteChangeIp(test::LoopbackGameServer::FreePort());
    Open();
    EXPECT_TRUE(Closed(ServerSelectContents::kMsgWaiting));
    EXPECT_EQ(1, Printed(net::MSG_START_FAILED));
    EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
}

TEST_F(ServerSelectTest, TheDefaultChoiceFollowsTheLastServerTheNewOneTheBusiestOrOne)
{
    struct sCASE
    {
        const char* szWhat;
        int nLastServer;
        std::vector<sSERVER_INFO> kServers;
        int nExpected;
    };
    // The rows put the rules in order. In the second, server 1 is new and has the higher count,
    // yet 2 wins as the last server; in the fourth, counts of 1, 4 and 4 give 2 and not 3. The
    // final row gives 1 although only 3 and 4 are listed, so the default need not be a listed id.
    const std::vector<sCASE> kCases = {
        {"an empty list", 2, {}, 0},
        {"the last server when listed", 2, {Server(1, L"a", 3, 1), Server(2, L"b", 0)}, 2},
        {"else the first new one", 7, {Server(1, L"a", 3), Server(2, L"b", 0, 1), Server(3, L"c", 0, 1)}, 2},
        {"else the highest count, first of equals", 7, {Server(1, L"a", 1), Server(2, L"b", 4), Server(3, L"c", 4)}, 2},
        {"all counts 0: id 1", 7, {Server(3, L"c", 0), Server(1, L"a", 0)}, 1},
        {"all counts 0 without id 1: still 1", 7, {Server(3, L"c", 0), Server(4, L"d", 0)}, 1},
    };
    for (const sCASE& kCase : kCases) {
        m_pResist->m_AccountG.nServerID = kCase.nLastServer;
        List(kCase.kServers);
        EXPECT_EQ(kCase.nExpected, ServerSelect()->GetDefaultServer()) << kCase.szWhat;
    }
    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_SERVER_SELECT));
    m_pFlows->Update();
    // The list of the final row, servers 3 and 4, is still in the contents, so the grid exists but
    // holds no item for the default of 1.
    Open();
    EXPECT_EQ(nullptr, m_pWindow->GetGrid()->GetSelectedItem()) << "no server has id 1: nothing preselected";
}

TEST_F(ServerSelectTest, TheGridIsCentredInThePanelAtItsItemsWidth)
{
    // The width is 154 per item plus 5 between items: three give 3 * 154 + 2 * 5 = 472 and x =
    // (1024 - 472) / 2 = 276, one gives 154 and x = 435.
    for (const auto& [nCount, nX, nWidth] : {std::tuple{3, 276, 472}, std::tuple{1, 435, 154}}) {
        std::vector<sSERVER_INFO> kServers;
        for (int i = 1; i <= nCount; ++i)
            kServers.push_back(Server(i, L"s", 0));
        List(kServers);
        CSelectServer& kWindow = Open();
        ASSERT_NE(nullptr, kWindow.GetGrid());
        EXPECT_EQ((CsPoint{nX, 35}), kWindow.GetGrid()->GetLocalPos()) << nCount;
        EXPECT_EQ((CsPoint{nWidth, 314}), kWindow.GetGrid()->GetSize()) << nCount;
        EXPECT_EQ(nCount, kWindow.GetGrid()->GetColumns());
        EXPECT_EQ(1, SelectedID()) << "the busiest is none: id 1";
    }
}

TEST_F(ServerSelectTest, RefreshAsksAtMostOncePerIntervalAndAListRestartsIt)
{
    auto pServer = ConnectAccount();
    // The contents are used without a window, since opening one with a running client sends a list
    // request of its own, which would be counted.
    ServerSelectContents& kContents = *ServerSelect();
    kContents.Refresh();
    kContents.Refresh();
    EXPECT_EQ(1, SentBefore(*pServer, protocol::TypeServerList));
    // One millisecond short of the interval sends nothing; the single step further down makes it
    // exactly the interval, which is enough.
    m_pClock->uNow += ServerSelectContents::kRefreshIntervalMs - 1;
    kContents.Refresh();
    EXPECT_EQ(0, SentBefore(*pServer, protocol::TypeServerList));
    m_pClock->uNow += 1;
    kContents.Refresh();
    EXPECT_EQ(1, SentBefore(*pServer, protocol::TypeServerList));

    // A refresh would be due again at this moment, so the 0 below can only come from the arrival
    // of the list.
    m_pClock->uNow += ServerSelectContents::kRefreshIntervalMs;
    List({Server(1, L"a", 0)});
    kContents.Refresh();
    EXPECT_EQ(0, SentBefore(*pServer, protocol::TypeServerList)) << "the list restarted the interval";
}

TEST_F(ServerSelectTest, TheIntervalRunsAcrossTheClocksWrapAround)
{
    auto pServer = ConnectAccount();
    // This is 4096 ms before the 32-bit clock wraps. Afterwards the reading is smaller than
    // before, so the elapsed time comes out right only as an unsigned difference: an interval of
    // 5000, for instance, would leave the clock at 904.
    m_pClock->uNow = 0xFFFFF000u;
    ServerSelect()->Refresh();
    EXPECT_EQ(1, SentBefore(*pServer, protocol::TypeServerList)) << "the first refresh is due at any time";
    m_pClock->uNow = 0xFFFFF000u + ServerSelectContents::kRefreshIntervalMs; // past the wrap
    ServerSelect()->Refresh();
    EXPECT_EQ(1, SentBefore(*pServer, protocol::TypeServerList));
}

TEST_F(ServerSelectTest, ServersThatRefuseShowTheirMessage)
{
    // Servers 1 and 2 refuse by their status, 1 and 2; server 3 has status 0 and refuses by its
    // load of 3.
    List({Server(1, L"a", 0, 0, 1), Server(2, L"b", 0, 0, 2), Server(3, L"c", 0, 0, 0, 3)});
    for (const auto& [nID, nCode] : {std::pair{1, 10011}, std::pair{2, 10015}, std::pair{3, 10012}}) {
        m_kMessages.kPrinted.clear();
        // No account client is connected, yet the refusal is printed and not kMsgClosed, so the
        // server's state is checked before the connection.
        ServerSelect()->SelectServer(nID);
        EXPECT_EQ(std::vector<int>{nCode}, m_kMessages.kPrinted) << nID;
    }
    EXPECT_EQ(0, m_pResist->m_AccountG.nServerID) << "nothing stored";
}

TEST_F(ServerSelectTest, AGoodChoiceIsSentAndStoredWithItsNameCut)
{
    auto pServer = ConnectAccount();
    // Longer than the stored name can be: of the 40 characters the first 33 are kept, and the
    // result is still terminated.
    const std::wstring strLong(40, L'n');
    List({Server(21, strLong.c_str(), 0)});
    ServerSelect()->SelectServer(21);
    const std::vector<uint8_t> kSent = Received(*pServer, protocol::TypeSelectServer);
    // The payload is the id alone, as a 32-bit value.
    EXPECT_EQ(test::ByteWriter().I32(21).Data(), kSent);
    EXPECT_EQ(std::vector<int>{ServerSelectContents::kMsgWaiting}, m_kMessages.kPrinted);
    EXPECT_EQ(21, m_pResist->m_AccountG.nServerID);
    EXPECT_EQ(std::wstring(33, L'n'), m_pResist->m_AccountG.szServerName);
}

TEST_F(ServerSelectTest, AChoiceOverAStoppedOrMissingAccountClientPrintsClosed)
{
    List({Server(21, L"x", 0)});
    ServerSelect()->SelectServer(21);
    EXPECT_EQ(std::vector<int>{ServerSelectContents::kMsgClosed}, m_kMessages.kPrinted) << "no client";

    auto pServer = ConnectAccount();
    pServer->CloseConnection();
    // The client notices the closed connection only while messages are pumped; without this wait
    // the choice could still meet a running client.
    ASSERT_TRUE(PumpUntil([] { return !net::g_pAccount->IsRunning(); }));
    m_kMessages.kPrinted.clear();
    ServerSelect()->SelectServer(21);
    EXPECT_EQ(std::vector<int>{ServerSelectContents::kMsgClosed}, m_kMessages.kPrinted) << "a stopped client";
}

TEST_F(ServerSelectTest, ARefusedChoiceShowsTheCodeAndRefreshesWhenDue)
{
    auto pServer = ConnectAccount();
    List({Server(21, L"x", 0)});
    // The list has just restarted the interval, so without this step the refusal would print its
    // code but send no request.
    m_pClock->uNow += ServerSelectContents::kRefreshIntervalMs;
    Answer(*pServer, protocol::TypeSelectServer, test::ByteWriter().I32(10016).Data());
    EXPECT_EQ(1, Printed(10016));
    EXPECT_EQ(1, SentBefore(*pServer, protocol::TypeServerList));
}

TEST_F(ServerSelectTest, GoingBackDropsTheConnectionQuietlyThenReturnsToTheLoginOrQuits)
{
    m_pConfig->SetUserID("player");
    auto pServer = ConnectAccount();
    ServerSelect()->GoBack();
    EXPECT_TRUE(pServer->WaitUntilClientClosed(kWaitMs));
    // The condition is never true, so this pumps for the full 500 ms and gives a late notice of
    // the lost connection time to appear. Otherwise the 0 below would prove little.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(0, Printed(net::MSG_CONNECTION_LOST));
    EXPECT_STREQ("", m_pConfig->GetStoredUserID());
    EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
    // -1 means that no quit was requested.
    EXPECT_EQ(-1, TakeQuitCode());

    nettest::ResetNetwork();
    // With this service type going back ends the program with code 0 instead of showing the login.
    m_pConfig->SetServiceType(1);
    pServer = ConnectAccount();
    ServerSelect()->GoBack();
    EXPECT_EQ(0, TakeQuitCode());
}

TEST_F(ServerSelectTest, GoingBackWithoutAnAccountClientDoesNothing)
{
    m_pConfig->SetUserID("player");
    // Without a client this returns before it touches the stored user id, which the connected case
    // above clears.
    ServerSelect()->GoBack();
    EXPECT_STREQ("player", m_pConfig->GetStoredUserID());
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(ServerSelectTest, KeysMoveTheSelectionAndEscGoesBack)
{
    // Esc needs the connection, because going back does nothing without an account client.
    auto pServer = ConnectAccount();
    List({Server(1, L"a", 0), Server(2, L"b", 0), Server(3, L"c", 0)});
    CSelectServer& kWindow = Open();
    ASSERT_EQ(1, SelectedID());
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RIGHT)));
    EXPECT_EQ(2, SelectedID());
    // Bit 30 of the lParam tells that the key was already down, as in auto-repeat. The message
    // still counts as handled, so it returns 1, but the selection stays.
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RIGHT, kRepeat)));
    EXPECT_EQ(2, SelectedID()) << "a repeat does nothing";
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_LEFT)));
    EXPECT_EQ(1, SelectedID());
    EXPECT_EQ(0, kWindow.OnKeyMessage(Key(WM_KEYDOWN, 'A')));

    // Pressing Esc is handled but changes nothing yet; the release below is what goes back.
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_ESCAPE)));
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYUP, VK_ESCAPE)));
    EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
}

TEST_F(ServerSelectTest, EnterConnectsToTheSelectedServer)
{
    auto pServer = ConnectAccount();
    List({Server(1, L"a", 0), Server(2, L"b", 0)});
    CSelectServer& kWindow = Open();
    kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RIGHT));
    kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN));
    kWindow.OnKeyMessage(Key(WM_KEYUP, VK_RETURN));
    // The default here is server 1, so an id of 2 proves that the moved selection is sent.
    EXPECT_EQ(test::ByteWriter().I32(2).Data(), Received(*pServer, protocol::TypeSelectServer));
}

TEST_F(ServerSelectTest, ServerPicturesFollowTheServiceTypeAndId)
{
    struct sCASE
    {
        int nType;
        int nID;
        const char* szFile;
    };
    // Type 4 borrows the pictures of type 2, so {4, 3} gives server_2_3.tga. The rows of types 3,
    // 5 and 7 give the default picture, and 0 and 8, just outside 1 to 7, give an empty name.
    const sCASE akCases[] = {
        {1, 1, "Lobby\\SelectServer\\server_1_1.tga"},
        {2, 5, "Lobby\\SelectServer\\server_2_5.tga"},
        {4, 3, "Lobby\\SelectServer\\server_2_3.tga"},
        {6, 2, "Lobby\\SelectServer\\server_6_2.tga"},
        {3, 9, "Lobby\\SelectServer\\server_default.tga"},
        {5, 1, "Lobby\\SelectServer\\server_default.tga"},
        {7, 1, "Lobby\\SelectServer\\server_default.tga"},
        {0, 1, ""},
        {8, 1, ""},
    };
    for (const sCASE& kCase : akCases)
        EXPECT_EQ(kCase.szFile, Lobby::ServerPictureFile(kCase.nType, kCase.nID)) << kCase.nType << "/" << kCase.nID;
}

} // namespace
} // namespace lobbytest

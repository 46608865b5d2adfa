// The login against the loopback account server: what the server receives, and what each login answer
// makes the content do (flows read from the flow manager's stack after its frame).

#include "LobbyTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include "net/ServerTime.h"
#include "support/ByteWriter.h"
#include "support/net/lobby/LobbyTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// Drives a login over a loopback connection from TryLogin to its outcome. LogIn sends the typed
// pair and waits until the server holds the login frame, which shows that the session is open;
// Answer then sends the reply and pumps the client until the waiting box has closed. After that a
// test reads what the answer led to: the flow stack, a queued flow command, the next frame at the
// server or the printed codes. The calls need this order, and whatever an answer depends on, such
// as a stored second password, must be in place before Answer runs.
constexpr const wchar_t* kID = L"player1";
constexpr const wchar_t* kPassword = L"secret12";

// A content that records what the registry's router tells it.
class RouterListener : public LobbyContents<RouterListener, 99>
{
public:
    // Keeps the byte if the stream holds exactly one and -1 otherwise, so a stream of the wrong
    // length fails the comparison instead of passing on its first byte.
    void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream) override
    {
        const int nByte = kStream.GetWritePos() == 1 ? kStream.GetData()[0] : -1;
        kHeard.push_back({nRouterID, nByte});
    }
    std::vector<std::pair<int, int>> kHeard;
};

class LoginRoadTest : public LobbyTest
{
protected:
    // Logs in and waits for the login frame (the session is then open).
    test::PeerFrame LogIn(test::LoopbackGameServer& kServer)
    {
        Login()->TryLogin(kID, kPassword);
        test::PeerFrame kFrame;
        // A fatal assertion cannot be used in a function that returns a value, so a missing frame
        // is reported here and the test goes on with an empty one.
        EXPECT_TRUE(kServer.WaitForFrameOfType(protocol::TypeLogin, kFrame, kWaitMs));
        return kFrame;
    }
    // Sends the login answer and pumps until the content has closed the waiting box.
    void Answer(test::LoopbackGameServer& kServer, uint32_t uResult, uint8_t nState)
    {
        test::ByteWriter kPayload;
        // The result goes first as 32 bits, then the state as one byte.
        kPayload.U32(uResult).U8(nState);
        ASSERT_TRUE(kServer.SendFrame(protocol::TypeLogin, kPayload.Data()));
        // The closed box is the sign that the answer has been handled, so the checks after this
        // call need no wait of their own. A fatal failure here leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(PumpUntil([this] { return Closed(LoginContents::kMsgWaiting); }));
    }
    bool Closed(int nCode) const
    {
        // Searches the whole record, so it tells that the box was closed at some time, not when or
        // how often.
        return std::find(m_kMessages.kClosed.begin(), m_kMessages.kClosed.end(), nCode) != m_kMessages.kClosed.end();
    }
};

TEST_F(LoginRoadTest, TheServerReceivesTheTypedIdAndPassword)
{
    auto pServer = StartAccountServer();
    const test::PeerFrame kFrame = LogIn(*pServer);
    test::PayloadReader kReader(kFrame.payload);
    // The reader takes the fields in wire order: the fixed word and the channel code must be read
    // off before the id and the password can be reached.
    EXPECT_EQ(protocol::FixedClientWord, kReader.U32());
    kReader.ShortText(); // the channel code
    EXPECT_EQ("player1", kReader.ShortText());
    EXPECT_EQ("secret12", kReader.ShortText());
}

TEST_F(LoginRoadTest, StateOneChangesToTheServerSelection)
{
    nettest::LobbyDriver kBus; // hears the answer on the event bus beside the content
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    Answer(*pServer, 0, LoginContents::SECOND_PASS_NONE_NEEDED);
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame());
    // Fatal, because the fields read below belong to this answer if exactly one was heard.
    ASSERT_EQ(1, kBus.Count(GE_LOGIN_RESULT));
    EXPECT_EQ(0, kBus.login.nResult);
    EXPECT_EQ(int(LoginContents::SECOND_PASS_NONE_NEEDED), int(kBus.login.nSecondPassState));
}

TEST_F(LoginRoadTest, StateOneWithTheServerSelectionOnTheStackAsksForTheListAgain)
{
    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_SERVER_SELECT));
    // Update puts the pushed flow on the stack before the login starts; the answer is then handled
    // with the server selection already there.
    m_pFlows->Update();
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    Answer(*pServer, 0, LoginContents::SECOND_PASS_NONE_NEEDED);
    test::PeerFrame kFrame;
    EXPECT_TRUE(pServer->WaitForFrameOfType(protocol::TypeServerList, kFrame, kWaitMs));
    // An empty queue and a count of 1 show that the list was asked for in place, without pushing a
    // second flow or changing the first.
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    EXPECT_EQ(1, m_pFlows->GetFlowCount());
}

TEST_F(LoginRoadTest, StateTwoWithAStoredSecondPasswordChecksItAndStays)
{
    // Stored before the login, since the answer's handling picks between sending it and opening
    // the second password flow.
    m_pConfig->SetSecondPassword("1234567");
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    Answer(*pServer, 0, LoginContents::SECOND_PASS_CHECK);
    test::PeerFrame kFrame;
    ASSERT_TRUE(pServer->WaitForFrameOfType(protocol::TypeCheck2ndPass, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    // The mode is the first 16 bits of the frame; the reader gives them unsigned, so they are cast
    // back to the signed type before comparing.
    EXPECT_EQ(protocol::SecondPassModeCheck, static_cast<int16_t>(kReader.U16()));
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(LoginRoadTest, StateTwoWithoutOneTellsTheSecondPasswordContentAndChangesFlow)
{
    RouterListener kListener;
    // Added before the login so that the notice sent while Answer pumps is heard. The listener
    // lives on the stack, so it is removed again before the test ends.
    g_pContentsRouter->AddObserver(0, &kListener);
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    Answer(*pServer, 0, LoginContents::SECOND_PASS_CHECK);
    g_pContentsRouter->RemoveObserver(&kListener);
    // One notice, for router 0 with the single byte 2. The second password tests pass the same
    // byte to open the check dialog.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}}), kListener.kHeard);
    EXPECT_EQ(FLOW_SECOND_PASSWORD, TopFlowAfterFrame());
}

TEST_F(LoginRoadTest, StateThreeSkippedTodaySendsTheEmptyCheck)
{
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    ASSERT_NE(0, GetServerTime()) << "the handshake set the server's clock";
    // The skip is stamped with the server's own time and not the local clock, so it counts as
    // today whatever the test machine's date is.
    m_pResist->m_Global.nSecondPasswordSkipTime = static_cast<uint32_t>(GetServerTime());
    Answer(*pServer, 0, LoginContents::SECOND_PASS_NOT_REGISTERED);
    test::PeerFrame kFrame;
    ASSERT_TRUE(pServer->WaitForFrameOfType(protocol::TypeCheck2ndPass, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    EXPECT_EQ(protocol::SecondPassModeEmpty, static_cast<int16_t>(kReader.U16()));
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(LoginRoadTest, ARefusedLoginPrintsTheServersCodeAndStays)
{
    auto pServer = StartAccountServer();
    LogIn(*pServer);
    // The state byte alone would lead to the server selection; the result other than 0 wins, so no
    // flow command may follow.
    Answer(*pServer, 10030, LoginContents::SECOND_PASS_NONE_NEEDED);
    EXPECT_EQ(10030, m_kMessages.kPrinted.back());
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(LoginRoadTest, ARefusedConnectionPrintsTheStartFailureAndClosesTheConnectBox)
{
    // Points the client at a port where this test starts no server, so the connection fails.
    WriteChangeIp(test::LoopbackGameServer::FreePort());
    Login()->TryLogin(kID, kPassword);
    // Checked straight after TryLogin without pumping: the failure is reported before the call
    // returns. The code is searched for anywhere in the record, as other codes may stand beside
    // it.
    EXPECT_NE(m_kMessages.kPrinted.end(),
              std::find(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), net::MSG_START_FAILED));
    EXPECT_TRUE(Closed(LoginContents::kMsgConnectFailed));
    EXPECT_STREQ("", m_pConfig->GetPassword()) << "nothing is stored without a connection";
}

} // namespace
} // namespace lobbytest

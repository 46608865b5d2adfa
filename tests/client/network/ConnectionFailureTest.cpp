// Starts that fail: an account server that is not there, a gate server that appears while the client
// retries or never does, the end-of-program boxes, a start of no known kind and a pump without a client.
#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/cCliAccount.h"
#include "client/network/cCliGate.h"

#include "client/shell/event/eGameEvent.h"

#include "support/MessageBoxRecorder.h"
#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using nettest::MessageRecorder;
using nettest::NetworkTest;
using test::LoopbackGameServer;
using test::PeerFrame;

namespace {

class ConnectionFailure : public NetworkTest
{
};

// The quit code the thread's queue holds, or -1 without a quit message.
int TakeQuitCode()
{
    // The filter lets through WM_QUIT alone, so other messages stay queued. The quit message is
    // removed, so that a later call or test does not find it again. PeekMessageW returns at once
    // when there is none, and wParam holds the code given with the quit.
    MSG message;
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return -1;
    return static_cast<int>(message.wParam);
}

std::string TryLine(int port, int attempt)
{
    // Has to match the client's log line letter for letter, because the tests search the log for
    // this text to learn which tries failed.
    return "cCliGate::start connect(127.0.0.1:" + std::to_string(port) + ") try:" + std::to_string(attempt) +
           " failure";
}

} // namespace

TEST_F(ConnectionFailure, AnAccountServerThatIsNotThereFailsOnceWithoutALostConnectionLater)
{
    const int port = LoopbackGameServer::FreePort();
    EXPECT_FALSE(net::start(net::KIND_ACCOUNT, "127.0.0.1", port));
    EXPECT_EQ(1, m_recorded->Count(GE_ACCOUNT_CONNECT_RESULT));
    EXPECT_TRUE(m_recorded->LastPayloadWasNull(GE_ACCOUNT_CONNECT_RESULT));
    EXPECT_EQ(std::vector<int>{net::MSG_START_FAILED}, MessageRecorder::Printed());
    EXPECT_EQ(net::g_pAccount, net::g_pActive) << "the failed client stays current and active";
    EXPECT_EQ(-1, TakeQuitCode()) << "an account failure does not end the program";

    // Time for a late report of a lost connection to arrive. The printed list must still hold the
    // one start failure.
    PumpFor(400);
    EXPECT_EQ(std::vector<int>{net::MSG_START_FAILED}, MessageRecorder::Printed());
}

TEST_F(ConnectionFailure, AGateServerThatAppearsAfterTheFourthTryIsReachedOnTheFifth)
{
    const int port = LoopbackGameServer::FreePort();
    // Made for this port but not listening yet, so the first tries find nobody there.
    auto gate = MakeServer(port, false);
    const nettest::LogTail log;
    std::atomic<bool> listening{false};
    // The start keeps this thread busy with its retries, so a second thread has to open the
    // server. It watches the log for the failure of try 4 and listens only then, which leaves try
    // 5 to succeed. The deadline ends the wait if that line never comes.
    std::thread opener([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kRetryWaitMs);
        while (log.Tail().find(TryLine(port, 4)) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            Sleep(10);
        listening = gate->Listen();
    });
    const bool started = net::start(net::KIND_GATE, "127.0.0.1", port);
    // Joined before any ASSERT can leave the test, because destroying a thread that is still
    // joinable ends the program. It also makes sure that the result of Listen is set before it is
    // read.
    opener.join();
    ASSERT_TRUE(listening);
    EXPECT_TRUE(started);

    const std::string lines = log.Tail();
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_NE(std::string::npos, lines.find(TryLine(port, attempt))) << attempt;
    EXPECT_EQ(std::string::npos, lines.find(TryLine(port, 5)));
    EXPECT_EQ(-1, TakeQuitCode());
    PeerFrame access;
    EXPECT_TRUE(gate->WaitForFrameOfType(protocol::TypeAccessCode, access, nettest::kWaitMs));
    EXPECT_TRUE(MessageRecorder::Printed().empty());
}

TEST_F(ConnectionFailure, AGateServerThatNeverListensEndsTheProgramWithABoxNamingIt)
{
    const int port = LoopbackGameServer::FreePort();
    const nettest::LogTail log;
    EXPECT_FALSE(net::start(net::KIND_GATE, "127.0.0.1", port));
    EXPECT_EQ(net::QUIT_CONNECT_FAILED, TakeQuitCode());
    EXPECT_EQ(std::vector<int>{net::MSG_START_FAILED}, MessageRecorder::Printed());
    const std::string lines = log.Tail();
    EXPECT_NE(std::string::npos, lines.find(TryLine(port, 4)));
    EXPECT_NE(std::string::npos,
              lines.find("cCliGate::start connect(127.0.0.1:" + std::to_string(port) + ") failure..."));

    test::MessageBoxRecorder boxes;
    // The box is shown by the exit and not by the failed start. Its text names the endpoint of
    // that start, so the endpoint must still be known here, and the current and active pointers
    // are null afterwards.
    net::exit(net::QUIT_CONNECT_FAILED);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(L"qvn network", boxes.Boxes()[0].caption);
    EXPECT_EQ(L"connect(127.0.0.1:" + std::to_wstring(port) + L") failure     ", boxes.Boxes()[0].text);
    EXPECT_EQ(nullptr, net::g_pGate);
    EXPECT_EQ(nullptr, net::g_pActive);
}

TEST_F(ConnectionFailure, TheEndOfProgramBoxTellsEachQuitCode)
{
    struct ExitCase
    {
        int code;
        std::wstring text; // empty: no box
    };
    auto gate = MakeServer();
    const std::wstring endpoint = L"127.0.0.1:" + std::to_wstring(gate->Port());
    // The bind and worker failures are not brought about; the code passed to exit picks the text.
    // Only the bind text names the endpoint. The spaces at the end belong to the compared text.
    // Codes 0 and 12 show no box.
    const ExitCase cases[] = {
        {net::QUIT_BIND_FAILED, L"bind(" + endpoint + L") failure     "},
        {net::QUIT_RUN_FAILED, L"worker-run failure       "},
        {0, L""},
        {12, L""},
    };
    for (const ExitCase& c : cases) {
        // Every exit drops the gate client, so each case starts a new one against the same server.
        ASSERT_TRUE(net::start(net::KIND_GATE, gate->Address(), gate->Port())) << c.code;
        test::MessageBoxRecorder boxes;
        net::exit(c.code);
        if (c.text.empty()) {
            EXPECT_EQ(0u, boxes.Count()) << c.code;
        } else {
            ASSERT_EQ(1u, boxes.Count()) << c.code;
            EXPECT_EQ(L"qvn network", boxes.Boxes()[0].caption) << c.code;
            EXPECT_EQ(c.text, boxes.Boxes()[0].text) << c.code;
        }
        EXPECT_EQ(nullptr, net::g_pGate) << c.code;
        EXPECT_EQ(nullptr, net::g_pGateTmp) << c.code;
        EXPECT_EQ(nullptr, net::g_pActive) << c.code;
    }
}

TEST_F(ConnectionFailure, AStartOfNoKnownKindClosesTheActiveClientAndReturnsFalse)
{
    auto account = MakeServer();
    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port()));
    PeerFrame login;
    // Waits for the login frame so that the connection is known to be up before the next start
    // closes it.
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    cCliAccount* const accountClient = net::g_pAccount;
    MessageRecorder::Printed().clear();

    // The port is that of the listening server, so a connection made by mistake would succeed and
    // raise the connection count above 1. The unknown kind is still stored, and the closed client
    // stays the active one.
    EXPECT_FALSE(net::start(9, "127.0.0.1", account->Port()));
    EXPECT_EQ(9, net::g_nKind);
    EXPECT_TRUE(accountClient->IsClosingOnPurpose());
    EXPECT_EQ(accountClient, net::g_pActive);
    EXPECT_TRUE(account->WaitUntilClientClosed(nettest::kWaitMs));
    PumpFor(300);
    EXPECT_TRUE(MessageRecorder::Printed().empty()) << "closed on purpose, and no start failed";
    EXPECT_EQ(1, account->ConnectionCount());
}

TEST_F(ConnectionFailure, WithoutAnActiveClientAPendingSwitchWaits)
{
    auto gate = MakeServer();
    ASSERT_TRUE(net::SetSwitchEndpoint("127.0.0.1", static_cast<uint32_t>(gate->Port()), "test"));
    // The endpoint is set before the request, so the switch has all it needs except an active
    // client. After 300 ms of pumping the request is still there and the listening server has seen
    // no connection.
    net::g_nSwitchRequest = net::SWITCH_GATE;
    PumpFor(300);
    EXPECT_EQ(0, gate->ConnectionCount());
    EXPECT_EQ(net::SWITCH_GATE, net::g_nSwitchRequest);
    EXPECT_EQ(nullptr, net::g_pActive);
    EXPECT_EQ(net::KIND_NONE, net::g_nKind);
}

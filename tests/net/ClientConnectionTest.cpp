// cClient's connection life: bind, bounded connect, run, and the end of a connection.
#include "ClientTestSupport.h"

#include "support/LoopbackListener.h"
#include "support/net/NetLogTail.h"
#include "net/packet/cPacketPool.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <vector>

using nettest::Connection;
using nettest::PumpFor;
using nettest::PumpUntil;
using nettest::RecordingClient;

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// Port 0 leaves the choice of a local port to the system, so the three binds cannot collide. The
// refused text has the dotted shape but is out of range: 999 exceeds 255, the largest value one
// part can hold.
TEST(cClient, BindTakesAnEmptyOrDottedAddressAndRefusesAnythingElse)
{
    RecordingClient empty;
    EXPECT_TRUE(empty.Bind("", 0));

    RecordingClient dotted;
    EXPECT_TRUE(dotted.Bind("127.0.0.1", 0));

    RecordingClient bad;
    EXPECT_FALSE(bad.Bind("999.1.2.3", 0));
}

TEST(cClient, ConnectToAClosedPortFailsAndDropsTheSocket)
{
    RecordingClient client;
    ASSERT_TRUE(client.Bind("", 0));
    const int port = test::LoopbackGameServer::FreePort();

    const auto start = Clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    // The bound is the default connect limit plus two seconds of slack for a busy machine, so both
    // a quick refusal and a full timeout fit under it.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(cClient::DefaultConnectTimeoutMs + 2000));

    // Without a socket a second attempt fails at once, even to a live server.
    test::LoopbackGameServer server(wire::CipherSeed);
    // The server has to be listening here; otherwise the failure of the next Connect would say
    // nothing about the client's lost socket.
    ASSERT_TRUE(server.IsListening());
    EXPECT_FALSE(client.Connect(server.Address(), server.Port()));
    EXPECT_FALSE(client.Connect("not an address", port));
}

// Fills a listener's queue until one connection attempt stays unanswered, then times the client's
// own attempt against that listener. The bounds on both sides show that Connect waited, and that
// its own limit ended the wait.
TEST(cClient, ConnectToAPeerThatNeverAnswersGivesUpAtTheTimeout)
{
    // A listener that accepts nothing, its queue filled by connections of our own: the system then
    // leaves further connection attempts unanswered.
    uint16_t port = 0;
    const SOCKET listener = test::ListenOnLoopback(port, 1);
    ASSERT_NE(listener, INVALID_SOCKET);
    const sockaddr_in address = test::LoopbackAddress(port);

    std::vector<SOCKET> fillers;
    bool queueFull = false;
    for (int i = 0; i < 16 && !queueFull; ++i) {
        const SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Non-blocking mode makes connect return at once, so the select below can limit the wait
        // for each filler.
        u_long nonBlocking = 1;
        ioctlsocket(filler, FIONBIO, &nonBlocking);
        connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        // Fillers stay open until the end, because closing one could free its place in the queue
        // and let the client's attempt succeed.
        fillers.push_back(filler);
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(filler, &writable);
        timeval wait{0, 300000};
        // A completed connection makes the socket writable and select returns 1; a result of 0
        // means 300 ms passed without an answer. Winsock ignores the first argument.
        queueFull = select(0, nullptr, &writable, nullptr, &wait) == 0;
    }
    if (!queueFull) {
        for (SOCKET filler : fillers)
            closesocket(filler);
        closesocket(listener);
        // GTEST_SKIP returns from the test body, so the sockets have to be closed before it.
        GTEST_SKIP() << "this system answers every connection attempt to a full listener";
    }

    RecordingClient client;
    ASSERT_TRUE(client.Bind("", 0));
    client.SetConnectTimeout(500);
    const auto start = Clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    const auto elapsed = Clock::now() - start;
    // 400 ms instead of 500 leaves room for coarse timers, yet still rules out a Connect that
    // fails at once.
    EXPECT_GE(elapsed, std::chrono::milliseconds(400));
    EXPECT_LT(elapsed, std::chrono::seconds(3));

    for (SOCKET filler : fillers)
        closesocket(filler);
    closesocket(listener);
}

// The server never calls Accept here: TCP completes the connection from the listen queue, which is
// enough for Connect and Run. Success of Run therefore says nothing about the session, which
// becomes ready only with the handshake.
TEST(cClient, RunGivesTheServerItsMomentAndSucceedsWithoutAHandshake)
{
    Connection connection;
    ASSERT_TRUE(connection.client.Bind("", 0));
    ASSERT_TRUE(connection.client.Connect(connection.server.Address(), connection.server.Port()));
    const auto start = Clock::now();
    EXPECT_TRUE(connection.client.Run(0));
    // 34 * 9 is 306 ms; the 10 ms taken off for timer granularity make the lower bound 296 ms.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(34 * 9 - 10));
    EXPECT_TRUE(connection.client.IsRunning());
    EXPECT_FALSE(connection.client.IsSessionReady());
    EXPECT_EQ(0, connection.client.connected);
}

TEST(cClient, FramesStillQueuedWhenTheServerClosesAreDroppedAndTheEndIsReportedOnce)
{
    Connection connection;
    ASSERT_TRUE(connection.Open(false));
    // Taken after opening and compared at the end, so packets that were already in use do not
    // disturb the check.
    const int inUseAtStart = g_pPacketPool->GetInUseCount();
    for (uint16_t type = 1; type <= 3; ++type)
        ASSERT_TRUE(connection.server.SendFrame(type, {1, 2, 3}));
    connection.server.CloseConnection();

    // Nobody dispatches while the receiver finds the end (it pauses a third of a second in Disconnect).
    for (int i = 0; i < 300 && connection.client.IsRunning(); ++i)
        Sleep(10);
    ASSERT_FALSE(connection.client.IsRunning());

    // Pumping on for 100 ms after the end gives a second report time to show up if there were one.
    PumpFor(connection.client, 100);
    EXPECT_TRUE(connection.client.executed.empty()) << "queued frames of an ended connection are dropped";
    ASSERT_EQ(1u, connection.client.disconnects.size());
    EXPECT_EQ("", connection.client.disconnects[0]) << "Connect empties the text and a close is no error";
    EXPECT_EQ(inUseAtStart, g_pPacketPool->GetInUseCount()) << "the dropped frames went back to the pool";
    EXPECT_TRUE(connection.client.GetCloseFlag()) << "Disconnect holds the protocol client's sends";

    connection.client.Disconnect(); // a second disconnect does nothing
    PumpFor(connection.client, 50);
    EXPECT_EQ(1u, connection.client.disconnects.size());
}

// RecordingClient's destructor calls Stop again after this test, so Stop also has to bear a
// repeated call.
TEST(cClient, StopEndsTheConnectionForTheServer)
{
    Connection connection;
    ASSERT_TRUE(connection.Open(true));
    connection.client.Stop();
    EXPECT_TRUE(connection.server.WaitUntilClientClosed(nettest::kWaitMs));
    EXPECT_FALSE(connection.client.IsRunning());
    connection.client.Update(); // harmless after Stop
    EXPECT_TRUE(connection.client.disconnects.empty()) << "Stop reports nothing";
}

TEST(cClient, DestroyingAClientThatWasNotStoppedLogsAndStopsIt)
{
    // A protocol client that forgets Stop.
    class ForgetfulClient : public cClient
    {
    public:
        // With no destructor of its own that calls Stop, this class is already gone when cClient's
        // destructor ends the threads; virtual calls made from then on no longer reach these
        // overrides.
        ForgetfulClient() : cClient(wire::ClientCode) {}

    protected:
        void OnConnected() override {}
        void OnExecute() override {}
        void OnDisconnected(const char*) override { ADD_FAILURE() << "no handler runs while the client is destroyed"; }
    };

    test::LoopbackGameServer server(wire::CipherSeed);
    const nettest::LogTail log;
    {
        // The inner block destroys the client while the server and the log reader still exist, so
        // both can be asked afterwards what the destructor did.
        ForgetfulClient client;
        ASSERT_TRUE(client.Bind("", 0));
        client.SetupCipher(wire::CipherSeed);
        ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
        ASSERT_TRUE(server.Accept(nettest::kWaitMs));
        ASSERT_TRUE(client.Run(2)); // workers too: they must not call into the destroyed part
    }
    EXPECT_TRUE(server.WaitUntilClientClosed(nettest::kWaitMs));
    EXPECT_NE(std::string::npos, log.Tail().find("cClient::Stop(); // impl=>0x"));
}

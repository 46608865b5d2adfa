// The endpoint a server hands over is taken only as a dotted IPv4 address and a port; anything else ends
// the connection it came on, and the user learns it as a lost connection.
#include "support/net/lobby/NetworkTestSupport.h"

#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <string>

using nettest::MessageRecorder;
using nettest::NetworkTest;
using test::PeerFrame;

namespace {

// Checks the endpoint rule twice: directly on SetSwitchEndpoint, and through an account connection
// that is handed a gate endpoint. The first test compares the return value and the stored host and
// port. The second runs a listening gate server beside a fresh account server for each case, and
// expects one lost-connection message, no gate connection and a closed account connection.
class SwitchEndpoint : public NetworkTest
{
};

struct EndpointCase
{
    const char* host;
    uint32_t port;
    bool accepted;
};

} // namespace

TEST_F(SwitchEndpoint, AcceptsOnlyDottedAddressesAndPortsOneTo65535)
{
    // The rows sit on the edges of the rule: ports 1 and 65535 pass while 0 and 65536 fail, and
    // 255 passes as a part while 256 fails. A leading zero, an empty part, a sign or a trailing
    // space is refused too.
    const EndpointCase cases[] = {
        {"127.0.0.1", 7029, true},
        {"0.0.0.0", 1, true},
        {"255.255.255.255", 65535, true},
        {"10.20.30.40", 65536, false},
        {"10.20.30.40", 0, false},
        {"localhost", 7029, false},
        {"1.2.3", 7029, false},
        {"1.2.3.4.5", 7029, false},
        {"256.1.1.1", 7029, false},
        {"1.2.3.1000", 7029, false},
        {"1.2.3.04", 7029, false},
        {"1..2.3", 7029, false},
        {"1.2.3.4 ", 7029, false},
        {"+1.2.3.4", 7029, false},
        {"", 7029, false},
        {"12345678901234567890", 7029, false},
    };
    for (const EndpointCase& c : cases) {
        // Storing a known good endpoint before each case shows that a refusal leaves the earlier
        // host and port untouched, rather than clearing or half replacing them.
        ASSERT_TRUE(net::SetSwitchEndpoint("9.9.9.9", 99, "test"));
        EXPECT_EQ(c.accepted, net::SetSwitchEndpoint(c.host, c.port, "test")) << c.host << ":" << c.port;
        EXPECT_STREQ(c.accepted ? c.host : "9.9.9.9", net::g_szSwitchHost) << c.host;
        EXPECT_EQ(c.accepted ? static_cast<int32_t>(c.port) : 99, net::g_nSwitchPort) << c.host;
    }
    EXPECT_FALSE(net::SetSwitchEndpoint(nullptr, 7029, "test"));
}

TEST_F(SwitchEndpoint, AHandOverToABadEndpointConnectsNowhereAndEndsTheAccountConnection)
{
    auto gate = MakeServer();
    const uint32_t gatePort = static_cast<uint32_t>(gate->Port());
    // The last row would become the listening gate's own port if cut to 16 bits, so a truncated
    // port would show up as a connection there.
    const EndpointCase cases[] = {
        {"localhost", gatePort, false},
        {"1.2.3", gatePort, false},
        {"1.2.3.4.5", gatePort, false},
        {"256.1.1.1", gatePort, false},
        {"127.0.0.1.1234567890", gatePort, false},
        {"127.0.0.1", 0, false},
        {"127.0.0.1", 65536 + gatePort, false},
    };
    for (const EndpointCase& c : cases) {
        auto account = MakeServer();
        ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port())) << c.host;
        PeerFrame login;
        ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs)) << c.host;
        MessageRecorder::Printed().clear();
        const nettest::LogTail log;

        ASSERT_TRUE(
            account->SendFrame(protocol::TypeGateServerInfo, nettest::GateServerInfo(1, 2, c.host, c.port).payload))
            << c.host;
        EXPECT_TRUE(PumpUntil([] { return !MessageRecorder::Printed().empty(); })) << c.host;
        // The extra pumping gives a second message or a late connection time to appear before the
        // exact checks below.
        PumpFor(100);

        EXPECT_EQ(std::vector<int>{net::MSG_CONNECTION_LOST}, MessageRecorder::Printed()) << c.host;
        EXPECT_EQ(net::KIND_ACCOUNT, net::g_nKind) << c.host;
        EXPECT_EQ(nullptr, net::g_pGate) << c.host;
        EXPECT_EQ(net::SWITCH_NONE, net::g_nSwitchRequest) << c.host;
        EXPECT_EQ(0, gate->ConnectionCount()) << c.host << " must not be resolved or connected";
        EXPECT_NE(std::string::npos, log.Tail().find("cCliAccount::RecvGateServerInfo refused endpoint")) << c.host;
        EXPECT_TRUE(account->IsClientClosed()) << c.host;
        // The next case starts a new account connection, so this one is released first.
        net::release();
    }
}

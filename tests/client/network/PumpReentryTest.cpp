// A handler that pumps the network again (a modal wait) while a switch is pending: the nested pump
// dispatches, the switch waits for the outermost pump and runs once.
#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <vector>

using nettest::MessageRecorder;
using nettest::NetworkTest;
using test::PeerFrame;

namespace {

class PumpReentry : public NetworkTest
{
};

} // namespace

TEST_F(PumpReentry, ANestedPumpLeavesTheActiveClientAndTheSwitchRunsOnceAfterTheOuterPump)
{
    auto first = MakeServer();
    auto second = MakeServer();
    ASSERT_TRUE(net::start(net::KIND_GAME, first->Address(), first->Port()));
    PeerFrame access;
    ASSERT_TRUE(first->WaitForFrameOfType(protocol::TypeAccessCode, access, nettest::kWaitMs));
    cCliGame* const firstGame = net::g_pGame;
    ASSERT_TRUE(net::SetSwitchEndpoint("127.0.0.1", static_cast<uint32_t>(second->Port()), "test"));

    // The server ends the connection with a reason; the client has seen the end before the next pump.
    MessageRecorder::WindowManagerUp() = true;
    ASSERT_TRUE(first->SendErrorText("x"));
    ASSERT_TRUE(PumpUntil([] { return NetworkErrorText() == "x"; }));
    first->CloseConnection();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kWaitMs);
    while (firstGame->IsRunning() && std::chrono::steady_clock::now() < deadline)
        Sleep(5);
    ASSERT_FALSE(firstGame->IsRunning());

    // A 1703 is pending when the pump reports the loss; the notice's handler pumps again.
    std::vector<cProtocolClient*> seen;
    int connectionsDuringNestedPump = -1;
    m_recorded->onNotice = [&] {
        seen.push_back(net::g_pActive);
        net::update();
        seen.push_back(net::g_pActive);
        connectionsDuringNestedPump = second->ConnectionCount();
    };
    cCliGate::RecvEnterGame();
    net::update();

    EXPECT_EQ((std::vector<cProtocolClient*>{firstGame, firstGame}), seen);
    EXPECT_EQ(0, connectionsDuringNestedPump);
    EXPECT_EQ(std::vector<int>{net::MSG_CONNECTION_LOST}, MessageRecorder::Printed());
    EXPECT_NE(firstGame, net::g_pGame);
    EXPECT_EQ(firstGame, net::g_pGameTmp);
    EXPECT_EQ(net::SWITCH_NONE, net::g_nSwitchRequest);
    ASSERT_TRUE(second->WaitForFrameOfType(protocol::TypeAccessCode, access, nettest::kWaitMs));
    PumpFor(200);
    EXPECT_EQ(1, second->ConnectionCount());
}

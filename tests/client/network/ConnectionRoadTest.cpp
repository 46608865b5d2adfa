// The road from the account server over a gate server to game servers, against three loopback servers
// at once: the login, the hand-over to the gate, the access codes and the switches between game servers.
#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/cCliAccount.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"

#include "net/SystemInfo.h"
#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

using nettest::MessageRecorder;
using nettest::NetworkTest;
using test::PeerFrame;

namespace {

// "인증 코드 송신 완료" (access code sent) in code page 949.
const std::string kAccessCodeSent = "\xC0\xCE\xC1\xF5 \xC4\xDA\xB5\xE5 \xBC\xDB\xBD\xC5 \xBF\xCF\xB7\xE1";

// The login the account server must receive, up to the code page (the end of editions other than 3).
test::ByteWriter LoginUpToCodePage(const std::string& channel, const std::string& user, const std::string& password)
{
    test::ByteWriter login;
    login.U32(protocol::FixedClientWord)
        .ShortText(channel)
        .ShortText(user)
        .ShortText(password)
        .ShortText(GetCpuName())
        .ShortText(GetDisplayAdapterName())
        .I32(static_cast<int32_t>(static_cast<uint32_t>(GetPhysicalMemorySize() / 1024)))
        .ShortText(GetOsDescription())
        .ShortText(GetDirectXVersion())
        .U32(GetACP());
    return login;
}

std::vector<uint8_t> AccessCode(int port, uint32_t value1, uint32_t value2)
{
    return test::ByteWriter().U32((static_cast<uint32_t>(port) ^ value2) | value1).U32(value1).U32(value2).Data();
}

class ConnectionRoad : public NetworkTest
{
};

} // namespace

TEST_F(ConnectionRoad, RunsFromTheLoginOverTheGateToOneGameServerAfterAnother)
{
    const std::string user = Cp949(L"테스터");
    m_config->SetUserID(user.c_str());
    m_config->SetPassword("pass word");
    m_config->SetChannelCode("CH01");
    auto account = MakeServer();
    auto gateA = MakeServer();
    auto gateB = MakeServer();
    auto game = MakeServer();
    const nettest::LogTail log;

    // The login, sent when the handshake is confirmed, then the wait box.
    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port()));
    EXPECT_EQ(net::KIND_ACCOUNT, net::g_nKind);
    cCliAccount* const accountClient = net::g_pAccount;
    ASSERT_NE(nullptr, accountClient);
    EXPECT_EQ(accountClient, net::g_pActive);
    PeerFrame login;
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    EXPECT_EQ(LoginUpToCodePage("CH01", user, "pass word").Data(), login.payload) << "edition 2 sends no token";
    EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, MessageRecorder::Printed());

    // Two hand-overs in one burst: the switch runs once, after both, to the second gate.
    const uint32_t value1 = 0x00050000;
    const uint32_t value2 = 0x1234A5C3;
    ASSERT_TRUE(account->SendBurst(
        {nettest::GateServerInfo(7, 9, "127.0.0.1", static_cast<uint32_t>(gateA->Port())),
         nettest::GateServerInfo(value1, value2, "127.0.0.1", static_cast<uint32_t>(gateB->Port()))}));
    Sleep(300); // both frames are in before the pump that dispatches them
    net::update();
    EXPECT_EQ(net::KIND_GATE, net::g_nKind);
    EXPECT_EQ(net::SWITCH_NONE, net::g_nSwitchRequest);
    cCliGate* const gateClient = net::g_pGate;
    ASSERT_NE(nullptr, gateClient);
    EXPECT_EQ(gateClient, net::g_pActive);
    EXPECT_EQ(gateB->Port(), gateClient->GetPort());

    PeerFrame access;
    ASSERT_TRUE(gateB->WaitForFrameOfType(protocol::TypeAccessCode, access, nettest::kWaitMs));
    EXPECT_EQ(AccessCode(gateB->Port(), value1, value2), access.payload);
    EXPECT_EQ(0, gateA->ConnectionCount());
    EXPECT_EQ(1, gateB->ConnectionCount());
    EXPECT_NE(std::string::npos, log.Tail().find("cCliGate::SendAccessCode " + kAccessCodeSent));

    // The account client was closed on purpose and stays the current account client.
    EXPECT_TRUE(account->WaitUntilClientClosed(nettest::kWaitMs));
    EXPECT_EQ(accountClient, net::g_pAccount);
    EXPECT_EQ(nullptr, net::g_pAccountTmp);
    EXPECT_TRUE(accountClient->IsClosingOnPurpose());

    // The gate's two 1703 in one burst switch once to the game server, which gets the game access code.
    std::string serverName = "a";
    for (int i = 0; i < 49; ++i)
        serverName += Cp949(L"가");
    ASSERT_EQ(99u, serverName.size());
    net::SetGameServerName(serverName.c_str());
    ASSERT_TRUE(net::SetSwitchEndpoint("127.0.0.1", static_cast<uint32_t>(game->Port()), "test"));
    ASSERT_TRUE(gateB->WaitForSession(nettest::kWaitMs));
    ASSERT_TRUE(gateB->SendBurst({nettest::EnterGame(), nettest::EnterGame()}));

    PeerFrame gameAccess;
    ASSERT_TRUE(game->WaitForFrameOfType(protocol::TypeAccessCode, gameAccess, nettest::kWaitMs));
    std::vector<uint8_t> expected = AccessCode(game->Port(), value1, value2);
    test::ByteWriter fixedWord;
    fixedWord.U32(protocol::FixedClientWord);
    expected.insert(expected.end(), fixedWord.Data().begin(), fixedWord.Data().end());
    EXPECT_EQ(expected, gameAccess.payload);
    PumpFor(200);
    EXPECT_EQ(1, game->ConnectionCount()) << "one switch for two 1703";
    EXPECT_EQ(net::KIND_GAME, net::g_nKind);
    cCliGame* const firstGame = net::g_pGame;
    ASSERT_NE(nullptr, firstGame);
    EXPECT_EQ(firstGame, net::g_pActive);
    EXPECT_EQ(serverName.substr(0, 31), firstGame->GetServerName()) << "cut to the 32-byte name area";
    EXPECT_EQ(gateClient, net::g_pGate);
    EXPECT_TRUE(gateClient->IsClosingOnPurpose());
    EXPECT_EQ(nullptr, net::g_pGameTmp);

    // After a portal success (which closes the dispatch gate) each further 1703 from the game side switches to a
    // new game client and parks the one before.
    ASSERT_TRUE(game->WaitForSession(nettest::kWaitMs));
    net::g_bDispatchGate = 0;
    ASSERT_TRUE(game->SendFrame(protocol::TypeEnterGame, {}));
    ASSERT_TRUE(game->WaitForConnectionCount(2, nettest::kWaitMs));
    ASSERT_TRUE(game->WaitForFrameOfType(protocol::TypeAccessCode, gameAccess, nettest::kWaitMs));
    EXPECT_EQ(2, gameAccess.connection);
    cCliGame* const secondGame = net::g_pGame;
    EXPECT_NE(firstGame, secondGame);
    EXPECT_EQ(firstGame, net::g_pGameTmp);

    ASSERT_TRUE(game->WaitForSession(nettest::kWaitMs));
    net::g_bDispatchGate = 0;
    ASSERT_TRUE(game->SendFrame(protocol::TypeEnterGame, {}));
    ASSERT_TRUE(game->WaitForConnectionCount(3, nettest::kWaitMs));
    ASSERT_TRUE(game->WaitForFrameOfType(protocol::TypeAccessCode, gameAccess, nettest::kWaitMs));
    EXPECT_EQ(3, gameAccess.connection);
    EXPECT_EQ(secondGame, net::g_pGameTmp);
    EXPECT_NE(secondGame, net::g_pGame);

    PumpFor(200);
    EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, MessageRecorder::Printed()) << "no switch is a lost connection";
}

TEST_F(ConnectionRoad, EditionThreeSendsTheLaunchTokenFirstAndTheReloginTokenAfterwards)
{
    m_config->SetServiceType(3);
    m_config->SetUserID("user");
    m_config->SetPassword("pw");
    m_config->SetLoginToken("launch-token");
    g_bLoginTokenSent = 0;
    std::strcpy(g_WebLoginTexts.szReloginToken, "relogin-token");
    auto account = MakeServer();

    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port()));
    PeerFrame login;
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    EXPECT_EQ(LoginUpToCodePage("", "user", "pw").U8(0).FixedText("launch-token", 510).Data(), login.payload);
    EXPECT_EQ(1, g_bLoginTokenSent);

    net::g_pAccount->SendLoginStored();
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    EXPECT_EQ(LoginUpToCodePage("", "user", "pw").U8(1).FixedText("relogin-token", 510).Data(), login.payload);

    g_bLoginTokenSent = 0;
    g_WebLoginTexts = {};
}

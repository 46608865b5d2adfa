// The whole lobby road against loopback servers, driven by the events as the lobby screens would: the
// login, the server list and choice, the gate's character list, the selection and the hand-over to the
// game server.
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/cCliAccount.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"

#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using nettest::LobbyTest;
using nettest::WireCharacter;
using test::ByteWriter;
using test::PeerFrame;

namespace {

// The empty class gives the test a suite name of its own; the servers, the driver and the stored
// account come from the shared fixture.
class LobbyRoad : public LobbyTest
{
};

// One entry of the server list frame. Between the name and the front byte the frame carries three
// state bytes, which the test fills with the same values for every server.
struct ListedServer
{
    uint32_t id;
    std::string name;
    uint8_t front;
};

// Builds the three words a client opens its connection with. The port is hidden in the first one:
// for port 50000 (0xC350) with value2 0xC35A the XOR gives 0x000A, and the OR with value1
// 0x00300000 gives 0x0030000A. Both values follow in the clear, so the receiver can undo the steps
// as long as value1 shares no bits with the XOR result.
std::vector<uint8_t> AccessCode(int port, uint32_t value1, uint32_t value2)
{
    return ByteWriter().U32((static_cast<uint32_t>(port) ^ value2) | value1).U32(value1).U32(value2).Data();
}

} // namespace

TEST_F(LobbyRoad, RunsFromTheLoginOverTheServerListAndTheCharactersToTheGameServer)
{
    // The account settings remember the server "b" (stored in another case than the list's "B").
    m_config->SetUserID("tester");
    m_config->SetPassword("pw");
    m_resist->LoadAccount(L"tester");
    std::wcscpy(m_resist->m_AccountG.szServerName, L"b");
    // The id is saved as 0, so the 12 expected later can come only from matching the stored name
    // against the list.
    m_resist->m_AccountG.nServerID = 0;
    m_resist->SaveAccount();
    // The name is wiped in memory after the save. Finding "b" there again at the end shows that
    // the login read it back from the account's file.
    m_resist->m_AccountG.szServerName[0] = L'\0';

    auto account = MakeServer();
    auto gate = MakeServer();
    auto game = MakeServer();
    // The set bits lie above the lowest 16, where neither a port nor value2 reaches, so the OR in
    // the access code loses nothing of the port.
    const uint32_t value1 = 0x00300000;
    const uint32_t value2 = 0x0000C35A;

    account->SetReply(protocol::TypeLogin, {nettest::Frame(protocol::TypeLogin, ByteWriter().U32(0).U8(1))});
    // B and C carry the front flag. Putting each front server before those already placed gives C,
    // B; A and D follow as sent, so the client must show C, B, A, D.
    const std::vector<ListedServer> listed = {{11, "A", 0}, {12, "B", 1}, {13, "C", 1}, {14, "D", 0}};
    ByteWriter list;
    list.U8(static_cast<uint8_t>(listed.size()));
    for (const ListedServer& server : listed)
        list.U32(server.id).ShortText(server.name).U8(1).U8(2).U8(3).U8(server.front);
    // Three texts close the frame after the last server; the middle one is the token for a later
    // login.
    list.ShortText("web-1").ShortText("relogin").ShortText("web-2");
    account->SetReply(protocol::TypeServerList, {nettest::Frame(protocol::TypeServerList, list)});
    // One request is answered by two frames: the result, which fires its own event, and the gate's
    // address with the two values of the access code.
    account->SetReply(protocol::TypeSelectServer,
                      {nettest::Frame(protocol::TypeSelectServer, ByteWriter().I32(0)),
                       nettest::GateServerInfo(value1, value2, "127.0.0.1", static_cast<uint32_t>(gate->Port()))});

    WireCharacter first;
    first.slot = 0;
    first.mapID = 3;
    first.tamerType = 80001;
    first.tamerLevel = 12;
    first.tamerName = Cp949(L"테이머");
    // The pattern runs 0, 7, 14 up to 252 and then wraps to 3, so equipment bytes that arrive
    // shifted do not compare equal.
    for (size_t i = 0; i < first.equipment.size(); ++i)
        first.equipment[i] = static_cast<uint8_t>(i * 7);
    first.partnerType = 31001;
    first.partnerLevel = 9;
    first.partnerName = "Pelko";
    first.partnerValue1 = 0x1234;
    first.partnerValue2 = 0x5678;
    WireCharacter second = first;
    second.slot = 1;
    second.tamerName = "Second_1";
    second.equipment.assign(720, 0xAB);
    ByteWriter characters;
    first.Write(characters);
    second.Write(characters);
    // The records have no count in front of them; this byte in place of another record ends the
    // list.
    characters.U8(protocol::CharacterListEnd);
    // The gate sends the characters in answer to the access code, so the client does not ask for
    // them separately.
    gate->SetReply(protocol::TypeAccessCode, {nettest::Frame(protocol::TypeCharacterList, characters)});
    const std::string gameServerName = Cp949(L"게임 서버 1");
    gate->SetReply(protocol::TypeTamerSelect,
                   {nettest::Frame(protocol::TypeTamerSelectSuccess, ByteWriter()
                                                                         .ShortText("127.0.0.1")
                                                                         .U32(static_cast<uint32_t>(game->Port()))
                                                                         .U32(37)
                                                                         .ShortText(gameServerName))});
    gate->SetReply(protocol::TypeEnterGame, {nettest::EnterGame()});

    // The lobby: list after the login, choose C, select slot 1, then enter the game on the gate.
    m_driver->Then(GE_LOGIN_RESULT, [] { net::g_pAccount->SendServerListRequest(); });
    m_driver->Then(GE_SERVER_LIST, [this] {
        // A failing ASSERT leaves just this lambda. No server would then be chosen, and the wait
        // for the game server's frame below would fail as well.
        ASSERT_EQ(4u, m_driver->servers.size());
        EXPECT_TRUE(net::g_pAccount->SendSelectServer(m_driver->servers.front().nServerID)) << "the first listed: C";
    });
    m_driver->Then(GE_CHARACTER_LIST, [] { net::g_pGate->SendTamerSelect(1); });
    m_driver->Then(GE_TAMER_SELECT_SUCCESS, [] { net::g_pGate->SendEnterGame(); });

    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port()));
    PeerFrame access;
    // This is the last frame of the road, with three connections made before it, hence the triple
    // wait. The checks below read what the driver and the servers recorded on the way.
    ASSERT_TRUE(game->WaitForFrameOfType(protocol::TypeAccessCode, access, 3 * nettest::kWaitMs));

    // The login answer.
    EXPECT_EQ(protocol::TypeLogin, m_driver->login.nType);
    EXPECT_EQ(0, m_driver->login.nResult);
    EXPECT_EQ(1, m_driver->login.nSecondPassState);

    // The list: front servers first in the reverse of their order, then the others in theirs.
    std::vector<std::wstring> names;
    for (const sSERVER_INFO& server : m_driver->servers) {
        names.push_back(server.strName);
        // No byte of the sent entries is 5, so the client fills both extras itself, alike for
        // front and other servers.
        EXPECT_EQ(5, server.nExtra1);
        EXPECT_EQ(5, server.nExtra2);
        EXPECT_EQ(1, server.nState1);
        EXPECT_EQ(2, server.nState2);
        EXPECT_EQ(3, server.nState3);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"B", L"A", L"D"}), names);
    EXPECT_EQ(12, m_resist->m_AccountG.nServerID) << "the stored name \"b\" finds B";
    EXPECT_STREQ(L"b", m_resist->m_AccountG.szServerName) << "read from the account's file";
    EXPECT_STREQ("web-1", g_WebLoginTexts.szText1);
    EXPECT_STREQ("relogin", g_WebLoginTexts.szReloginToken);
    EXPECT_STREQ("web-2", g_WebLoginTexts.szText2);

    // The choice and its answer.
    PeerFrame select;
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeSelectServer, select, nettest::kWaitMs));
    EXPECT_EQ(ByteWriter().I32(13).Data(), select.payload) << "C's id";
    EXPECT_EQ(0, m_driver->selectResult);

    // The gate: the access code, the characters, the selection.
    PeerFrame gateAccess;
    ASSERT_TRUE(gate->WaitForFrameOfType(protocol::TypeAccessCode, gateAccess, nettest::kWaitMs));
    EXPECT_EQ(AccessCode(gate->Port(), value1, value2), gateAccess.payload);
    ASSERT_EQ(2u, m_driver->characters.size());
    first.ExpectEntry(m_driver->characters.front());
    second.ExpectEntry(m_driver->characters.back());
    PeerFrame tamerSelect;
    ASSERT_TRUE(gate->WaitForFrameOfType(protocol::TypeTamerSelect, tamerSelect, nettest::kWaitMs));
    EXPECT_EQ(ByteWriter().I32(1).Data(), tamerSelect.payload);
    // The success event brings no data; what the gate answered is found in the net globals checked
    // below.
    EXPECT_TRUE(m_driver->selectSuccessPayloadWasNull);
    PeerFrame enter;
    ASSERT_TRUE(gate->WaitForFrameOfType(protocol::TypeEnterGame, enter, nettest::kWaitMs));
    EXPECT_TRUE(enter.payload.empty());

    // The game server: its access code, and what the selection stored.
    EXPECT_EQ(ByteWriter()
                  .U32((static_cast<uint32_t>(game->Port()) ^ value2) | value1)
                  .U32(value1)
                  .U32(value2)
                  .U32(protocol::FixedClientWord)
                  .Data(),
              access.payload);
    EXPECT_EQ(net::KIND_GAME, net::g_nKind);
    EXPECT_EQ(37u, net::g_nMapID);
    EXPECT_EQ(gameServerName, std::string(net::g_szGameServerName));
    ASSERT_NE(nullptr, net::g_pGame);
    EXPECT_EQ(gameServerName, std::string(net::g_pGame->GetServerName()));

    // The selection result is expected although no handler waits for it: the driver notes events
    // whether or not a step follows them.
    const std::vector<int> expectedOrder = {GE_LOGIN_RESULT, GE_SERVER_LIST, GE_SERVER_SELECT_RESULT, GE_CHARACTER_LIST,
                                            GE_TAMER_SELECT_SUCCESS};
    EXPECT_EQ(expectedOrder, m_driver->Order());
    EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, nettest::MessageRecorder::Printed()) << "the login's wait box";
    EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, nettest::MessageRecorder::Closed()) << "closed by the list";
}

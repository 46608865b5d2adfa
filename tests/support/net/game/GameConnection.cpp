/*
 * Runs the game client against a loopback peer in the test's own process. SetUp() puts up the
 * event manager and the fakes, connects and notes the dispatch counter; Send() and SendBurst()
 * raise the expected count by the frames sent, and WaitDispatched() updates the network until the
 * counter has caught up. Frames going the other way are taken from the peer in order by
 * ExpectNext(). The client works through globals, so TearDown() has to put them back for the next
 * test.
 */
#include "GameConnection.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"

#include "net/NetText.h"
#include "net/WireProtocol.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace test {

// ---------------------------------------------------------------- PayloadBuilder

PayloadBuilder& PayloadBuilder::Str(const std::wstring& text)
{
    std::string narrow;
    ToNarrowString(text, narrow, 949);
    return Text(narrow);
}

// ---------------------------------------------------------------- GameEventLog

GameEventLog::GameEventLog(std::vector<int> ids)
{
    for (int id : ids) {
        // Each listener is held by pointer, because its address is registered as the event's owner
        // and must not change when the vector grows.
        m_listeners.push_back(std::make_unique<Listener>(Listener{this, id}));
        g_pGameEventMng->AddEvent(id, m_listeners.back().get(), &Listener::On);
    }
}

GameEventLog::~GameEventLog()
{
    if (g_pGameEventMng == nullptr)
        return;
    for (const auto& listener : m_listeners)
        g_pGameEventMng->RemoveOwnerEvents(listener.get());
}

void GameEventLog::Listener::On(void* payload)
{
    // Recorded before the inspectors run, so Count() inside an inspector includes the present
    // event. The payload is not kept; an inspector copies what it needs.
    log->m_fired.push_back(id);
    for (const auto& inspect : log->inspectors)
        inspect(id, payload);
}

int GameEventLog::Count(int id) const
{
    return static_cast<int>(std::count(m_fired.begin(), m_fired.end(), id));
}

// ---------------------------------------------------------------- GameConnectionTest

std::vector<int> GameConnectionTest::EventIds()
{
    // An event missing from this list is not recorded, and its Count() stays 0. GE_SYSTEM_MESSAGE
    // must stay, as ReadyGameConnectionTest fills its lines from it.
    return {GE_INIT_GAME_DATA,         GE_SYSTEM_MESSAGE,         net::GE_PORTAL_LOADING,    net::GE_WAREHOUSE_SLOTS,
            net::GE_SHARE_STASH_SLOTS, net::GE_WAREHOUSE_VALUE,   net::GE_SHARE_STASH_VALUE, net::GE_CHANNEL_STATES,
            net::GE_CHANNEL,           net::GE_CHANNEL_CHANGED,   net::GE_ENCYCLOPEDIA_VALUE, net::GE_PARTY_INFO,
            net::GE_HATCH_VALUES,      net::GE_TACTICS_FLAG,      net::GE_MAP_CHANGED,       net::GE_MAIL_NOTICE,
            net::GE_UNION_STORE,       net::GE_NO_UNION_STORE,    net::GE_TITLE,             net::GE_ACHIEVE_VALUE,
            net::GE_QUEST_INFO,        net::GE_PCBANG_END,        net::GE_HATCH_DONE,        net::GE_ENCHANT_SUCCESS,
            net::GE_FLAG_INFO,         net::GE_FLAG_INFO_NONE,    net::GE_KILL_NOTICE,       net::GE_QUEST_TEXTS,
            net::GE_ENCHANT_VALUES,    net::GE_HIT_ATTACHED,      net::GE_HATCH_OUT,         net::GE_HATCH_RESULT,
            net::GE_TACTICS_GRADE,     net::GE_CARD,              net::GE_RIDE_LISTS,        net::GE_RIDE_VALUE,
            net::GE_CONDITION_TEXT,    net::GE_ACHIEVE_CHECK,     net::GE_VALUE_315,         net::GE_VALUE_316,
            net::GE_VALUE_317,         net::GE_PARTNER_DELETED,   net::GE_ARCHIVE_POSITION,
            net::GE_INFINITE_WAR_STATE, net::GE_INFINITE_WAR_TIME, net::GE_INFINITE_WAR_VALUE, net::GE_INFINITE_WAR_END,
            net::GE_INFINITE_WAR_RANK, net::GE_INFINITE_WAR_REWARD, net::GE_INFINITE_WAR_RANK_END};
}

void GameConnectionTest::SetUp()
{
    events = std::make_unique<GameEventMng>();
    resist = std::make_unique<cResist>();
    ports = std::make_unique<FakeGamePorts>();
    // Comes after the manager, through which the log's constructor registers its listeners.
    fired = std::make_unique<GameEventLog>(EventIds());
    printed = std::make_unique<FakeMessageBoxes>();
    printed->kOnCall = [this](const std::string& line) { ports->log.Add(line); };
    boxes = std::make_unique<MessageBoxRecorder>();
    peer = MakePeer();
    ASSERT_TRUE(net::start(net::KIND_GAME, peer->Address(), peer->Port()));
    PeerFrame access;
    ASSERT_TRUE(peer->WaitForFrameOfType(1706, access, kWaitMs)) << "the client sends its access code";
    // The counter is not reset here, so the test counts on from its present value: from 40, two
    // frames sent make 42 the goal.
    m_expected = cCliGame::GetDispatchCount();
}

void GameConnectionTest::TearDown()
{
    // The client goes first, while the peer and the fakes it may call still exist. The fakes then
    // go in the reverse order of their making.
    net::release();
    peer.reset();
    net::g_nKind = net::KIND_NONE;
    net::g_nSwitchRequest = net::SWITCH_NONE;
    net::g_szSwitchHost[0] = '\0';
    net::g_nSwitchPort = 0;
    net::g_szGameServerName[0] = '\0';
    net::g_nMapID = 0;
    net::g_bDispatchGate = 1;
    net::g_bFirstEntry = 1;
    g_nPlayMode = 1;
    g_nPrevMapID = 0;
    g_bFirstMove = 0;
    g_bPortalMove = 0;
    g_bChannelChange = 0;
    boxes.reset();
    printed.reset();
    fired.reset();
    ports.reset();
    resist.reset();
    events.reset();
    // A quit message a handler posted must not end a later test's loop.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

std::unique_ptr<LoopbackGameServer> GameConnectionTest::MakePeer()
{
    auto server = std::make_unique<LoopbackGameServer>(wire::CipherSeed);
    // Lets the peer update the client while it waits, since the client shares this process and
    // needs those updates to send what is waited for.
    server->SetPump([] { net::update(); });
    server->Serve();
    return server;
}

cCliGame& GameConnectionTest::Game()
{
    return *net::g_pGame;
}

void GameConnectionTest::Send(uint16_t type, const std::vector<uint8_t>& payload)
{
    SendBurst({PeerFrame{type, payload, 0}});
}

void GameConnectionTest::SendBurst(const std::vector<PeerFrame>& frames)
{
    ASSERT_TRUE(peer->SendBurst(frames));
    m_expected += static_cast<uint32_t>(frames.size());
}

bool GameConnectionTest::WaitDispatched()
{
    const uint32_t expected = m_expected;
    // The signed difference survives a wrap of the counter: with 2 expected and 0xFFFFFFFE reached
    // it is -4 and the wait goes on; at 2 it is 0 and the wait ends.
    return PumpUntil([expected] { return static_cast<int32_t>(cCliGame::GetDispatchCount() - expected) >= 0; });
}

bool PumpNetworkUntil(const std::function<bool()>& condition, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Update and condition come before the deadline test, so even a timeout of 0 gives them
        // one try.
        net::update();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(1);
    }
}

bool GameConnectionTest::PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs)
{
    return PumpNetworkUntil(condition, timeoutMs);
}

void GameConnectionTest::ExpectNext(uint16_t type, const std::vector<uint8_t>& bytes)
{
    PeerFrame frame;
    ASSERT_TRUE(peer->WaitForFrame(frame, kWaitMs)) << "a frame of type " << type;
    EXPECT_EQ(type, frame.type);
    EXPECT_EQ(bytes, frame.payload) << "type " << frame.type;
}

void GameConnectionTest::ExpectNothingBeforeMarker()
{
    // Frames are taken in the order sent, so one sent earlier is met in place of the marker and
    // fails the comparison of types.
    Game().SendMisc_1088();
    ExpectNext(protocol::TypeMisc1088, {});
}

void GameConnectionTest::MakeReady()
{
    Game().SetClientReady();
}

void ReadyGameConnectionTest::SetUp()
{
    GameConnectionTest::SetUp();
    MakeReady();
    // The id is tested before the cast, since the payload's type depends on the event.
    fired->inspectors.push_back([this](int id, void* payload) {
        if (id == GE_SYSTEM_MESSAGE)
            lines.push_back(*static_cast<sCHAT_MSG*>(payload));
    });
    // What connecting and MakeReady() caused is dropped, so the test sees just what follows.
    ports->log.Clear();
    fired->Clear();
    printed->kPrinted.clear();
}

void GameConnectionTest::Deliver(uint16_t type, const PayloadBuilder& payload)
{
    Send(type, payload);
    ASSERT_TRUE(WaitDispatched());
}

} // namespace test

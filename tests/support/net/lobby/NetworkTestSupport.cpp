/*
 * Gives each network test fresh shell objects, recorders for what the protocol clients print,
 * close and raise, and a net:: layer that is reset afterwards. The recorders hook in when
 * constructed, so SetUp creates the event manager before the event recorder, and TearDown releases
 * the network while all of them still exist. Loopback servers get net::update as their pump, which
 * lets the client advance while a test waits on the server.
 */
#include "support/net/lobby/NetworkTestSupport.h"

#include "support/net/game/GameConnection.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include "net/NetText.h"

namespace nettest {

namespace {

// The innermost living recorder. Recorders form a stack through m_pOuter, and the static accessors
// read the top one.
MessageRecorder* s_pRecorder = nullptr;

} // namespace

// ---------------------------------------------------------------- MessageRecorder

MessageRecorder::MessageRecorder() : m_pOuter(s_pRecorder)
{
    s_pRecorder = this;
    // The hook captures this, so a recorder must stay at its address. A null argument still adds a
    // 0, which keeps the entries in step with the printed codes; a real value of 0 looks the same.
    m_kHooks.kOnPrint = [this](int, void* P1) {
        m_kFirstArguments.push_back(P1 != nullptr ? *static_cast<const uint32_t*>(P1) : 0);
    };
}

MessageRecorder::~MessageRecorder()
{
    // Recorders must be destroyed in the reverse order of their creation, or this would make an
    // outer or dead one current.
    s_pRecorder = m_pOuter;
}

// The records are read while the fixture's recorder lives.
MessageRecorder& MessageRecorder::Current()
{
    return *s_pRecorder;
}

std::vector<int>& MessageRecorder::Printed()
{
    return Current().m_kHooks.kPrinted;
}

std::vector<uint32_t>& MessageRecorder::FirstArguments()
{
    return Current().m_kFirstArguments;
}

std::vector<int>& MessageRecorder::Closed()
{
    return Current().m_kHooks.kClosed;
}

bool& MessageRecorder::WindowManagerUp()
{
    return Current().m_kWindows.bWindowManagerUp;
}

// ---------------------------------------------------------------- EventRecorder

EventRecorder::EventRecorder()
{
    g_pGameEventMng->AddEvent(GE_ACCOUNT_CONNECT_RESULT, this, &EventRecorder::OnAccountConnectResult);
    g_pGameEventMng->AddEvent(GE_CHAT_NOTICE, this, &EventRecorder::OnNotice);
}

EventRecorder::~EventRecorder()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void EventRecorder::Note(int id, void* payload)
{
    // Only whether the payload was null is kept, not the pointer, so nothing here depends on how
    // long the payload lives.
    m_events.emplace_back(id, payload == nullptr);
}

void EventRecorder::OnNotice(void* payload)
{
    Note(GE_CHAT_NOTICE, payload);
    const auto* pStream = static_cast<const ContentsStream*>(payload);
    // Copies everything written so far, from the start of the stream to its write position, and
    // replaces the previous notice. This happens before the callback, so onNotice already sees the
    // new bytes.
    noticeStream.assign(pStream->GetData(), pStream->GetData() + pStream->GetWritePos());
    if (onNotice)
        onNotice();
}

int EventRecorder::Count(int id) const
{
    int count = 0;
    for (const auto& event : m_events)
        count += event.first == id ? 1 : 0;
    return count;
}

// Searches from the newest event backwards, so the latest one with this id decides. An id that
// never came also gives false, so check Count as well.
bool EventRecorder::LastPayloadWasNull(int id) const
{
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
        if (it->first == id)
            return it->second;
    return false;
}

// ---------------------------------------------------------------- NetworkTest

void NetworkTest::SetUp()
{
    m_config = std::make_unique<CServiceConfig>();
    m_config->SetServiceType(2);
    m_events = std::make_unique<GameEventMng>();
    m_flows = std::make_unique<CFlowMgr>();
    m_flows->Init();
    m_messages = std::make_unique<MessageRecorder>();
    m_recorded = std::make_unique<EventRecorder>();
}

void NetworkTest::TearDown()
{
    // The network goes first, so that whatever the clients report while closing still finds the
    // event manager and the recorders. The rest follows in the reverse order of SetUp.
    ResetNetwork();
    m_recorded.reset();
    m_messages.reset();
    m_flows.reset();
    m_events.reset();
    m_config.reset();
}

std::unique_ptr<test::LoopbackGameServer> NetworkTest::MakeServer()
{
    return MakePumpedServer();
}

std::unique_ptr<test::LoopbackGameServer> NetworkTest::MakeServer(int port, bool listenNow)
{
    return MakePumpedServer(port, listenNow);
}

// ---------------------------------------------------------------- the network layer

void ResetNetwork()
{
    // Released before the globals are reset, so that any value changed during the release is
    // overwritten below.
    net::release();
    net::g_nKind = net::KIND_NONE;
    net::g_nSwitchRequest = net::SWITCH_NONE;
    net::g_szSwitchHost[0] = '\0';
    net::g_nSwitchPort = 0;
    net::g_nAccessValue1 = 0;
    net::g_nAccessValue2 = 0;
    net::g_szGameServerName[0] = '\0';
    net::g_nMapID = 0;
    // Unlike the other values, this one is on in the starting state.
    net::g_bDispatchGate = 1;
    // A quit message a failing start posted must not end a later test's loop.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

std::unique_ptr<test::LoopbackGameServer> MakePumpedServer(int port, bool listenNow)
{
    auto server = std::make_unique<test::LoopbackGameServer>(wire::CipherSeed, port, listenNow);
    server->SetPump([] { net::update(); });
    server->Serve();
    return server;
}

bool NetworkTest::PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs)
{
    return test::PumpNetworkUntil(condition, timeoutMs);
}

// The condition never holds, so the pump runs for the whole time; the resulting false is no
// failure and is dropped.
void NetworkTest::PumpFor(uint32_t milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

std::string NetworkTest::NetworkErrorText()
{
    char szText[kNetworkErrorSize];
    CopyNetworkError(szText, sizeof(szText));
    return szText;
}

std::string NetworkTest::Cp949(const std::wstring& text)
{
    std::string narrow;
    ToNarrowString(text, narrow, 949);
    return narrow;
}

test::PeerFrame GateServerInfo(uint32_t value1, uint32_t value2, const std::string& host, uint32_t port)
{
    // The port goes out as 32 bits and comes after the host text.
    test::ByteWriter payload;
    payload.U32(value1).U32(value2).ShortText(host).U32(port);
    return test::PeerFrame{protocol::TypeGateServerInfo, payload.Data()};
}

test::PeerFrame EnterGame()
{
    return test::PeerFrame{protocol::TypeEnterGame, {}};
}

} // namespace nettest

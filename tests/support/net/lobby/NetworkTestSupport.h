#pragma once
// What the tests of the protocol clients and of the screens above them share: recorders for the message
// codes and the game events the clients produce, the one reset of the net:: layer after a test, a fixture
// that gives each test the shell's objects and a clean net:: layer, and the loopback servers pumped
// through net::update.

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"

#include "client/shell/CServiceConfig.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWindows.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"

#include "net/WireProtocol.h"
#include "net/client/cClient.h"
#include "support/ByteWriter.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

constexpr uint32_t kWaitMs = 5000;
// The gate and game starts try five connects 999 ms apart: a failing start takes about four seconds.
constexpr uint32_t kRetryWaitMs = 15000;

// The message codes printed and the boxes closed through the shell's message-box service (its recording
// fake), and the window manager the shell's window service reports (its recording fake).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    static std::vector<int>& Printed();
    // For each printed code, the 32-bit value its first argument points to (0 without one).
    static std::vector<uint32_t>& FirstArguments();
    static std::vector<int>& Closed();
    static bool& WindowManagerUp();

private:
    static MessageRecorder& Current();

    MessageRecorder* m_pOuter;
    test::FakeMessageBoxes m_kHooks;
    test::FakeWindows m_kWindows;
    std::vector<uint32_t> m_kFirstArguments;
};

// Game events by id: how often each came, and for 36 the bytes of its stream.
class EventRecorder
{
public:
    EventRecorder();
    ~EventRecorder();

    int Count(int id) const;
    bool LastPayloadWasNull(int id) const;
    std::vector<uint8_t> noticeStream; // the bytes of the last game event 36
    std::function<void()> onNotice;    // runs inside the handler of game event 36

    void OnAccountConnectResult(void* payload) { Note(0, payload); }
    void OnNotice(void* payload);

private:
    void Note(int id, void* payload);
    std::vector<std::pair<int, bool>> m_events; // id, payload was null
};

// Releases everything net:: holds and puts its state back as at start-up (no kind, no switch request, no
// access values, the gate dispatching); a quit message a failing start posted is taken out of the queue.
void ResetNetwork();

// The shell's objects, the recorders and a clean net:: layer for each test; everything net:: holds is
// released after it.
// A loopback server that serves by itself and is pumped through net::update.
std::unique_ptr<test::LoopbackGameServer> MakePumpedServer(int port = 0, bool listenNow = true);

class NetworkTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A loopback server that serves by itself and is pumped through net::update.
    std::unique_ptr<test::LoopbackGameServer> MakeServer();
    std::unique_ptr<test::LoopbackGameServer> MakeServer(int port, bool listenNow);

    // Pumps net::update until the condition holds or the time is up; the condition's last answer.
    static bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs = kWaitMs);
    static void PumpFor(uint32_t milliseconds);
    static std::string NetworkErrorText();
    // The code page 949 form of a text.
    static std::string Cp949(const std::wstring& text);

    std::unique_ptr<CServiceConfig> m_config;
    std::unique_ptr<GameEventMng> m_events;
    std::unique_ptr<CFlowMgr> m_flows;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<EventRecorder> m_recorded;
};

// The account server's hand-over (901).
test::PeerFrame GateServerInfo(uint32_t value1, uint32_t value2, const std::string& host, uint32_t port);
test::PeerFrame EnterGame(); // 1703

} // namespace nettest

#pragma once
// A live game connection for tests of the game protocol and of the libraries above it (world, lobby,
// windows): a loopback game server (support/net/LoopbackGameServer) reached through
// net::start(KIND_GAME, ...), the shell objects the handlers use (the game-event bus, the settings
// object), the recording fakes of the four ports (GamePorts.h), and recorders of game events, printed
// message codes and message boxes. Frames the test sends are counted, so WaitDispatched() can wait until
// the client has taken every one of them.

#include "GamePorts.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/net/LoopbackGameServer.h"

#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cCliGame;

namespace test {

// Message fields of the game protocol over ByteWriter: the integers, `str` from a UTF-16 text in code
// page 949 (Str) or as given (Text), fixed records (Rec) and blocks of one byte value.
class PayloadBuilder
{
public:
    PayloadBuilder& U8(uint8_t v) { return Put(m_bytes.U8(v)); }
    PayloadBuilder& U16(uint16_t v) { return Put(m_bytes.U16(v)); }
    PayloadBuilder& U32(uint32_t v) { return Put(m_bytes.U32(v)); }
    PayloadBuilder& U64(uint64_t v) { return Put(m_bytes.U64(v)); }
    PayloadBuilder& I8(int8_t v) { return Put(m_bytes.I8(v)); }
    PayloadBuilder& I16(int16_t v) { return Put(m_bytes.I16(v)); }
    PayloadBuilder& I32(int32_t v) { return Put(m_bytes.I32(v)); }
    PayloadBuilder& I64(int64_t v) { return Put(m_bytes.I64(v)); }
    PayloadBuilder& F32(float v) { return Put(m_bytes.F32(v)); }
    PayloadBuilder& Zeros(size_t count) { return Put(m_bytes.Zeros(count)); }
    PayloadBuilder& Text(std::string_view bytes) { return Put(m_bytes.ShortText(bytes)); }
    PayloadBuilder& Str(const std::wstring& text); // code page 949, as `str`
    template <typename T> PayloadBuilder& Rec(const T& record) { return Put(m_bytes.Record(record)); }
    PayloadBuilder& Block(size_t size, uint8_t value = 0)
    {
        for (size_t i = 0; i < size; ++i)
            m_bytes.U8(value);
        return *this;
    }

    const std::vector<uint8_t>& Data() const { return m_bytes.Data(); }
    size_t Size() const { return m_bytes.Size(); }

private:
    PayloadBuilder& Put(ByteWriter&) { return *this; }
    ByteWriter m_bytes;
};

// The game events fired while it lives, in order; a test may look into a payload as it fires.
class GameEventLog
{
public:
    explicit GameEventLog(std::vector<int> ids);
    ~GameEventLog();
    GameEventLog(const GameEventLog&) = delete;
    GameEventLog& operator=(const GameEventLog&) = delete;

    const std::vector<int>& Fired() const { return m_fired; }
    void Clear() { m_fired.clear(); }
    int Count(int id) const;
    std::vector<std::function<void(int id, void* payload)>> inspectors;

private:
    struct Listener
    {
        GameEventLog* log;
        int id;
        void On(void* payload);
    };
    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::vector<int> m_fired;
};

// Runs the network library's frame step until the condition holds or the time runs out; the condition's
// last answer.
bool PumpNetworkUntil(const std::function<bool()>& condition, uint32_t timeoutMs);

// The fixture. SetUp starts a game connection to a first peer and waits for its access code (1706).
class GameConnectionTest : public testing::Test
{
protected:
    static constexpr uint32_t kWaitMs = 5000;
    // The events the log records: every event the entry messages fire.
    static std::vector<int> EventIds();

    void SetUp() override;
    void TearDown() override;

    // A second serving peer, pumped like the first.
    std::unique_ptr<LoopbackGameServer> MakePeer();
    cCliGame& Game();
    // Sends frames to the client in one burst and counts them.
    void Send(uint16_t type, const PayloadBuilder& payload) { Send(type, payload.Data()); }
    void Send(uint16_t type, const std::vector<uint8_t>& payload = {});
    void SendBurst(const std::vector<PeerFrame>& frames);
    // Pumps until every frame sent was dispatched; false when the time ran out.
    bool WaitDispatched();
    // Pumps until the condition holds; its last answer.
    static bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs = kWaitMs);
    // The client's ready flag (set by the entry position in play).
    void MakeReady();
    // The next frame the server receives has this type and these bytes.
    void ExpectNext(uint16_t type, const std::vector<uint8_t>& bytes);
    // Sends one frame and waits until it was dispatched.
    void Deliver(uint16_t type, const PayloadBuilder& payload = {});
    // Nothing reached the server before a marker frame (1088) sent now: the sends before it left nothing.
    void ExpectNothingBeforeMarker();

    std::unique_ptr<GameEventMng> events;
    std::unique_ptr<cResist> resist;
    std::unique_ptr<FakeGamePorts> ports;
    std::unique_ptr<GameEventLog> fired;
    std::unique_ptr<FakeMessageBoxes> printed; // the codes printed (kPrinted); its trail goes to ports->log
    std::unique_ptr<MessageBoxRecorder> boxes;
    std::unique_ptr<LoopbackGameServer> peer;

private:
    uint32_t m_expected = 0; // the dispatch count once every frame sent is taken
};

// The fixture with the client ready and the records empty; the chat lines (event 35) it sees are kept.
class ReadyGameConnectionTest : public GameConnectionTest
{
protected:
    void SetUp() override;

    std::vector<sCHAT_MSG> lines;
};

} // namespace test

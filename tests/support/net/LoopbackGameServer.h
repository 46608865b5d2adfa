#pragma once
// A server on 127.0.0.1 that speaks the client library's wire protocol, for tests of cClient and of the
// protocol clients built on it. It listens on a free port, takes one connection at a time, sends frames
// the test asks for (enciphered once a keyed session is open, as a real server does) and collects every
// frame the client sends, deciphered and checked, in order.
//
// It shares the wire constants (net/WireProtocol.h) and the cipher state (cCipherState) with the client,
// so both ends always agree on the numbers; what it checks is the framing, the order and the content.
//
// Waiting: the client dispatches on the test's thread (cClient::Update), so every wait of this class calls
// the pump set with SetPump between looks, and never blocks longer than the timeout it is given.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class cCipherState;

namespace test {

// One frame received from the client, plain: its type and the bytes between the type and the check word.
struct PeerFrame
{
    uint16_t type = 0;
    std::vector<uint8_t> payload;
};

// Reads a received payload field by field (little-endian). Reading past the end gives zeros and marks the
// reader as overrun.
class PayloadReader
{
public:
    explicit PayloadReader(const std::vector<uint8_t>& payload) : m_payload(payload) {}

    uint8_t U8() { return static_cast<uint8_t>(Read(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Read(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Read(4)); }
    uint64_t U64() { return Read(8); }
    size_t Remaining() const { return m_offset <= m_payload.size() ? m_payload.size() - m_offset : 0; }
    bool Overrun() const { return m_overrun; }

private:
    uint64_t Read(size_t size);

    const std::vector<uint8_t>& m_payload;
    size_t m_offset = 0;
    bool m_overrun = false;
};

class LoopbackGameServer
{
public:
    explicit LoopbackGameServer(int cipherSeed); // the seed the client passes to SetupCipher
    ~LoopbackGameServer();

    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    bool IsListening() const { return m_listener != ~uintptr_t{0}; }
    const char* Address() const { return "127.0.0.1"; }
    int Port() const { return m_port; }

    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }

    // Takes the client's connection (pumping while it waits) and starts reading it.
    bool Accept(uint32_t timeoutMs);

    // ---- what the server sends (false when the connection is gone) ----
    // The session opening. Without the client's cipher it carries the session value only; with it, the key
    // flag and, when the flag is not 0, the key - from then on both directions are enciphered.
    bool SendNewSession(uint16_t sessionValue);
    bool SendNewSession(uint16_t sessionValue, uint32_t keyFlag, uint32_t sessionKey);
    bool SendHandshakeConfirm(uint16_t answer, uint32_t serverTime);
    bool SendErrorText(std::string_view text);                // short text, at most 255 bytes
    bool SendValue(uint16_t type, uint32_t value);            // wire::TypeValueA or TypeValueB
    bool SendAccessRestriction(uint16_t type, uint32_t endTime, std::string_view reasonCp949);
    bool SendFrame(uint16_t type, const std::vector<uint8_t>& payload);
    // The same frame with one byte of its payload flipped after enciphering, as a line fault would leave it.
    bool SendDamagedFrame(uint16_t type, const std::vector<uint8_t>& payload);
    void CloseConnection();                                   // ends the connection; the listener stays

    // ---- what the server received ----
    bool PopFrame(PeerFrame& frame);                          // the oldest frame not yet taken
    bool WaitForFrame(PeerFrame& frame, uint32_t timeoutMs);  // pumps until one arrives
    bool WaitUntilClientClosed(uint32_t timeoutMs);           // pumps until the client's side has ended
    bool IsClientClosed() const { return m_clientClosed.load(); }
    // Received bytes that were no valid frame (bad length, CRC or check word); reading stopped there.
    bool HasStreamError() const { return m_streamError.load(); }
    bool IsEnciphered() const { return m_enciphered.load(); }

    // The answer a server gives in the handshake confirm for a session value.
    static uint16_t HandshakeAnswer(uint16_t sessionValue);

private:
    bool SendPlainFrame(uint16_t type, const std::vector<uint8_t>& payload, bool allowCipher, bool damage = false);
    bool SendBytes(const std::vector<uint8_t>& bytes);
    void ReadLoop(uintptr_t connection);
    bool CutFrames(std::vector<uint8_t>& pending);
    void Pump();

    int m_cipherSeed;
    uintptr_t m_listener;
    uintptr_t m_connection;
    int m_port = 0;
    std::function<void()> m_pump;
    std::thread m_reader;

    std::mutex m_lock;                       // guards the queue and the cipher states
    std::deque<PeerFrame> m_frames;
    std::unique_ptr<cCipherState> m_send;    // server to client
    std::unique_ptr<cCipherState> m_receive; // client to server
    std::atomic<bool> m_enciphered{false};
    std::atomic<bool> m_clientClosed{false};
    std::atomic<bool> m_streamError{false};
};

} // namespace test

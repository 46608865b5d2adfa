#pragma once
// A server on 127.0.0.1 that speaks the client library's wire protocol, for tests of cClient and of the
// protocol clients built on it. It sends frames the test asks for (enciphered once a keyed session is
// open, as a real server does) and collects every frame the client sends, deciphered and checked, in
// order.
//
// Three ways to drive it:
//  - by hand (tests of cClient): Accept takes one connection, the test sends the session opening and the
//    handshake confirm itself and sees every frame the client sends;
//  - serving (tests of the protocol clients, several servers at once): after Serve, the server's own
//    thread accepts every connection (a new one replaces the previous), opens a keyed session, answers
//    the security code with the handshake confirm and answers each received message type from the reply
//    script. The test then only pumps the client; the queue holds the client's messages (not the security
//    code, not the keep-alives), each tagged with the number of its connection;
//  - serving through a handler (the demo servers): as serving, but every message goes to the handler
//    (SetHandler), which answers by its own rules; nothing is queued and the reply script is not used.
// The listener opens on a free port at construction, or on a chosen port now or later (Listen, from any
// thread), so a test can make a server appear while the client is retrying.
//
// It shares the wire constants (net/WireProtocol.h) and the cipher state (cCipherState) with the client,
// so both ends always agree on the numbers; what it checks is the framing, the order and the content.
//
// Waiting: the client dispatches on the test's thread (cClient::Update or net::update), so every wait of
// this class calls the pump set with SetPump between looks, and never blocks longer than its timeout.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class cCipherState;

namespace test {

// One frame: its type and the bytes between the type and the check word. Received frames carry the
// number of the connection they came on (1 for the first the server accepted).
struct PeerFrame
{
    uint16_t type = 0;
    std::vector<uint8_t> payload;
    int connection = 0;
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
    // A `str` field: the length byte, then (when not 0) the bytes and their zero.
    std::string ShortText();
    // n raw bytes (`chars[n]`, `bytes[n]`).
    std::string Bytes(size_t n);
    size_t Remaining() const { return m_offset <= m_payload.size() ? m_payload.size() - m_offset : 0; }
    bool Overrun() const { return m_overrun; }

private:
    uint64_t Read(size_t size);

    const std::vector<uint8_t>& m_payload;
    size_t m_offset = 0;
    bool m_overrun = false;
};

// What a server that answers by its own rules is told. Every call comes on the reader thread of the
// connection concerned; a handler may send (SendFrame, SendBurst) and end the connection (EndConnection)
// from inside it.
class PeerHandler
{
public:
    virtual ~PeerHandler() = default;
    virtual void OnSessionOpen(int connection) = 0;         // the client's security code came and was answered
    virtual void OnFrame(const PeerFrame& frame) = 0;       // a message (not the security code, not a keep-alive)
    virtual void OnClosed(int connection, bool streamError) = 0; // the connection ended; streamError: bad bytes
};

class LoopbackGameServer
{
public:
    static constexpr uint16_t DefaultSessionValue = 0x4D21;
    static constexpr uint32_t DefaultSessionKey = 0x6B2C19E5u;

    explicit LoopbackGameServer(int cipherSeed);                  // the seed the client passes to SetupCipher
    LoopbackGameServer(int cipherSeed, int port, bool listenNow); // a chosen port (0: any free one)
    ~LoopbackGameServer();

    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    bool Listen(); // opens the listener (any thread); true when it listens
    bool IsListening() const;
    const char* Address() const { return "127.0.0.1"; }
    int Port() const { return m_port.load(); }
    // A port nothing listens on now (bound and released again).
    static int FreePort();

    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }

    // ---- by hand ----
    // Takes the client's connection (pumping while it waits) and starts reading it.
    bool Accept(uint32_t timeoutMs);

    // ---- serving ----
    // From now on the server's thread accepts and opens the sessions (see the top of this file).
    void Serve(uint16_t sessionValue = DefaultSessionValue, uint32_t sessionKey = DefaultSessionKey);
    // The frames sent back, in one burst, whenever a message of the type arrives (empty: none).
    void SetReply(uint16_t type, std::vector<PeerFrame> frames);
    // From now on every message goes to the handler (it must outlive the serving; set it before Serve).
    void SetHandler(PeerHandler* handler) { m_handler = handler; }
    int ConnectionCount() const { return m_connections.load(); } // connections accepted so far
    bool IsSessionOpen() const { return m_sessionOpen.load(); }   // the current connection's handshake is done
    bool WaitForConnectionCount(int count, uint32_t timeoutMs);    // pumps until so many were accepted
    bool WaitForSession(uint32_t timeoutMs);                       // pumps until the handshake is done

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
    // Several frames in one send, so that the client receives them together.
    bool SendBurst(const std::vector<PeerFrame>& frames);
    // The same frame with one byte of its payload flipped after enciphering, as a line fault would leave it.
    bool SendDamagedFrame(uint16_t type, const std::vector<uint8_t>& payload);
    void CloseConnection();                                   // ends the connection; the listener stays
    // Closes the current connection's sending side, as a server that hangs up does: what was sent before
    // still arrives, then the client sees the end. Safe from any thread, a handler's call included; the
    // reader ends when the client has closed its side too.
    void EndConnection();

    // ---- what the server received ----
    bool PopFrame(PeerFrame& frame);                          // the oldest frame not yet taken
    bool WaitForFrame(PeerFrame& frame, uint32_t timeoutMs);  // pumps until one arrives
    // Pumps until a frame of the type arrives; frames of other types taken meanwhile are dropped.
    bool WaitForFrameOfType(uint16_t type, PeerFrame& frame, uint32_t timeoutMs);
    bool WaitUntilClientClosed(uint32_t timeoutMs);           // pumps until the client's side has ended
    bool IsClientClosed() const { return m_clientClosed.load(); }
    // Received bytes that were no valid frame (bad length, CRC or check word); reading stopped there.
    bool HasStreamError() const { return m_streamError.load(); }
    bool IsEnciphered() const { return m_enciphered.load(); }

    // The answer a server gives in the handshake confirm for a session value.
    static uint16_t HandshakeAnswer(uint16_t sessionValue);

private:
    bool SendFrames(const std::vector<PeerFrame>& frames, bool allowCipher, bool damage = false);
    bool SendBytes(uintptr_t connection, const std::vector<uint8_t>& bytes);
    // Makes the accepted socket the connection (the previous one is closed first) and starts its reader.
    void Adopt(uintptr_t connection, bool clearQueue);
    void CloseConnectionLocked();
    void ReadLoop(uintptr_t connection, int index);
    bool CutFrames(std::vector<uint8_t>& pending, int index, std::vector<PeerFrame>& received);
    void Received(PeerFrame&& frame);
    void ServeLoop();
    void Pump();

    int m_cipherSeed;
    std::atomic<uintptr_t> m_listener;
    std::atomic<uintptr_t> m_connection;
    std::atomic<int> m_port{0};
    std::function<void()> m_pump;
    std::atomic<PeerHandler*> m_handler{nullptr};
    std::thread m_reader;
    std::thread m_server;

    std::mutex m_connectionLock; // one connection change at a time
    std::mutex m_sendLock;       // one send (encipher and write) at a time; the socket handle's life
    std::mutex m_lock;           // the queue, the cipher states and the reply script
    std::deque<PeerFrame> m_frames;
    std::map<uint16_t, std::vector<PeerFrame>> m_replies;
    std::unique_ptr<cCipherState> m_send;    // server to client
    std::unique_ptr<cCipherState> m_receive; // client to server
    uint16_t m_sessionValue = DefaultSessionValue;
    uint32_t m_sessionKey = DefaultSessionKey;
    std::atomic<bool> m_serving{false};
    std::atomic<bool> m_stopServing{false};
    std::atomic<bool> m_sessionOpen{false};
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_enciphered{false};
    std::atomic<bool> m_clientClosed{false};
    std::atomic<bool> m_streamError{false};
};

} // namespace test

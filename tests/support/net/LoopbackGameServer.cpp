/*
 * Plays the server side of the game's wire protocol on a loopback socket. A connection comes in
 * through Accept, called by the test, or through the thread Serve starts; Adopt then gives it a
 * reader thread that cuts the byte stream into frames and passes each to Received, which queues
 * it, answers it or hands it to the handler. Sends from any thread are put in order by m_sendLock,
 * while m_lock guards the queue, the replies and the cipher states. Where both are needed,
 * m_sendLock is taken first. The Wait methods poll this state and run the pump callback in
 * between.
 */
#include "support/net/LoopbackGameServer.h"

#include "support/ByteWriter.h"
#include "support/LoopbackListener.h"

#include "net/NetClock.h"
#include "net/WireProtocol.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cCipherState.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <cstring>

namespace test {

namespace {

constexpr uintptr_t kNoSocket = ~uintptr_t{0};
// Bounds one wait in Readable to 5 ms, and so how late the accept and read loops notice that they
// should stop.
constexpr long kPollMicroseconds = 5000;

SOCKET AsSocket(uintptr_t handle)
{
    return static_cast<SOCKET>(handle);
}

// Waits up to kPollMicroseconds for a socket to become readable (or to have a connection to accept).
bool Readable(SOCKET socket)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval timeout{0, kPollMicroseconds};
    // Windows ignores the first argument of select. A closed peer also counts as readable, and
    // recv then reports the close; a timeout and an error both give false.
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

std::vector<uint8_t> FrameBytes(uint16_t type, const std::vector<uint8_t>& payload)
{
    // The length counts the whole frame, with the header and the check word; the check word is
    // computed from that length alone, not from the payload.
    const uint16_t length = static_cast<uint16_t>(wire::MinFrameSize + payload.size());
    ByteWriter frame;
    frame.U16(length).U16(type).Bytes(payload.data(), payload.size()).U16(wire::CheckWordFor(length));
    return frame.Data();
}

} // namespace

// Reads a little-endian number of up to 8 bytes: the bytes 34 12 read with size 2 give 0x1234.
uint64_t PayloadReader::Read(size_t size)
{
    if (m_offset + size > m_payload.size()) {
        // A read past the end takes nothing, sets a flag that stays set, and moves to the end so
        // that following reads fail as well. A test can therefore read a whole payload and check
        // for the overrun once.
        m_overrun = true;
        m_offset = m_payload.size();
        return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint64_t>(m_payload[m_offset + i]) << (8 * i);
    m_offset += size;
    return value;
}

std::string PayloadReader::Bytes(size_t n)
{
    if (m_offset + n > m_payload.size()) {
        m_overrun = true;
        m_offset = m_payload.size();
        return std::string();
    }
    std::string bytes(m_payload.begin() + static_cast<std::ptrdiff_t>(m_offset),
                      m_payload.begin() + static_cast<std::ptrdiff_t>(m_offset + n));
    m_offset += n;
    return bytes;
}

// Reads a length byte, the text and a closing zero: 02 'h' 'i' 00 gives "hi" and uses four bytes.
// A length of 0 stands alone, with no closing zero after it.
std::string PayloadReader::ShortText()
{
    const size_t length = U8();
    if (length == 0)
        return std::string();
    std::string text = Bytes(length);
    if (U8() != 0)
        m_overrun = true; // no zero after the text: not a `str`
    return text;
}

LoopbackGameServer::LoopbackGameServer(int cipherSeed) : LoopbackGameServer(cipherSeed, 0, true) {}

LoopbackGameServer::LoopbackGameServer(int cipherSeed, int port, bool listenNow)
    : m_cipherSeed(cipherSeed), m_listener(kNoSocket), m_connection(kNoSocket), m_port(port)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    if (listenNow)
        Listen();
}

LoopbackGameServer::~LoopbackGameServer()
{
    // The accept thread has to end first, since it could otherwise adopt a new connection after
    // CloseConnection. The listener closes last because that thread polls it.
    m_stopServing = true;
    if (m_server.joinable())
        m_server.join();
    CloseConnection();
    const uintptr_t listener = m_listener.exchange(kNoSocket);
    if (listener != kNoSocket)
        closesocket(AsSocket(listener));
    WSACleanup();
}

bool LoopbackGameServer::Listen()
{
    if (IsListening())
        return true;
    // A port of 0 asks for a free one; the port in use is kept in m_port, so listening again later
    // uses the same number.
    uint16_t port = static_cast<uint16_t>(m_port.load());
    const SOCKET listener = ListenOnLoopback(port, 4);
    if (listener == INVALID_SOCKET)
        return false;
    // The port is stored before the listener, so whoever sees IsListening() true also finds the
    // port set.
    m_port = port;
    m_listener = static_cast<uintptr_t>(listener);
    return true;
}

bool LoopbackGameServer::IsListening() const
{
    return m_listener.load() != kNoSocket;
}

// Binds to port 0, lets the system choose, reads the number back and closes the socket without
// listening. The port is not reserved afterwards, and 0 means that none was found. Winsock counts
// its startups, so this pair works with or without a server object alive.
int LoopbackGameServer::FreePort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    int port = 0;
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (probe != INVALID_SOCKET) {
        sockaddr_in address = LoopbackAddress(0);
        int addressLength = sizeof(address);
        if (bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &addressLength) == 0)
            port = ntohs(address.sin_port);
        closesocket(probe);
    }
    WSACleanup();
    return port;
}

uint16_t LoopbackGameServer::HandshakeAnswer(uint16_t sessionValue)
{
    return static_cast<uint16_t>(sessionValue ^ wire::HandshakeConstant);
}

void LoopbackGameServer::Pump()
{
    if (m_pump)
        m_pump();
}

// ---------------------------------------------------------------- connections

bool LoopbackGameServer::Accept(uint32_t timeoutMs)
{
    if (!IsListening())
        return false;
    // The earlier connection is gone even when no new one arrives in time.
    CloseConnection();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Readable(AsSocket(m_listener.load()))) {
        // Lets the waiting thread do the test's own work between polls. The deadline is checked
        // after a poll, so a timeout of 0 still takes a connection that is already waiting.
        Pump();
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    const SOCKET connection = accept(AsSocket(m_listener.load()), nullptr, nullptr);
    if (connection == INVALID_SOCKET)
        return false;
    std::lock_guard<std::mutex> guard(m_connectionLock);
    Adopt(static_cast<uintptr_t>(connection), true);
    return true;
}

// Makes a socket the current connection; the caller holds m_connectionLock. Accept clears the
// queue to start afresh, while ServeLoop keeps it, so frames of several connections can lie there,
// told apart by their connection number.
void LoopbackGameServer::Adopt(uintptr_t connection, bool clearQueue)
{
    // Joins the old reader before anything is reset, so it cannot touch the new connection's
    // state. The join is also required because assigning to a std::thread that is still joinable
    // terminates the program.
    CloseConnectionLocked();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (clearQueue)
            m_frames.clear();
        // Each connection starts plain; SendNewSession with a key makes new cipher states.
        m_send.reset();
        m_receive.reset();
    }
    m_enciphered = false;
    m_clientClosed = false;
    m_streamError = false;
    m_sessionOpen = false;
    m_connection = connection;
    const int index = ++m_connections;
    // Started last: the loop would end at once if m_clientClosed were still set, and a reply to
    // the first frame needs m_connection. Connections are numbered from 1.
    m_reader = std::thread(&LoopbackGameServer::ReadLoop, this, connection, index);
}

// Must not be called from a PeerHandler callback: those run on the reader thread, which this
// joins. EndConnection joins nothing and can be used there.
void LoopbackGameServer::CloseConnection()
{
    std::lock_guard<std::mutex> guard(m_connectionLock);
    CloseConnectionLocked();
}

void LoopbackGameServer::EndConnection()
{
    std::lock_guard<std::mutex> guard(m_sendLock); // the handle stays open while it is shut
    const uintptr_t connection = m_connection.load();
    // Only the sending side is shut, so the client sees the end of the stream while its remaining
    // frames are still read until it closes too.
    if (connection != kNoSocket)
        shutdown(AsSocket(connection), SD_SEND);
}

void LoopbackGameServer::CloseConnectionLocked()
{
    const uintptr_t connection = m_connection.load();
    if (connection == kNoSocket)
        return;
    // Shutting both directions wakes the reader and makes a send in progress fail, so the join
    // below does not wait on the peer.
    shutdown(AsSocket(connection), SD_BOTH);
    m_clientClosed = true; // also ends the reader's loop
    if (m_reader.joinable())
        m_reader.join();
    // Taken only after the join. The reader may itself be sending a reply and waiting for this
    // lock, and holding it while joining would block both for good.
    std::lock_guard<std::mutex> guard(m_sendLock); // no send is using the handle when it closes
    closesocket(AsSocket(connection));
    m_connection = kNoSocket;
    m_sessionOpen = false;
}

void LoopbackGameServer::Serve(uint16_t sessionValue, uint32_t sessionKey)
{
    // Only the first call counts; later ones are ignored, also with other session values.
    if (m_serving.exchange(true))
        return;
    m_sessionValue = sessionValue;
    m_sessionKey = sessionKey;
    m_server = std::thread(&LoopbackGameServer::ServeLoop, this);
}

void LoopbackGameServer::ServeLoop()
{
    while (!m_stopServing) {
        const uintptr_t listener = m_listener.load();
        // The server may be started before it listens; the loop idles until Listen has stored a
        // socket.
        if (listener == kNoSocket) {
            Sleep(5);
            continue;
        }
        if (!Readable(AsSocket(listener)))
            continue;
        const SOCKET connection = accept(AsSocket(listener), nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            continue;
        {
            std::lock_guard<std::mutex> guard(m_connectionLock);
            // A new client replaces the current one, whose connection is closed here.
            Adopt(static_cast<uintptr_t>(connection), false);
        }
        // Sent after Adopt, because sends go to m_connection. With a session key of 0 the opening
        // still carries the key field, but the connection stays plain.
        SendNewSession(m_sessionValue, 1, m_sessionKey);
    }
}

// Sets the frames sent back when a frame of this type arrives, replacing earlier ones; an empty
// list removes the entry. They are used only while serving, and only when no handler is set.
void LoopbackGameServer::SetReply(uint16_t type, std::vector<PeerFrame> frames)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (frames.empty())
        m_replies.erase(type);
    else
        m_replies[type] = std::move(frames);
}

// ---------------------------------------------------------------- sending

bool LoopbackGameServer::SendNewSession(uint16_t sessionValue)
{
    ByteWriter payload;
    payload.U16(sessionValue);
    return SendFrames({PeerFrame{wire::TypeNewSession, payload.Data()}}, false);
}

bool LoopbackGameServer::SendNewSession(uint16_t sessionValue, uint32_t keyFlag, uint32_t sessionKey)
{
    ByteWriter payload;
    payload.U16(sessionValue).U32(keyFlag);
    if (keyFlag != 0)
        payload.U32(sessionKey);
    // The opening itself travels plain, but the client answers enciphered: both cipher states must be
    // ready before the frame leaves, so no other send may come between.
    std::lock_guard<std::mutex> sendGuard(m_sendLock);
    const uintptr_t connection = m_connection.load();
    if (connection == kNoSocket)
        return false;
    if (keyFlag != 0 && sessionKey != 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        // Both directions start from the same seed hash and session key but keep a state each, so
        // sending does not disturb receiving.
        const uint32_t seedHash = CipherSeedHash(m_cipherSeed);
        m_send = std::make_unique<cCipherState>();
        m_receive = std::make_unique<cCipherState>();
        m_send->BuildKeyTable(seedHash);
        m_receive->BuildKeyTable(seedHash);
        m_send->StartSession(sessionKey);
        m_receive->StartSession(sessionKey);
        m_enciphered = true;
    }
    // Not sent through SendFrames: that would take m_sendLock a second time and, with m_send now
    // set, encipher the opening.
    return SendBytes(connection, FrameBytes(wire::TypeNewSession, payload.Data()));
}

bool LoopbackGameServer::SendHandshakeConfirm(uint16_t answer, uint32_t serverTime)
{
    ByteWriter payload;
    payload.U16(answer).U32(serverTime);
    return SendFrame(wire::TypeHandshakeConfirm, payload.Data());
}

bool LoopbackGameServer::SendErrorText(std::string_view text)
{
    ByteWriter payload;
    payload.ShortText(text);
    return SendFrame(wire::TypeErrorText, payload.Data());
}

bool LoopbackGameServer::SendValue(uint16_t type, uint32_t value)
{
    ByteWriter payload;
    payload.U32(value);
    return SendFrame(type, payload.Data());
}

bool LoopbackGameServer::SendAccessRestriction(uint16_t type, uint32_t endTime, std::string_view reasonCp949)
{
    ByteWriter payload;
    payload.U32(endTime).ShortText(reasonCp949);
    return SendFrame(type, payload.Data());
}

bool LoopbackGameServer::SendFrame(uint16_t type, const std::vector<uint8_t>& payload)
{
    return SendFrames({PeerFrame{type, payload}}, true);
}

bool LoopbackGameServer::SendBurst(const std::vector<PeerFrame>& frames)
{
    return SendFrames(frames, true);
}

// An empty payload is refused because the byte to damage would then belong to the check word.
bool LoopbackGameServer::SendDamagedFrame(uint16_t type, const std::vector<uint8_t>& payload)
{
    return !payload.empty() && SendFrames({PeerFrame{type, payload}}, true, true);
}

// Builds all frames into one buffer before sending, so a burst can reach the client in a single
// read and a frame that is too long stops it before a byte has left. Holding m_sendLock from
// enciphering to sending keeps the frames on the wire in the order they were enciphered.
bool LoopbackGameServer::SendFrames(const std::vector<PeerFrame>& frames, bool allowCipher, bool damage)
{
    std::lock_guard<std::mutex> sendGuard(m_sendLock);
    const uintptr_t connection = m_connection.load();
    if (connection == kNoSocket)
        return false;
    std::vector<uint8_t> bytes;
    for (const PeerFrame& one : frames) {
        if (one.payload.size() + wire::MinFrameSize > static_cast<size_t>(wire::MaxPlainFrameSize))
            return false;
        std::vector<uint8_t> frame = FrameBytes(one.type, one.payload);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (allowCipher && m_send != nullptr) {
                // EncipherFrame gets only a pointer, so the room for the CRC has to be there
                // beforehand.
                frame.resize(frame.size() + wire::CipherCrcSize);
                if (!m_send->EncipherFrame(frame.data()))
                    return false;
            }
        }
        if (damage)
            frame[wire::FrameHeaderSize] ^= 0x10;
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return SendBytes(connection, bytes);
}

bool LoopbackGameServer::SendBytes(uintptr_t connection, const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from where it stopped. The
        // caller holds m_sendLock, which keeps other frames out of the gap and the handle open.
        const int result = send(AsSocket(connection), reinterpret_cast<const char*>(bytes.data()) + sent,
                                static_cast<int>(bytes.size() - sent), 0);
        if (result <= 0)
            return false;
        sent += static_cast<size_t>(result);
    }
    return true;
}

// ---------------------------------------------------------------- receiving

void LoopbackGameServer::ReadLoop(uintptr_t connection, int index)
{
    std::vector<uint8_t> pending;
    std::vector<char> buffer(wire::MaxBufSize);
    while (!m_clientClosed) {
        if (!Readable(AsSocket(connection)))
            continue;
        const int received = recv(AsSocket(connection), buffer.data(), static_cast<int>(buffer.size()), 0);
        if (received <= 0)
            break;
        pending.insert(pending.end(), buffer.begin(), buffer.begin() + received);
        std::vector<PeerFrame> frames;
        const bool valid = CutFrames(pending, index, frames);
        // Frames ahead of an invalid one are still delivered before the loop ends.
        for (PeerFrame& frame : frames)
            Received(std::move(frame));
        if (!valid) {
            m_streamError = true;
            break;
        }
    }
    // Set after m_streamError, so a test that waited for the close reads the final error state.
    // OnClosed is called for closes from either side.
    m_clientClosed = true;
    if (PeerHandler* handler = m_handler.load())
        handler->OnClosed(index, m_streamError.load());
}

// Moves each complete frame from the front of pending into received and leaves the rest. If frames
// of 8 and 12 bytes are expected and 15 have arrived, the first is cut and 7 bytes stay. False
// means the stream cannot be followed any further.
bool LoopbackGameServer::CutFrames(std::vector<uint8_t>& pending, int index, std::vector<PeerFrame>& received)
{
    size_t offset = 0;
    bool valid = true;
    while (pending.size() - offset >= 2) {
        uint8_t* frame = pending.data() + offset;
        const int length = frame[0] | (frame[1] << 8);
        if (length < wire::MinFrameSize || length > wire::MaxBufSize) {
            valid = false;
            break;
        }
        // Must come before deciphering, which works in place: a frame is deciphered once, when all
        // of it is there.
        if (pending.size() - offset < static_cast<size_t>(length))
            break;

        int plainLength = length;
        {
            // The lock is needed because SendNewSession sets up m_receive from another thread.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_receive != nullptr) {
                if (length < wire::MinCipherFrameSize || !m_receive->DecipherFrame(frame, length)) {
                    valid = false;
                    break;
                }
                plainLength = length - wire::CipherCrcSize;
            }
        }
        const uint16_t check = static_cast<uint16_t>(frame[plainLength - 2] | (frame[plainLength - 1] << 8));
        // Compared with the length without the CRC, as the sender computed the check word before
        // enciphering.
        if (check != wire::CheckWordFor(static_cast<uint16_t>(plainLength))) {
            valid = false;
            break;
        }
        PeerFrame one;
        one.type = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
        one.payload.assign(frame + wire::FrameHeaderSize, frame + plainLength - wire::CheckWordSize);
        one.connection = index;
        received.push_back(std::move(one));
        // Steps by the length on the wire, which includes the CRC, not by the plain length.
        offset += static_cast<size_t>(length);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return valid;
}

// Runs on the reader thread for each frame. While serving, session frames are handled here and a
// handler takes all others; without a handler, or when not serving, the frame goes to the queue
// for PopFrame.
void LoopbackGameServer::Received(PeerFrame&& frame)
{
    if (m_serving) {
        // The session belongs to the server: the security code is answered here, keep-alives are dropped.
        if (frame.type == wire::TypeNewSession) {
            // The confirmation leaves before the session counts as open, so whatever the handler
            // or a waiting test sends next comes after it.
            SendHandshakeConfirm(HandshakeAnswer(m_sessionValue), static_cast<uint32_t>(GetLocalTimeAdjusted()));
            m_sessionOpen = true;
            if (PeerHandler* handler = m_handler.load())
                handler->OnSessionOpen(frame.connection);
            return;
        }
        if (frame.type == wire::TypeKeepAlive)
            return;
        if (PeerHandler* handler = m_handler.load()) {
            handler->OnFrame(frame);
            return;
        }
    }
    std::vector<PeerFrame> reply;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_serving) {
            const auto it = m_replies.find(frame.type);
            // Copied, because the lock must be released before SendBurst, which takes m_lock
            // itself to encipher.
            if (it != m_replies.end())
                reply = it->second;
        }
        m_frames.push_back(std::move(frame));
    }
    if (!reply.empty())
        SendBurst(reply);
}

// Takes the oldest frame without waiting; when the queue is empty the argument stays as it was.
bool LoopbackGameServer::PopFrame(PeerFrame& frame)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_frames.empty())
        return false;
    frame = std::move(m_frames.front());
    m_frames.pop_front();
    return true;
}

// ---------------------------------------------------------------- waiting

namespace {

// Pumps until the condition holds or the time is up; the condition's last answer.
template <class Condition> bool PumpUntil(const std::function<void()>& pump, uint32_t timeoutMs, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still checks once and whatever the last
        // pump brought is seen.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (pump)
            pump();
        Sleep(1);
    }
}

} // namespace

bool LoopbackGameServer::WaitForFrame(PeerFrame& frame, uint32_t timeoutMs)
{
    return PumpUntil(m_pump, timeoutMs, [&] { return PopFrame(frame); });
}

bool LoopbackGameServer::WaitForFrameOfType(uint16_t type, PeerFrame& frame, uint32_t timeoutMs)
{
    return PumpUntil(m_pump, timeoutMs, [&] {
        // Frames of other types ahead of the wanted one are taken from the queue and lost. After a
        // timeout, frame may hold the last of them.
        while (PopFrame(frame))
            if (frame.type == type)
                return true;
        return false;
    });
}

bool LoopbackGameServer::WaitUntilClientClosed(uint32_t timeoutMs)
{
    // Also true once the server itself has closed the connection, since both ways set the same
    // flag.
    return PumpUntil(m_pump, timeoutMs, [&] { return m_clientClosed.load(); });
}

bool LoopbackGameServer::WaitForConnectionCount(int count, uint32_t timeoutMs)
{
    // Counts connections adopted since construction, closed ones included, so a reconnect is
    // awaited with the next higher number.
    return PumpUntil(m_pump, timeoutMs, [&] { return m_connections.load() >= count; });
}

bool LoopbackGameServer::WaitForSession(uint32_t timeoutMs)
{
    // Can come true only while serving, as Received sets the flag there; a new or closed
    // connection resets it.
    return PumpUntil(m_pump, timeoutMs, [&] { return m_sessionOpen.load(); });
}

} // namespace test

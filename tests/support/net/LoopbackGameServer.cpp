#include "support/net/LoopbackGameServer.h"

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
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

std::vector<uint8_t> FrameBytes(uint16_t type, const std::vector<uint8_t>& payload)
{
    const size_t length = wire::MinFrameSize + payload.size();
    std::vector<uint8_t> frame;
    frame.reserve(length + wire::CipherCrcSize);
    const uint16_t length16 = static_cast<uint16_t>(length);
    const uint16_t check = wire::CheckWordFor(length16);
    frame.push_back(static_cast<uint8_t>(length16));
    frame.push_back(static_cast<uint8_t>(length16 >> 8));
    frame.push_back(static_cast<uint8_t>(type));
    frame.push_back(static_cast<uint8_t>(type >> 8));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(static_cast<uint8_t>(check));
    frame.push_back(static_cast<uint8_t>(check >> 8));
    return frame;
}

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendShortText(std::vector<uint8_t>& bytes, std::string_view text)
{
    const size_t length = text.size() < 255 ? text.size() : 255;
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    bytes.push_back(0);
}

} // namespace

uint64_t PayloadReader::Read(size_t size)
{
    if (m_offset + size > m_payload.size()) {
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

LoopbackGameServer::LoopbackGameServer(int cipherSeed)
    : m_cipherSeed(cipherSeed), m_listener(kNoSocket), m_connection(kNoSocket)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);

    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0; // any free port
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    int addressLength = sizeof(address);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) {
        closesocket(listener);
        return;
    }
    m_listener = static_cast<uintptr_t>(listener);
    m_port = ntohs(address.sin_port);
}

LoopbackGameServer::~LoopbackGameServer()
{
    CloseConnection();
    if (m_listener != kNoSocket)
        closesocket(AsSocket(m_listener));
    WSACleanup();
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

bool LoopbackGameServer::Accept(uint32_t timeoutMs)
{
    if (!IsListening())
        return false;
    CloseConnection();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Readable(AsSocket(m_listener))) {
        Pump();
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    const SOCKET connection = accept(AsSocket(m_listener), nullptr, nullptr);
    if (connection == INVALID_SOCKET)
        return false;

    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frames.clear();
        m_send.reset();
        m_receive.reset();
    }
    m_enciphered = false;
    m_clientClosed = false;
    m_streamError = false;
    m_connection = static_cast<uintptr_t>(connection);
    m_reader = std::thread(&LoopbackGameServer::ReadLoop, this, m_connection);
    return true;
}

void LoopbackGameServer::CloseConnection()
{
    if (m_connection == kNoSocket)
        return;
    shutdown(AsSocket(m_connection), SD_BOTH);
    m_clientClosed = true; // also ends the reader's loop
    if (m_reader.joinable())
        m_reader.join();
    closesocket(AsSocket(m_connection));
    m_connection = kNoSocket;
}

bool LoopbackGameServer::SendNewSession(uint16_t sessionValue)
{
    std::vector<uint8_t> payload;
    AppendU16(payload, sessionValue);
    return SendPlainFrame(wire::TypeNewSession, payload, false);
}

bool LoopbackGameServer::SendNewSession(uint16_t sessionValue, uint32_t keyFlag, uint32_t sessionKey)
{
    std::vector<uint8_t> payload;
    AppendU16(payload, sessionValue);
    AppendU32(payload, keyFlag);
    if (keyFlag != 0)
        AppendU32(payload, sessionKey);
    if (keyFlag != 0 && sessionKey != 0) {
        // The client answers enciphered, so the receiving side must be ready before the frame leaves.
        std::lock_guard<std::mutex> guard(m_lock);
        const uint32_t seedHash = CipherSeedHash(m_cipherSeed);
        m_send = std::make_unique<cCipherState>();
        m_receive = std::make_unique<cCipherState>();
        m_send->BuildKeyTable(seedHash);
        m_receive->BuildKeyTable(seedHash);
        m_send->StartSession(sessionKey);
        m_receive->StartSession(sessionKey);
        m_enciphered = true;
    }
    return SendPlainFrame(wire::TypeNewSession, payload, false); // the opening itself travels plain
}

bool LoopbackGameServer::SendHandshakeConfirm(uint16_t answer, uint32_t serverTime)
{
    std::vector<uint8_t> payload;
    AppendU16(payload, answer);
    AppendU32(payload, serverTime);
    return SendFrame(wire::TypeHandshakeConfirm, payload);
}

bool LoopbackGameServer::SendErrorText(std::string_view text)
{
    std::vector<uint8_t> payload;
    AppendShortText(payload, text);
    return SendFrame(wire::TypeErrorText, payload);
}

bool LoopbackGameServer::SendValue(uint16_t type, uint32_t value)
{
    std::vector<uint8_t> payload;
    AppendU32(payload, value);
    return SendFrame(type, payload);
}

bool LoopbackGameServer::SendAccessRestriction(uint16_t type, uint32_t endTime, std::string_view reasonCp949)
{
    std::vector<uint8_t> payload;
    AppendU32(payload, endTime);
    AppendShortText(payload, reasonCp949);
    return SendFrame(type, payload);
}

bool LoopbackGameServer::SendFrame(uint16_t type, const std::vector<uint8_t>& payload)
{
    return SendPlainFrame(type, payload, true);
}

bool LoopbackGameServer::SendDamagedFrame(uint16_t type, const std::vector<uint8_t>& payload)
{
    return !payload.empty() && SendPlainFrame(type, payload, true, true);
}

bool LoopbackGameServer::SendPlainFrame(uint16_t type, const std::vector<uint8_t>& payload, bool allowCipher,
                                        bool damage)
{
    if (m_connection == kNoSocket || payload.size() + wire::MinFrameSize > static_cast<size_t>(wire::MaxPlainFrameSize))
        return false;
    std::vector<uint8_t> frame = FrameBytes(type, payload);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (allowCipher && m_send != nullptr) {
            frame.resize(frame.size() + wire::CipherCrcSize);
            if (!m_send->EncipherFrame(frame.data()))
                return false;
        }
    }
    if (damage)
        frame[wire::FrameHeaderSize] ^= 0x10;
    return SendBytes(frame);
}

bool LoopbackGameServer::SendBytes(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int result = send(AsSocket(m_connection), reinterpret_cast<const char*>(bytes.data()) + sent,
                                static_cast<int>(bytes.size() - sent), 0);
        if (result <= 0)
            return false;
        sent += static_cast<size_t>(result);
    }
    return true;
}

void LoopbackGameServer::ReadLoop(uintptr_t connection)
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
        if (!CutFrames(pending)) {
            m_streamError = true;
            break;
        }
    }
    m_clientClosed = true;
}

bool LoopbackGameServer::CutFrames(std::vector<uint8_t>& pending)
{
    size_t offset = 0;
    while (pending.size() - offset >= 2) {
        uint8_t* frame = pending.data() + offset;
        const int length = frame[0] | (frame[1] << 8);
        if (length < wire::MinFrameSize || length > wire::MaxBufSize)
            return false;
        if (pending.size() - offset < static_cast<size_t>(length))
            break;

        int plainLength = length;
        PeerFrame received;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_receive != nullptr) {
                if (length < wire::MinCipherFrameSize || !m_receive->DecipherFrame(frame, length))
                    return false;
                plainLength = length - wire::CipherCrcSize;
            }
            const uint16_t check = static_cast<uint16_t>(frame[plainLength - 2] | (frame[plainLength - 1] << 8));
            if (check != wire::CheckWordFor(static_cast<uint16_t>(plainLength)))
                return false;
            received.type = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
            received.payload.assign(frame + wire::FrameHeaderSize, frame + plainLength - wire::CheckWordSize);
            m_frames.push_back(std::move(received));
        }
        offset += static_cast<size_t>(length);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool LoopbackGameServer::PopFrame(PeerFrame& frame)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_frames.empty())
        return false;
    frame = std::move(m_frames.front());
    m_frames.pop_front();
    return true;
}

bool LoopbackGameServer::WaitForFrame(PeerFrame& frame, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (PopFrame(frame))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Pump();
        Sleep(1);
    }
}

bool LoopbackGameServer::WaitUntilClientClosed(uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_clientClosed) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Pump();
        Sleep(1);
    }
    return true;
}

} // namespace test

#pragma once
// A cClient that records what its handlers see, and a connection to the loopback server that the client
// tests open the way a protocol client does: bind, (cipher,) connect, run, then the server's session.

#include "net/NetClock.h"
#include "net/WireProtocol.h"
#include "net/client/cClient.h"
#include "net/packet/cPacket.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

class RecordingClient : public cClient
{
public:
    RecordingClient() : cClient(wire::ClientCode) {}
    ~RecordingClient() override { Stop(); }

    int connected = 0;
    std::vector<test::PeerFrame> executed;  // frames given to OnExecute, in order
    std::vector<std::string> disconnects;   // texts given to OnDisconnected
    std::function<void()> onExecute;        // runs at the end of OnExecute

protected:
    void OnConnected() override { ++connected; }
    void OnExecute() override
    {
        const cPacket* pPacket = GetPacket();
        const uint8_t* pFrame = pPacket->GetBuffer();
        test::PeerFrame frame;
        frame.type = pPacket->GetType();
        frame.payload.assign(pFrame + wire::FrameHeaderSize, pFrame + pPacket->GetLength() - wire::CheckWordSize);
        executed.push_back(std::move(frame));
        if (onExecute)
            onExecute();
    }
    void OnDisconnected(const char* szReason) override { disconnects.emplace_back(szReason); }
};

// Calls Update until the condition holds or the time is up; the condition's last answer.
inline bool PumpUntil(cClient& client, const std::function<bool()>& condition, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        client.Update();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(1);
    }
}

inline void PumpFor(cClient& client, uint32_t milliseconds)
{
    PumpUntil(client, [] { return false; }, milliseconds);
}

inline std::string NetworkErrorText()
{
    char szText[kNetworkErrorSize];
    CopyNetworkError(szText, sizeof(szText));
    return szText;
}

// How the server opens the session.
enum class SessionKind { Plain, CipherWithoutKey, Keyed };

constexpr uint16_t kSessionValue = 0x4D21;
constexpr uint32_t kSessionKey = 0x6B2C19E5u;
constexpr uint32_t kWaitMs = 3000;

// One client connected to one loopback server.
struct Connection
{
    test::LoopbackGameServer server{wire::CipherSeed};
    RecordingClient client;

    Connection() { server.SetPump([this] { client.Update(); }); }

    // Bind, optional cipher, connect, run, and the server's accept.
    bool Open(bool bCipher)
    {
        if (!server.IsListening() || !client.Bind("", 0))
            return false;
        if (bCipher)
            client.SetupCipher(wire::CipherSeed);
        return client.Connect(server.Address(), server.Port()) && server.Accept(kWaitMs) && client.Run(0);
    }

    bool SendNewSession(SessionKind kind, uint16_t usSessionValue = kSessionValue)
    {
        switch (kind) {
        case SessionKind::Plain:
            return server.SendNewSession(usSessionValue);
        case SessionKind::CipherWithoutKey:
            return server.SendNewSession(usSessionValue, 0, 0);
        case SessionKind::Keyed:
            break;
        }
        return server.SendNewSession(usSessionValue, 1, kSessionKey);
    }

    // Opens the connection and the session up to the confirmed handshake (server clock `iAhead` seconds
    // ahead). The security-code frame is handed back for checks.
    bool OpenSession(SessionKind kind, test::PeerFrame& securityCode, int32_t iAhead = 3600)
    {
        if (!Open(kind != SessionKind::Plain) || !SendNewSession(kind) || !server.WaitForFrame(securityCode, kWaitMs))
            return false;
        const uint32_t uServerTime = static_cast<uint32_t>(GetLocalTimeAdjusted() + iAhead);
        return server.SendHandshakeConfirm(test::LoopbackGameServer::HandshakeAnswer(kSessionValue), uServerTime) &&
               PumpUntil(client, [this] { return client.connected > 0; }, kWaitMs);
    }

    bool OpenSession(SessionKind kind)
    {
        test::PeerFrame securityCode;
        return OpenSession(kind, securityCode);
    }
};

} // namespace nettest

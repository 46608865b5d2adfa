#pragma once
// cClient::cKeepAlive: one low-priority thread per confirmed session. It sends an empty keep-alive frame
// after KeepAliveIdleMs without any send, and reports the server-set values A and B back whenever they
// change. First look FirstCheckMs after the handshake, then every CheckIntervalMs: an idle connection
// sends a keep-alive between 13.3 and 16.7 s after its last frame.

#include "net/client/cClient.h"
#include "net/cThread.h"
#include "net/packet/cPacket.h"

#include <atomic>
#include <cstdint>

// The last values set by the server's frames 0xFFFB and 0xFFFA (process-wide, initially 0).
extern std::atomic<uint32_t> g_nServerValueA;
extern std::atomic<uint32_t> g_nServerValueB;

class cClient::cKeepAlive : public cThread
{
public:
    static constexpr uint32_t KeepAliveIdleMs = 13333;
    static constexpr uint32_t FirstCheckMs = 9999;
    static constexpr uint32_t CheckIntervalMs = 3333;

    explicit cKeepAlive(cClient* pClient);
    ~cKeepAlive() override;

    void Touch();                            // a frame is going out: deadline = now + KeepAliveIdleMs

protected:
    void OnExecute() override;

private:
    void SendFrame(uint16_t usType, bool bWithValue, uint32_t uValue);

    cClient* m_pClient;
    std::atomic<uint32_t> m_uSendDeadline{0}; // millisecond clock
    uint32_t m_uReportedA = 0;                // values this client has reported (keep-alive thread only)
    uint32_t m_uReportedB = 0;
    cPacket m_Packet;                         // the keep-alive thread's own frame
};

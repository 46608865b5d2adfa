/*
 * Polls a send deadline and two process-wide values from a lowest-priority thread. Each pass holds
 * the object's lock while it sends a keep-alive for a passed deadline and a report for a value
 * that differs from the last one reported. Touch only stores a new deadline in an atomic, so it
 * needs no lock.
 */
#include "net/client/cKeepAlive.h"

#include "net/NetClock.h"
#include "net/WireProtocol.h"

#include <windows.h>

std::atomic<uint32_t> g_nServerValueA{0};
std::atomic<uint32_t> g_nServerValueB{0};

cClient::cKeepAlive::cKeepAlive(cClient* pClient) : cThread("cClient::cKeepAlive"), m_pClient(pClient) {}

cClient::cKeepAlive::~cKeepAlive()
{
    stop();
}

void cClient::cKeepAlive::Touch()
{
    m_uSendDeadline.store(GetMilliseconds() + KeepAliveIdleMs);
}

void cClient::cKeepAlive::OnExecute()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    Touch();
    Wait(FirstCheckMs);
    while (IsRunning()) {
        {
            cLockGuard kGuard(this);
            // Compared as a difference, so the check survives the millisecond clock's wrap.
            if (static_cast<int32_t>(GetMilliseconds() - m_uSendDeadline.load()) > 0)
                SendFrame(wire::TypeKeepAlive, false, 0);
            // Only the value at the moment of the pass counts: going from 0 to 5 to 7 between two
            // passes reports 7 alone, and from 0 to 5 and back to 0 reports nothing.
            if (const uint32_t uValue = g_nServerValueA.load(); uValue != m_uReportedA) {
                m_uReportedA = uValue;
                SendFrame(wire::TypeValueA, true, uValue);
            }
            if (const uint32_t uValue = g_nServerValueB.load(); uValue != m_uReportedB) {
                m_uReportedB = uValue;
                SendFrame(wire::TypeValueB, true, uValue);
            }
        }
        Wait(CheckIntervalMs);
    }
}

void cClient::cKeepAlive::SendFrame(uint16_t usType, bool bWithValue, uint32_t uValue)
{
    m_Packet.Begin(usType);
    if (bWithValue) {
        m_Packet.push(wire::LibraryVersion);
        m_Packet.push(uValue);
    }
    m_Packet.Finish();
    m_pClient->Send(&m_Packet); // moves the deadline
}

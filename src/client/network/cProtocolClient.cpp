/*
 * Carries out the connection steps the protocol clients share: remembering the server, binding,
 * setting up the cipher, connecting and running. SetServer must come before ConnectWithRetries,
 * which reads the stored host and port. Failures are posted as quit codes, leaving the caller only
 * a false.
 */
#include "client/network/cProtocolClient.h"

#include "net/NetLog.h"
#include "net/WireProtocol.h"

#include <windows.h>

#include <cstdio>

cProtocolClient::cProtocolClient() : cClient(wire::ClientCode)
{
}

cProtocolClient::~cProtocolClient()
{
    // Stopped here, while the protocol client is whole: the connection's threads end before its parts go.
    Stop();
    LogTraceBegin(__FILE__, "cProtocolClient::~cProtocolClient");
    LogTraceEnd("destroyed...");
}

void cProtocolClient::SetServer(const char* szHost, int32_t nPort)
{
    snprintf(m_szHost, sizeof(m_szHost), "%s", szHost != nullptr ? szHost : "");
    m_nPort = nPort;
}

bool cProtocolClient::BindAndCipher(const char* szFunction)
{
    if (!Bind("", 0)) {
        NET_LOG_ERROR(szFunction, "bind failure");
        return false;
    }
    SetupCipher(wire::CipherSeed);
    return true;
}

bool cProtocolClient::ConnectWithRetries(const char* szFunction)
{
    for (int nAttempt = 1;; ++nAttempt) {
        // A new socket and a fresh cipher set-up for every attempt: a failed connect closes the socket.
        if (!BindAndCipher(szFunction)) {
            PostQuitMessage(net::QUIT_BIND_FAILED);
            return false;
        }
        if (Connect(m_szHost, m_nPort))
            break;
        // Tested before the pause, so the last failure returns at once: five attempts have four
        // pauses between them, 3996 ms in all.
        if (nAttempt >= ConnectAttempts) {
            PostQuitMessage(net::QUIT_CONNECT_FAILED);
            NET_LOG_ERROR(szFunction, "connect(%s:%d) failure...", m_szHost, m_nPort);
            return false;
        }
        NET_LOG_ERROR(szFunction, "connect(%s:%d) try:%d failure", m_szHost, m_nPort, nAttempt);
        Sleep(RetryPauseMs);
    }
    if (!Run(0)) {
        PostQuitMessage(net::QUIT_RUN_FAILED);
        return false;
    }
    return true;
}

void cProtocolClient::SendPastCloseFlag()
{
    // The earlier state is remembered rather than assumed, so a flag that was already clear stays
    // clear afterwards.
    const bool bHeld = GetCloseFlag();
    SetCloseFlag(false);
    SendPacket();
    SetCloseFlag(bHeld);
}

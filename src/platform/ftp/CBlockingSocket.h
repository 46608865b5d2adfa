#pragma once
// A TCP socket whose calls block, each for at most the time-out (over WinSock). One connection per
// object; Close (or destruction) ends it. Not shared between threads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nsSocket {

class CBlockingSocket
{
public:
    CBlockingSocket();  // starts WinSock for the object's life
    ~CBlockingSocket(); // closes the connection

    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    // Time-out of connect, send and receive, in seconds (0: the system's own waits). Applies to the next
    // Connect and to an open connection.
    void SetTimeout(unsigned int uSeconds);
    unsigned int GetTimeout() const { return m_uTimeoutSeconds; }

    // Resolves the host (a name or a dotted IPv4 address) and connects. False when it does not resolve,
    // the peer refuses or the time-out passes; any earlier connection is closed first.
    bool Connect(const std::string& strHost, uint16_t uPort);
    bool IsOpen() const;
    void Close();

    // Sends every byte; false on an error or a time-out.
    bool SendAll(const void* pData, size_t uSize);
    // Up to uSize bytes: the count received, 0 when the peer closed, -1 on an error or a time-out.
    int Receive(void* pBuffer, size_t uSize);
    // The peer's IPv4 address as dotted text; "" without a connection.
    std::string GetPeerAddress() const;

private:
    bool ConnectTo(const void* pAddress, int iAddressSize);
    void ApplyTimeout();

    uintptr_t m_hSocket;
    unsigned int m_uTimeoutSeconds = 0;
    bool m_bStarted = false;
};

} // namespace nsSocket

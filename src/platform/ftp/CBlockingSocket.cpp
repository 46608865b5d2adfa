/*
 * Wraps one WinSock TCP connection over IPv4, held in m_hSocket, whose value alone says whether
 * the object is open. Connect drops any earlier connection, resolves the host and hands the
 * address to ConnectTo, which waits for the handshake within the time-out and stores the handle
 * once it succeeds. SendAll and Receive then work on that handle as plain blocking calls, bounded
 * by the socket options that ApplyTimeout sets.
 */
#include "platform/ftp/CBlockingSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

namespace nsSocket {

namespace {

// Zero can be a valid WinSock handle, so INVALID_SOCKET marks the closed state, cast to the
// integer type of m_hSocket.
constexpr uintptr_t kNoSocket = static_cast<uintptr_t>(INVALID_SOCKET);

SOCKET AsSocket(uintptr_t hSocket)
{
    return static_cast<SOCKET>(hSocket);
}

} // namespace

CBlockingSocket::CBlockingSocket() : m_hSocket(kNoSocket)
{
    WSADATA kData;
    // WinSock counts successful starts, and each needs its own WSACleanup; m_bStarted records
    // whether this object owes one.
    m_bStarted = WSAStartup(MAKEWORD(2, 2), &kData) == 0;
}

CBlockingSocket::~CBlockingSocket()
{
    // Must come before WSACleanup: the process's last cleanup ends WinSock, and the handle could
    // no longer be closed in order.
    Close();
    if (m_bStarted)
        WSACleanup();
}

void CBlockingSocket::SetTimeout(unsigned int uSeconds)
{
    m_uTimeoutSeconds = uSeconds;
    ApplyTimeout();
}

void CBlockingSocket::ApplyTimeout()
{
    if (!IsOpen())
        return;
    // WinSock takes these options as a DWORD of milliseconds, so 10 seconds become 10000; 0 means
    // no limit.
    const DWORD dwMilliseconds = m_uTimeoutSeconds * 1000u;
    setsockopt(AsSocket(m_hSocket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwMilliseconds),
               sizeof(dwMilliseconds));
    setsockopt(AsSocket(m_hSocket), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&dwMilliseconds),
               sizeof(dwMilliseconds));
}

bool CBlockingSocket::Connect(const std::string& strHost, uint16_t uPort)
{
    Close();
    if (!m_bStarted || strHost.empty())
        return false;
    addrinfo kHints{};
    kHints.ai_family = AF_INET;
    kHints.ai_socktype = SOCK_STREAM;
    kHints.ai_protocol = IPPROTO_TCP;
    addrinfo* pResults = nullptr;
    if (getaddrinfo(strHost.c_str(), nullptr, &kHints, &pResults) != 0 || pResults == nullptr)
        return false;
    // Takes the first IPv4 result and copies it, because freeaddrinfo releases the list. No
    // service was given to getaddrinfo, so the port is filled in below, in network byte order.
    sockaddr_in kAddress = *reinterpret_cast<const sockaddr_in*>(pResults->ai_addr);
    freeaddrinfo(pResults);
    kAddress.sin_port = htons(uPort);
    return ConnectTo(&kAddress, sizeof(kAddress));
}

bool CBlockingSocket::ConnectTo(const void* pAddress, int iAddressSize)
{
    const SOCKET hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (hSocket == INVALID_SOCKET)
        return false;
    // Connect without blocking, so that an unreachable host costs the time-out and no more.
    u_long uNonBlocking = 1;
    ioctlsocket(hSocket, FIONBIO, &uNonBlocking);
    bool bConnected = connect(hSocket, static_cast<const sockaddr*>(pAddress), iAddressSize) == 0;
    if (!bConnected && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set kWritable;
        fd_set kFailed;
        FD_ZERO(&kWritable);
        FD_ZERO(&kFailed);
        FD_SET(hSocket, &kWritable);
        // WinSock reports a failed non-blocking connect in the exception set, so both sets are
        // watched; a result of 0 is the time-out.
        FD_SET(hSocket, &kFailed);
        timeval kTimeout{static_cast<long>(m_uTimeoutSeconds), 0};
        const int iReady = select(0, nullptr, &kWritable, &kFailed, m_uTimeoutSeconds != 0 ? &kTimeout : nullptr);
        bConnected = iReady > 0 && FD_ISSET(hSocket, &kWritable) && !FD_ISSET(hSocket, &kFailed);
    }
    if (!bConnected) {
        closesocket(hSocket);
        return false;
    }
    // Back to blocking mode, since SendAll and Receive count on calls that wait.
    uNonBlocking = 0;
    ioctlsocket(hSocket, FIONBIO, &uNonBlocking);
    m_hSocket = static_cast<uintptr_t>(hSocket);
    ApplyTimeout();
    return true;
}

bool CBlockingSocket::IsOpen() const
{
    return m_hSocket != kNoSocket;
}

void CBlockingSocket::Close()
{
    if (!IsOpen())
        return;
    shutdown(AsSocket(m_hSocket), SD_BOTH);
    closesocket(AsSocket(m_hSocket));
    m_hSocket = kNoSocket;
}

bool CBlockingSocket::SendAll(const void* pData, size_t uSize)
{
    if (!IsOpen())
        return false;
    const char* pBytes = static_cast<const char*>(pData);
    while (uSize > 0) {
        // At most 65536 bytes go to one send, which keeps the count within int: 150000 bytes are
        // offered as 65536, 65536 and 18928 when each is taken whole. A shorter send just moves
        // the start of the next chunk.
        const int iChunk = uSize > 0x10000 ? 0x10000 : static_cast<int>(uSize);
        const int iSent = send(AsSocket(m_hSocket), pBytes, iChunk, 0);
        if (iSent <= 0)
            return false;
        pBytes += iSent;
        uSize -= static_cast<size_t>(iSent);
    }
    return true;
}

int CBlockingSocket::Receive(void* pBuffer, size_t uSize)
{
    if (!IsOpen())
        return -1;
    const int iWanted = uSize > 0x10000 ? 0x10000 : static_cast<int>(uSize);
    const int iReceived = recv(AsSocket(m_hSocket), static_cast<char*>(pBuffer), iWanted, 0);
    // An error leaves the socket open; closing it is up to the caller.
    return iReceived < 0 ? -1 : iReceived;
}

std::string CBlockingSocket::GetPeerAddress() const
{
    if (!IsOpen())
        return std::string();
    sockaddr_in kAddress{};
    int iSize = sizeof(kAddress);
    if (getpeername(AsSocket(m_hSocket), reinterpret_cast<sockaddr*>(&kAddress), &iSize) != 0)
        return std::string();
    char szText[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &kAddress.sin_addr, szText, sizeof(szText)) == nullptr)
        return std::string();
    return szText;
}

} // namespace nsSocket

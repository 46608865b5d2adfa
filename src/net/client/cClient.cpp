// cClient: the connection's life (bind, connect, run, update, send, disconnect, stop). The library's
// control frames are handled in cClientImplicit_session.cpp.
#include "net/client/cClient.h"

#include "net/NetLog.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cClientImplicit.h"
#include "net/client/cDecryptorThread.h"
#include "net/client/cEncryptorThread.h"
#include "net/client/cKeepAlive.h"
#include "net/client/cReceiver.h"
#include "net/client/cWorker.h"
#include "net/packet/cPacker.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// "소멸자에 추가 cClient::Stop(); // impl=>0x%p" in code page 949.
constexpr char kStopMissing[] = "\xBC\xD2\xB8\xEA\xC0\xDA\xBF\xA1 \xC3\xDF\xB0\xA1 cClient::Stop(); // impl=>0x%p";

constexpr DWORD kSocketRetryMs = 333;
constexpr DWORD kReadyPollMs = 9;

cLock& NetworkErrorLock()
{
    static cLock s_Lock;
    return s_Lock;
}

char g_szNetworkError[kNetworkErrorSize] = "network error";

// connect() with a time limit: the socket goes non-blocking for the attempt and back to blocking after.
// On failure the socket's last error says why (WSAETIMEDOUT when the time ran out).
bool ConnectWithin(SOCKET hSocket, const sockaddr_in& kAddress, uint32_t uTimeoutMs)
{
    u_long ulNonBlocking = 1;
    if (ioctlsocket(hSocket, FIONBIO, &ulNonBlocking) != 0)
        return false;

    int iError = 0;
    if (connect(hSocket, reinterpret_cast<const sockaddr*>(&kAddress), sizeof(kAddress)) != 0) {
        iError = WSAGetLastError();
        if (iError == WSAEWOULDBLOCK) {
            fd_set kWritable, kFailed;
            FD_ZERO(&kWritable);
            FD_ZERO(&kFailed);
            FD_SET(hSocket, &kWritable);
            FD_SET(hSocket, &kFailed);
            timeval kTimeout{static_cast<long>(uTimeoutMs / 1000), static_cast<long>((uTimeoutMs % 1000) * 1000)};
            const int iReady = select(0, nullptr, &kWritable, &kFailed, &kTimeout);
            if (iReady == 0) {
                iError = WSAETIMEDOUT;
            } else if (iReady < 0) {
                iError = WSAGetLastError();
            } else {
                int iSocketError = 0;
                int iLength = sizeof(iSocketError);
                getsockopt(hSocket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&iSocketError), &iLength);
                iError = FD_ISSET(hSocket, &kFailed) && iSocketError == 0 ? WSAECONNREFUSED : iSocketError;
            }
        }
    }

    ulNonBlocking = 0;
    ioctlsocket(hSocket, FIONBIO, &ulNonBlocking);
    WSASetLastError(iError);
    return iError == 0;
}

} // namespace

void CopyNetworkError(char* szBuffer, size_t uSize)
{
    if (szBuffer == nullptr || uSize == 0)
        return;
    cLockGuard kGuard(&NetworkErrorLock());
    snprintf(szBuffer, uSize, "%s", g_szNetworkError);
}

void SetNetworkError(const char* szText)
{
    cLockGuard kGuard(&NetworkErrorLock());
    snprintf(g_szNetworkError, sizeof(g_szNetworkError), "%s", szText != nullptr ? szText : "");
}

void SetNetworkErrorIfEmpty(const char* szText)
{
    cLockGuard kGuard(&NetworkErrorLock());
    if (g_szNetworkError[0] == '\0')
        snprintf(g_szNetworkError, sizeof(g_szNetworkError), "%s", szText != nullptr ? szText : "");
}

cClient::cClient(int iClientCode) : m_pImpl(new Implicit(this, iClientCode)) {}

cClient::~cClient()
{
    if (m_pImpl == nullptr)
        return;
    NET_LOG_ERROR("cClient::~cClient", kStopMissing, static_cast<void*>(m_pImpl));
    // The protocol client's part is already destroyed: no handler may be called from here on.
    m_pImpl->m_bDestroying.store(true);
    Stop();
}

bool cClient::Bind(const char* szLocalAddress, int iLocalPort)
{
    if (m_pImpl == nullptr)
        return false;
    if (!m_pImpl->Init())
        NET_LOG_ERROR("cClient::Bind", "cipher rings not made");

    // Socket creation can fail while the system is short of resources; a few tries, then give up
    // instead of hanging the caller.
    for (int iAttempt = 0; !m_pImpl->HasSocket() && iAttempt < SocketCreateAttempts; ++iAttempt) {
        const SOCKET hSocket = WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
        if (hSocket != INVALID_SOCKET) {
            m_pImpl->SetSocket(hSocket);
            break;
        }
        NET_LOG_ERROR("cClient::Bind", "m_Socket is INVALID_SOCKET");
        Sleep(kSocketRetryMs);
    }
    if (!m_pImpl->HasSocket())
        return false;
    if (szLocalAddress == nullptr || szLocalAddress[0] == '\0')
        return true;

    sockaddr_in kAddress{};
    kAddress.sin_family = AF_INET;
    kAddress.sin_port = htons(static_cast<u_short>(iLocalPort));
    if (inet_pton(AF_INET, szLocalAddress, &kAddress.sin_addr) != 1) {
        WSASetLastError(WSAEINVAL);
        LogSystemError(__FILE__, __LINE__, "cClient::Bind");
        return false;
    }
    if (bind(m_pImpl->GetSocket(), reinterpret_cast<const sockaddr*>(&kAddress), sizeof(kAddress)) != 0) {
        LogSystemError(__FILE__, __LINE__, "cClient::Bind");
        return false;
    }
    m_pImpl->m_uLocalPort = static_cast<uint32_t>(iLocalPort);
    snprintf(m_pImpl->m_szLocalAddress, sizeof(m_pImpl->m_szLocalAddress), "%s", szLocalAddress);
    return true;
}

void cClient::SetupCipher(int iSeed)
{
    if (m_pImpl == nullptr)
        return;
    m_pImpl->Init();
    m_pImpl->m_bCipherOn.store(true);
    const uint32_t uSeedHash = CipherSeedHash(iSeed);
    m_pImpl->m_pEncryptor->BuildKeyTable(uSeedHash);
    m_pImpl->m_pDecryptor->BuildKeyTable(uSeedHash);
    m_pImpl->m_pEncryptor->run(1);
    m_pImpl->m_pDecryptor->run(1);
}

bool cClient::Connect(const char* szAddress, int iPort)
{
    if (m_pImpl == nullptr || !m_pImpl->HasSocket())
        return false;
    SetNetworkError("");

    sockaddr_in kAddress{};
    kAddress.sin_family = AF_INET;
    kAddress.sin_port = htons(static_cast<u_short>(iPort));
    bool bConnected = false;
    if (szAddress != nullptr && inet_pton(AF_INET, szAddress, &kAddress.sin_addr) == 1)
        bConnected = ConnectWithin(m_pImpl->GetSocket(), kAddress, m_uConnectTimeoutMs);
    else
        WSASetLastError(WSAEINVAL);

    if (bConnected) {
        m_pImpl->m_uRemotePort = static_cast<uint32_t>(iPort);
        snprintf(m_pImpl->m_szRemoteAddress, sizeof(m_pImpl->m_szRemoteAddress), "%s", szAddress);
        return true;
    }
    const int iError = WSAGetLastError();
    LogTraceBegin(__FILE__, "cClient::Connect");
    LogTraceEnd("(%s:%d)->(%s:%d)", m_pImpl->m_szLocalAddress, static_cast<int>(m_pImpl->m_uLocalPort),
                szAddress != nullptr ? szAddress : "", iPort);
    WSASetLastError(iError);
    LogSystemError(__FILE__, __LINE__, "cClient::Connect");
    m_pImpl->CloseSocket();
    return false;
}

bool cClient::Run(int iWorkerCount)
{
    if (m_pImpl == nullptr || m_pImpl->m_pReceiver == nullptr)
        return false;
    m_pImpl->m_bRunning.store(true);
    if (!m_pImpl->m_pWorker->Run(iWorkerCount) && iWorkerCount > 0) {
        m_pImpl->m_bRunning.store(false);
        return false;
    }
    if (!m_pImpl->m_pReceiver->run(1)) {
        m_pImpl->m_bRunning.store(false);
        return false;
    }
    // The handshake is dispatched by Update (or a worker), so without workers this only gives the server
    // time to open the session. The result does not depend on it: OnConnected tells.
    for (int i = 0; i < ReadyPolls && !m_pImpl->m_bSessionReady.load(); ++i)
        Sleep(kReadyPollMs);
    return true;
}

void cClient::Update()
{
    if (m_pImpl == nullptr || m_pImpl->m_pPacker == nullptr)
        return;
    DispatchQueued();

    Implicit* pImpl = m_pImpl; // a handler may have stopped the client
    if (pImpl == nullptr || pImpl->m_bRunning.load() || !pImpl->m_bDisconnecting.load() || !pImpl->HasSocket())
        return;
    // Dropping the socket first makes this report happen once, and leaves nothing to touch afterwards
    // should the handler stop or replace the client.
    pImpl->CloseSocket();
    char szReason[kNetworkErrorSize];
    CopyNetworkError(szReason, sizeof(szReason));
    OnDisconnected(szReason);
}

void cClient::DispatchQueued()
{
    while (m_pImpl != nullptr && !m_pImpl->m_bDestroying.load()) {
        cPacket* pPacket = m_pImpl->m_pPacker->pop();
        if (pPacket == nullptr)
            return;
        Implicit::Dispatch(this, pPacket);
        ReturnPacketToPool(pPacket);
    }
}

void cClient::Send(cPacket* pPacket)
{
    Implicit* pImpl = m_pImpl;
    if (pImpl == nullptr || pPacket == nullptr || !pImpl->m_bRunning.load())
        return;
    if (!pImpl->m_bCipherOn.load()) {
        DoSend_Real(pPacket->GetBuffer(), pPacket->GetLength());
        return;
    }
    // A frame the encryptor could not take is lost; the peer would wait for it for ever.
    if (!pImpl->m_pEncryptor->push(pPacket))
        Disconnect();
}

void cClient::SendPacket()
{
    Send(&m_Packet);
}

void cClient::DoSend_Real(const uint8_t* pData, int iSize)
{
    Implicit* pImpl = m_pImpl;
    if (pImpl == nullptr)
        return;
    // The deadline moves before the send lock is taken: the keep-alive thread holds its own lock while it
    // sends, so this order keeps the two locks from ever being taken the other way round.
    pImpl->m_pKeepAlive->Touch();

    Implicit::SocketUse kSocket(pImpl);
    if (kSocket.Get() == INVALID_SOCKET)
        return;
    cLockGuard kGuard(&pImpl->m_SendLock);
    int iSent = 0;
    while (iSent < iSize) {
        const int iResult = send(kSocket.Get(), reinterpret_cast<const char*>(pData) + iSent, iSize - iSent, 0);
        if (iResult <= 0) {
            if (WSAGetLastError() != WSAECONNRESET)
                LogSystemError(__FILE__, __LINE__, "cClient::DoSend_Real");
            return;
        }
        iSent += iResult;
    }
}

void cClient::Disconnect()
{
    Implicit* pImpl = m_pImpl;
    if (pImpl == nullptr || pImpl->m_bDisconnecting.exchange(true))
        return;
    pImpl->m_bSendHold.store(true);
    if (!pImpl->HasSocket())
        return;
    // The handle stays until the end is reported (see cClientImplicit.h); the shutdown alone ends the
    // stream for both sides and wakes the receiver.
    pImpl->ShutdownSocket();
    if (pImpl->m_pEncryptor != nullptr)
        pImpl->m_pEncryptor->DisableCipher();
    if (pImpl->m_pDecryptor != nullptr) {
        pImpl->m_pDecryptor->DisableCipher();
        pImpl->m_pDecryptor->PassNextFramePlain();
    }
    Sleep(DisconnectPauseMs);
}

void cClient::Stop()
{
    if (m_pImpl == nullptr)
        return;
    m_pImpl->m_bRunning.store(false);
    Disconnect();
    delete m_pImpl;
    m_pImpl = nullptr;
}

bool cClient::IsRunning() const
{
    return m_pImpl != nullptr && m_pImpl->m_bRunning.load();
}

bool cClient::IsSessionReady() const
{
    return m_pImpl != nullptr && m_pImpl->m_bSessionReady.load();
}

void cClient::SetCloseFlag(bool bHold)
{
    if (m_pImpl != nullptr)
        m_pImpl->m_bSendHold.store(bHold);
}

bool cClient::GetCloseFlag() const
{
    return m_pImpl != nullptr && m_pImpl->m_bSendHold.load();
}

void cClient::ExecuteFrame(cPacket* pPacket)
{
    cLockGuard kGuard(this);
    cPacket* const pOuterPacket = m_pCurrentPacket;
    m_pCurrentPacket = pPacket;
    OnExecute();
    m_pCurrentPacket = pOuterPacket;
}

int16_t cClient::GetPacketType() const
{
    return m_pCurrentPacket != nullptr ? static_cast<int16_t>(m_pCurrentPacket->GetType()) : 0;
}

/*
 * Reads the socket until the stream ends, an error occurs or a disconnect is requested, passing
 * the bytes to the decryptor or straight to the frame assembler. After the loop it releases its
 * use of the socket, records a receive error if there was one, and only then disconnects the
 * client, empties the assembler's queue and clears the running flags.
 */
#include "net/client/cReceiver.h"

#include "net/NetLog.h"
#include "net/WireProtocol.h"
#include "net/client/cClientImplicit.h"
#include "net/client/cDecryptorThread.h"
#include "net/client/cWorker.h"
#include "net/packet/cPacker.h"

#include <winsock2.h>

#include <cstdio>
#include <memory>

cClient::cReceiver::cReceiver(cClient* pClient) : cThread("cClient::cReceiver"), m_pClient(pClient) {}

cClient::cReceiver::~cReceiver()
{
    stop();
}

void cClient::cReceiver::OnExecute()
{
    Implicit* pImpl = m_pClient->m_pImpl;
    const auto pBuffer = std::make_unique<char[]>(wire::MaxBufSize);
    // Read once, so the choice between decryptor and assembler holds for the whole run of the
    // thread; a later change of the flag has no effect on it.
    const bool bCipherOn = pImpl->m_bCipherOn.load();

    int iReceived = 0;
    int iError = 0;
    {
        // Held for the whole loop: the handle is not closed under the receive.
        Implicit::SocketUse kSocket(pImpl);
        while (IsRunning() && !pImpl->m_bDisconnecting.load()) {
            // A bounded wait for data, so that a disconnect from another thread ends this loop even where a
            // shutdown does not wake a blocked receive.
            fd_set kReadable;
            // select overwrites the set with its result, so it is rebuilt on each pass.
            FD_ZERO(&kReadable);
            FD_SET(kSocket.Get(), &kReadable);
            timeval kTimeout{0, static_cast<long>(PollMs * 1000)};
            const int iReady = select(0, &kReadable, nullptr, nullptr, &kTimeout);
            if (iReady == 0)
                continue;
            iReceived = iReady < 0 ? SOCKET_ERROR : recv(kSocket.Get(), pBuffer.get(), wire::MaxBufSize, 0);
            if (iReceived <= 0) {
                // Fetched at once, because later calls on this thread may replace the last error.
                // A result of 0 is an orderly close by the peer and carries no error code.
                iError = iReceived < 0 ? WSAGetLastError() : 0;
                break;
            }
            const int iResult = bCipherOn ? pImpl->m_pDecryptor->push(pBuffer.get(), iReceived)
                                          : pImpl->m_pPacker->push(pBuffer.get(), iReceived);
            if (iResult < 0) {
                NET_LOG_ERROR("cClient::cReceiver::OnExecute", "nRes : %d, nRecvSize : %d", iResult, iReceived);
                break;
            }
        }
    }

    // Negative only after a failed select or recv. A close by the peer leaves 0 and a rejected
    // push leaves its positive byte count, so neither records an error text here.
    if (iReceived < 0) {
        if (iError != WSAECONNRESET && iError != WSAENOTCONN) {
            WSASetLastError(iError);
            LogSystemError(__FILE__, __LINE__, "cClient::cReceiver::OnExecute");
        }
        char szText[kNetworkErrorSize];
        snprintf(szText, sizeof(szText), "error code:%d size:%d", iError, iReceived);
        SetNetworkErrorIfEmpty(szText);
    }

    m_pClient->Disconnect();
    pImpl->m_pPacker->clear();
    pImpl->m_bRunning.store(false);
    pImpl->m_pWorker->SetRunning(false);
}

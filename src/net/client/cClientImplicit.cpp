#include "net/client/cClientImplicit.h"

#include "net/client/cDecryptorThread.h"
#include "net/client/cEncryptorThread.h"
#include "net/client/cKeepAlive.h"
#include "net/client/cReceiver.h"
#include "net/client/cWorker.h"
#include "net/packet/cPacker.h"

#include <windows.h>

cClient::Implicit::Implicit(cClient* pOwner, int iClientCode) : m_pOwner(pOwner), m_iClientCode(iClientCode) {}

cClient::Implicit::~Implicit()
{
    // Every thread stops before any object goes: they reach each other (the receiver feeds the decryptor,
    // the encryptor thread moves the keep-alive deadline, the decryptor fills the assembler).
    cThread* apThreads[] = {m_pKeepAlive.get(), m_pReceiver.get(), m_pWorker.get(), m_pEncryptor.get(),
                            m_pDecryptor.get()};
    for (cThread* pThread : apThreads) {
        if (pThread != nullptr)
            pThread->stop();
    }
    m_pKeepAlive.reset();
    m_pReceiver.reset();
    m_pWorker.reset();
    m_pEncryptor.reset();
    m_pDecryptor.reset();
    m_pPacker.reset();
    CloseSocket();
}

bool cClient::Implicit::Init()
{
    m_bSendHold.store(false);
    if (m_pPacker == nullptr)
        m_pPacker = std::make_unique<cPacker>();
    if (m_pWorker == nullptr)
        m_pWorker = std::make_unique<cWorker>(m_pOwner);
    if (m_pReceiver == nullptr)
        m_pReceiver = std::make_unique<cReceiver>(m_pOwner);
    if (m_pKeepAlive == nullptr)
        m_pKeepAlive = std::make_unique<cKeepAlive>(m_pOwner);
    bool bPrepared = true;
    if (m_pDecryptor == nullptr) {
        m_pDecryptor = std::make_unique<cDecryptor>(m_pOwner);
        bPrepared = m_pDecryptor->PrepareCipherThread(m_pPacker.get()) && bPrepared;
    }
    if (m_pEncryptor == nullptr) {
        m_pEncryptor = std::make_unique<cEncryptor>(m_pOwner);
        bPrepared = m_pEncryptor->PrepareCipherThread() && bPrepared;
    }
    return bPrepared;
}

void cClient::Implicit::ShutdownSocket()
{
    SocketUse kUse(this);
    if (kUse.Get() != INVALID_SOCKET)
        shutdown(kUse.Get(), SD_BOTH);
}

void cClient::Implicit::CloseSocket()
{
    const SOCKET hSocket = m_Socket.exchange(INVALID_SOCKET);
    if (hSocket == INVALID_SOCKET)
        return;
    shutdown(hSocket, SD_BOTH); // ends a send still in progress
    while (m_iSocketUsers.load() > 0)
        Sleep(1);
    closesocket(hSocket);
}

cClient::Implicit::SocketUse::SocketUse(Implicit* pImpl) : m_pImpl(pImpl)
{
    // Counted before the handle is read: CloseSocket swaps the handle out first and then waits for the
    // count, so whoever read the old handle is waited for.
    m_pImpl->m_iSocketUsers.fetch_add(1);
    m_hSocket = m_pImpl->m_Socket.load();
}

cClient::Implicit::SocketUse::~SocketUse()
{
    m_pImpl->m_iSocketUsers.fetch_sub(1);
}

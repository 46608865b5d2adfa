/*
 * Runs threads that each call DispatchQueued until they are stopped or the client is being
 * destroyed. Unless it is being destroyed, the last thread to leave passes the stored network
 * error text to OnDisconnected and then closes the socket.
 */
#include "net/client/cWorker.h"

#include "net/NetLog.h"
#include "net/client/cClientImplicit.h"

namespace {
constexpr int kPassesPerPause = 9;
constexpr uint32_t kPauseMs = 9;
} // namespace

cClient::cWorker::cWorker(cClient* pClient) : cThread("cClient::cWorker"), m_pClient(pClient) {}

cClient::cWorker::~cWorker()
{
    stop();
}

bool cClient::cWorker::Run(int iThreadCount)
{
    if (iThreadCount < 0)
        return false;
    if (iThreadCount > MaxThreads) {
        LogTraceBegin(__FILE__, "cClient::cWorker::Run");
        LogTraceEnd("(nThreadCount:%d)", iThreadCount);
        iThreadCount = CappedThreadCount;
    }
    return run(iThreadCount);
}

void cClient::cWorker::OnExecute()
{
    Implicit* pImpl = m_pClient->m_pImpl;
    unsigned uPasses = 0;
    while (IsRunning() && !pImpl->m_bDestroying.load()) {
        m_pClient->DispatchQueued();
        // Counted per thread: eight passes run back to back and the ninth is followed by a pause,
        // whether or not anything was dispatched.
        if (++uPasses % kPassesPerPause == 0)
            Wait(kPauseMs);
    }
}

void cClient::cWorker::OnLastThreadExit()
{
    Implicit* pImpl = m_pClient->m_pImpl;
    cLockGuard kGuard(this);
    if (pImpl->m_bDestroying.load())
        return;
    char szReason[kNetworkErrorSize];
    CopyNetworkError(szReason, sizeof(szReason));
    // The callback runs with this object's lock held and before the socket is closed.
    m_pClient->OnDisconnected(szReason);
    pImpl->CloseSocket();
}

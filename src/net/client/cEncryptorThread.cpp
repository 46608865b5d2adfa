/*
 * Drains the frame cipher's ring to the socket on its own thread: after a short start delay, the
 * loop pops a frame into one reused buffer and hands it to DoSend_Real, pausing only when nothing
 * was popped.
 */
#include "net/client/cEncryptorThread.h"

#include "net/WireProtocol.h"

namespace {
constexpr uint32_t kStartDelayMs = 9;
constexpr uint32_t kIdleMs = 1;
} // namespace

cClient::cEncryptor::cEncryptor(cClient* pClient) : cThread("cClient::cEncryptor"), m_pClient(pClient) {}

cClient::cEncryptor::~cEncryptor()
{
    stop();
}

bool cClient::cEncryptor::PrepareCipherThread()
{
    // Allocated once and kept by later calls. OnExecute uses the buffer without a check, so this
    // must have succeeded before the thread starts.
    if (m_pFrame == nullptr)
        m_pFrame = std::make_unique<uint8_t[]>(wire::MaxBufSize);
    return Prepare();
}

void cClient::cEncryptor::SetParam(uintptr_t uSessionKey)
{
    cThread::SetParam(uSessionKey);
    SetSessionKey(static_cast<uint32_t>(uSessionKey));
}

void cClient::cEncryptor::OnExecute()
{
    Wait(kStartDelayMs);
    while (IsRunning()) {
        const int iSize = PopFrame(m_pFrame.get(), wire::MaxBufSize);
        if (iSize > 0)
            m_pClient->DoSend_Real(m_pFrame.get(), iSize);
        else
            Wait(kIdleMs);
    }
}

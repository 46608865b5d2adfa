#include "net/client/cDecryptorThread.h"

namespace {
constexpr uint32_t kStartDelayMs = 9;
constexpr uint32_t kIdleMs = 1;
} // namespace

cClient::cDecryptor::cDecryptor(cClient* pClient) : cThread("cClient::cDecryptor"), m_pClient(pClient) {}

cClient::cDecryptor::~cDecryptor()
{
    stop();
}

bool cClient::cDecryptor::PrepareCipherThread(cPacker* pPacker)
{
    return Prepare(pPacker);
}

void cClient::cDecryptor::SetParam(uintptr_t uSessionKey)
{
    cThread::SetParam(uSessionKey);
    SetSessionKey(static_cast<uint32_t>(uSessionKey));
}

void cClient::cDecryptor::OnExecute()
{
    Wait(kStartDelayMs);
    while (IsRunning()) {
        // A broken stream (CRC, length, full ring) is sticky: end the connection rather than wait for the
        // receiver's next push to find out.
        if (Process() < 0)
            m_pClient->Disconnect();
        Wait(kIdleMs);
    }
}

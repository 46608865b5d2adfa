#include "launcher/CThreadMng.h"

#include <windows.h>

CThreadMng* g_pThreadMng = nullptr;

namespace {

constexpr DWORD kStopPollMs = 10;

} // namespace

CThreadMng::~CThreadMng()
{
    StopDataThread();
}

bool CThreadMng::StartDataThread(const sPATCH_TIMING& timing)
{
    if (m_pDataThread != nullptr)
        return false;
    m_pDataThread = CsThread<CThread_Data>::New("Data", timing);
    if (!m_pDataThread->Start()) {
        delete m_pDataThread;
        m_pDataThread = nullptr;
        return false;
    }
    m_kThreads.Add(*m_pDataThread);
    return true;
}

void CThreadMng::StopDataThread()
{
    if (m_pDataThread == nullptr)
        return;
    m_pDataThread->RequestStop();
    // The worker's boxes are owned by the launcher window, whose thread is usually this one: showing
    // a box sends messages here, so the wait goes on answering sent messages or both would wait for ever.
    while (m_kThreads.Wait(true, 0) == static_cast<int32_t>(WAIT_TIMEOUT)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kStopPollMs, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    delete m_pDataThread;
    m_pDataThread = nullptr;
    m_kThreads = CsWaitableCollection();
}

bool CreateThreadMng(const sPATCH_TIMING& timing)
{
    if (g_pThreadMng != nullptr)
        return false;
    g_pThreadMng = new CThreadMng();
    if (!g_pThreadMng->StartDataThread(timing)) {
        delete g_pThreadMng;
        g_pThreadMng = nullptr;
        return false;
    }
    return true;
}

void DestroyThreadMng()
{
    if (g_pThreadMng == nullptr)
        return;
    g_pThreadMng->StopDataThread();
    delete g_pThreadMng;
    g_pThreadMng = nullptr;
}

#include "launcher/CThreadMng.h"

#include <windows.h>

CThreadMng* g_pThreadMng = nullptr;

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
    m_kThreads.Wait(true, INFINITE);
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

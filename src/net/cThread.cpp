#include "net/cThread.h"

#include "net/NetClock.h"
#include "net/NetLog.h"

#include <windows.h>

#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// Traces in code page 949, as the log has always been written.
constexpr char kAlreadyRunning[] = "\xC0\xCC\xB9\xCC \xBD\xC7\xC7\xE0\xC1\xDF\xC0\xD4\xB4\xCF\xB4\xD9."; // "이미 실행중입니다."
constexpr char kBadCount[] = "(%d) \xB9\xD9\xB6\xF7\xC1\xF7\xC7\xCF\xC1\xF6 \xBE\xC6\xB4\xCF\xC7\xD4"; // "(%d) 바람직하지 아니함"

constexpr int kStartDelayMs = 9;
constexpr int kResumeAttempts = 100;
constexpr DWORD kLivePollMs = 30;
} // namespace

cThread::cThread(const char* szName)
{
    snprintf(m_szName, sizeof(m_szName), "%s", szName != nullptr ? szName : "");
    m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

cThread::~cThread()
{
    stop();
    CloseHandles();
    if (m_hStopEvent != nullptr)
        CloseHandle(m_hStopEvent);
}

bool cThread::run(int n)
{
    if (m_iLive.load() > 0) {
        LogTraceBegin(__FILE__, "cThread::run");
        LogTraceEnd("%s", kAlreadyRunning);
        return false;
    }
    if (n <= 0) {
        LogTraceBegin(__FILE__, "cThread::run");
        LogTraceEnd(kBadCount, n);
        return false;
    }
    if (n > MaxThreads)
        n = MaxThreads;

    CloseHandles();
    m_iLeft.store(0);
    ResetEvent(m_hStopEvent);
    m_bRunning.store(true);

    // Threads are made suspended and counted as live before they exist, so that a stop() racing with
    // this start always sees them, and they all start once the handle table is complete.
    for (int i = 0; i < n; ++i) {
        m_iLive.fetch_add(1);
        const uintptr_t hThread = _beginthreadex(nullptr, 0, &cThread::StartRoutine, this, CREATE_SUSPENDED, nullptr);
        if (hThread == 0) {
            m_iLive.fetch_sub(1);
            LogSystemError(__FILE__, __LINE__, "cThread::run");
            break;
        }
        SetThreadPriority(reinterpret_cast<HANDLE>(hThread), THREAD_PRIORITY_NORMAL);
        m_ahThreads[m_iThreadCount++] = reinterpret_cast<void*>(hThread);
    }
    for (int i = 0; i < m_iThreadCount; ++i)
        ResumeThread(m_ahThreads[i]);
    if (m_iThreadCount == 0)
        m_bRunning.store(false);
    return m_iThreadCount > 0;
}

unsigned __stdcall cThread::StartRoutine(void* pParam)
{
    auto* pThread = static_cast<cThread*>(pParam);
    Sleep(kStartDelayMs);
    srand(static_cast<unsigned>(time(nullptr)) + GetMilliseconds());
    if (pThread->IsRunning())
        pThread->OnExecute();
    // Every thread passes here, whether or not its body ran; the thread count is final (the threads
    // started suspended), so exactly one of them is the last.
    if (pThread->m_iLeft.fetch_add(1) + 1 == pThread->m_iThreadCount)
        pThread->OnLastThreadExit();
    // Nothing of the object may be touched after this: stop() may return and the object go.
    pThread->m_iLive.fetch_sub(1);
    return 0;
}

void cThread::stop()
{
    if (m_iThreadCount == 0)
        return;
    m_bRunning.store(false);
    SetEvent(m_hStopEvent);

    // A thread that stops its own object cannot wait for itself; it leaves when its body returns.
    const DWORD dwSelf = GetCurrentThreadId();
    for (int i = 0; i < m_iThreadCount; ++i) {
        if (GetThreadId(m_ahThreads[i]) == dwSelf)
            return;
    }

    ResumeAll();
    const DWORD dwResult = WaitForMultipleObjects(static_cast<DWORD>(m_iThreadCount), m_ahThreads, TRUE, StopPatienceMs);
    if (dwResult < WAIT_OBJECT_0 + static_cast<DWORD>(m_iThreadCount) || m_iLive.load() == 0) {
        CloseHandles();
        return;
    }

    LogErrorBegin(__FILE__, "cThread::stop");
    if (dwResult >= WAIT_ABANDONED_0 && dwResult < WAIT_ABANDONED_0 + static_cast<DWORD>(m_iThreadCount))
        LogErrorEnd("%s WAIT_ABANDONED", m_szName);
    else if (dwResult == WAIT_TIMEOUT)
        LogErrorEnd("%s WAIT_TIMEOUT", m_szName);
    else if (dwResult == WAIT_FAILED)
        LogErrorEnd("%s WAIT_FAILED, err_code(%d)", m_szName, static_cast<int>(GetLastError()));
    else
        LogErrorEnd("%s EEE WaitForSingleObject returned %d, err_code(%d)", m_szName, static_cast<int>(dwResult),
                    static_cast<int>(GetLastError()));

    // Waiting on is the only safe choice: a terminated thread may die holding a lock.
    while (m_iLive.load() > 0)
        Sleep(kLivePollMs);
    CloseHandles();
}

bool cThread::Wait(uint32_t milliseconds)
{
    if (IsRunning())
        WaitForSingleObject(m_hStopEvent, milliseconds);
    return IsRunning();
}

void cThread::SetPriority(int iPriority)
{
    for (int i = 0; i < m_iThreadCount; ++i)
        SetThreadPriority(m_ahThreads[i], iPriority);
}

void cThread::ResumeAll()
{
    // A suspended thread would never see the stop event.
    for (int iAttempt = 0; iAttempt < kResumeAttempts; ++iAttempt) {
        bool bAnySuspended = false;
        for (int i = 0; i < m_iThreadCount; ++i) {
            const DWORD dwPrevious = ResumeThread(m_ahThreads[i]);
            if (dwPrevious != static_cast<DWORD>(-1) && dwPrevious > 0)
                bAnySuspended = true;
        }
        if (!bAnySuspended)
            return;
        Sleep(10);
    }
}

void cThread::CloseHandles()
{
    for (int i = 0; i < m_iThreadCount; ++i) {
        CloseHandle(m_ahThreads[i]);
        m_ahThreads[i] = nullptr;
    }
    m_iThreadCount = 0;
}

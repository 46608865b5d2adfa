/*
 * Runs queued units one after another on a single thread. Push queues a unit and sets the wake
 * event; Run empties the queue and only then looks at the stop flag, so units queued before Stop
 * are still processed. The auto-reset event stays set when signalled while the thread is busy, so
 * a push between the last empty look and the wait still wakes it.
 */
#include "client/shell/integrity/cIntegrityWorker.h"

#include <windows.h>

#include <process.h>

cIntegrityWorker::cIntegrityWorker(ProcessFn fnProcess) : m_fnProcess(std::move(fnProcess))
{
    m_hWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

cIntegrityWorker::~cIntegrityWorker()
{
    Stop();
    if (m_hWake != nullptr)
        CloseHandle(m_hWake);
}

bool cIntegrityWorker::Start()
{
    if (m_hThread != nullptr || m_hWake == nullptr)
        return m_hThread != nullptr;
    // Cleared before the thread exists; a flag left set by an earlier Stop would end Run after its
    // first drain.
    m_bStop = false;
    const uintptr_t hThread = _beginthreadex(nullptr, 0, &cIntegrityWorker::ThreadMain, this, 0, &m_uThreadID);
    m_hThread = reinterpret_cast<void*>(hThread);
    return m_hThread != nullptr;
}

void cIntegrityWorker::Push(sTheadUnit* pUnit)
{
    if (pUnit == nullptr)
        return;
    m_kQueue.Put(pUnit);
    SetEvent(m_hWake);
}

void cIntegrityWorker::Stop()
{
    m_bStop = true;
    if (m_hThread != nullptr) {
        SetEvent(m_hWake);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    sTheadUnit* pUnit = nullptr;
    while (m_kQueue.Get(pUnit))
        delete pUnit;
}

unsigned int __stdcall cIntegrityWorker::ThreadMain(void* pWorker)
{
    static_cast<cIntegrityWorker*>(pWorker)->Run();
    _endthreadex(0);
    return 0;
}

void cIntegrityWorker::Run()
{
    for (;;) {
        sTheadUnit* pUnit = nullptr;
        while (m_kQueue.Get(pUnit)) {
            m_fnProcess(*pUnit);
            delete pUnit;
        }
        if (m_bStop)
            return;
        WaitForSingleObject(m_hWake, INFINITE);
    }
}

#pragma once
// Owner of the launcher's worker thread "Data" (CsThread<CThread_Data>), made when the launcher
// dialog starts and destroyed when it closes. One instance, g_pThreadMng.

#include "base/CsThread.h"
#include "base/CsWaitableCollection.h"
#include "launcher/CThread_Data.h"
#include "launcher/sPATCH_TIMING.h"

class CThreadMng {
public:
    CThreadMng() = default;
    ~CThreadMng(); // stops the thread and waits for it, if that was not done yet
    CThreadMng(const CThreadMng&) = delete;
    CThreadMng& operator=(const CThreadMng&) = delete;

    // Creates the worker with a new CThread_Data and starts it at once. False when it did not start.
    bool StartDataThread(const sPATCH_TIMING& timing);
    // Signals the stop event, raises the stop flag and waits, without a time limit, until the thread
    // has ended: a request in progress other than a download is finished first. Messages sent to this
    // thread (a worker box owned by its window) are answered during the wait. Then deletes the
    // thread object, its CThread_Data and the requests still queued.
    void StopDataThread();

    CThread_Data* GetData() const { return m_pDataThread ? m_pDataThread->GetProcedure() : nullptr; }

private:
    CsWaitableCollection m_kThreads;
    CsThread<CThread_Data>* m_pDataThread = nullptr;
};

extern CThreadMng* g_pThreadMng;

// Creates g_pThreadMng and starts the worker. False (and nothing made) when a manager exists already
// or the thread could not be started.
bool CreateThreadMng(const sPATCH_TIMING& timing = sPATCH_TIMING());
// Stops and waits for the worker, then deletes g_pThreadMng. Nothing happens without a manager.
void DestroyThreadMng();

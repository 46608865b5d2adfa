#pragma once
// The integrity checker's worker: a thread that takes units from a locked queue in order, hands each to
// the process function and deletes it. It sleeps on an event while the queue is empty.
//
// Stop sets the stop flag and waits (without a time limit) for the thread to finish the unit it runs and
// to drain the queue; the process function may read the flag to cut long work short. Units pushed while
// the thread runs a unit (by that unit's own completion, say) are taken in the same drain.

#include "client/shell/integrity/sTheadUnit.h"

#include "base/CThreadSafeQueue.h"

#include <atomic>
#include <functional>

class cIntegrityWorker
{
public:
    using ProcessFn = std::function<void(sTheadUnit& kUnit)>;

    explicit cIntegrityWorker(ProcessFn fnProcess);
    ~cIntegrityWorker(); // Stop

    cIntegrityWorker(const cIntegrityWorker&) = delete;
    cIntegrityWorker& operator=(const cIntegrityWorker&) = delete;

    bool Start();                   // false when the thread cannot be made
    void Push(sTheadUnit* pUnit);   // takes the unit; any thread
    void Stop();                    // see above; units left unprocessed are deleted
    bool IsStopRequested() const { return m_bStop.load(); }

private:
    static unsigned int __stdcall ThreadMain(void* pWorker);
    void Run();

    ProcessFn m_fnProcess;
    CThreadSafeQueue<sTheadUnit*> m_kQueue;
    void* m_hThread = nullptr;
    unsigned int m_uThreadID = 0;
    void* m_hWake = nullptr; // auto-reset event, set by every push and by Stop
    std::atomic<bool> m_bStop{false};
};

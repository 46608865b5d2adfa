#pragma once
// The thread base of the network library: an object whose OnExecute body runs on 1 to 64 threads. The
// client's receiver, worker, keep-alive, encryptor and decryptor derive from it.
//
// Thread bodies sleep only through Wait, which stop() cuts short, and loop while IsRunning().
//
// Traps:
//  - A derived destructor must call stop() first: by the time ~cThread runs, the derived part (and the
//    OnExecute its threads are inside) is gone.
//  - stop() never terminates a thread (a terminated thread can leave a lock held for ever): it waits for
//    every thread to leave its body, logging once when that takes longer than usual. A body that blocks
//    outside Wait must be woken by its owner (the client shuts its socket down before stopping threads).

#include "net/cLock.h"

#include <atomic>
#include <cstdint>

class cThread : public cLock
{
public:
    static constexpr int MaxThreads = 64;
    static constexpr uint32_t StopPatienceMs = 12000; // how long stop() waits before it logs and waits on

    explicit cThread(const char* szName); // the class name, for the log ("cClient::cReceiver", ...)
    ~cThread() override;                  // stops (see the trap above) and closes the handles

    // Starts n threads (at most MaxThreads) on OnExecute at normal priority. Nothing happens, and the
    // result is false, while threads of this object are still alive or when n is 0 or negative.
    bool run(int n);
    void stop();                          // clears running, wakes every Wait, waits for the threads

    bool Wait(uint32_t milliseconds);     // sleeps on the stop event; the result is IsRunning()
    bool IsRunning() const { return m_bRunning.load(); }
    void SetRunning(bool bRunning) { m_bRunning.store(bRunning); }
    void SetPriority(int iPriority);      // a THREAD_PRIORITY_* value for every thread of this object

    // One parameter word for the body. The cipher threads take their pending session key through it.
    virtual void SetParam(uintptr_t uParam) { m_uParam.store(uParam); }
    uintptr_t GetParam() const { return m_uParam.load(); }

    int GetThreadCount() const { return m_iThreadCount; } // threads made by the last run
    int GetLiveCount() const { return m_iLive.load(); }   // threads not yet out of their body
    const char* GetName() const { return m_szName; }

protected:
    virtual void OnExecute() = 0;         // the thread body
    // Called once per run, on the last of its threads to finish (whether or not its body ran).
    virtual void OnLastThreadExit() {}

private:
    static unsigned __stdcall StartRoutine(void* pParam);
    void CloseHandles();
    void ResumeAll();

    std::atomic<int> m_iLive{0};
    std::atomic<int> m_iLeft{0};          // threads of the last run that have finished
    std::atomic<bool> m_bRunning{false};
    std::atomic<uintptr_t> m_uParam{0};
    int m_iThreadCount = 0;
    void* m_ahThreads[MaxThreads] = {};
    void* m_hStopEvent = nullptr;         // manual reset; signalled by stop()
    char m_szName[32] = {};
};

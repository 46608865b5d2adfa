#pragma once
// A named operating-system thread with a stop event and a stop flag; CsThread<T> adds the procedure
// object whose Run is the thread body.
//
// Lifecycle: constructed -> Start() -> RequestStop() -> the body returns (the handle is signalled) ->
// deleted. The destructor neither stops nor waits for the thread: owners wait on the handle first.

#include "base/CsEvent.h"

#include <atomic>
#include <cstdint>
#include <string>

// What the thread's start routine receives.
struct sThreadStartBlock
{
    CsEvent* pStopEvent = nullptr;
    CsEvent* pAuxEvent = nullptr;          // carried for the procedure; nothing signals it
    std::atomic<uint32_t>* pStopFlag = nullptr;
    uint32_t uiValue = 0;                  // the value given to Create; unused by this system
    std::string strName;
    void* pProcedure = nullptr;            // cleared by the start routine once it has taken it
};

// Names a thread for an attached debugger (the 0x406D1388 exception convention); without a debugger it
// does nothing visible.
void SetThreadName(uint32_t uiThreadId, const char* szName);
// The calling thread's id.
uint32_t CsThreadCurrentId();

class CsThreadBase : public CsWaitableObject
{
public:
    using StartRoutine = unsigned long(__stdcall*)(void* pStartBlock);

    ~CsThreadBase() override;

    // Creates the OS thread on the start routine (suspended when bSuspended). True when a handle was made.
    virtual bool Create(const char* szName, uint32_t uiValue, bool bSuspended, void* pSecurityAttributes,
                        uint32_t uiStackSize);
    // Creates the thread with the stored name once; a failed creation is not retried.
    bool Start();
    // Signals the stop event, then raises the stop flag (the body polls both).
    void RequestStop();

    bool IsStarted() const { return m_uiStarted != 0; }
    bool IsStopRequested() const { return m_uiStopFlag.load() != 0; }
    uint32_t GetThreadId() const { return m_uiThreadId; }
    uint32_t GetCreatorThreadId() const { return m_uiCreatorThreadId; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const char* szName) { m_strName = szName ? szName : ""; }
    CsEvent& GetStopEvent() { return m_kStopEvent; }

protected:
    CsThreadBase(StartRoutine pfnStart, void* pProcedure);
    void ForgetProcedure() { m_kStartBlock.pProcedure = nullptr; }

private:
    uint32_t m_uiStarted = 0;
    CsEvent m_kStopEvent;
    std::atomic<uint32_t> m_uiStopFlag{0};
    CsEvent m_kAuxEvent;
    uint32_t m_uiCreatorThreadId = 0;
    uint32_t m_uiThreadId = 0;
    std::string m_strName;
    sThreadStartBlock m_kStartBlock;
    StartRoutine m_pfnStart;
    void* m_pProcedure;
};

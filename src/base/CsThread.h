#pragma once
// CsThread<T>: a CsThreadBase that owns a procedure object T; T::Run(sThreadStartBlock*) is the body and
// its result the thread's exit code. Make one with CsThread<T>::New(name, arguments of T's constructor).

#include "base/CsThreadBase.h"

#include <cstdint>
#include <utility>

template <typename T> class CsThread : public CsThreadBase
{
public:
    template <typename... Args> static CsThread* New(const char* szName, Args&&... args)
    {
        CsThread* pThread = new CsThread(new T(std::forward<Args>(args)...));
        pThread->SetName(szName);
        return pThread;
    }

    ~CsThread() override
    {
        ForgetProcedure();
        delete m_pProcedure;
        m_pProcedure = nullptr;
    }

    T* GetProcedure() const { return m_pProcedure; }

private:
    explicit CsThread(T* pProcedure) : CsThreadBase(&CsThread::ThreadStart, pProcedure), m_pProcedure(pProcedure) {}

    static unsigned long __stdcall ThreadStart(void* pArgument)
    {
        auto* pBlock = static_cast<sThreadStartBlock*>(pArgument);
        SetThreadName(CsThreadCurrentId(), pBlock->strName.c_str());
        T* pProcedure = static_cast<T*>(pBlock->pProcedure);
        pBlock->pProcedure = nullptr;
        return static_cast<unsigned long>(pProcedure->Run(pBlock));
    }

    T* m_pProcedure;
};

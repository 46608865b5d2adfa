#pragma once
// The locked queue behind IFThreadSafeQueue. Every operation holds the queue's own critical section for
// its whole duration, so Put, Get and PopAll are atomic with respect to each other; no operation holds
// two queue locks at once. The element type only casts: one untyped body serves every queue.

#include "base/IFThreadSafeQueue.h"

#include <list>
#include <memory>
#include <vector>

struct _RTL_CRITICAL_SECTION;

class CThreadSafeQueueBase
{
public:
    CThreadSafeQueueBase();
    ~CThreadSafeQueueBase();
    CThreadSafeQueueBase(const CThreadSafeQueueBase&) = delete;
    CThreadSafeQueueBase& operator=(const CThreadSafeQueueBase&) = delete;

    void PutRaw(void* pElement);
    bool GetRaw(void*& pOut);
    int GetUnlessStoppedRaw(void*& pOut, void* hStopEvent);  // 0 stopped, 1 taken, 3 empty
    size_t PopAllRaw(std::vector<void*>& vOut);               // returns the number moved
    size_t Size() const;

private:
    std::unique_ptr<_RTL_CRITICAL_SECTION> m_pSection;
    std::list<void*> m_kElements;
};

template <typename T> class CThreadSafeQueue;

template <typename T> class CThreadSafeQueue<T*> : public IFThreadSafeQueue<T*>
{
public:
    int Put(T* pElement) override
    {
        m_kQueue.PutRaw(pElement);
        return 0;
    }

    size_t PopAll(std::vector<T*>& vOut) override
    {
        std::vector<void*> vRaw;
        m_kQueue.PopAllRaw(vRaw);
        for (void* p : vRaw)
            vOut.push_back(static_cast<T*>(p));
        return vOut.size();
    }

    int GetUnlessStopped(T*& pOut, void* hStopEvent) override
    {
        void* p = nullptr;
        const int iResult = m_kQueue.GetUnlessStoppedRaw(p, hStopEvent);
        if (iResult == IFThreadSafeQueue<T*>::TAKEN)
            pOut = static_cast<T*>(p);
        return iResult;
    }

    bool Get(T*& pOut) override
    {
        void* p = nullptr;
        if (!m_kQueue.GetRaw(p))
            return false;
        pOut = static_cast<T*>(p);
        return true;
    }

    size_t Size() const { return m_kQueue.Size(); }

private:
    CThreadSafeQueueBase m_kQueue;
};

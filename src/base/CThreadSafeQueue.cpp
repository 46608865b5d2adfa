/*
 * Keeps untyped pointers in first-in, first-out order, adding at the back and taking from the
 * front under one critical section. It stores only the pointers, so elements still queued at
 * destruction are not deleted.
 */
#include "base/CThreadSafeQueue.h"

#include "base/CsAutolock.h"

#include <windows.h>

CThreadSafeQueueBase::CThreadSafeQueueBase() : m_pSection(std::make_unique<CRITICAL_SECTION>())
{
    InitializeCriticalSection(m_pSection.get());
}

CThreadSafeQueueBase::~CThreadSafeQueueBase()
{
    DeleteCriticalSection(m_pSection.get());
}

void CThreadSafeQueueBase::PutRaw(void* pElement)
{
    CsAutolock kLock(m_pSection.get());
    m_kElements.push_back(pElement);
}

bool CThreadSafeQueueBase::GetRaw(void*& pOut)
{
    CsAutolock kLock(m_pSection.get());
    if (m_kElements.empty())
        return false;
    pOut = m_kElements.front();
    m_kElements.pop_front();
    return true;
}

// The zero timeout makes the wait a poll. On an auto-reset event a successful poll also consumes
// the signal, so a later call no longer sees that stop.
int CThreadSafeQueueBase::GetUnlessStoppedRaw(void*& pOut, void* hStopEvent)
{
    CsAutolock kLock(m_pSection.get());
    // A stop request wins over queued work: the caller is about to leave its loop.
    if (WaitForSingleObject(static_cast<HANDLE>(hStopEvent), 0) == WAIT_OBJECT_0)
        return 0;
    if (m_kElements.empty())
        return 3;
    pOut = m_kElements.front();
    m_kElements.pop_front();
    return 1;
}

size_t CThreadSafeQueueBase::PopAllRaw(std::vector<void*>& vOut)
{
    CsAutolock kLock(m_pSection.get());
    const size_t uiMoved = m_kElements.size();
    // Appends, so what the caller already had in vOut stays and is not counted.
    vOut.insert(vOut.end(), m_kElements.begin(), m_kElements.end());
    m_kElements.clear();
    return uiMoved;
}

size_t CThreadSafeQueueBase::Size() const
{
    CsAutolock kLock(m_pSection.get());
    return m_kElements.size();
}

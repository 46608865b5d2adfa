/*
 * Wraps a Windows critical section that lives in the lock object's own bytes, from constructor to
 * destructor; the guard pairs one Lock with one Unlock.
 */
#include "net/cLock.h"

#include <windows.h>

cLock::cLock()
{
    InitializeCriticalSection(Section());
}

cLock::~cLock()
{
    DeleteCriticalSection(Section());
}

void cLock::Lock()
{
    EnterCriticalSection(Section());
}

void cLock::Unlock()
{
    LeaveCriticalSection(Section());
}

_RTL_CRITICAL_SECTION* cLock::Section()
{
    // Stops the build if the section would overrun the opaque storage.
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof(m_abSection), "critical section storage too small");
    static_assert(alignof(CRITICAL_SECTION) <= alignof(void*));
    return reinterpret_cast<_RTL_CRITICAL_SECTION*>(m_abSection);
}

cLockGuard::cLockGuard(cLock* pLock) : m_pLock(pLock)
{
    m_pLock->Lock();
}

cLockGuard::~cLockGuard()
{
    m_pLock->Unlock();
}

/*
 * Owns one heap-allocated critical section, which keeps windows.h out of the header, and forwards
 * the lock calls to it.
 */
#include "base/CriticalsectionUtil.h"

#include <windows.h>

CriticalsectionUtil::CriticalsectionUtil()
    : m_pSection(new CRITICAL_SECTION)
{
    InitializeCriticalSection(m_pSection);
}

CriticalsectionUtil::CriticalsectionUtil(int iSpinCount)
    : m_pSection(new CRITICAL_SECTION)
{
    // A count of zero or less skips the first call through short-circuiting, so the plain
    // initialisation runs instead.
    if (iSpinCount <= 0 || !InitializeCriticalSectionAndSpinCount(m_pSection, static_cast<DWORD>(iSpinCount)))
        InitializeCriticalSection(m_pSection);
}

CriticalsectionUtil::~CriticalsectionUtil()
{
    // The section must be unowned here, and is deleted before its memory is freed.
    DeleteCriticalSection(m_pSection);
    delete m_pSection;
}

void CriticalsectionUtil::Lock()
{
    LockBlocking();
}

void CriticalsectionUtil::Unlock()
{
    LeaveCriticalSection(m_pSection);
}

bool CriticalsectionUtil::TryLock()
{
    return TryEnterCriticalSection(m_pSection) != FALSE;
}

void CriticalsectionUtil::LockBlocking()
{
    EnterCriticalSection(m_pSection);
}

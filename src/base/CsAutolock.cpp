/*
 * Ties enter and leave to a scope, so early returns also unlock.
 */
#include "base/CsAutolock.h"

#include <windows.h>

CsAutolock::CsAutolock(CRITICAL_SECTION* pSection)
    : m_pSection(pSection)
{
    EnterCriticalSection(m_pSection);
}

CsAutolock::~CsAutolock()
{
    LeaveCriticalSection(m_pSection);
}

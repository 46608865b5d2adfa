#include "engine/system/NiCriticalSection.h"

#include <windows.h>

void NiCriticalSection::Lock()
{
    m_kMutex.lock();
    m_uiOwningThread = GetCurrentThreadId();
    ++m_uiLockCount;
}

void NiCriticalSection::Unlock()
{
    if (--m_uiLockCount == 0) {
        m_uiOwningThread = 0;
    }
    m_kMutex.unlock();
}

#include "engine/system/NiCriticalSection.h"

#include <windows.h>

static_assert(sizeof(SRWLOCK) == sizeof(void*), "the slim lock is one pointer wide");

void NiCriticalSection::Lock()
{
    // Only this thread ever stores its own id, so reading it back means the lock is already ours.
    const uint32_t self = GetCurrentThreadId();
    if (m_uiOwningThread.load(std::memory_order_relaxed) != self) {
        AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(&m_pvSlimLock));
        m_uiOwningThread.store(self, std::memory_order_relaxed);
    }
    ++m_uiLockCount;
}

void NiCriticalSection::Unlock()
{
    if (--m_uiLockCount == 0) {
        m_uiOwningThread.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(&m_pvSlimLock));
    }
}

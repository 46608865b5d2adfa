/*
 * Wraps a Windows critical section and records its holder and depth, both changed only while the
 * section is held.
 */
#include "engine/system/NiCriticalSection.h"

#include <windows.h>

namespace {

CRITICAL_SECTION* Section(unsigned char* storage)
{
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

} // namespace

NiCriticalSection::NiCriticalSection()
{
    static_assert(sizeof(CRITICAL_SECTION) == sizeof(m_aucSection), "the storage holds one critical section");
    // No debug record: one is allocated per section otherwise, and the engine makes thousands.
    InitializeCriticalSectionEx(Section(m_aucSection), 0, CRITICAL_SECTION_NO_DEBUG_INFO);
}

NiCriticalSection::~NiCriticalSection()
{
    DeleteCriticalSection(Section(m_aucSection));
}

void NiCriticalSection::Lock()
{
    EnterCriticalSection(Section(m_aucSection));
    m_uiOwningThread.store(GetCurrentThreadId(), std::memory_order_relaxed);
    ++m_uiLockCount;
}

void NiCriticalSection::Unlock()
{
    // After two Lock calls the first Unlock leaves a count of 1 and the owner in place. The owner
    // is cleared before leaving, because afterwards it could erase the next holder's id.
    if (--m_uiLockCount == 0) {
        m_uiOwningThread.store(0, std::memory_order_relaxed);
    }
    LeaveCriticalSection(Section(m_aucSection));
}

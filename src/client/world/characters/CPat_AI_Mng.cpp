/*
 * Defines the global manager pointer, null at start, and empties the entry map, calling Release on
 * each non-null entry before freeing it.
 */
#include "client/world/characters/CPat_AI_Mng.h"

CPat_AI_Mng* g_pPatAIMng = nullptr;

void CPat_AI_Mng::Destroy()
{
    for (auto& [nID, pEntry] : m_kEntries) {
        if (pEntry != nullptr)
            pEntry->Release();
        pEntry.reset();
    }
    m_kEntries.clear();
}

// The quick-slot sets of the player's characters: their holders and the item counts the bars show.
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/cResist.h"
#include "client/world/playerdata/QuickSlot.h"

cQuickSlotHolder* CDataMng::GetQuickSlotHolder(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kQuickSlotHolderCount ? &m_aQuickSlot[nIndex] : nullptr;
}

void CDataMng::RefreshQuickSlotCounts()
{
    // The tamer, then the partner users; holder 4 binds nothing.
    for (int32_t i = kTamerHolder; i < kExtraHolder; ++i)
        if (sQUICKSLOT* pPage = m_aQuickSlot[i].GetCurrentPage())
            QuickSlot::RefreshQuickSlotItems(*pPage);
    if (g_pResist != nullptr)
        QuickSlot::RefreshItemEntries(g_pResist->m_CenterBar.aSlot, sCENTER_BAR::kSlotCount);
    if (sQUICKSLOT* pPage = m_aQuickSlot[kExtraHolder].GetCurrentPage())
        QuickSlot::RefreshQuickSlotItems(*pPage);
    if (cResist::sCHAR_QUICKSLOT* pRecord = m_aQuickSlot[kExtraHolder].GetRecord())
        QuickSlot::RefreshQuickSlotItems(pRecord->aPage[cQuickSlotHolder::kExtraBarPage]);
}

/*
 * Points the shared tooltip at a cost item and fills the caller's slot so that the tooltip can
 * read the owned count from it.
 */
#include "client/windows/event/datatrade/DataTradeTooltip.h"

#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

namespace data_trade {

void ShowCostTooltip(int x, int y, int nWidth, int nHeight, int nItemID, int nOwned, cItemData& kSlot)
{
    if (nItemID == 0 || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    // The item word: the id in bits 0-16, the count from bit 17 up.
    kSlot = cItemData{};
    // Five owned of item 1000 give (5 << 17) | 1000 = 656360.
    kSlot.m_nType = (static_cast<uint32_t>(nOwned) << cItemData::COUNT_SHIFT) |
                    (static_cast<uint32_t>(nItemID) & cItemData::ID_MASK);
    g_pTooltipMng->GetTooltip()->SetTooltip(x, y, nWidth, nHeight, kTooltipWidth, cTooltip::KIND_ITEM, nItemID, 0,
                                            kTooltipSource, 0, 0, 0, 0, 0, &kSlot);
}

} // namespace data_trade

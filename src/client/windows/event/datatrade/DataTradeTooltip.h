#pragma once
// The cost item's tooltip of the data trade pages: the item tooltip over the item's rectangle, given an
// item slot whose count is what the player holds, so that the tooltip shows it. The tooltip keeps the
// slot's address, so the slot is the window's own.

#include "client/table/cItemData.h"

namespace data_trade {

constexpr int kTooltipWidth = 310;
constexpr int kTooltipSource = 50;

// Nothing for item 0 or without the tooltip manager.
void ShowCostTooltip(int x, int y, int nWidth, int nHeight, int nItemID, int nOwned, cItemData& kSlot);

} // namespace data_trade

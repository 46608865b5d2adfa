#pragma once
// The item tooltip of a hovered item slot and, beside it, the comparison tooltip of what the player wears
// of the same item type (of several worn items, the last equipment slot's), as the bag and the trade
// window show them.

#include "client/ui/UITypes.h"

struct cItemData;

namespace ItemTooltips {

constexpr int kTooltipWidth = 310;
constexpr int kEquipSlots = 12;

// The slot's screen rectangle starts at kAt (nSize x nSize); nWindowType and nValue3 are the tooltip's
// first and third values (the third: 1 for a slot beyond its container's usable ones). Nothing without
// the tooltip set.
void Show(CsPoint kAt, int nSize, int nWindowType, int nValue3, cItemData* pItem);
// Show, then the comparison tooltip of the worn item of the same item type (also without the player data:
// no comparison).
void ShowWithWorn(CsPoint kAt, int nSize, int nWindowType, int nValue3, cItemData* pItem);

} // namespace ItemTooltips

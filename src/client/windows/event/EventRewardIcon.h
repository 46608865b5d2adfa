#pragma once
// A reward item drawn by the event windows: its rectangle (design pixels relative to its window or
// page), the item and the count; what the pointer over it asks of the item tooltip.

#include "client/ui/UITypes.h"

#include <cstdint>
#include <vector>

struct sEVENT_REWARD_ICON
{
    int x = 0;
    int y = 0;
    int nWidth = 0;
    int nHeight = 0;
    int32_t nItemID = 0;
    int32_t nCount = 0;

    bool Contains(const CsPoint& kLocal) const
    {
        CsRect kRect;
        kRect.SetPosSize(x, y, nWidth, nHeight);
        return kRect.PtInRect(kLocal);
    }
};

namespace event_icons {

constexpr int kIconSize = 32;
constexpr int kTooltipWidth = 310;
// The source-window argument the event windows hand the item tooltip.
constexpr int kTooltipSource = 55;

// The first icon (in list order) with an item under the local point, or null; with bSkipEmpty false
// an icon without an item counts too.
const sEVENT_REWARD_ICON* FindIcon(const std::vector<sEVENT_REWARD_ICON>& kIcons, const CsPoint& kLocal,
                                   bool bSkipEmpty);
// The item tooltip of the icon, the icon at kOrigin (screen) plus its position.
void ShowItemTooltip(const sEVENT_REWARD_ICON& kIcon, const CsPoint& kOrigin);
// Every icon with an item through cIcon::RenderItemById at kOrigin plus its position.
void RenderIcons(const std::vector<sEVENT_REWARD_ICON>& kIcons, const CsPoint& kOrigin);

} // namespace event_icons

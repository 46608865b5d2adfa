/*
 * Finds, explains and draws the reward icons of the event windows. Icon positions are relative to
 * their window or page: FindIcon expects a point in that same space, while the tooltip and drawing
 * functions add the origin to get screen positions.
 */
#include "client/windows/event/EventRewardIcon.h"

#include "client/ui/cIcon.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

namespace event_icons {

const sEVENT_REWARD_ICON* FindIcon(const std::vector<sEVENT_REWARD_ICON>& kIcons, const CsPoint& kLocal,
                                   bool bSkipEmpty)
{
    for (const sEVENT_REWARD_ICON& kIcon : kIcons) {
        // The pointer leads into the caller's list, so it is valid only until that list changes.
        if ((!bSkipEmpty || kIcon.nItemID != 0) && kIcon.Contains(kLocal))
            return &kIcon;
    }
    return nullptr;
}

void ShowItemTooltip(const sEVENT_REWARD_ICON& kIcon, const CsPoint& kOrigin)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    g_pTooltipMng->GetTooltip()->SetTooltip(kOrigin.x + kIcon.x, kOrigin.y + kIcon.y, kIcon.nWidth, kIcon.nHeight,
                                            kTooltipWidth, cTooltip::KIND_ITEM, kIcon.nItemID, 0, kTooltipSource);
}

void RenderIcons(const std::vector<sEVENT_REWARD_ICON>& kIcons, const CsPoint& kOrigin)
{
    if (g_pIcon == nullptr)
        return;
    for (const sEVENT_REWARD_ICON& kIcon : kIcons) {
        // Slots without an item stay in the list but draw nothing.
        if (kIcon.nItemID != 0)
            g_pIcon->RenderItemById(static_cast<uint32_t>(kIcon.nItemID), kOrigin.x + kIcon.x, kOrigin.y + kIcon.y,
                                    kIcon.nCount);
    }
}

} // namespace event_icons

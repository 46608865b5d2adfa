/*
 * Fills the shared tooltips for a hovered item slot. ShowWithWorn first calls Show for the item
 * itself, then walks the equipment slots and fills the separate comparison tooltip with a worn
 * item of the same type.
 */
#include "client/windows/commerce/ItemTooltips.h"

#include "client/table/cItemData.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"

namespace ItemTooltips {

void Show(CsPoint kAt, int nSize, int nWindowType, int nValue3, cItemData* pItem)
{
    if (pItem == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    g_pTooltipMng->GetTooltip()->SetTooltip(kAt.x, kAt.y, nSize, nSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                            static_cast<int>(pItem->GetId()), 0, nWindowType, 0, nValue3, 0, 0, 0,
                                            pItem);
}

void ShowWithWorn(CsPoint kAt, int nSize, int nWindowType, int nValue3, cItemData* pItem)
{
    // Tested again although Show does the same, because Show reports nothing back and the item is
    // read below.
    if (pItem == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    Show(kAt, nSize, nWindowType, nValue3, pItem);
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(pItem->GetId());
    cTooltip* pCompare = g_pTooltipMng->GetCompareTooltip();
    // The item's own tooltip is already set here, so missing table or player data costs only the
    // comparison.
    if (pInfo == nullptr || pCompare == nullptr || g_pDataMng == nullptr)
        return;
    cData_Equip& kEquip = g_pDataMng->GetEquip();
    for (int e = 0; e < kEquipSlots; ++e) {
        cItemData* pWorn = kEquip.GetSlot(e);
        const CsItemMng::sINFO* pWornInfo = pWorn != nullptr ? cData_Inven::FindItemInfo(pWorn->GetId()) : nullptr;
        // An empty equipment slot, or a worn item without a table entry, is passed over like one
        // of another type.
        if (pWornInfo == nullptr || ItemUse::Type(*pWornInfo) != ItemUse::Type(*pInfo))
            continue;
        // The loop goes on after a match and refills the same tooltip: with matches in slots 3 and
        // 7, slot 7's item is what remains.
        pCompare->SetTooltipCompare(kAt.x, kAt.y, nSize, nSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                    static_cast<int>(pWorn->GetId()), 0, nWindowType, 0, nValue3, 0, 0, 0, pWorn);
    }
}

} // namespace ItemTooltips

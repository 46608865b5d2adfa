#include "client/windows/commerce/ItemSlotPass.h"

#include "client/ui/CCursor.h"

namespace ItemSlotPass {

void Reset(sSLOT_RECT& kSlot)
{
    if (kSlot.nState != sSLOT_RECT::HELD)
        kSlot.nState = sSLOT_RECT::NORMAL;
}

bool Update(std::span<sSLOT_RECT* const> kSlots, CsPoint kPoint, int nButtonState)
{
    // The state a press leaves on the slot under the pointer, and the one the hover passes over.
    const bool bPress = nButtonState == CCursor::PRIMARY_DOWN || nButtonState == CCursor::SECONDARY_DOWN;
    const int nPressed = nButtonState == CCursor::PRIMARY_DOWN || nButtonState == CCursor::PRIMARY_HELD
                             ? kPrimaryPressed
                             : kSecondaryPressed;
    const bool bKeepPressed = nButtonState == CCursor::PRIMARY_HELD || nButtonState == CCursor::SECONDARY_HELD;

    bool bHit = false;
    for (sSLOT_RECT* pSlot : kSlots) {
        sSLOT_RECT& kSlot = *pSlot;
        // A held button leaves the pressed slot as it is.
        if (bKeepPressed && kSlot.nState == nPressed)
            continue;
        if (bHit) {
            Reset(kSlot);
            continue;
        }
        if (bPress) {
            if (kSlot.nState == sSLOT_RECT::HELD)
                bHit = true;
            else if (kSlot.PtInRect(kPoint.x, kPoint.y)) {
                kSlot.nState = nPressed;
                bHit = true;
            } else {
                Reset(kSlot);
            }
            continue;
        }
        bHit = kSlot.CheckMouseOver(kPoint.x, kPoint.y);
    }
    return bHit;
}

} // namespace ItemSlotPass

namespace ItemSlotPass {

} // namespace ItemSlotPass

namespace ItemSlotPass {

void ShowItemTooltips(CsPoint kAt, int nSlotSize, const cItemData& kItem, int nWindowType, bool bClosed,
                      bool bCompare)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const int nClosed = bClosed ? 1 : 0;
    auto* pItem = const_cast<cItemData*>(&kItem);
    g_pTooltipMng->GetTooltip()->SetTooltip(kAt.x, kAt.y, nSlotSize, nSlotSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                            static_cast<int>(kItem.GetId()), 0, nWindowType, 0, nClosed, 0, 0, 0,
                                            pItem);
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kItem.GetId());
    cTooltip* pCompare = g_pTooltipMng->GetCompareTooltip();
    if (!bCompare || pInfo == nullptr || pCompare == nullptr || g_pDataMng == nullptr)
        return;
    cData_Equip& kEquip = g_pDataMng->GetEquip();
    for (int e = 0; e < kEquipSlots; ++e) {
        cItemData* pWorn = kEquip.GetSlot(e);
        const CsItemMng::sINFO* pWornInfo = pWorn != nullptr ? cData_Inven::FindItemInfo(pWorn->GetId()) : nullptr;
        if (pWornInfo == nullptr || ItemUse::Type(*pWornInfo) != ItemUse::Type(*pInfo))
            continue;
        pCompare->SetTooltipCompare(kAt.x, kAt.y, nSlotSize, nSlotSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                    static_cast<int>(pWorn->GetId()), 0, nWindowType, 0, nClosed, 0, 0, 0, pWorn);
    }
}

} // namespace ItemSlotPass

// The bag window's item handling: drops of held icons onto its slots and right clicks on its items.
#include "client/windows/commerce/cInventory.h"

#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include "client/shell/IMessageBoxes.h"

namespace {

// Icon kinds only the bag knows: an item of a kind of its own, and one the bag takes nothing from.
constexpr int kIconItemOther = 11;
constexpr int kIconIgnored = 12;

// The item record of the item at a position (null for an empty position or an item the table lacks).
const CsItemMng::sINFO* InfoAt(int nPos)
{
    const cItemData* pItem = g_pDataMng != nullptr ? g_pDataMng->GetItemPtr(nPos) : nullptr;
    return pItem != nullptr ? cData_Inven::FindItemInfo(pItem->GetId()) : nullptr;
}

} // namespace

// --- right clicks ---

bool cInventory::OnRButtonUp(CsPoint kPos)
{
    const CsPoint kPoint = MousePosToWindowPos(kPos.x, kPos.y);
    bool bUsed = false;
    for (int i = 0; i < kSlotCount; ++i) {
        const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        if (kSlot.nState == 4 && kSlot.PtInRect(kPoint.x, kPoint.y) && ItemIn(i) != nullptr) {
            bUsed = true;
            const int nIndex = m_nFirstSlot + i;
            if (ItemWindowMouse::RefuseLocked(CDataMng::kPosInven + nIndex)) {
                ResetSlot(i);
                return true;
            }
            cSeparate::DeleteInstanceOf(kWindowType, m_nBag);
            UseItem(nIndex);
        }
        ResetSlot(i);
    }
    return bUsed;
}

void cInventory::UseItem(int nIndex)
{
    const CsItemMng::sINFO* pInfo = InfoAt(CDataMng::kPosInven + nIndex);
    const uint16_t nType = pInfo != nullptr ? ItemUse::Type(*pInfo) : 0;
    if (InventoryItemRoute::Route(nIndex, nType) == InventoryItemRoute::USE)
        UseOrConfirm(nIndex);
}

void cInventory::UseOrConfirm(int nIndex)
{
    const cItemData* pItem = g_pDataMng->GetInven().GetSlot(nIndex);
    const CsItemMng::sINFO* pInfo = pItem != nullptr ? cData_Inven::FindItemInfo(pItem->GetId()) : nullptr;
    if (pItem == nullptr || pItem->m_nUsePeriod != cItemData::kPeriodNotStarted) {
        g_pDataMng->UseItemByPos(CDataMng::kPosInven + nIndex);
        return;
    }
    // The first use starts the item's time: the player is asked, the box keeps the index for its answer.
    const uint8_t nKind = pInfo != nullptr ? ItemUse::UseConfirmKind(*pInfo) : 0xFF;
    const int nCode = nKind == 1 ? kMsgConfirmStartBound : (nKind == 0 || nKind == 2) ? kMsgConfirmStartFree : 0;
    if (nCode == 0)
        return;
    PrintMessageByCode(nCode, const_cast<wchar_t*>(pInfo->szName));
    const int32_t nValue = nIndex;
    GetMessageBoxes().KeepValuesInLastBox(&nValue, 1);
}

// --- drops ---

bool cInventory::OnDropIcon(int nKind, int nPos, int nCount)
{
    const int nSlot = SlotAt(ItemWindowMouse::CursorPoint(*this));
    if (nSlot < 0 || g_pDataMng == nullptr)
        return false;  // not this window's drop: the icon stays held
    if (!DropInto(nSlot, nKind, nPos, nCount))
        return false;
    ResetSlot(nSlot);
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

bool cInventory::DropInto(int nSlot, int nKind, int nPos, int nCount)
{
    const int nTarget = CDataMng::kPosInven + m_nFirstSlot + nSlot;
    switch (nKind) {
    case CCursor::ICON_INVENTORY:
    case CCursor::ICON_WAREHOUSE:
    case CCursor::ICON_SHARED_WAREHOUSE:
    case kIconItemOther:
        if (cGameInterface::IsShowWindowSafe(WT_TRADE)) {
            if (g_pCursor != nullptr)
                g_pCursor->ReleaseIcon();
            PrintMessageByCode(kMsgTradeOpen);
            return false;
        }
        g_pDataMng->SendItemMove(nPos, nTarget, nCount);
        break;
    case CCursor::ICON_EQUIPMENT:
    case CCursor::ICON_DEVICE: {
        if (!g_pDataMng->UseItem(nPos))
            break;
        // Worn items only change places with an item they could replace; anything else makes room.
        const CsItemMng::sINFO* pSource = InfoAt(nPos);
        const CsItemMng::sINFO* pTarget = InfoAt(nTarget);
        bool bDiffers = false;
        if (pSource != nullptr && pTarget != nullptr) {
            bDiffers = ItemUse::Type(*pSource) != ItemUse::Type(*pTarget);
            if (nKind == CCursor::ICON_EQUIPMENT)
                bDiffers = bDiffers || ItemUse::SubType(*pSource) != ItemUse::SubType(*pTarget);
        }
        if (bDiffers)
            g_pDataMng->MoveToEmptySlot(nPos);
        else
            g_pDataMng->SendItemMove(nPos, nTarget, nCount);
        break;
    }
    case kIconIgnored:
        break;
    default:
        PrintMessageByCode(kMsgWrongIcon);
        break;
    }
    return true;
}

// The egg trade model's game events: a scan result (146), a scan accepted (147) and a sale accepted (148).
#include "client/windows/character/OvrelContents.h"

#include "client/network/GameRules.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>

namespace {

// Time kinds whose items carry no period.
constexpr uint8_t kTimeKindNone = 0;
constexpr uint8_t kTimeKindNoPeriod = 4;
constexpr int32_t kNoPeriod = -1;
constexpr int32_t kSecondsPerMinute = 60;

const CsItemMng::sINFO* FindItem(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// The period end of a new item: none for its time kinds 0 and 4, else its minutes from the server's now.
int32_t PeriodEnd(const CsItemMng::sINFO* pItem)
{
    if (pItem == nullptr || pItem->nTimeKind == kTimeKindNone || pItem->nTimeKind == kTimeKindNoPeriod)
        return kNoPeriod;
    return pItem->nUsePeriodMinutes * kSecondsPerMinute + net::GetGameServerTime();
}

} // namespace

void OvrelContents::OnScanEntry(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kEntry = *static_cast<const net::sEGG_SCAN_ENTRY*>(pPayload);
    const auto nCount = static_cast<uint16_t>(kEntry.nCount);
    cItemData kItem = net::MakeItemSlot(kEntry.nItemID, nCount, kEntry.nRate, static_cast<uint8_t>(kEntry.nOne),
                                        kEntry.nTime, true);
    const CsItemMng::sINFO* pItem = FindItem(kEntry.nItemID);
    kItem.m_nUsePeriod = PeriodEnd(pItem);

    std::wstring kName = pItem != nullptr ? pItem->szName : L"";
    if (pItem != nullptr && pItem->nType == kMoneyItemType) {
        net::MoneyParts aMoney = net::SplitMoney(static_cast<uint64_t>(nCount) * kMoneyPerUnit);
        PrintMessageByCode(kMsgScanMoney, kName.data(), aMoney.data());
    } else if (nCount > 1) {
        int32_t nShown = nCount;
        PrintMessageByCode(kMsgScanItems, kName.data(), &nShown);
    } else {
        PrintMessageByCode(kMsgScanItem, kName.data());
    }
    StoreResult(kItem);
}

void OvrelContents::OnScanBegin(void*)
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    kInven.SubMoney(static_cast<uint64_t>(m_nScanFee));
    // A forgotten lock (the window closed before the answer) leaves every bag slot alone.
    if (m_nScanLock == kNoLock)
        return;
    if (cItemData* pSlot = kInven.GetSlot(m_nScanLock)) {
        pSlot->DecreaseCount(1);
        if (pSlot->m_nType == 0)
            UnlockScanSlot();
    }
    // The scan window holds nothing more to scan: the slot it kept locked is free again.
    const bool bScanWindow = cGameInterface::GetWindowSafe<cBaseWindow>(WT_OVREL_SCAN, 0) != nullptr;
    if (m_nScanLock != kNoLock && bScanWindow && !HasRegistered() &&
        g_pDataMng->IsLockedPos(CDataMng::kPosInven + m_nScanLock))
        UnlockScanSlot();
}

void OvrelContents::OnSold(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const uint64_t nMoney = static_cast<const net::sEGG_SOLD*>(pPayload)->nMoney;
    net::MoneyParts aMoney = net::SplitMoney(nMoney);
    PrintMessageByCode(kMsgSold, aMoney.data());
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    kInven.AddMoney(nMoney, true);
    if (m_nSellLock == kNoLock)
        return;
    if (cItemData* pSlot = kInven.GetSlot(m_nSellLock))
        *pSlot = cItemData{};
    UnlockSellSlot();
}

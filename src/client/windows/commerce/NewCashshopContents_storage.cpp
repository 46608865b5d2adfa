// The cash storage: the list the server sends (at most 49 records, owned here), the take-out question,
// the take-out request (3931) and its result, which puts the record into the bag or the equipment.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/table/RecordLookup.h"
#include "client/ui/InterfaceResources.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/CsLogFile.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the account's storage as a vector of owned records whose position is the index used on the
// wire. A take-out starts in ConfirmTakeOut, which checks room and opens the question; OnTakeOut
// sends the index, and OnTakeOutResult blanks the record and builds the item from the reply. The
// shared m_Storage.nState ties these together: while it is REQUEST_SENT no second take-out goes
// out, and a new list or an accepted result releases it.
constexpr uint8_t kToInventory = 0;
constexpr uint8_t kToEquipment = 1;
// Equipment slots above 12 travel 21 higher than the slot they name.
constexpr int kEquipSlotShiftAbove = 12;
// A received 33 means slot 12 (33 - 21), while 13 gives -8 and is rejected by the range check.
constexpr int kEquipSlotShift = 21;
constexpr int kDeviceSlot = 12;

// Without an item manager the result is null, which ConfirmTakeOut treats as an item without a
// time limit.
const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

} // namespace

// Destroys the records, so a pointer obtained from GetStorageSlot must not be kept across a new
// list.
void NewCashshopContents::ClearStorage() { m_Storage.kSlots.clear(); }

// Null only for an index outside the list. A slot already taken out still returns a record, an
// empty one.
cItemData* NewCashshopContents::GetStorageSlot(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Storage.kSlots.size())
        return nullptr;
    return m_Storage.kSlots[static_cast<size_t>(nIndex)].get();
}

void NewCashshopContents::OnStorageList(void* pPayload)
{
    const auto* pRecords = static_cast<const std::vector<cItemData>*>(pPayload);
    if (pRecords == nullptr)
        return;
    // The old list goes only once a payload is known to exist; a null payload leaves list and
    // state as they were.
    ClearStorage();
    // Records past the limit are dropped: of 60 received, the first 49 are kept.
    const size_t nTaken = std::min(pRecords->size(), kStorageSlots);
    for (size_t i = 0; i < nTaken; ++i)
        m_Storage.kSlots.push_back(std::make_unique<cItemData>((*pRecords)[i]));
    m_Storage.nState = REQUEST_ANSWERED;
    m_Storage.nInterval = static_cast<int>(kRefreshInterval);
    m_Storage.dwNextTick = GetClientTick() + kRefreshInterval;
    NotifyEmpty(NOTIFY_STORAGE_LIST);
}

void NewCashshopContents::ConfirmTakeOut(int nStorageIndex, uint32_t nItemID)
{
    const cItemData* pSlot = GetStorageSlot(nStorageIndex);
    // The id must still match what the slot holds, because a newer list may have put another item
    // at this index.
    if (pSlot == nullptr || pSlot->GetId() != (nItemID & cItemData::ID_MASK) || g_pDataMng == nullptr)
        return;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    // A time-limited item needs an empty slot of its own; for others the bag is asked with id and
    // count.
    const bool bRoom = pSlot->IsTimeLimited() ? kInven.HasEmptySlot() : kInven.CanAdd(pSlot->GetId(), pSlot->GetCount());
    if (!bRoom) {
        PlayInterfaceSound(kSoundNoRoom);
        PrintMessageByCode(MSG_NO_ROOM);
        return;
    }
    const CsItemMng::sINFO* pRecord = ItemRecord(pSlot->GetId());
    const int nCode = pRecord != nullptr && ItemHasTimeLimit(*pRecord) ? MSG_TAKE_OUT_TIMED : MSG_TAKE_OUT;
    PrintMessageByCode(nCode);
    // Must follow PrintMessageByCode, since the value goes into the box opened last. OnTakeOut
    // reads its index as int32_t too.
    const int32_t nIndex = nStorageIndex;
    GetMessageBoxes().KeepValuesInLastBox(&nIndex, 1);
}

void NewCashshopContents::OnTakeOut(void* pPayload)
{
    const auto* pIndex = static_cast<const int32_t*>(pPayload);
    // The index is checked again because the list can change while the question is open.
    if (pIndex == nullptr || net::g_pGame == nullptr || m_Storage.nState == REQUEST_SENT ||
        GetStorageSlot(*pIndex) == nullptr)
        return;
    net::g_pGame->SendCashShop_3931(static_cast<uint16_t>(*pIndex));
    m_Storage.nState = REQUEST_SENT;
    PrintMessageByCode(MSG_WAITING);
}

void NewCashshopContents::OnTakeOutResult(void* pPayload)
{
    const auto* pResult = static_cast<const net::sCASH_SHOP_VALUES*>(pPayload);
    if (pResult == nullptr)
        return;
    // Closed before the result is examined, so that refusals and ignored results end the waiting
    // box too.
    CloseMessageBoxByCode(MSG_WAITING, false);
    // Both refusals leave the storage "requested": nothing more is asked until a list arrives.
    if (pResult->nA == MSG_TAKE_OUT_REFUSED) {
        PrintMessageByCode(MSG_TAKE_OUT_REFUSED);
        return;
    }
    if (pResult->nA == MSG_TAKE_OUT_LIMIT) {
        int32_t nArgument = static_cast<int32_t>(pResult->nB);
        PrintMessageByCode(MSG_TAKE_OUT_LIMIT, &nArgument);
        return;
    }
    // The server's index and destination are checked before anything changes.
    const int nIndex = pResult->nC;
    const int nEquipSlot = pResult->nE > kEquipSlotShiftAbove ? pResult->nE - kEquipSlotShift : pResult->nE;
    const bool bEquipSlotValid = nEquipSlot >= 0 && nEquipSlot <= kDeviceSlot;
    // The equipment slot counts only for that destination; a bag result passes whatever nE holds.
    if (GetStorageSlot(nIndex) == nullptr || (pResult->nD != kToInventory && pResult->nD != kToEquipment) ||
        (pResult->nD == kToEquipment && !bEquipSlotValid)) {
        WriteTextLog(g_pCriticalLog, L"NewCashshopContents: take-out result for storage index %d, destination %d, slot %d "
                                     L"names no place; ignored",
                     nIndex, static_cast<int>(pResult->nD), static_cast<int>(pResult->nE));
        return;
    }
    m_Storage.nState = REQUEST_ANSWERED;
    *m_Storage.kSlots[static_cast<size_t>(nIndex)] = cItemData{};
    // The record is blanked in place, not erased, so later records keep their indices: after
    // taking index 2, record 3 is still 3.
    NotifyValues(NOTIFY_STORAGE_SLOT_CLEARED, {nIndex});

    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(pResult->nF, pResult->nG);
    kItem.m_nRate = pResult->nH;
    kItem.m_nUsePeriod = static_cast<int32_t>(pResult->nI);
    kItem.m_nEndTime = static_cast<int32_t>(pResult->nJ);
    if (g_pDataMng == nullptr)
        return;
    if (pResult->nD == kToInventory)
        g_pDataMng->GetInven().InitItem(&kItem, 0);
    else if (nEquipSlot == kDeviceSlot)
        g_pDataMng->GetEquip().SetDevice(&kItem);
    else
        g_pDataMng->GetEquip().SetSlot(nEquipSlot, &kItem, true);
    // Runs after the item is placed, so the quest conditions are checked against the new contents.
    g_pDataMng->GetQuest().CheckConditions(-1);
}

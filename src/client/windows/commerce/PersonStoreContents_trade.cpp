// The personal store's trade: entries added to the list, goods that changed hands, a customer's purchase
// and the requests that open a shop.
#include "client/windows/commerce/PersonStoreContents.h"

#include "client/network/ShopPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/sPERSON_STORE_ADD_ITEM.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The count dialog and the protocol fire event 288 with records of the same bytes.
static_assert(sizeof(sPERSON_STORE_ADD_ITEM) == sizeof(net::sSHOP_LISTED));
// Equal sizes alone would not notice a moved field. OnAdd reads either record through one pointer
// type, so a price at another offset would be read from the wrong bytes.
static_assert(offsetof(sPERSON_STORE_ADD_ITEM, nUnitPrice) == offsetof(net::sSHOP_LISTED, nPrice));

namespace {

// The remaining-time value a timed item carries (0: none).
bool IsTimed(const cItemData& kItem) { return kItem.m_nEndTime != 0; }

// Whether a bag slot holds the goods of an entry. The end time must be equal, so timed goods match
// only slots with the same end, and a slot that reports IsTimeLimited is passed over. The bound
// flag is not looked at here; TakeConsignedUnits tests it itself.
bool SameGoods(const cItemData& kSlot, const cItemData& kItem)
{
    return kSlot.GetId() == kItem.GetId() && kSlot.GetRate() == kItem.GetRate() &&
           kSlot.m_nEndTime == kItem.m_nEndTime && !kSlot.IsTimeLimited();
}

// The units of the item the bag could take, asked without touching it: a timed record never joins a
// stack, so only empty slots take it.
uint32_t RoomFor(const cData_Inven& kInven, const cItemData& kItem)
{
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kItem.GetId());
    // An id without a record has no known stack size, so it counts as no room, and OnBuy refuses
    // it with the no-room message.
    if (pInfo == nullptr)
        return 0;
    // With 3 empty slots and a largest stack of 10 this gives 30 units; partly filled stacks add
    // nothing.
    if (kItem.IsTimeLimited())
        return static_cast<uint32_t>(kInven.CountEmptySlots()) * cData_Inven::MaxStack(*pInfo);
    return kInven.GetFreeCapacity(kItem.GetId());
}

// The records keep the order of the list, which matters because OnSold finds an entry by its
// position. They are built from the entries, not from the bag.
std::vector<sSHOP_ITEM> OfferRecords(const PersonStoreContents::EntryList& kEntries)
{
    std::vector<sSHOP_ITEM> kRecords;
    kRecords.reserve(kEntries.size());
    for (const auto& pEntry : kEntries)
        kRecords.push_back(sSHOP_ITEM::Make(pEntry->GetItem(), static_cast<int64_t>(pEntry->GetUnitPrice())));
    return kRecords;
}

} // namespace

// ---------------------------------------------------------------- the list

PersonStoreContents::sINFO* PersonStoreContents::FindStackable(const cItemData& kItem, uint64_t nUnitPrice) const
{
    // The unit price is part of the match: the same goods at another price get an entry of their
    // own. The end time is not compared, which is why OnAdd tests IsTimed separately before it
    // merges.
    for (const auto& pEntry : m_kEntries) {
        const cItemData& kListed = pEntry->GetItem();
        if (kListed.GetId() == kItem.GetId() && kListed.GetRate() == kItem.GetRate() &&
            pEntry->GetUnitPrice() == nUnitPrice)
            return pEntry.get();
    }
    return nullptr;
}

void PersonStoreContents::OnAdd(void* pPayload)
{
    const auto* pAdd = static_cast<const sPERSON_STORE_ADD_ITEM*>(pPayload);
    // A list that is already on sale takes no additions from this event; the two setup modes and
    // the two browsing modes do.
    if (pAdd == nullptr || m_nMode == MODE_PERSONAL_OPEN || m_nMode == MODE_UNION_OWN)
        return;
    if (GetEntryCount() >= GetEntryLimit()) {
        PrintMessageByCode(MSG_LIMIT);
        return;
    }
    const cItemData& kItem = pAdd->kItem;
    sINFO* pEntry = FindStackable(kItem, pAdd->nUnitPrice);
    if (pEntry != nullptr && !IsTimed(kItem)) {
        // Adding 3 units to an entry of 5 at the same price leaves one entry of 8, and the row
        // count stays the same.
        pEntry->SetCount(pEntry->GetCount() + kItem.GetCount());
    } else {
        // A timed item gets its own entry even when the same id, rate and price are listed, so
        // that its end time stays with its own units.
        m_kEntries.push_back(std::make_unique<sINFO>(kItem, pAdd->nUnitPrice));
        NotifyEmpty(NOTIFY_ADDED);
        if (IsTimed(kItem) && g_pDataMng != nullptr)
            g_pDataMng->GetInven().LockItem(kItem.GetId());
    }
    // Sent in both cases, so a new entry gives two notifications, NOTIFY_ADDED first, and a merged
    // one only this.
    NotifyEmpty(NOTIFY_GROWN);
    // While browsing, the listed goods belong to another shop, so the customer's own bag must not
    // stay locked for that id, not even through the lock set just above for a timed item.
    if ((m_nMode == MODE_BROWSE_PERSONAL || m_nMode == MODE_BROWSE_UNION) && g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItem(kItem.GetId());
}

// ---------------------------------------------------------------- goods that changed hands

void PersonStoreContents::TakeSoldUnits(cData_Inven& kInven, const cItemData& kItem, uint32_t nCount)
{
    // Works through the slots from index 0 until the count is used up: for 5 units with matching
    // slots of 3 and 4, the first is emptied and the second keeps 2.
    uint32_t nRest = nCount;
    for (int32_t i = 0; i < cData_Inven::kSlotCount && nRest > 0; ++i) {
        cItemData* pSlot = kInven.GetSlot(i);
        if (pSlot == nullptr || pSlot->GetId() == 0 || !SameGoods(*pSlot, kItem))
            continue;
        const uint32_t nGiven = std::min(nRest, pSlot->GetCount());
        pSlot->DecreaseCount(nGiven);
        nRest -= nGiven;
        // A slot that ran empty reads as id 0. Its position lock is lifted so that it does not
        // hold on to an empty slot.
        if (pSlot->GetId() == 0 && g_pDataMng != nullptr)
            g_pDataMng->UnlockPos(i);
    }
}

// The one place where a trade is booked for either side. As owner of an open personal shop, the
// player gains money and loses goods; as a customer, the reverse. The entry then shrinks by the
// same count in both cases.
void PersonStoreContents::OnSold(void* pPayload)
{
    const auto* pSlot = static_cast<const net::sSHOP_SLOT*>(pPayload);
    sINFO* pEntry = pSlot != nullptr ? GetEntry(pSlot->nSlot) : nullptr;
    // A count beyond what the entry offers cannot have changed hands: the frame is not believed.
    if (pEntry == nullptr || pSlot->nCount <= 0 || static_cast<uint32_t>(pSlot->nCount) > pEntry->GetCount() ||
        g_pDataMng == nullptr)
        return;
    const uint32_t nCount = static_cast<uint32_t>(pSlot->nCount);
    // A copy, because RemoveEntry below destroys the entry while the item id is still needed to
    // unlock the bag.
    const cItemData kItem = pEntry->GetItem();
    const int64_t nAmount = static_cast<int64_t>(pEntry->GetUnitPrice() * nCount);
    cData_Inven& kInven = g_pDataMng->GetInven();
    std::wstring kName = ItemName(kItem.GetId());
    if (m_nMode == MODE_PERSONAL_OPEN) {
        // The owner receives the amount less the fee: 3 units at 500 make 1,500, and at a fee rate
        // of 0.02 the fee is 30, so 1,470 is credited. A customer pays the full 1,500.
        kInven.AddMoney(static_cast<uint64_t>(nAmount - PersonalFee(nAmount)), true);
        TakeSoldUnits(kInven, kItem, nCount);
        PrintMessageByCode(MSG_SOLD, kName.data());
    } else if (m_nMode == MODE_BROWSE_PERSONAL || m_nMode == MODE_BROWSE_UNION) {
        kInven.SubMoney(static_cast<uint64_t>(nAmount));
        cItemData kBought = kItem;
        // The copied record still carries the whole offered count, so the count is packed anew:
        // buying 3 out of an entry of 10 must put 3 into the bag, not 10.
        kBought.m_nType = cItemData::PackType(kItem.GetId(), nCount);
        kInven.InitItem(&kBought, nCount);
        NotifyEmpty(NOTIFY_ENABLE);
        PrintMessageByCode(MSG_BOUGHT, kName.data());
    } else {
        // In the setup modes and at the player's own consignment keeper nothing is booked, and the
        // entry keeps its count.
        return;
    }
    pEntry->SetCount(pEntry->GetCount() - nCount);
    // A partly sold entry stays in the list, and its item stays as it is in the bag's locks.
    if (pEntry->GetCount() != 0)
        return;
    // Later entries move up by one here, and pEntry is no longer valid; the unlock therefore uses
    // the copied item.
    RemoveEntry(pSlot->nSlot);
    kInven.UnlockItem(kItem.GetId());
}

// ---------------------------------------------------------------- a customer's purchase

void PersonStoreContents::OnBuy(void* pPayload)
{
    const auto* pWanted = static_cast<const cItemData*>(pPayload);
    const sINFO* pEntry = GetEntry(m_nSelectedEntry);
    if (pWanted == nullptr || pEntry == nullptr || g_pDataMng == nullptr)
        return;
    const uint32_t nCount = pWanted->GetCount();
    // The selection is only an index, and the list may have changed since the dialog opened.
    // Comparing id, rate and count keeps the request from naming different goods or more units
    // than are offered.
    if (pWanted->GetId() != pEntry->GetItem().GetId() || pWanted->GetRate() != pEntry->GetItem().GetRate() ||
        nCount > pEntry->GetCount())
        return;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    if (RoomFor(kInven, *pWanted) < nCount) {
        PrintMessageByCode(MSG_NO_ROOM);
        return;
    }
    const uint64_t nCost = pEntry->GetUnitPrice() * nCount;
    const int64_t nMoney = kInven.GetMoney().GetTotal();
    // The total is signed and the cost unsigned, so a negative total is refused first; converted,
    // it would look like a huge sum and pass.
    if (nMoney < 0 || static_cast<uint64_t>(nMoney) < nCost) {
        PrintMessageByCode(MSG_NO_MONEY);
        return;
    }
    const auto nPrice = static_cast<int64_t>(pEntry->GetUnitPrice());
    if (net::g_pGame != nullptr) {
        // Each kind of shop has its own request, and in any mode other than the two browsing ones
        // nothing is sent.
        if (m_nMode == MODE_BROWSE_PERSONAL)
            net::g_pGame->SendPersonStore_1513(m_nOwnerUID, m_nSelectedEntry, *pWanted, nPrice);
        else if (m_nMode == MODE_BROWSE_UNION)
            net::g_pGame->SendPersonStore_1518(m_nOwnerUID, m_nSelectedEntry, *pWanted, nPrice);
    }
    NotifyEmpty(NOTIFY_ENABLE);
}

// ---------------------------------------------------------------- opening a shop

bool PersonStoreContents::OpenPersonalShop(const wchar_t* szTitle)
{
    // An empty list or a missing connection is the only reason for false; true means that the
    // request was handed over, not that the shop is open.
    if (m_kEntries.empty() || net::g_pGame == nullptr)
        return false;
    const std::vector<sSHOP_ITEM> kRecords = OfferRecords(m_kEntries);
    net::g_pGame->SendPersonStore_1511(szTitle, kRecords);
    return true;
}

// Like TakeSoldUnits, but bound slots are skipped, and no slot positions are unlocked, since the
// caller has already lifted the lock by item id.
void PersonStoreContents::TakeConsignedUnits(cData_Inven& kInven, const cItemData& kItem, uint32_t nCount)
{
    uint32_t nRest = nCount;
    for (int32_t i = 0; i < cData_Inven::kSlotCount && nRest > 0; ++i) {
        cItemData* pSlot = kInven.GetSlot(i);
        if (pSlot == nullptr || pSlot->GetId() == 0 || pSlot->m_nBound != 0 || !SameGoods(*pSlot, kItem))
            continue;
        const uint32_t nGiven = std::min(nRest, pSlot->GetCount());
        pSlot->DecreaseCount(nGiven);
        nRest -= nGiven;
    }
}

bool PersonStoreContents::OpenConsignmentShop(const wchar_t* szTitle)
{
    // Without a game connection nothing leaves the bag: the server would never take the goods.
    if (m_kEntries.empty() || net::g_pGame == nullptr || g_pDataMng == nullptr)
        return false;
    const std::vector<sSHOP_ITEM> kRecords = OfferRecords(m_kEntries);
    cData_Inven& kInven = g_pDataMng->GetInven();
    // Each entry takes its own count, so the same goods listed as 5 at one price and 3 at another
    // remove 8 units in total.
    for (const auto& pEntry : m_kEntries) {
        kInven.UnlockItem(pEntry->GetItem().GetId());
        TakeConsignedUnits(kInven, pEntry->GetItem(), pEntry->GetCount());
    }
    // The message follows the sending directly and does not wait for an answer. The entries stay
    // in the list here.
    net::g_pGame->SendPersonStore_1516(szTitle, kRecords);
    PrintMessageByCode(MSG_UNION_OPENED);
    return true;
}

// The warehouse model's life, its game events and its slot queries.
#include "client/windows/commerce/WareHouseContents.h"

#include "client/network/AchievePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameRules.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// Events 58, 59 and 62: {store, index}.
struct sSLOT_PLACE
{
    // The payload is read straight through this struct, so field order and width must stay as the
    // sender lays them out.
    int32_t nStore;
    int32_t nIndex;
};

} // namespace

WareHouseContents::WareHouseContents()
{
    // The bases are set before the early return, so both stores have their position base even
    // without an event manager.
    m_akStore[STORE_WAREHOUSE].nBase = kWarehouseBase;
    m_akStore[STORE_SHARE].nBase = kShareBase;
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_GIFT_STORAGE, this, &WareHouseContents::OnGiftStorage);
    g_pGameEventMng->AddEvent(EVENT_WAREHOUSE_LIST, this, &WareHouseContents::OnWarehouseList);
    g_pGameEventMng->AddEvent(EVENT_SHARE_LIST, this, &WareHouseContents::OnShareList);
    g_pGameEventMng->AddEvent(EVENT_ITEM_REMOVED, this, &WareHouseContents::OnItemRemoved);
    g_pGameEventMng->AddEvent(EVENT_WAREHOUSE_USE, this, &WareHouseContents::OnWarehouseUse);
    g_pGameEventMng->AddEvent(EVENT_SHARE_USE, this, &WareHouseContents::OnShareUse);
    g_pGameEventMng->AddEvent(EVENT_WAREHOUSE_SIZE, this, &WareHouseContents::OnWarehouseSize);
    g_pGameEventMng->AddEvent(EVENT_SHARE_SIZE, this, &WareHouseContents::OnShareSize);
    g_pGameEventMng->AddEvent(EVENT_SLOT_CLEARED, this, &WareHouseContents::OnSlotCleared);
    g_pGameEventMng->AddEvent(EVENT_SLOT_TIME_ENDED, this, &WareHouseContents::OnSlotTimeEnded);
    g_pGameEventMng->AddEvent(EVENT_SIZE_QUERY, this, &WareHouseContents::OnSizeQuery);
    g_pGameEventMng->AddEvent(EVENT_TIME_ITEM_QUERY, this, &WareHouseContents::OnTimeItemQuery);
    g_pGameEventMng->AddEvent(EVENT_SLOT_EXPIRED, this, &WareHouseContents::OnSlotExpired);
}

WareHouseContents::~WareHouseContents()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// ---------------------------------------------------------------- flow hooks

void WareHouseContents::OnGameShow() { SetSortTime(g_dGameTime); }

void WareHouseContents::OnGameHide()
{
    // Dropping the queue leaves the sort nothing more to place. The shared store's queue is not
    // touched here.
    m_akStore[STORE_WAREHOUSE].kQueue.clear();
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(kWindowType) : nullptr;
    // A sort clears the window's enable flag, and with its queue gone no later step would set it
    // again, so the window would stay locked.
    if (pWindow != nullptr)
        pWindow->SetEnableWindow(true);
}

void WareHouseContents::OnGameLeave() { m_akStore[STORE_WAREHOUSE].kQueue.clear(); }

// ---------------------------------------------------------------- slots

const cItemData* WareHouseContents::FindSlot(int nStore, int nIndex) const
{
    const std::map<int, cItemData>& kSlots = m_akStore[nStore].kSlots;
    const auto it = kSlots.find(nIndex);
    // Null means that the index has no record, which differs from a record with type 0; callers
    // treat both as an empty slot.
    return nIndex >= 0 && it != kSlots.end() ? &it->second : nullptr;
}

cItemData* WareHouseContents::SlotForWrite(int nStore, int nIndex)
{
    sSTORE& kStore = m_akStore[nStore];
    if (nIndex < 0)
        return nullptr;
    const auto it = kStore.kSlots.find(nIndex);
    // An existing record is returned even when its index lies at or above the size; the size
    // limits only the creation of new records.
    if (it != kStore.kSlots.end())
        return &it->second;
    // operator[] inserts an empty record here. Map nodes do not move on insertion, so a pointer
    // obtained earlier for another slot stays valid, which the moves rely on when they fetch
    // source and target in turn.
    return nIndex < kStore.nSize ? &kStore.kSlots[nIndex] : nullptr;
}

const cItemData* WareHouseContents::GetWarehouseItem(int nIndex) const { return FindSlot(STORE_WAREHOUSE, nIndex); }

const cItemData* WareHouseContents::GetShareWarehouseItem(int nIndex) const { return FindSlot(STORE_SHARE, nIndex); }

int WareHouseContents::FindEmptySlot(int nStore) const
{
    // Walks the indexes rather than the map, because an index the server did not list has no map
    // entry and would be missed. With size 3 and records at 0 and 2 only, the answer is 1.
    for (int i = 0; i < m_akStore[nStore].nSize; ++i) {
        const cItemData* pSlot = FindSlot(nStore, i);
        if (pSlot == nullptr || pSlot->m_nType == 0)
            return i;
    }
    return -1;
}

uint32_t WareHouseContents::GetItemCount(int nStore, uint32_t nItemID) const
{
    uint32_t nCount = 0;
    // Walks the map without looking at the size, so records beyond the size count too.
    for (const auto& [nIndex, kSlot] : m_akStore[nStore].kSlots) {
        if (kSlot.m_nType != 0 && kSlot.GetId() == nItemID)
            nCount += kSlot.GetCount();
    }
    return nCount;
}

int WareHouseContents::FindLastSlotOf(int nStore, int nIndex, uint32_t nItemID) const
{
    // Searches from the end and stops before nIndex itself: with size 5 and nIndex 1 it checks 4,
    // 3 and 2.
    for (int i = m_akStore[nStore].nSize - 1; i > nIndex; --i) {
        const cItemData* pSlot = FindSlot(nStore, i);
        if (pSlot != nullptr && pSlot->m_nType != 0 && pSlot->GetId() == nItemID)
            return i;
    }
    return kNoSlot;
}

WareHouseContents::sSTORE* WareHouseContents::StoreOf(int32_t nStore)
{
    // The store value comes from an event payload, so it is checked before it indexes the
    // two-element array.
    return nStore == STORE_WAREHOUSE || nStore == STORE_SHARE ? &m_akStore[nStore] : nullptr;
}

// ---------------------------------------------------------------- events

void WareHouseContents::OnGiftStorage(void*)
{
    // One event serves both directions: the window's current visibility decides whether it closes
    // or opens.
    if (cGameInterface::IsShowWindowSafe(WT_SERVER_REWARD))
        cGameInterface::CloseWindowSafe(WT_SERVER_REWARD);
    else
        cGameInterface::OpenWindowSafe(WT_SERVER_REWARD, 0, 0, true);
}

void WareHouseContents::OnWarehouseList(void* pPayload)
{
    // The whole map is replaced, so slots absent from the new list lose their records. The size is
    // not derived from it and arrives by its own event.
    if (pPayload != nullptr)
        m_akStore[STORE_WAREHOUSE].kSlots = *static_cast<const WarehouseSlots*>(pPayload);
}

void WareHouseContents::OnShareList(void* pPayload)
{
    if (pPayload != nullptr)
        m_akStore[STORE_SHARE].kSlots = *static_cast<const WarehouseSlots*>(pPayload);
}

void WareHouseContents::OnItemRemoved(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto nItemID = static_cast<uint32_t>(*static_cast<const int32_t*>(pPayload));
    for (auto& [nIndex, kSlot] : m_akStore[STORE_WAREHOUSE].kSlots) {
        // The record is blanked rather than erased, which keeps the running iteration valid and
        // the index listed.
        if (kSlot.m_nType != 0 && kSlot.GetId() == nItemID)
            kSlot = cItemData{};
    }
    // The refresh runs even when no slot held the item.
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(true);
}

void WareHouseContents::ApplyUses(int nStore, const void* pPayload)
{
    std::map<int, cItemData>& kSlots = m_akStore[nStore].kSlots;
    if (pPayload == nullptr || kSlots.empty())
        return;
    // Each entry is applied on its own; one that does not match is skipped and the rest still
    // apply.
    for (const net::sSLOT_USE& kUse : *static_cast<const net::SlotUses*>(pPayload)) {
        const auto it = kSlots.find(static_cast<int>(kUse.nSlot));
        if (it == kSlots.end())
            continue;
        cItemData& kSlot = it->second;
        // An item id of 0 matches whatever the slot holds. Any other id must equal the slot's, so
        // an entry for an item that has since moved away does not touch its successor.
        if (kUse.nItemID != 0 && kSlot.GetId() != kUse.nItemID)
            continue;
        // A count of 0 means the whole slot, not "nothing": count 3 on a stack of 10 leaves 7,
        // count 0 empties it.
        if (kUse.nCount != 0)
            kSlot.DecreaseCount(kUse.nCount);
        else
            kSlot = cItemData{};
    }
}

void WareHouseContents::OnWarehouseUse(void* pPayload) { ApplyUses(STORE_WAREHOUSE, pPayload); }

void WareHouseContents::OnShareUse(void* pPayload) { ApplyUses(STORE_SHARE, pPayload); }

void WareHouseContents::OnWarehouseSize(void* pPayload)
{
    // Only the number changes. Shrinking deletes no records, but FindEmptySlot and FindLastSlotOf
    // stop at the new size.
    if (pPayload != nullptr)
        m_akStore[STORE_WAREHOUSE].nSize = static_cast<int>(*static_cast<const uint32_t*>(pPayload));
}

void WareHouseContents::OnShareSize(void* pPayload)
{
    if (pPayload != nullptr)
        m_akStore[STORE_SHARE].nSize = static_cast<int>(*static_cast<const uint32_t*>(pPayload));
}

cItemData* WareHouseContents::EventSlot(const void* pPayload)
{
    if (pPayload == nullptr)
        return nullptr;
    const auto& kPlace = *static_cast<const sSLOT_PLACE*>(pPayload);
    sSTORE* pStore = StoreOf(kPlace.nStore);
    if (pStore == nullptr)
        return nullptr;
    // Uses find, unlike SlotForWrite, so an event for an unlisted index creates no record and the
    // handlers below do nothing.
    const auto it = pStore->kSlots.find(kPlace.nIndex);
    return it != pStore->kSlots.end() ? &it->second : nullptr;
}

void WareHouseContents::OnSlotCleared(void* pPayload)
{
    if (cItemData* pSlot = EventSlot(pPayload))
        *pSlot = cItemData{};
}

void WareHouseContents::OnSlotTimeEnded(void* pPayload)
{
    // The item itself stays in the slot; only its time word is marked.
    if (cItemData* pSlot = EventSlot(pPayload))
        pSlot->m_nUsePeriod = -1;
}

void WareHouseContents::OnSlotExpired(void* pPayload)
{
    // Marks the other time word, m_nEndTime, and leaves m_nUsePeriod alone.
    if (cItemData* pSlot = EventSlot(pPayload))
        pSlot->m_nEndTime = -1;
}

void WareHouseContents::OnSizeQuery(void* pPayload)
{
    // The answer covers the character's warehouse only, not the shared store.
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = m_akStore[STORE_WAREHOUSE].nSize;
}

void WareHouseContents::OnTimeItemQuery(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    for (const auto& [nIndex, kSlot] : m_akStore[STORE_WAREHOUSE].kSlots) {
        // An empty slot skips the table lookup and ends up, like an id without table data, as
        // null.
        const CsItemMng::sINFO* pInfo = kSlot.m_nType != 0 ? cData_Inven::FindItemInfo(kSlot.GetId()) : nullptr;
        // Both the type and the time kind must match; the type is tested first.
        if (pInfo == nullptr || ItemUse::Type(*pInfo) != kTimeItemType ||
            CommerceRecords::TimeKind(*pInfo) != kTimeItemKind)
            continue;
        *static_cast<int32_t*>(pPayload) = kSlot.m_nUsePeriod - net::GetGameServerTime();
    }
}

#pragma once
// The warehouse model (content 8): the player's two item stores as the game server sends them — the
// character's warehouse (item positions 2000 + index) and the account-shared warehouse (9000 + index) —
// with their sizes, the server's partial updates, the item moves the player data manager applies through
// AdaptWareHouse, and each store's sort: a queue of item ids worked off one ordinary move request per
// step of a cSort timer (at most one per 0.1 s), each waiting for the answer to the one before.
//
// The model sends no notifications; the warehouse window (cWarehouse, 75) reads it every frame. While a
// sort runs the window's enable flag is clear, so it cannot be closed; ending a sort sets it again.
//
// Game events (payloads as the protocol fires them): 49 toggles the gift storage window (133); 50 and 51
// replace the slots (WarehouseSlots); 52 clears every warehouse slot of an item id (int32); 53 and
// 54 lower or clear slots (net::SlotUses); 55 and 56 set the sizes (uint32); 58 clears a slot, 59 marks
// its time word and 62 its expiry word -1 ({int32 store, int32 index}: store 0 the warehouse, 1 the
// shared one); 60 and 61 are queries (int32* out: the warehouse size, the time item's remaining
// seconds). A slot a store value or an index does not name is left alone.
//
// Files: WareHouseContents.cpp (life, events, queries), WareHouseContents_sort.cpp (the sorts),
// WareHouseContents_moves.cpp (applied moves and merge counts). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/cSort.h"

#include <cstdint>
#include <list>
#include <map>

class WareHouseContents : public IUIContentSubject<WareHouseContents>, public IWareHouseQuery
{
public:
    static constexpr int kContentsID = CONTENTS_WAREHOUSE;
    static constexpr int kWindowType = WT_WAREHOUSE;
    static constexpr int32_t kWarehouseBase = 2000;
    static constexpr int32_t kShareBase = 9000;
    static constexpr int32_t kNoSlot = 2147483647;  // FindLast...SlotOf: none behind the index
    static constexpr double kSortCooldown = 20.0;   // seconds of the game clock between two sorts
    static constexpr int kMsgBusy = 10004;
    // SendItemMove's answer while a move still waits for the server: the sort tries again.
    static constexpr int32_t kMoveWaiting = 100;

    enum eSTORE : int32_t { STORE_WAREHOUSE = 0, STORE_SHARE = 1 };
    enum eEVENT : int {
        EVENT_GIFT_STORAGE = 49,
        EVENT_WAREHOUSE_LIST = 50,
        EVENT_SHARE_LIST = 51,
        EVENT_ITEM_REMOVED = 52,
        EVENT_WAREHOUSE_USE = 53,
        EVENT_SHARE_USE = 54,
        EVENT_WAREHOUSE_SIZE = 55,
        EVENT_SHARE_SIZE = 56,
        EVENT_SLOT_CLEARED = 58,
        EVENT_SLOT_TIME_ENDED = 59,
        EVENT_SIZE_QUERY = 60,
        EVENT_TIME_ITEM_QUERY = 61,
        EVENT_SLOT_EXPIRED = 62,
    };
    // The time item of event 61: type 173 with time kind 3.
    static constexpr uint16_t kTimeItemType = 173;
    static constexpr uint8_t kTimeItemKind = 3;

    WareHouseContents();
    ~WareHouseContents() override;  // removes its game-event handlers

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float fFrameTime) override;  // the sort steps
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override;   // the in-game flow entered or resumed: both sort buttons wait a cooldown
    // The in-game flow ended or paused, and shutdown: the warehouse sort stops; a warehouse window that
    // exists takes input again (none is opened).
    void OnGameHide() override;
    void OnGameLeave() override;  // the warehouse sort stops

    // --- IWareHouseQuery (the adapter's operations) ---
    int GetWarehouseSize() const override { return m_akStore[STORE_WAREHOUSE].nSize; }
    int GetShareWarehouseSize() const override { return m_akStore[STORE_SHARE].nSize; }
    const cItemData* GetWarehouseItem(int nIndex) const override;
    const cItemData* GetShareWarehouseItem(int nIndex) const override;
    uint32_t GetMergeCountFromWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const override;
    uint32_t GetMergeCountFromShareWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const override;
    void MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveInvenToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveShareWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveShareWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    void MoveShareWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) override;
    // Empties that sort's queue, sets the sort destination to 0 and, while window 75 is shown, sets its
    // enable flag again.
    void EndWarehouseSort(int nFlag) override;
    void EndShareWarehouseSort(int nFlag) override;

    // --- queries ---
    // The lowest index below the size whose slot is empty (a missing record counts as empty); -1 for none.
    int FindEmptyWarehouseSlot() const { return FindEmptySlot(STORE_WAREHOUSE); }
    int FindEmptyShareWarehouseSlot() const { return FindEmptySlot(STORE_SHARE); }
    // The units of an item id over all slots of the store, expired ones included.
    uint32_t GetWarehouseItemCount(uint32_t nItemID) const { return GetItemCount(STORE_WAREHOUSE, nItemID); }
    uint32_t GetShareWarehouseItemCount(uint32_t nItemID) const { return GetItemCount(STORE_SHARE, nItemID); }
    // The highest index above nIndex (below the size) holding the id; kNoSlot when none.
    int FindLastWarehouseSlotOf(int nIndex, uint32_t nItemID) const
    {
        return FindLastSlotOf(STORE_WAREHOUSE, nIndex, nItemID);
    }
    int FindLastShareWarehouseSlotOf(int nIndex, uint32_t nItemID) const
    {
        return FindLastSlotOf(STORE_SHARE, nIndex, nItemID);
    }

    // --- the sorts (WareHouseContents_sort.cpp) ---
    // Only while window 75 is shown; 10004 while that store's sort runs. Queues the store's item ids
    // (each in as many stacks as it needs, an expired item once per slot), ascending, from destination 0.
    // The warehouse sort disables the window at once, the shared one at each of its steps.
    void SortWarehouse() { StartSort(STORE_WAREHOUSE); }
    void SortShareWarehouse() { StartSort(STORE_SHARE); }
    // The sort buttons' cooldowns (game-clock seconds); the window starts both at each sort.
    const CsItemMng::sCOOLDOWN& GetWarehouseSortTiming() const { return m_akStore[STORE_WAREHOUSE].kTiming; }
    const CsItemMng::sCOOLDOWN& GetShareWarehouseSortTiming() const { return m_akStore[STORE_SHARE].kTiming; }
    void SetSortTime(double dTime);  // both last-sort times
    const std::list<int32_t>& GetWarehouseSortQueue() const { return m_akStore[STORE_WAREHOUSE].kQueue; }
    const std::list<int32_t>& GetShareWarehouseSortQueue() const { return m_akStore[STORE_SHARE].kQueue; }
    int32_t GetSortDestination() const { return m_nSortDest; }

private:
    struct sSTORE
    {
        int32_t nBase = 0;                // the first item position of the store
        int nSize = 0;
        std::map<int, cItemData> kSlots;  // by index; a record per index the server listed
        std::list<int32_t> kQueue;        // item ids the sort still has to place
        CsItemMng::sCOOLDOWN kTiming{CsItemMng::sCOOLDOWN::kLongAgo, kSortCooldown, 0};
        cSort kStep;
    };

    // --- slots ---
    const cItemData* FindSlot(int nStore, int nIndex) const;
    // The record of an index below the size, made empty when the server listed none; null otherwise.
    cItemData* SlotForWrite(int nStore, int nIndex);
    int FindEmptySlot(int nStore) const;
    uint32_t GetItemCount(int nStore, uint32_t nItemID) const;
    int FindLastSlotOf(int nStore, int nIndex, uint32_t nItemID) const;
    // The store of an event's store value; null for another value.
    sSTORE* StoreOf(int32_t nStore);

    // --- events ---
    void OnGiftStorage(void* pPayload);
    void OnWarehouseList(void* pPayload);
    void OnShareList(void* pPayload);
    void OnItemRemoved(void* pPayload);
    void OnWarehouseUse(void* pPayload);
    void OnShareUse(void* pPayload);
    void OnWarehouseSize(void* pPayload);
    void OnShareSize(void* pPayload);
    void OnSlotCleared(void* pPayload);
    void OnSlotTimeEnded(void* pPayload);
    void OnSizeQuery(void* pPayload);
    void OnTimeItemQuery(void* pPayload);
    void OnSlotExpired(void* pPayload);
    void ApplyUses(int nStore, const void* pPayload);
    // The slot an event {store, index} names, when it has a record.
    cItemData* EventSlot(const void* pPayload);

    // --- sorts (WareHouseContents_sort.cpp) ---
    void StartSort(int nStore);
    // One step: entries whose destination is done are passed, then one move is asked for. A refusal is
    // logged; one that waits for the server (100) is tried again at the next step, any other ends the sort.
    void SortStep(int nStore);
    // The store's queue emptied, the destination 0, a shown window 75 enabled again.
    void EndSort(int nStore);
    // Window 75 shown (opened without sound when it is not) with its enable flag clear.
    static void HoldWindow();

    // --- moves (WareHouseContents_moves.cpp) ---
    uint32_t MergeCount(int nStore, int32_t nIndex, int32_t nTargetPos, uint32_t n) const;
    // The record of an item position (inventory, warehouse or shared warehouse) for a move to change.
    cItemData* MoveSlot(int32_t nPos);
    void ApplyFromInventory(int32_t nFrom, int32_t nTo, int32_t nCount);
    void ApplyBetween(int32_t nFrom, int32_t nTo, int32_t nCount);

    sSTORE m_akStore[2];
    int32_t m_nSortDest = 0;  // the slot the running sort fills next (both sorts share it)
};

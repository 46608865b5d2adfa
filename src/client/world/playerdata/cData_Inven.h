#pragma once
// The inventory: 84 item slots of which the server opens a number (pages of 21), the player's money and
// the operations that add, stack, move, split and count items. A member of CDataMng; main thread only.
//
// Indices are inventory indices 0-83 (position = index, container 0). Searches that find nothing answer
// kNotFound. Loops over the open slots run over 0 to the open count - 1; the few that scan all 84 slots
// say so. Item facts (stack size, type, binding, time kind) come from the item table; an id the table
// lacks makes the operation answer 0, null or kNotFound.

#include "client/table/CsItemMng.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/sMONEY.h"

#include <climits>
#include <cstdint>
#include <list>
#include <map>

class cData_Inven
{
public:
    static constexpr int32_t kSlotCount = 84;
    static constexpr uint32_t kSlotsPerPage = 21;
    static constexpr int32_t kNotFound = INT_MAX;
    static constexpr int kEventItemChanged = 30;  // GE_INVEN_ITEM_CHANGED: payload the item id (uint32_t)
    static constexpr int kEventMoneyChanged = 31; // GE_MONEY_CHANGED: no payload

    cData_Inven() = default;

    // --- money (cData_Inven.cpp) ---
    const sMONEY& GetMoney() const { return m_kMoney; }
    // Tera, mega and bit from the total (the extras stay); with bAchieve the achievement check
    // {105, 0, 0} fires first; then the money-changed event.
    void SetMoney(uint64_t nTotal, bool bAchieve);
    // Adds bit, then mega, then tera, each with one carry; answers the money after. With bAchieve the
    // achievement check {105, 0, 0} fires; the money-changed event always.
    sMONEY AddMoney(uint64_t nTotal, bool bAchieve);
    sMONEY AddMoney(const sMONEY& kAmount, bool bAchieve);
    // Subtracts in the same order with one borrow each; tera may go negative. Fires money-changed.
    sMONEY SubMoney(uint64_t nTotal);
    sMONEY SubMoney(const sMONEY& kAmount);

    // --- open slots and pages (cData_Inven.cpp) ---
    // The server's open count, kept to 0-84 so no loop passes the slots; the page count follows.
    void SetOpenSlotCount(uint32_t nCount);
    uint32_t GetOpenSlotCount() const { return m_nOpenSlots; }
    uint32_t GetPageCount() const { return m_nPageCount; }
    void UpdatePageCount(); // (open count + 20) / 21

    // --- slots (cData_Inven.cpp) ---
    cItemData* GetSlot(int32_t nIndex); // null outside 0-83
    const cItemData* GetSlot(int32_t nIndex) const;
    // A record whose first word holds a count (above 0x1ffff) is copied whole; any other empties the
    // slot. An index outside 0-83 changes nothing.
    void SetSlot(int32_t nIndex, const cItemData& kItem);
    void SaveSlots();    // the backup takes a copy of the 84 slots
    void RestoreSlots(); // the slots take the backup back
    // For a new character: money (tera, mega, bit), the 84 slots and both lock lists; the backup, the
    // pending item and the open count stay.
    void Clear();
    cItemData& GetPendingItem() { return m_kPending; }

    // --- queries (cData_Inven_queries.cpp) ---
    const CsItemMng::sINFO* GetItemTable(int32_t nIndex) const; // the slot's item record, or null
    bool HasItem(int32_t nIndex) const;
    bool HasEmptySlot() const;
    int32_t CountEmptySlots() const;
    int32_t FindEmptySlot(int32_t nAfter) const; // first empty open slot above nAfter (-1: from 0)
    int32_t FindEmptySlotExcept(int32_t nAfter, int32_t nSkip) const;
    int32_t FindItem(uint32_t nItemID) const;
    int32_t FindItemBackward(int32_t nAbove, uint32_t nItemID) const; // last open slot down to nAbove + 1
    int32_t FindItemBackwardFrom(int32_t nFrom, uint32_t nItemID) const; // from nFrom down to 0
    int32_t FindItemByType(int32_t nType, int32_t nSubType) const;
    int32_t FindFirstOfType(int32_t nType) const; // all 84 slots
    // The id's units over the open slots; with bUnlimitedOnly, time-limited stacks are left out.
    uint32_t GetCount(uint32_t nItemID, bool bUnlimitedOnly) const;
    uint32_t GetCountAll(uint32_t nItemID) const; // all 84 slots
    uint32_t GetCountByMainType(int32_t nType) const;
    uint32_t GetCountByType(int32_t nType, int32_t nSubType) const;
    uint32_t GetCountByRate(uint32_t nItemID, uint8_t nRate) const;
    // Units of the id that still fit: a full stack per empty open slot, the room of each stack of the id
    // that is not time-limited.
    uint32_t GetFreeCapacity(uint32_t nItemID) const;
    // True at once at an empty open slot; else whether the stacks of the id can take the count.
    bool CanAdd(uint32_t nItemID, uint32_t nCount) const;
    // Units of a slot that a target position (an inventory, warehouse or shared-warehouse slot) takes: all
    // into an empty slot, none into another id, a time-limited record or a full stack, else the room left.
    // A position of another container, or a warehouse slot with no warehouse bound, takes none
    // (cData_Inven_merge.cpp).
    uint32_t GetMergeableCount(int32_t nSource, int32_t nTargetPos, uint32_t n) const;
    // The units of the type-173, time-kind-3 item's use period left, from the first open slot holding
    // one; -1 when none; 0 when an occupied slot before it holds an item the table lacks, or when the
    // period has passed.
    float GetCountdownItemRemainTime() const;
    // The slots (index -> units) from which nCount units of the id would be taken, in index order.
    void CollectSlotsForCount(uint32_t nItemID, uint32_t nCount, bool bUnlimitedOnly,
                              std::map<int32_t, uint32_t>& kSlots) const;

    // --- placing and moving (cData_Inven_place.cpp) ---
    // Completes a new record (use period, time kind) and places nCount units (0: the record's count):
    // first onto stacks of the id, then into empty open slots; answers the units that found no room.
    uint32_t InitItem(const cItemData* pItem, uint32_t nCount);
    // A new record of the id (rate from the table, renewal 1, the end time), then InitItem.
    uint32_t MakeItem(uint32_t nItemID, uint32_t nCount, int32_t nEndTime);
    // Moves the source to an empty target, merges equal stacks, else swaps.
    void MoveSlot(int32_t nSource, int32_t nTarget);
    // Moves n units; a target holding another item changes nothing.
    void SplitSlot(int32_t nSource, int32_t nTarget, uint32_t n);
    void MoveOrSplit(int32_t nSource, int32_t nTarget, uint32_t n);

    // --- taking items away (cData_Inven_remove.cpp) ---
    // Takes n units of the id from the open slots in order (bound ones spared when asked); emptied
    // slots lose their position lock. With bStartCooldown the item's time group starts its cooldown.
    void DecreaseItem(uint32_t nItemID, uint32_t n, bool bStartCooldown, bool bSpareBound);
    // The same by type and subtype; the cooldown is that of the first slot's item of the type.
    void DecreaseItemByType(int32_t nType, int32_t nSubType, uint32_t n, bool bStartCooldown, bool bSpareBound);
    // Takes n units slot by slot (the id's locks go with emptied slots), then the item refresh (its
    // quest steps with bRefreshQuests).
    void RemoveItem(uint32_t nItemID, uint32_t n, bool bRefreshQuests);
    void RemoveItemByType(int32_t nType, int32_t nSubType, uint32_t n, bool bRefreshQuests);
    void RemoveAllOfItem(uint32_t nItemID, bool bRefreshQuests);
    // Takes n units from one slot when it holds the id with at least n; false, and no refresh, otherwise.
    bool RemoveItemAt(int32_t nIndex, uint32_t nItemID, uint32_t n, bool bRefreshQuests);

    // --- dropping (cData_Inven_drop.cpp) ---
    // Drops n units of an open or closed slot: a position waiting for the server prints 10004; the item's
    // drop kind 0 keeps it silently, 2 refuses with 11012 and the partner's remark, 1 names it (11021).
    // The request (3909, at the own tamer's whole-unit point) goes out when a game client exists; the
    // units leave the slot at once, then the item refresh and the item-changed event.
    void DropItem(int32_t nIndex, uint32_t n);

    // --- messages (cData_Inven_messages.cpp) ---
    // Tells the player of a gained item: 11023 for one, 11047 with the count for more (nCount 0: the
    // record's), with the grade colour; grades 4-7 make the own partner remark on it.
    void PrintGainMessage(const cItemData& kItem, uint32_t nCount);
    // The message of the code with the item's name and grade colour, and the rare grades' remark.
    void PrintItemMessage(const cItemData& kItem, int nCode);

    // --- locks by id and type (cData_Inven_place.cpp) ---
    void LockItem(uint32_t nItemID);
    void UnlockItem(uint32_t nItemID);
    void LockItemByType(int32_t nType, int32_t nSubType);
    void UnlockItemByType(int32_t nType, int32_t nSubType);

    // The item table's record of an id; null for id 0, an id the table lacks or no table.
    static const CsItemMng::sINFO* FindItemInfo(uint32_t nItemID);
    // The table's stack size; a maximum below 1 counts as 1, so no placing loop fills slots with 0 units.
    static uint32_t MaxStack(const CsItemMng::sINFO& kInfo);
    // The item's time group starts its cooldown now on the frame clock; nothing without a record or group.
    static void StartCooldown(const CsItemMng::sINFO* pInfo);

private:
    bool IsOpenIndex(int32_t nIndex) const { return nIndex >= 0 && nIndex < static_cast<int32_t>(m_nOpenSlots); }
    void AfterMoneyChange(bool bAchieve);
    void LockSlotsWhere(bool bLock, uint32_t nItemID, int32_t nTypeKey);
    // The slot holds the id (nItemID not 0) or an item of the type key.
    bool SlotMatches(int32_t nIndex, uint32_t nItemID, int32_t nTypeKey) const;
    void DecreaseWhere(uint32_t nItemID, int32_t nTypeKey, uint32_t n, bool bSpareBound);

    sMONEY m_kMoney;
    uint32_t m_nOpenSlots = 0;
    uint32_t m_nPageCount = 0;
    std::list<int32_t> m_kLockedIds;
    std::list<int32_t> m_kLockedTypes; // type × 100 + subtype
    cItemData m_aSlot[kSlotCount] = {};
    cItemData m_aBackup[kSlotCount] = {};
    cItemData m_kPending = {};
};

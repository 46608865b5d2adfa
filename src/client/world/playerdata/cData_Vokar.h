#pragma once
// The handheld device's slots: twelve chip slots (positions 4000-4011) and a second group of five
// (positions 3000-3004), with how many of each the device item makes usable. A member of CDataMng;
// main thread only. Indices outside a group answer null, -1 or false and change nothing.

#include "client/table/cItemData.h"

#include <climits>
#include <cstdint>

class cData_Inven;

class cData_Vokar
{
public:
    static constexpr int32_t kChipCount = 12;
    static constexpr int32_t kGroupCount = 5;
    static constexpr int32_t kNotFound = INT_MAX;

    void Clear(); // both usable counts 0, all 17 slots zeroed
    // The device item's usable counts, kept to 0-12 and 0-5.
    void SetUsableCounts(int32_t nChips, int32_t nGroup);
    int32_t GetChipSlotCount() const { return m_nChipSlots; }
    int32_t GetGroupSlotCount() const { return m_nGroupSlots; }

    cItemData* GetChip(int32_t nIndex);  // 0-11
    cItemData* GetGroupSlot(int32_t nIndex); // 0-4

    // One of the twelve chip slots (whatever the usable count) holds an item of a subtype other than 0.
    bool HasSubtypeChip() const;
    int32_t GetCountByType(int32_t nType) const; // units over the twelve chip slots
    int32_t FindChip(int32_t nTypeKey) const;     // type × 100 + subtype; kNotFound when none
    int32_t FindChipOfType(int32_t nType) const;  // any subtype of the type; kNotFound when none
    // Zeroes a chip slot and runs the item refresh (its quest steps only with bRefreshQuests); false for
    // an index outside 0-11.
    bool ClearChip(int32_t nIndex, bool bRefreshQuests);
    // Exchanges a chip slot with an inventory slot (the chip moves out when the inventory slot is empty);
    // a record arriving in the chip slot whose item binds when equipped is marked bound. False for an
    // index outside either array.
    bool SwapWithInventory(cData_Inven& kInven, int32_t nChip, int32_t nInvenIndex);
    bool SwapChips(int32_t nFirst, int32_t nSecond); // false for an index outside 0-11
    int32_t FindEmptyChip() const; // among the usable chip slots; -1 when none

private:
    // The first of the twelve chip slots whose item record matches; kNotFound when none.
    template <class tPred> int32_t FindChipWhere(tPred fnMatches) const;

    int32_t m_nChipSlots = 0;
    int32_t m_nGroupSlots = 0;
    cItemData m_aChip[kChipCount] = {};
    cItemData m_aGroup[kGroupCount] = {};
};

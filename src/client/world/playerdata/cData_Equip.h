#pragma once
// What the player's tamer wears: twelve equipment slots (positions 1000-1011) and the handheld device
// (position 5000), whose item record says how many of the device's chip slots are usable. A member of
// CDataMng, bound to the chip slots the device opens; protocol handlers fill it, the item move code
// applies confirmed moves through it and the status windows read it. Main thread only. Slot indices
// outside 0-11 answer null, false or 0 and change nothing.

#include "client/table/cItemData.h"

#include <cstdint>

class cData_Inven;
class cData_Vokar;

class cData_Equip
{
public:
    static constexpr int32_t kSlotCount = 12;
    static constexpr int32_t kAchieveSlot = 5; // equipping this slot counts for achievements

    explicit cData_Equip(cData_Vokar& kChips) : m_kChips(kChips) {}
    cData_Equip(const cData_Equip&) = delete;
    cData_Equip& operator=(const cData_Equip&) = delete;

    // --- reading ---
    cItemData* GetSlot(int32_t nIndex);
    const cItemData* GetSlot(int32_t nIndex) const;
    cItemData& GetDevice() { return m_kDevice; }
    bool HasItem(int32_t nIndex) const;
    // The units of an item over the twelve slots; the device is not counted.
    int32_t GetCount(uint32_t nItemID) const;
    // The units over the twelve slots of the items whose type (the item record's class) is nType.
    int32_t GetCountByMainType(int32_t nType) const;
    int32_t CountEquipped() const;

    // --- writing ---
    // Zeroes the twelve slots and the device.
    void ClearAll();
    // Puts a record into a slot (null empties it). Equipping slot 5 fires the achievement checks.
    // The tamer's part follows, except for a change made here while connected: the server's copy of
    // it (bFromServer) changes the part later.
    void SetSlot(int32_t nIndex, const cItemData* pItem, bool bFromServer);
    // The local application of a move between an equipment slot and an inventory slot: the two records
    // exchange (or the equipped one moves out); an incoming item with a remaining time gets bound.
    void SwapWithInventory(cData_Inven& kInven, int32_t nEquipIndex, int32_t nInvenIndex);
    // The same for the device.
    void SwapDeviceWithInventory(cData_Inven& kInven, int32_t nInvenIndex);
    // A device record (null or id 0 takes the device off); the chip counts follow its item record.
    void SetDevice(const cItemData* pItem);

private:
    cData_Vokar& m_kChips;
    cItemData m_aSlot[kSlotCount] = {};
    cItemData m_kDevice = {};
};

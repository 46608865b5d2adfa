#pragma once
// What the game protocol's handlers write into the player's data (g_pDataMng and its parts: the start
// data, the mercenaries, the inventory, equipment and device, the quests and opened maps), which lives
// in the world library above them. The world library installs its implementation at start-up
// (SetPlayerData); tests install fakes. Every operation of this base answers as if no player data
// existed: writes change nothing, reads find nothing. Main thread only.
//
// An operation is added here by the first handler that needs it.

#include <cstdint>
#include <string>

struct cItemData;
struct sSTART_LIST_ENTRY;
struct sStartCharacterEntry;

namespace net {

class IPlayerData
{
public:
    // The item containers a handler writes slot by slot.
    enum eContainer : int32_t {
        CONTAINER_EQUIP = 0,  // 12 slots
        CONTAINER_CHIP,       // the device's 12 chip slots
        CONTAINER_DEVICE_EXTRA, // the device's 5 further slots
        CONTAINER_INVEN,      // 84 slots
        CONTAINER_FOURTH,     // the fourth container's slot array
        CONTAINER_SPECIAL,    // the special equipment slot (index 0)
        CONTAINER_CASH,       // the cash storage's 49 records
        CONTAINER_WAREHOUSE,  // the warehouse
        CONTAINER_SHARED_WAREHOUSE, // the warehouse shared by the account's tamers
    };
    // The two start records of the start data.
    enum eStartRecord : int32_t {
        START_TAMER = 1,
        START_PELKO = 2,
    };

    virtual ~IPlayerData() = default;

    // --- the start data (cData_PostLoad) ---
    // The start position; the old one becomes the previous start position.
    virtual void SetStartPosition(int32_t nX, int32_t nY);
    virtual void SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry);
    // Appends to start list 1 or 2.
    virtual void AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry);
    virtual void SetCreationWord(uint32_t nValue);
    virtual void SetTamerWord(uint32_t nValue);
    virtual void SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd); // places 0 to 4
    // cData_Inven::SetCoolTime: the cooldown of an item group of an item type starts now.
    virtual void StartItemCooldown(int32_t nItemType, int32_t nSubType, int32_t nGroup);
    virtual void SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd); // places 0 to 4
    virtual void SetPostLoadFlag(bool bSet);

    // --- the mercenaries (cData_Tactics) ---
    // Clears the type key and base evolution unit of the six records and the opened slot count.
    virtual void ResetTactics();
    virtual void SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry); // records 0 to 6
    virtual void SetTacticsOpenSlots(int32_t nCount);
    // The name of a record; false when the record is outside the records or holds no partner.
    virtual bool GetTacticsName(int32_t nIndex, std::wstring& kName);
    virtual void RemoveTactics(int32_t nIndex);
    // A partner change: the record takes the scale, the value byte (nByteC), the type key, the name and
    // the stats of the entry; its other fields stay.
    virtual void ChangeTactics(int32_t nIndex, const sStartCharacterEntry& kEntry);

    // --- pending requests (cData_ServerSync) ---
    virtual void RegisterRequest(int32_t nRequest);
    virtual void CompleteRequest(int32_t nRequest, uint32_t nArgument); // cData_ServerSync::RecvServer
    // A partner change answered (1041): the partner, its stage plus 1 (the slot), the new model, the
    // value byte, the change's length in units of 0.0001 s (the scale word) and the name.
    struct sPartnerChange
    {
        uint16_t nID = 0;
        uint8_t nStagePlusOne = 0;
        uint32_t nModelID = 0;
        int8_t nValue = 0;
        uint16_t nDuration = 0;
        std::wstring strName;
    };
    // cData_ServerSync::RecvServer of a partner change request (31 or 33) with the whole answer.
    virtual void CompletePartnerChange(int32_t nRequest, const sPartnerChange& kAnswer);
    // How many requests of the kind were sent and are not answered yet.
    virtual int32_t CountPendingRequests(int32_t nRequest);
    // The skill index a pending request carries; false when none of the kind is pending.
    virtual bool GetPendingRequestSkill(int32_t nRequest, int32_t& nSkillIndex);

    // --- fatigue: two 3-entry counter arrays (owner 0 the tamer, 1 the partner) ---
    // Adds the delta (16 bits, wrapping) to a counter and gives its new value; 0 for a counter it lacks.
    virtual uint16_t AddFatigue(int32_t nOwner, int32_t nIndex, uint16_t nDelta);
    virtual uint32_t GetGuardWord(); // 0 while the tamer may leave its ride on its own
    // The reset step a server notice (1052) asks for.
    virtual void ResetOnServerNotice();

    // --- items ---
    virtual void SetMoney(uint64_t nMoney); // cData_Inven::SetMoney, without the achievement check
    virtual void AddMoney(uint64_t nAmount); // cData_Inven::AddMoney
    virtual void SetInvenSlotCount(uint16_t nCount);
    // Recomputes the inventory's page count from its open slots.
    virtual void RecountInvenPages();
    virtual void SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem);
    // False, leaving kItem as it was, when there is no such slot.
    virtual bool GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem);
    // The device slot and its two usable-slot counts (chip slots, further slots); an empty slot with 0, 0
    // clears the device.
    virtual void SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots);
    virtual bool HasEmptyInvenSlot();
    virtual void RefreshQuickSlots(); // the quick slots re-count their items
    virtual void SetPcRoomStatus(uint8_t nStatus);
    virtual void SetPcRoomValue(uint32_t nValue);

    // --- partner care, evolution store and rewards ---
    // The own partner's start record takes the evolution slot count and the 17-slot array.
    virtual void SetPelkoEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]);
    // cData_Tactics::ClearSlot: the mercenary record of an index (0 to 6) and its tactics window.
    virtual void ClearTacticsSlot(int32_t nIndex);
    // cData_Inven::FindItemByType: one item of the type and sub type taken from the first inventory slot
    // that holds one (the slot is cleared at count 0); false when none holds one.
    virtual bool TakeItemOfType(int32_t nType, int32_t nSubType);
    // cData_Inven::DecreaseItemById: removes up to nCount items of the id (what the inventory holds).
    virtual void DecreaseItemById(uint32_t nItemID, uint32_t nCount);
    virtual void MakeItem(uint32_t nItemID, uint32_t nCount); // cData_Inven::MakeItem
    // cData_Inven::UnlockItemByType: the wait marks of every inventory item of the class and sub-class go.
    virtual void UnlockItemByType(int32_t nClass, int32_t nSubClass);
    // cData_Inven::LockItem: every inventory slot holding the item id is marked locked.
    virtual void LockItem(uint32_t nItemID);
    // CDataMng: the list of item positions that wait for the server is emptied.
    virtual void ClearWaitingItems();
    // CDataMng::GetItemColor: the grade colour (RGB) that item names carry into messages; light grey
    // (0.98) when there is none.
    virtual void GetItemColor(uint32_t nItemID, float (&aRGB)[3]);

    // --- item requests (CDataMng) and the inventory (cData_Inven) ---
    // A confirmed move or swap of two positions (container x 1000 + index): both unlock, the quick slots
    // and quest conditions follow.
    virtual void ApplyItemMove(int32_t nFrom, int32_t nTo);
    // A refused move: both positions unlock and the warehouse views refresh.
    virtual void CancelItemMove(int32_t nFrom, int32_t nTo);
    virtual void UnlockPos(int32_t nPosition);
    // A used item: its kind's sound and effect play and the item is taken.
    virtual void OnItemUsed(int32_t nPosition, int32_t nTarget);
    // cItemData::SetExpired on a slot (the caller found it non-empty).
    virtual void ExpireItemSlot(eContainer eWhere, int32_t nIndex);
    // cData_Inven::AddItem; with bInsert the inventory's insert operation places the record afterwards.
    virtual void AddInvenItem(const cItemData& kItem, bool bInsert);
    // cData_Equip::SetSlot: the equipment slot takes the record and the tamer's parts refresh.
    virtual void SetEquipSlot(int32_t nIndex, const cItemData& kItem);
    // cData_ServerSync::RecvServer with a count and item records as the request's data.
    virtual void CompleteRequestItems(int32_t nRequest, int32_t nCount, const cItemData* pItems);
    // cData_ServerSync::RecvServer with a result and a 64-bit value as the request's data.
    virtual void CompleteRequestValue(int32_t nRequest, uint32_t nResult, uint64_t nValue);
    virtual uint32_t GetCashStateWord(); // 0 while no cash storage request is open
    virtual void RecheckQuests();        // cData_Quest::CheckConditions for every kind (-1)
    virtual void SetUseValue(int32_t nInvenIndex, uint32_t nValue); // cData_Inven::SetUseValue
    virtual void UseItemByPos(int32_t nPosition);                   // CDataMng::UseItemByPos
    virtual bool HasEmptyFourthSlot(); // the fourth container has an empty slot
    // The fourth container refuses equipment moved in from the inventory.
    virtual bool FourthContainerRefuses();
    // The bonus inventory's seven slots (the PC-room items).
    virtual void SetPcbangItems(const cItemData* pItems, int32_t nCount);

    // --- quests and maps ---
    virtual void SetQuestInfo(const uint8_t* pRecord); // nQuest::cInfo, 908 bytes
    // The quest progress is replaced by the record (nQuest::cInfo, 908 bytes) and evaluated again for
    // the current map.
    virtual void ReplaceQuestInfo(const uint8_t* pRecord);
    virtual bool HasQuest(uint32_t nQuestID); // the player's quest data hold the quest
    virtual void DropQuest(uint32_t nQuestID); // cData_Quest::DropQuest: the quest is given up
    // cData_Quest::ResetRepeatables: the completed quests that repeat daily may be taken again.
    virtual void ResetRepeatableQuests();
    // cMapRegion: the current bytes become the previous copy, the 192 bytes the current ones (on the first
    // load the previous copy takes the new bytes as well).
    virtual void SetMapRegion(const uint8_t* pRegions);
};

IPlayerData& GetPlayerData();
// Installs the player data (null restores the do-nothing one) and returns the one it replaces (or null).
IPlayerData* SetPlayerData(IPlayerData* pData);

} // namespace net

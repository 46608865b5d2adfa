#include "client/app/services/PlayerDataPort.h"

#include "client/world/playerdata/StartRecord.h"
#include "client/network/GamePayloads.h"
#include "client/network/port/IPlayerData.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The player's data manager answers here: the inventory and its money, the device's chip slots, the
// cash storage and the PC-room items. Without a data manager (before the tables load, after shutdown)
// the port's own answers (nothing stored, nothing found) stand.
class cPlayerDataPort final : public net::IPlayerData
{
public:
    // --- the start data (cData_PostLoad) ---
    void SetStartPosition(int32_t nX, int32_t nY) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPostLoad().SetPosition(nX, nY);
    }
    void SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry) override
    {
        if (g_pDataMng == nullptr)
            return;
        cData_PostLoad& kStart = g_pDataMng->GetPostLoad();
        if (eRecord == START_TAMER)
            FillTamerRecord(kEntry, kStart.GetTamerRecord());
        else if (eRecord == START_PELKO)
            FillPartnerRecord(kEntry, kStart.GetPartnerRecord());
    }
    // List 1 holds the tamer's buffs, list 2 the partner's: {buff id, level, end time, skill}.
    void AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry) override
    {
        if (g_pDataMng == nullptr)
            return;
        const cData_PostLoad::sBUFF kBuff{ kEntry.nValue1, kEntry.nValue2, static_cast<int32_t>(kEntry.nValue3) };
        if (nList == 1)
            g_pDataMng->GetPostLoad().AddTamerBuff(kBuff);
        else if (nList == 2)
            g_pDataMng->GetPostLoad().AddPartnerBuff(kBuff);
    }
    void SetCreationWord(uint32_t nValue) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPostLoad().SetSpawnValue(static_cast<int32_t>(nValue));
    }
    void SetTamerWord(uint32_t nValue) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPostLoad().SetSecondSpawnValue(static_cast<int32_t>(nValue));
    }
    void SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd) override
    {
        if (g_pDataMng == nullptr || nPlace < 0 || nPlace >= sCHAR_INFO::kTimedEntries)
            return;
        sCHAR_INFO& kTamer = g_pDataMng->GetPostLoad().GetTamerRecord();
        kTamer.anCooldownSkill[nPlace] = static_cast<int32_t>(nSkillID);
        kTamer.anCooldownEnd[nPlace] = static_cast<int32_t>(nEnd);
    }
    void SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd) override
    {
        if (g_pDataMng == nullptr || nPlace < 0 || nPlace >= sCHAR_INFO::kTimedEntries)
            return;
        sCHAR_INFO& kTamer = g_pDataMng->GetPostLoad().GetTamerRecord();
        kTamer.anTimedKey[nPlace] = static_cast<int32_t>(nItemID);
        kTamer.anTimedValue[nPlace] = static_cast<int32_t>(nValue);
        kTamer.anTimedEnd[nPlace] = static_cast<int32_t>(nEnd);
    }
    void SetPostLoadFlag(bool bSet) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPostLoad().SetLoaded(bSet);
    }
    // --- the mercenaries (cData_Tactics): records of the same form as the partner's ---
    void ResetTactics() override
    {
        if (g_pDataMng == nullptr)
            return;
        g_pDataMng->GetTactics().Release();
        g_pDataMng->GetTactics().SetOpenSlotCount(0);
    }
    void SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry) override
    {
        RewriteTactics(nIndex, [&kEntry](sCHAR_INFO& kRecord) { FillPartnerRecord(kEntry, kRecord); });
    }
    // A partner change: the mercenary record takes the new partner's type, name, stats, scale and value.
    void ChangeTactics(int32_t nIndex, const sStartCharacterEntry& kEntry) override
    {
        RewriteTactics(nIndex, [&kEntry](sCHAR_INFO& kRecord) { FillChangedPartner(kEntry, kRecord); });
    }
    void SetTacticsOpenSlots(int32_t nCount) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetTactics().SetOpenSlotCount(nCount);
    }
    bool GetTacticsName(int32_t nIndex, std::wstring& kName) override
    {
        if (g_pDataMng == nullptr || !g_pDataMng->GetTactics().IsSlotUsed(nIndex))
            return false;
        // The record is packed: its name is copied unit by unit up to its end.
        const sCHAR_INFO& kRecord = *g_pDataMng->GetTactics().GetRecord(nIndex);
        kName.clear();
        for (size_t i = 0; i < std::size(kRecord.szName) && kRecord.szName[i] != L'\0'; ++i)
            kName.push_back(kRecord.szName[i]);
        return true;
    }
    void GetItemColor(uint32_t nItemID, float (&aRGB)[3]) override
    {
        const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
        const NiColor kColor = CDataMng::GetItemColor(pItem);
        aRGB[0] = kColor.r;
        aRGB[1] = kColor.g;
        aRGB[2] = kColor.b;
    }
    // A deleted mercenary and a mercenary slot the server empties both leave an empty record.
    void RemoveTactics(int32_t nIndex) override { ClearTacticsSlot(nIndex); }
    void ClearTacticsSlot(int32_t nIndex) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetTactics().ClearRecord(nIndex);
    }
    void SetPelkoEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]) override
    {
        if (g_pDataMng == nullptr || pSlots == nullptr)
            return;
        sCHAR_INFO& kPartner = g_pDataMng->GetPostLoad().GetPartnerRecord();
        kPartner.nEvoSlotCount = std::min<uint8_t>(nCount, sCHAR_INFO::kEvolutionSlots - 1);
        for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
            std::memcpy(&kPartner.aEvoSlot[i], pSlots[i], sizeof(sEVOLUTION_SLOT));
    }

    void SetMoney(uint64_t nMoney) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().SetMoney(nMoney, false);
    }
    void AddMoney(uint64_t nAmount) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().AddMoney(nAmount, false);
    }
    void SetInvenSlotCount(uint16_t nCount) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().SetOpenSlotCount(nCount);
    }
    void RecountInvenPages() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().UpdatePageCount();
    }
    // The record goes into the bag as the inventory places a new one: onto stacks of its item, then into
    // empty slots (that placing is also the insert the 3948 gains ask for).
    void AddInvenItem(const cItemData& kItem, bool /*bInsert*/) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().InitItem(&kItem, 0);
    }
    void ExpireItemSlot(eContainer eWhere, int32_t nIndex) override
    {
        if (cItemData* pSlot = FindSlot(eWhere, nIndex))
            pSlot->SetExpired();
    }
    // The group's cooldown starts now on the frame clock, as an item of the group starts it when used.
    void StartItemCooldown(int32_t /*nItemType*/, int32_t /*nSubType*/, int32_t nGroup) override
    {
        CsItemMng::sTIME_GROUP* pGroup = g_pItemMng != nullptr ? g_pItemMng->GetTimeGroupEntry(nGroup) : nullptr;
        if (pGroup != nullptr)
            pGroup->kCooldown.dLastStart = g_dGameTime;
    }
    void SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem) override
    {
        if (cItemData* pSlot = FindSlot(eWhere, nIndex))
            *pSlot = kItem;
    }
    bool GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem) override
    {
        const cItemData* pSlot = FindSlot(eWhere, nIndex);
        if (pSlot == nullptr)
            return false;
        kItem = *pSlot;
        return true;
    }
    // The handler reads the device's usable counts itself; the record and the counts are kept as given.
    void SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots) override
    {
        if (g_pDataMng == nullptr)
            return;
        g_pDataMng->GetEquip().GetDevice() = kItem;
        g_pDataMng->GetVokar().SetUsableCounts(nChipSlots, nExtraSlots);
    }
    // The server's copy of an equipment slot: the tamer's part follows.
    void SetEquipSlot(int32_t nIndex, const cItemData& kItem) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetEquip().SetSlot(nIndex, &kItem, true);
    }
    bool HasEmptyInvenSlot() override { return g_pDataMng != nullptr && g_pDataMng->GetInven().HasEmptySlot(); }
    void SetPcRoomStatus(uint8_t nStatus) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPcRoom().nFlag = nStatus;
    }
    void SetPcRoomValue(uint32_t nValue) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPcRoom().nValue = nValue;
    }
    void SetPcbangItems(const cItemData* pItems, int32_t nCount) override
    {
        if (g_pDataMng == nullptr || pItems == nullptr)
            return;
        cData_PcRoom& kRoom = g_pDataMng->GetPcRoom();
        std::copy_n(pItems, std::clamp(nCount, 0, cData_PcRoom::kItemCount), kRoom.aItem);
    }
    void MakeItem(uint32_t nItemID, uint32_t nCount) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().MakeItem(nItemID, nCount, 0);
    }
    void DecreaseItemById(uint32_t nItemID, uint32_t nCount) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().DecreaseItem(nItemID, nCount, false, false);
    }
    // One unit from the first slot holding the type: the by-type removal takes its units in slot order.
    bool TakeItemOfType(int32_t nType, int32_t nSubType) override
    {
        if (g_pDataMng == nullptr || g_pDataMng->GetInven().FindItemByType(nType, nSubType) == cData_Inven::kNotFound)
            return false;
        g_pDataMng->GetInven().DecreaseItemByType(nType, nSubType, 1, false, false);
        return true;
    }
    // --- pending requests: the data manager's request table ---
    void RegisterRequest(int32_t nRequest) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetServerSync().AddWait(nRequest, 0);
    }
    void CompleteRequest(int32_t nRequest, uint32_t nArgument) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetServerSync().RecvServer(nRequest, 0, &nArgument);
    }
    void CompletePartnerChange(int32_t nRequest, const sPartnerChange& kAnswer) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetServerSync().RecvPartnerChange(nRequest, kAnswer);
    }
    int32_t CountPendingRequests(int32_t nRequest) override
    {
        return g_pDataMng != nullptr ? g_pDataMng->GetServerSync().GetPendingCount(nRequest) : 0;
    }
    bool GetPendingRequestSkill(int32_t nRequest, int32_t& nSkillIndex) override
    {
        if (g_pDataMng == nullptr || !g_pDataMng->GetServerSync().IsPending(nRequest))
            return false;
        nSkillIndex = g_pDataMng->GetServerSync().GetValueA(nRequest);
        return true;
    }
    // The records travel as P after their count, or (a single record) as the answer itself.
    void CompleteRequestItems(int32_t nRequest, int32_t nCount, const cItemData* pItems) override
    {
        if (g_pDataMng == nullptr)
            return;
        if (nRequest == cData_ServerSync::REWARD_ITEM) {
            g_pDataMng->GetServerSync().RecvServer(nRequest, 0, nCount > 0 ? pItems : nullptr);
            return;
        }
        const auto nWireCount = static_cast<int16_t>(std::clamp<int32_t>(nCount, 0, INT16_MAX));
        g_pDataMng->GetServerSync().RecvServer(nRequest, 0, &nWireCount, pItems);
    }
    void CompleteRequestValue(int32_t nRequest, uint32_t nResult, uint64_t nValue) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetServerSync().RecvServer(nRequest, 0, &nResult, &nValue);
    }

    void SetMapRegion(const uint8_t* pRegions) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetMapOpen().TakeServerUpdate(pRegions);
    }
    // --- item moves: the data manager's move in flight and its position locks ---
    void ApplyItemMove(int32_t nFrom, int32_t nTo) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->ApplyItemMove(nFrom, nTo);
    }
    void CancelItemMove(int32_t nFrom, int32_t nTo) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->CancelItemMove(nFrom, nTo);
    }
    // The item use the server confirmed, and a use the server asks for (3984's kinds 21-27 and 31).
    void OnItemUsed(int32_t nPosition, int32_t nTarget) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->OnItemUsed(nTarget, nPosition);
    }
    void UseItemByPos(int32_t nPosition) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->UseItemByPos(nPosition);
    }
    void UnlockPos(int32_t nPosition) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->UnlockPos(nPosition);
    }
    void ClearWaitingItems() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->ClearLockList();
    }
    void RefreshQuickSlots() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->RefreshQuickSlotCounts();
    }
    void LockItem(uint32_t nItemID) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().LockItem(nItemID);
    }
    void UnlockItemByType(int32_t nClass, int32_t nSubClass) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetInven().UnlockItemByType(nClass, nSubClass);
    }

    // --- the quests ---
    void SetQuestInfo(const uint8_t* pRecord) override
    {
        if (g_pDataMng != nullptr)
            std::memcpy(&g_pDataMng->GetQuest().GetInfo(), pRecord, sizeof(nQuest::cInfo));
    }
    void ReplaceQuestInfo(const uint8_t* pRecord) override
    {
        if (g_pDataMng == nullptr)
            return;
        nQuest::cInfo kInfo;
        std::memcpy(&kInfo, pRecord, sizeof(kInfo));
        g_pDataMng->GetQuest().Replace(kInfo);
    }
    bool HasQuest(uint32_t nQuestID) override
    {
        return g_pDataMng != nullptr && g_pDataMng->GetQuest().IsProcessing(nQuestID);
    }
    void DropQuest(uint32_t nQuestID) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetQuest().DropQuest(nQuestID);
    }
    void RecheckQuests() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetQuest().CheckConditions(cData_Quest::kAllKinds);
    }
    void ResetRepeatableQuests() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetQuest().ResetRepeatables();
    }

private:
    // A mercenary record rewritten by fnFill (a copy, since the records are packed); nothing without a data
    // manager or outside the records.
    template <class Fill> static void RewriteTactics(int32_t nIndex, const Fill& fnFill)
    {
        if (g_pDataMng == nullptr)
            return;
        cData_Tactics& kTactics = g_pDataMng->GetTactics();
        const sCHAR_INFO* pRecord = kTactics.GetRecord(nIndex);
        if (pRecord == nullptr)
            return;
        sCHAR_INFO kRecord = *pRecord;
        fnFill(kRecord);
        kTactics.SetRecord(nIndex, kRecord);
    }
    // The slot of a container this port keeps, or null (no data manager, another container, an index
    // outside the container).
    static cItemData* FindSlot(eContainer eWhere, int32_t nIndex)
    {
        if (g_pDataMng == nullptr)
            return nullptr;
        switch (eWhere) {
        case CONTAINER_INVEN:
            return g_pDataMng->GetInven().GetSlot(nIndex);
        case CONTAINER_EQUIP:
            return g_pDataMng->GetEquip().GetSlot(nIndex);
        // Container 4 (positions 4000 + index) is the device's chip slots.
        case CONTAINER_CHIP:
        case CONTAINER_FOURTH:
            return g_pDataMng->GetVokar().GetChip(nIndex);
        // Container 5 (position 5000) is the device.
        case CONTAINER_SPECIAL:
            return nIndex == 0 ? &g_pDataMng->GetEquip().GetDevice() : nullptr;
        case CONTAINER_DEVICE_EXTRA:
            return g_pDataMng->GetVokar().GetGroupSlot(nIndex);
        case CONTAINER_CASH:
            return g_pDataMng->GetCash().GetSlot(nIndex);
        default:
            return nullptr;
        }
    }
};

cPlayerDataPort g_kPlayerDataPort;

} // namespace

net::IPlayerData& GetPlayerDataPort()
{
    return g_kPlayerDataPort;
}

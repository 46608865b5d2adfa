/*
 * Stands in for the player data while a test drives handlers, turning their calls into text lines
 * and stored copies the test can compare. Most setters only write a line; those that carry whole
 * records also copy them into public maps, vectors or arrays. Questions are mostly answered from
 * public fields without a line in the log, so a test sets these before it runs the handler.
 * Tactics names and item slots are the exception: what a setter stored earlier is what the
 * matching getter returns. The rules of the real player data are not played out, so one call
 * rarely changes the answer to another.
 */
#pragma once
// The one fake of net::IPlayerData: installed for its lifetime (the player data it replaced are put back
// when it goes). It keeps what the handlers store (start and mercenary records, item slots, fatigue,
// ...) for the test to read, answers from the fields the test sets, and writes each call as a line to its
// call log ("SetMoney 500", "RegisterRequest 12"): the log the ports' fakes share (FakeGamePorts), or one
// of its own.

#include "client/network/GamePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IPlayerData.h"
#include "client/table/cItemData.h"
#include "support/net/game/CallLog.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Lives as a scoped object: construction makes it the current player data and destruction undoes
// that. Nested instances must end in reverse order of creation, or an older one would be put back
// after it is gone.
class FakePlayerData final : public net::IPlayerData
{
public:
    // On the shared log of the ports' fakes, or on a log of its own.
    explicit FakePlayerData(CallLog& log) : m_log(log), m_previous(net::SetPlayerData(this)) {}
    // Hands m_ownLog on before that member is constructed. This works because the other
    // constructor only binds a reference to it, and m_ownLog is declared ahead of m_log and
    // m_previous, so it exists before the object is installed.
    FakePlayerData() : FakePlayerData(m_ownLog) {}
    // The body runs before the members are destroyed, so the fake is no longer installed by the
    // time its maps and log go.
    ~FakePlayerData() override { net::SetPlayerData(m_previous); }
    // A copy would hold the same m_previous and put it back a second time, and its m_log would
    // still refer to the log of the object it was copied from.
    FakePlayerData(const FakePlayerData&) = delete;
    FakePlayerData& operator=(const FakePlayerData&) = delete;

    // Gives the log in use, whichever constructor was chosen.
    const CallLog& Log() const { return m_log; }

    void SetStartPosition(int32_t nX, int32_t nY) override;
    void SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry) override;
    void AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry) override;
    void SetCreationWord(uint32_t nValue) override;
    void SetTamerWord(uint32_t nValue) override;
    void SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd) override;
    void StartItemCooldown(int32_t nItemType, int32_t nSubType, int32_t nGroup) override;
    void SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd) override;
    void SetPostLoadFlag(bool bSet) override;
    void ResetTactics() override;
    void SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry) override;
    void SetTacticsOpenSlots(int32_t nCount) override;
    bool GetTacticsName(int32_t nIndex, std::wstring& kName) override;
    void RemoveTactics(int32_t nIndex) override;
    void ChangeTactics(int32_t nIndex, const sStartCharacterEntry& kEntry) override;
    void RegisterRequest(int32_t nRequest) override;
    void CompleteRequest(int32_t nRequest, uint32_t nArgument) override;
    void CompletePartnerChange(int32_t nRequest, const sPartnerChange& kAnswer) override;
    void UnlockItemByType(int32_t nClass, int32_t nSubClass) override;
    void LockItem(uint32_t nItemID) override;
    void ClearWaitingItems() override;
    int32_t CountPendingRequests(int32_t nRequest) override;
    bool GetPendingRequestSkill(int32_t nRequest, int32_t& nSkillIndex) override;
    // Set by the test; RegisterRequest and CompleteRequest do not change these counts.
    std::map<int32_t, int32_t> pendingCounts; // request kind to its pending count
    std::map<int32_t, int32_t> pendingSkills; // request kind to the skill index it carries
    uint16_t AddFatigue(int32_t nOwner, int32_t nIndex, uint16_t nDelta) override;
    // Leaves no line in the log, like the other answers given inline here.
    uint32_t GetGuardWord() override { return guardWord; }
    void ResetOnServerNotice() override;
    bool HasEmptyInvenSlot() override { return hasEmptyInvenSlot; }
    void RefreshQuickSlots() override;
    void SetMoney(uint64_t nMoney) override;
    void AddMoney(uint64_t nAmount) override;
    bool HasQuest(uint32_t nQuestID) override { return quests.count(nQuestID) != 0; }
    void DropQuest(uint32_t nQuestID) override;
    void ResetRepeatableQuests() override;
    // Filled by the test alone: DropQuest and ResetRepeatableQuests write their lines but leave
    // this set as it is, so HasQuest keeps its answer after them.
    std::set<uint32_t> quests; // the quests the player holds
    void SetInvenSlotCount(uint16_t nCount) override;
    void RecountInvenPages() override;
    void SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem) override;
    bool GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem) override;
    void SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots) override;
    void SetPcRoomStatus(uint8_t nStatus) override;
    void SetPcRoomValue(uint32_t nValue) override;
    void SetQuestInfo(const uint8_t* pRecord) override;
    void ReplaceQuestInfo(const uint8_t* pRecord) override;
    void SetMapRegion(const uint8_t* pRegions) override;
    // partner care, evolution store and rewards
    void SetPelkoEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]) override;
    void ClearTacticsSlot(int32_t nIndex) override;
    bool TakeItemOfType(int32_t nType, int32_t nSubType) override;
    void DecreaseItemById(uint32_t nItemID, uint32_t nCount) override;
    void MakeItem(uint32_t nItemID, uint32_t nCount) override;
    // item requests, the inventory and cash storage
    void ApplyItemMove(int32_t nFrom, int32_t nTo) override;
    void CancelItemMove(int32_t nFrom, int32_t nTo) override;
    void UnlockPos(int32_t nPosition) override;
    void OnItemUsed(int32_t nPosition, int32_t nTarget) override;
    void ExpireItemSlot(eContainer eWhere, int32_t nIndex) override;
    void AddInvenItem(const cItemData& kItem, bool bInsert) override;
    void SetEquipSlot(int32_t nIndex, const cItemData& kItem) override;
    void CompleteRequestItems(int32_t nRequest, int32_t nCount, const cItemData* pItems) override;
    void CompleteRequestValue(int32_t nRequest, uint32_t nResult, uint64_t nValue) override;
    uint32_t GetCashStateWord() override { return cashStateWord; }
    void RecheckQuests() override;
    void SetUseValue(int32_t nInvenIndex, uint32_t nValue) override;
    void UseItemByPos(int32_t nPosition) override;
    bool HasEmptyFourthSlot() override { return hasEmptyFourthSlot; }
    bool FourthContainerRefuses() override { return fourthRefuses; }
    // The answer of FourthContainerRefuses, independent of hasEmptyFourthSlot.
    bool fourthRefuses = false;
    void SetPcbangItems(const cItemData* pItems, int32_t nCount) override;
    // Runs after the bonus inventory's items are recorded (a test hands them on to the real player data).
    std::function<void(const cItemData* pItems, int32_t nCount)> kOnPcbangItems;

    // What was stored, for the tests to read.
    std::map<int32_t, sStartCharacterEntry> startRecords;    // by eStartRecord
    // Written by SetTacticsCharInfo and ChangeTactics, erased by RemoveTactics and read by
    // GetTacticsName. ResetTactics and ClearTacticsSlot only write log lines, so the records
    // outlast them.
    std::map<int32_t, sStartCharacterEntry> tacticsRecords;  // by index
    std::map<int32_t, std::vector<sSTART_LIST_ENTRY>> startLists;
    // A slot that was set to an empty item keeps its entry, so a missing key means the slot was
    // never set.
    std::map<std::pair<int32_t, int32_t>, cItemData> slots; // (container, index)
    // Starts at zero and adds up over the life of the fake; a test may preset a counter to try the
    // wrap at 65535.
    std::array<std::array<uint16_t, 3>, 2> fatigue{};      // [owner][index]
    uint32_t guardWord = 0;
    bool hasEmptyInvenSlot = true;
    bool hasItemOfType = false;     // TakeItemOfType's answer
    uint32_t cashStateWord = 0;
    bool hasEmptyFourthSlot = true;
    // Both calls append here, so the log lines are needed to tell which call an item came from.
    std::vector<cItemData> addedItems;   // what AddInvenItem and SetEquipSlot were given, in order
    // SetPcbangItems replaces this list too, so it holds the items of whichever of the two calls
    // came last.
    std::vector<cItemData> requestItems; // the records of the last CompleteRequestItems
    // Has 17 rows of 14 bytes, 238 in all, overwritten as a whole by each call.
    uint8_t pelkoEvoSlots[17][14] = {}; // what SetPelkoEvoSlots gave

private:
    // Stays unused when a shared log was passed in.
    CallLog m_ownLog;
    // Refers either to the caller's log, which must then outlive this object, or to m_ownLog.
    CallLog& m_log;
    // Declared last because its initializer installs the fake: members are initialized in
    // declaration order, so everything a call could touch is ready by then.
    net::IPlayerData* m_previous;
};

// Looks up with find, not the index operator, so asking about an unknown kind answers 0 without
// adding an entry to the test's map.
inline int32_t FakePlayerData::CountPendingRequests(int32_t nRequest)
{
    const auto it = pendingCounts.find(nRequest);
    return it != pendingCounts.end() ? it->second : 0;
}
// On false nSkillIndex is left untouched, so the caller keeps whatever it held before.
inline bool FakePlayerData::GetPendingRequestSkill(int32_t nRequest, int32_t& nSkillIndex)
{
    const auto it = pendingSkills.find(nRequest);
    if (it == pendingSkills.end())
        return false;
    nSkillIndex = it->second;
    return true;
}
inline void FakePlayerData::SetStartPosition(int32_t nX, int32_t nY) { m_log.Add("SetStartPosition " + call_log::Num(nX) + " " + call_log::Num(nY)); }
// The line carries only the record number and the name; the full entry is in startRecords, where a
// second call for the same record overwrites the first.
inline void FakePlayerData::SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry)
{
    m_log.Add("SetStartCharInfo " + call_log::Num(eRecord) + " " + call_log::Narrow(kEntry.strName));
    startRecords[eRecord] = kEntry;
}
// Writes no log line. Entries gather in arrival order under their list number, duplicates
// included.
inline void FakePlayerData::AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry) { startLists[nList].push_back(kEntry); }
inline void FakePlayerData::SetCreationWord(uint32_t nValue) { m_log.Add("SetCreationWord " + call_log::Num(nValue)); }
inline void FakePlayerData::SetTamerWord(uint32_t nValue) { m_log.Add("SetTamerWord " + call_log::Num(nValue)); }
inline void FakePlayerData::StartItemCooldown(int32_t nItemType, int32_t nSubType, int32_t nGroup)
{
    m_log.Add("StartItemCooldown " + call_log::Num(nItemType) + " " + call_log::Num(nSubType) + " " + call_log::Num(nGroup));
}
inline void FakePlayerData::SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd)
{
    m_log.Add("SetSkillCooldown " + call_log::Num(nPlace) + " " + call_log::Num(nSkillID) + " " + call_log::Num(nEnd));
}
inline void FakePlayerData::SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd)
{
    m_log.Add("SetItemSkill " + call_log::Num(nPlace) + " " + call_log::Num(nItemID) + " " + call_log::Num(nValue) + " " + call_log::Num(nEnd));
}
inline void FakePlayerData::SetPostLoadFlag(bool bSet) { m_log.Add(std::string("SetPostLoadFlag ") + (bSet ? "1" : "0")); }
inline void FakePlayerData::ResetTactics() { m_log.Add("ResetTactics"); }
inline void FakePlayerData::SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry)
{
    m_log.Add("SetTacticsCharInfo " + call_log::Num(nIndex) + " " + call_log::Narrow(kEntry.strName));
    tacticsRecords[nIndex] = kEntry;
}
inline void FakePlayerData::SetTacticsOpenSlots(int32_t nCount) { m_log.Add("SetTacticsOpenSlots " + call_log::Num(nCount)); }
// Answers from the stored record. An index never set, or removed since, gives false and leaves
// kName untouched.
inline bool FakePlayerData::GetTacticsName(int32_t nIndex, std::wstring& kName)
{
    const auto it = tacticsRecords.find(nIndex);
    if (it == tacticsRecords.end())
        return false;
    kName = it->second.strName;
    return true;
}
// The line is written even when the index holds no record; erasing a missing key does nothing.
inline void FakePlayerData::RemoveTactics(int32_t nIndex)
{
    m_log.Add("RemoveTactics " + call_log::Num(nIndex));
    tacticsRecords.erase(nIndex);
}
// Stores just as SetTacticsCharInfo does, also for an index that had no record; only the log line
// tells the two apart.
inline void FakePlayerData::ChangeTactics(int32_t nIndex, const sStartCharacterEntry& kEntry)
{
    m_log.Add("ChangeTactics " + call_log::Num(nIndex) + " " + call_log::Narrow(kEntry.strName));
    tacticsRecords[nIndex] = kEntry;
}
inline void FakePlayerData::RegisterRequest(int32_t nRequest) { m_log.Add("RegisterRequest " + call_log::Num(nRequest)); }
inline void FakePlayerData::CompleteRequest(int32_t nRequest, uint32_t nArgument)
{
    m_log.Add("CompleteRequest " + call_log::Num(nRequest) + " " + call_log::Num(nArgument));
}
// Nothing is stored, so the line is the only trace of the answer, with its fields in this fixed
// order and the name last.
inline void FakePlayerData::CompletePartnerChange(int32_t nRequest, const sPartnerChange& kAnswer)
{
    m_log.Add("CompletePartnerChange " + call_log::Num(nRequest) + " " + call_log::Num(kAnswer.nID) + " " + call_log::Num(kAnswer.nStagePlusOne) +
              " " + call_log::Num(kAnswer.nModelID) + " " + call_log::Num(kAnswer.nValue) + " " + call_log::Num(kAnswer.nDuration) + " " +
              call_log::Narrow(kAnswer.strName));
}
// Returns the new total, not the amount added. Owner must be 0 or 1 and index 0 to 2.
inline uint16_t FakePlayerData::AddFatigue(int32_t nOwner, int32_t nIndex, uint16_t nDelta)
{
    m_log.Add("AddFatigue " + call_log::Num(nOwner) + " " + call_log::Num(nIndex) + " " + call_log::Num(nDelta));
    // Checked access throws std::out_of_range for a bad owner or index; a negative one becomes a
    // huge size_t and throws as well. The log line has been written by then.
    uint16_t& counter = fatigue.at(static_cast<size_t>(nOwner)).at(static_cast<size_t>(nIndex));
    // The sum is computed as int and cut back to 16 bits, so it wraps: 65535 plus 2 is 65537,
    // which is stored as 1.
    counter = static_cast<uint16_t>(counter + nDelta);
    return counter;
}
inline void FakePlayerData::ResetOnServerNotice() { m_log.Add("ResetOnServerNotice"); }
inline void FakePlayerData::RefreshQuickSlots() { m_log.Add("RefreshQuickSlots"); }
// Amounts go through std::to_string, which prints the full 64-bit value.
inline void FakePlayerData::SetMoney(uint64_t nMoney) { m_log.Add("SetMoney " + std::to_string(nMoney)); }
inline void FakePlayerData::AddMoney(uint64_t nAmount) { m_log.Add("AddMoney " + std::to_string(nAmount)); }
inline void FakePlayerData::DropQuest(uint32_t nQuestID) { m_log.Add("DropQuest " + call_log::Num(nQuestID)); }
inline void FakePlayerData::ResetRepeatableQuests() { m_log.Add("ResetRepeatableQuests"); }
inline void FakePlayerData::SetInvenSlotCount(uint16_t nCount) { m_log.Add("SetInvenSlotCount " + call_log::Num(nCount)); }
inline void FakePlayerData::RecountInvenPages() { m_log.Add("RecountInvenPages"); }
// Stores the item whatever it is, but only an item of type 0 leaves a line, under the name
// ClearItemSlot. Tests look for filled slots in the map, not in the log.
inline void FakePlayerData::SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem)
{
    slots[{eWhere, nIndex}] = kItem;
    if (kItem.m_nType == 0)
        m_log.Add("ClearItemSlot " + call_log::Num(eWhere) + " " + call_log::Num(nIndex));
}
// True means the slot was set at some time, even if to an empty item; the caller must look at the
// type. On false kItem is untouched.
inline bool FakePlayerData::GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem)
{
    const auto it = slots.find({eWhere, nIndex});
    if (it == slots.end())
        return false;
    kItem = it->second;
    return true;
}
inline void FakePlayerData::SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots)
{
    m_log.Add("SetDeviceSlot " + call_log::Num(kItem.GetId()) + " " + call_log::Num(nChipSlots) + " " + call_log::Num(nExtraSlots));
}
inline void FakePlayerData::SetPcRoomStatus(uint8_t nStatus) { m_log.Add("SetPcRoomStatus " + call_log::Num(nStatus)); }
inline void FakePlayerData::SetPcRoomValue(uint32_t nValue) { m_log.Add("SetPcRoomValue " + call_log::Num(nValue)); }
inline void FakePlayerData::SetQuestInfo(const uint8_t* pRecord) { m_log.Add("SetQuestInfo " + call_log::Num(pRecord[0])); }
// Logs the bytes at offsets 0 and 907, so the record passed must be at least 908 bytes long.
inline void FakePlayerData::ReplaceQuestInfo(const uint8_t* pRecord)
{
    m_log.Add("ReplaceQuestInfo " + call_log::Num(pRecord[0]) + " " + call_log::Num(pRecord[907]));
}
// Only the first byte is read and logged, so the pointer must not be null.
inline void FakePlayerData::SetMapRegion(const uint8_t* pRegions) { m_log.Add("SetMapRegion " + call_log::Num(pRegions[0])); }
inline void FakePlayerData::UnlockItemByType(int32_t nClass, int32_t nSubClass)
{
    m_log.Add("UnlockItemByType " + call_log::Num(nClass) + " " + call_log::Num(nSubClass));
}
inline void FakePlayerData::LockItem(uint32_t nItemID) { m_log.Add("LockItem " + call_log::Num(nItemID)); }
inline void FakePlayerData::ClearWaitingItems() { m_log.Add("ClearWaitingItems"); }
inline void FakePlayerData::SetPelkoEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14])
{
    // Copies all 17 rows whatever nCount says: with nCount 3 it still reads 238 bytes, so the
    // caller must pass the full table. The count shows up only in the log.
    std::memcpy(pelkoEvoSlots, pSlots, sizeof(pelkoEvoSlots));
    m_log.Add("SetPelkoEvoSlots " + call_log::Num(nCount));
}
inline void FakePlayerData::ClearTacticsSlot(int32_t nIndex) { m_log.Add("ClearTacticsSlot " + call_log::Num(nIndex)); }
// Gives the same answer for every type and takes nothing away, so repeated calls keep succeeding
// while hasItemOfType is set.
inline bool FakePlayerData::TakeItemOfType(int32_t nType, int32_t nSubType)
{
    m_log.Add("TakeItemOfType " + call_log::Num(nType) + " " + call_log::Num(nSubType));
    return hasItemOfType;
}
inline void FakePlayerData::DecreaseItemById(uint32_t nItemID, uint32_t nCount)
{
    m_log.Add("DecreaseItemById " + call_log::Num(nItemID) + " " + call_log::Num(nCount));
}
inline void FakePlayerData::MakeItem(uint32_t nItemID, uint32_t nCount)
{
    m_log.Add("MakeItem " + call_log::Num(nItemID) + " " + call_log::Num(nCount));
}
// Does not move anything in slots; a test checks the move by its line.
inline void FakePlayerData::ApplyItemMove(int32_t nFrom, int32_t nTo) { m_log.Add("ApplyItemMove " + call_log::Num(nFrom) + " " + call_log::Num(nTo)); }
inline void FakePlayerData::CancelItemMove(int32_t nFrom, int32_t nTo) { m_log.Add("CancelItemMove " + call_log::Num(nFrom) + " " + call_log::Num(nTo)); }
inline void FakePlayerData::UnlockPos(int32_t nPosition) { m_log.Add("UnlockPos " + call_log::Num(nPosition)); }
inline void FakePlayerData::OnItemUsed(int32_t nPosition, int32_t nTarget)
{
    m_log.Add("OnItemUsed " + call_log::Num(nPosition) + " " + call_log::Num(nTarget));
}
// Leaves the stored slot alone, so GetItemSlot still returns the item afterwards.
inline void FakePlayerData::ExpireItemSlot(eContainer eWhere, int32_t nIndex)
{
    m_log.Add("ExpireItemSlot " + call_log::Num(eWhere) + " " + call_log::Num(nIndex));
}
inline void FakePlayerData::AddInvenItem(const cItemData& kItem, bool bInsert)
{
    // The word insert is appended only when bInsert is set; otherwise the line ends with the
    // count.
    m_log.Add("AddInvenItem " + call_log::Num(kItem.GetId()) + " " + call_log::Num(kItem.GetCount()) + (bInsert ? " insert" : ""));
    addedItems.push_back(kItem);
}
// Adds to addedItems and does not touch slots, so GetItemSlot does not see equipment set this way.
inline void FakePlayerData::SetEquipSlot(int32_t nIndex, const cItemData& kItem)
{
    m_log.Add("SetEquipSlot " + call_log::Num(nIndex) + " " + call_log::Num(kItem.GetId()));
    addedItems.push_back(kItem);
}
inline void FakePlayerData::CompleteRequestItems(int32_t nRequest, int32_t nCount, const cItemData* pItems)
{
    m_log.Add("CompleteRequestItems " + call_log::Num(nRequest) + " " + call_log::Num(nCount));
    // Replaces the earlier list. pItems must hold at least nCount records, and a count of 0 leaves
    // the list empty.
    requestItems.assign(pItems, pItems + nCount);
}
inline void FakePlayerData::CompleteRequestValue(int32_t nRequest, uint32_t nResult, uint64_t nValue)
{
    m_log.Add("CompleteRequestValue " + call_log::Num(nRequest) + " " + call_log::Num(nResult) + " " + std::to_string(nValue));
}
inline void FakePlayerData::RecheckQuests() { m_log.Add("RecheckQuests"); }
inline void FakePlayerData::SetUseValue(int32_t nInvenIndex, uint32_t nValue)
{
    m_log.Add("SetUseValue " + call_log::Num(nInvenIndex) + " " + call_log::Num(nValue));
}
inline void FakePlayerData::UseItemByPos(int32_t nPosition) { m_log.Add("UseItemByPos " + call_log::Num(nPosition)); }
// Logs and records before the callback runs, so the callback can already read requestItems. It is
// handed the caller's own array, which need only stay valid during the call.
inline void FakePlayerData::SetPcbangItems(const cItemData* pItems, int32_t nCount)
{
    m_log.Add("SetPcbangItems " + call_log::Num(nCount));
    requestItems.assign(pItems, pItems + nCount);
    if (kOnPcbangItems)
        kOnPcbangItems(pItems, nCount);
}

} // namespace test

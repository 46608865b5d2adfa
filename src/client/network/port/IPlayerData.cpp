/*
 * Gives handlers a player-data object that can be called before the real one exists: writes are
 * dropped and reads report nothing found. GetPlayerData hands out whatever SetPlayerData last
 * installed, and the virtual call then reaches either that override or the body here. Nothing is
 * remembered between calls, so a value written through these defaults cannot be read back. A fake
 * that needs such a round trip must override both the writer and the reader.
 */
#include "client/network/port/IPlayerData.h"

#include "base/InstalledSeam.h"

namespace net {

void IPlayerData::SetStartPosition(int32_t, int32_t) {}
void IPlayerData::SetStartCharInfo(eStartRecord, const sStartCharacterEntry&) {}
void IPlayerData::AddStartListEntry(int32_t, const sSTART_LIST_ENTRY&) {}
void IPlayerData::SetCreationWord(uint32_t) {}
void IPlayerData::SetTamerWord(uint32_t) {}
void IPlayerData::SetSkillCooldown(int32_t, uint32_t, uint32_t) {}
void IPlayerData::StartItemCooldown(int32_t, int32_t, int32_t) {}
void IPlayerData::SetItemSkill(int32_t, uint32_t, uint32_t, uint32_t) {}
void IPlayerData::SetPostLoadFlag(bool) {}
void IPlayerData::ResetTactics() {}
void IPlayerData::SetTacticsCharInfo(int32_t, const sStartCharacterEntry&) {}
void IPlayerData::SetTacticsOpenSlots(int32_t) {}
// The name is left untouched on false, so the caller must check the result before using it.
bool IPlayerData::GetTacticsName(int32_t, std::wstring&) { return false; }
void IPlayerData::RemoveTactics(int32_t) {}
void IPlayerData::ChangeTactics(int32_t, const sStartCharacterEntry&) {}
// The pointer steps in rows of 14 bytes: pSlots[1] starts 14 bytes in, and the 17 slots span 17 x
// 14 = 238 bytes.
void IPlayerData::SetPelkoEvoSlots(uint8_t, const uint8_t (*)[14]) {}
void IPlayerData::ClearTacticsSlot(int32_t) {}
bool IPlayerData::TakeItemOfType(int32_t, int32_t) { return false; }
void IPlayerData::DecreaseItemById(uint32_t, uint32_t) {}
void IPlayerData::MakeItem(uint32_t, uint32_t) {}
// There is no return value to signal a missing colour, so all three channels must be written here;
// otherwise the caller would draw with uninitialised floats.
void IPlayerData::GetItemColor(uint32_t, float (&aRGB)[3])
{
    aRGB[0] = aRGB[1] = aRGB[2] = 0.98f;
}
void IPlayerData::RegisterRequest(int32_t) {}
void IPlayerData::CompleteRequest(int32_t, uint32_t) {}
void IPlayerData::CompletePartnerChange(int32_t, const sPartnerChange&) {}
void IPlayerData::UnlockItemByType(int32_t, int32_t) {}
void IPlayerData::LockItem(uint32_t) {}
void IPlayerData::ClearWaitingItems() {}
// Stays 0 even after RegisterRequest, which records nothing here, and so agrees with the false of
// GetPendingRequestSkill.
int32_t IPlayerData::CountPendingRequests(int32_t) { return 0; }
bool IPlayerData::GetPendingRequestSkill(int32_t, int32_t&) { return false; }
// The answer is the counter's new value, not the delta: adding 5 here still gives 0.
uint16_t IPlayerData::AddFatigue(int32_t, int32_t, uint16_t) { return 0; }
uint32_t IPlayerData::GetGuardWord() { return 0; }
void IPlayerData::ResetOnServerNotice() {}
// Reads as a full inventory, so a caller that asks first finds no room for an item.
bool IPlayerData::HasEmptyInvenSlot() { return false; }
void IPlayerData::RefreshQuickSlots() {}
void IPlayerData::SetMoney(uint64_t) {}
void IPlayerData::AddMoney(uint64_t) {}
bool IPlayerData::HasQuest(uint32_t) { return false; }
void IPlayerData::DropQuest(uint32_t) {}
void IPlayerData::ResetRepeatableQuests() {}
void IPlayerData::SetInvenSlotCount(uint16_t) {}
void IPlayerData::RecountInvenPages() {}
void IPlayerData::SetItemSlot(eContainer, int32_t, const cItemData&) {}
// False here even for a slot just passed to SetItemSlot.
bool IPlayerData::GetItemSlot(eContainer, int32_t, cItemData&) { return false; }
void IPlayerData::SetDeviceSlot(const cItemData&, int32_t, int32_t) {}
void IPlayerData::SetPcRoomStatus(uint8_t) {}
void IPlayerData::SetPcRoomValue(uint32_t) {}
void IPlayerData::ApplyItemMove(int32_t, int32_t) {}
void IPlayerData::CancelItemMove(int32_t, int32_t) {}
void IPlayerData::UnlockPos(int32_t) {}
void IPlayerData::OnItemUsed(int32_t, int32_t) {}
void IPlayerData::ExpireItemSlot(eContainer, int32_t) {}
void IPlayerData::AddInvenItem(const cItemData&, bool) {}
void IPlayerData::SetEquipSlot(int32_t, const cItemData&) {}
void IPlayerData::CompleteRequestItems(int32_t, int32_t, const cItemData*) {}
void IPlayerData::CompleteRequestValue(int32_t, uint32_t, uint64_t) {}
uint32_t IPlayerData::GetCashStateWord() { return 0; }
void IPlayerData::RecheckQuests() {}
void IPlayerData::SetUseValue(int32_t, uint32_t) {}
void IPlayerData::UseItemByPos(int32_t) {}
// Without data the fourth container has no room, yet the next operation reports no refusal; the
// two answers are independent.
bool IPlayerData::HasEmptyFourthSlot() { return false; }
bool IPlayerData::FourthContainerRefuses() { return false; }
void IPlayerData::SetPcbangItems(const cItemData*, int32_t) {}
void IPlayerData::SetQuestInfo(const uint8_t*) {}
void IPlayerData::ReplaceQuestInfo(const uint8_t*) {}
void IPlayerData::SetMapRegion(const uint8_t*) {}

namespace {
// File-local, so the two functions below are the only way to reach or replace the installed
// object.
InstalledSeam<IPlayerData> s_kInstalled;
}

IPlayerData& GetPlayerData()
{
    return s_kInstalled.Get();
}

IPlayerData* SetPlayerData(IPlayerData* pData)
{
    return s_kInstalled.Set(pData);
}

} // namespace net

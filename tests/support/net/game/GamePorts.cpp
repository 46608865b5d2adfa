#include "GamePorts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace test {

namespace {

std::string Num(double value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

// ---------------------------------------------------------------- CallLog

bool CallLog::Has(const std::string& line) const
{
    return Count(line) > 0;
}

int CallLog::Count(const std::string& line) const
{
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

std::vector<std::string> CallLog::StartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : m_lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// ---------------------------------------------------------------- FakeCharacter

void FakeCharacter::Note(const std::string& text)
{
    m_log.Add(m_name + ": " + text);
}

void FakeCharacter::SetHP(int32_t nHP) { Note("SetHP " + Num(nHP)); }
void FakeCharacter::SetTitle(uint16_t nTitleID) { Note("SetTitle " + Num(nTitleID)); }
void FakeCharacter::LockControl() { Note("LockControl"); }
void FakeCharacter::UnlockControl() { Note("UnlockControl"); }
void FakeCharacter::SetPos(float fX, float fY) { Note("SetPos " + Num(fX) + " " + Num(fY)); }
void FakeCharacter::ResetPath() { Note("ResetPath"); }
void FakeCharacter::ClearPortalWait() { Note("ClearPortalWait"); }
void FakeCharacter::SetAnimation(uint32_t nAniID, float fSpeed) { Note("SetAnimation " + Num(nAniID) + " " + Num(fSpeed)); }
void FakeCharacter::AddTableEffect(const char* szFile) { Note(std::string("AddTableEffect ") + szFile); }
void FakeCharacter::SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue)
{
    Note("SetParts " + Num(nItemID) + " " + Num(nPart) + " " + Num(nValue));
}
void FakeCharacter::RemoveBuff(uint32_t nBuffID) { Note("RemoveBuff " + Num(nBuffID)); }

// ---------------------------------------------------------------- FakeGameWorld

FakeCharacter& FakeGameWorld::Make(const std::string& name, int32_t kind)
{
    m_characters.push_back(std::make_unique<FakeCharacter>(m_log, name, kind));
    return *m_characters.back();
}

FakeCharacter& FakeGameWorld::AddObject(uint16_t uid, const std::string& name, int32_t kind)
{
    FakeCharacter& character = Make(name, kind);
    m_objects[uid] = &character;
    return character;
}

FakeCharacter& FakeGameWorld::AddTamer(uint16_t index, const std::string& name, int32_t kind)
{
    FakeCharacter& character = Make(name, kind);
    m_tamers[index] = &character;
    return character;
}

FakeCharacter& FakeGameWorld::SetTamerUser(const std::string& name)
{
    m_tamerUser = &Make(name, net::IGameCharacter::KIND_TAMER_USER);
    return *m_tamerUser;
}

FakeCharacter& FakeGameWorld::SetPelkoUser(int32_t place, const std::string& name)
{
    FakeCharacter& character = Make(name, net::IGameCharacter::KIND_PELKO_USER);
    m_pelkoUsers.at(static_cast<size_t>(place)) = &character;
    return character;
}

FakeCharacter& FakeGameWorld::SetFocus(const std::string& name)
{
    m_focus = &Make(name, net::IGameCharacter::KIND_PELKO_USER);
    return *m_focus;
}

net::IGameCharacter* FakeGameWorld::FindObjectByUID16(uint16_t nUID)
{
    const auto it = m_objects.find(nUID);
    return it != m_objects.end() ? it->second : nullptr;
}

net::IGameCharacter* FakeGameWorld::GetTamer(uint16_t nIndex)
{
    const auto it = m_tamers.find(nIndex);
    return it != m_tamers.end() ? it->second : nullptr;
}

net::IGameCharacter* FakeGameWorld::GetPelkoUser(int32_t nPlace)
{
    return nPlace >= 0 && nPlace < 3 ? m_pelkoUsers[static_cast<size_t>(nPlace)] : nullptr;
}

void FakeGameWorld::ResetDoorActors() { m_log.Add("ResetDoorActors"); }
void FakeGameWorld::ApplyDoorActor(uint32_t nActorID, bool bOpen)
{
    m_log.Add("ApplyDoorActor " + Num(nActorID) + (bOpen ? " open" : " closed"));
}

// ---------------------------------------------------------------- FakePlayerData

void FakePlayerData::SetStartPosition(int32_t nX, int32_t nY) { m_log.Add("SetStartPosition " + Num(nX) + " " + Num(nY)); }
void FakePlayerData::SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry)
{
    m_log.Add("SetStartCharInfo " + Num(eRecord) + " " + Narrow(kEntry.strName));
    startRecords[eRecord] = kEntry;
}
void FakePlayerData::AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry) { startLists[nList].push_back(kEntry); }
void FakePlayerData::SetCreationWord(uint32_t nValue) { m_log.Add("SetCreationWord " + Num(nValue)); }
void FakePlayerData::SetTamerWord(uint32_t nValue) { m_log.Add("SetTamerWord " + Num(nValue)); }
void FakePlayerData::SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd)
{
    m_log.Add("SetSkillCooldown " + Num(nPlace) + " " + Num(nSkillID) + " " + Num(nEnd));
}
void FakePlayerData::SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd)
{
    m_log.Add("SetItemSkill " + Num(nPlace) + " " + Num(nItemID) + " " + Num(nValue) + " " + Num(nEnd));
}
void FakePlayerData::SetPostLoadFlag(bool bSet) { m_log.Add(std::string("SetPostLoadFlag ") + (bSet ? "1" : "0")); }
void FakePlayerData::ResetTactics() { m_log.Add("ResetTactics"); }
void FakePlayerData::SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry)
{
    m_log.Add("SetTacticsCharInfo " + Num(nIndex) + " " + Narrow(kEntry.strName));
    tacticsRecords[nIndex] = kEntry;
}
void FakePlayerData::SetTacticsOpenSlots(int32_t nCount) { m_log.Add("SetTacticsOpenSlots " + Num(nCount)); }
void FakePlayerData::SetMoney(uint64_t nMoney) { m_log.Add("SetMoney " + std::to_string(nMoney)); }
void FakePlayerData::SetInvenSlotCount(uint16_t nCount) { m_log.Add("SetInvenSlotCount " + Num(nCount)); }
void FakePlayerData::RecountInvenPages() { m_log.Add("RecountInvenPages"); }
void FakePlayerData::SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem)
{
    slots[{eWhere, nIndex}] = kItem;
    if (kItem.m_nType == 0)
        m_log.Add("ClearItemSlot " + Num(eWhere) + " " + Num(nIndex));
}
bool FakePlayerData::GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem)
{
    const auto it = slots.find({eWhere, nIndex});
    if (it == slots.end())
        return false;
    kItem = it->second;
    return true;
}
void FakePlayerData::SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots)
{
    m_log.Add("SetDeviceSlot " + Num(kItem.GetId()) + " " + Num(nChipSlots) + " " + Num(nExtraSlots));
}
void FakePlayerData::SetPcRoomStatus(uint8_t nStatus) { m_log.Add("SetPcRoomStatus " + Num(nStatus)); }
void FakePlayerData::SetPcRoomValue(uint32_t nValue) { m_log.Add("SetPcRoomValue " + Num(nValue)); }
void FakePlayerData::SetQuestInfo(const uint8_t* pRecord) { m_log.Add("SetQuestInfo " + Num(pRecord[0])); }
void FakePlayerData::SetMapRegion(const uint8_t* pRegions) { m_log.Add("SetMapRegion " + Num(pRegions[0])); }

// ---------------------------------------------------------------- FakeGameWindows

void FakeGameWindows::CloseWindow(int32_t nType)
{
    m_log.Add("CloseWindow " + Num(nType));
    shown.erase(nType);
}
void FakeGameWindows::RefreshWindow(int32_t nType, int32_t nArg1, int32_t nArg2)
{
    m_log.Add("RefreshWindow " + Num(nType) + " " + Num(nArg1) + " " + Num(nArg2));
}
void FakeGameWindows::ShowMessageBox(int32_t nKind, const wchar_t*, const wchar_t* szText)
{
    m_log.Add("ShowMessageBox " + Num(nKind));
    lastBoxText = szText != nullptr ? szText : L"";
}
void FakeGameWindows::SetLabelMark(uint8_t nMark) { m_log.Add("SetLabelMark " + Num(nMark)); }
void FakeGameWindows::ClearPopUpTarget() { m_log.Add("ClearPopUpTarget"); }
void FakeGameWindows::ClearBossList() { m_log.Add("ClearBossList"); }
void FakeGameWindows::AddBoss(const sBOSS_ENTRY& kEntry)
{
    m_log.Add("AddBoss " + Num(kEntry.nBossID) + " " + Num(kEntry.nFlag) + " " + Num(kEntry.nValue) + " " +
              Num(kEntry.nCount));
}

// ---------------------------------------------------------------- FakeGamePorts

FakeGamePorts::FakeGamePorts()
    : m_previousWorld(net::SetGameWorld(&world)), m_previousData(net::SetPlayerData(&data)),
      m_previousWindows(net::SetGameWindows(&windows))
{
}

FakeGamePorts::~FakeGamePorts()
{
    net::SetGameWorld(m_previousWorld);
    net::SetPlayerData(m_previousData);
    net::SetGameWindows(m_previousWindows);
}

} // namespace test

// The initial game data (1003): the player's whole state when entering a game server. The handler reads
// the message in one pass, hands the player's data to the player-data port, the windows' parts to the
// windows port and the rest to the UI contents as game events, and ends with GE_INIT_GAME_DATA, on
// which the loading screen builds the world.
//
// The message comes from outside: every count is checked against the bytes left before a loop, a
// marker loop also ends at the frame's end, and a message that ends early stops where it ends (with a
// log line) and fires no GE_INIT_GAME_DATA, so no world is built from zeros.
#include "client/network/cCliGame.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"

#include "base/CsMessage.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using net::IPlayerData;
using Entry = sStartCharacterEntry;

constexpr char kFunction[] = "cCliGame::RecvInitGameData";
constexpr int32_t kEquipSlots = 12;
constexpr int32_t kChipSlots = 12;
constexpr int32_t kDeviceExtraSlots = 5;
constexpr int32_t kInvenSlots = 84;
constexpr int kItemSize = static_cast<int>(sizeof(cItemData));
constexpr int kQuestInfoSize = 908;
constexpr int kMapRegionSize = 192;
constexpr uint32_t kStartListMax = 1000;
constexpr int kStartListEntrySize = 12;
constexpr int kEntryWireSize = 17; // a key byte and two 8-byte records
constexpr int32_t kPlayModeBattle = 2;
constexpr uint8_t kMercenaryEnd = 99;
constexpr uint8_t kMercenaryKeyMax = 7;
constexpr uint8_t kPartyMemberEnd = 99;
constexpr int kCooldownPairs = 5;
constexpr int kCooldownPairSize = 8;
constexpr int kItemSkillSize = 12;
constexpr int32_t kChatCodeNotice = 3339;
constexpr size_t kLineSize = 64;

// The stat block's positions (byte offsets / 4) of the eight tamer stats, in their wire order: maximum
// HP, maximum DS, HP, DS, the tamer value of position 28, attack, defence, move speed.
constexpr int kTamerStatIndex[] = {0, 1, 4, 5, 7, 3, 2, 10};

// The texts of the item check, by container: the slot index and the item id fill them.
constexpr const wchar_t* kEquipUnknown = L"장비창에 존재하지 않는 아이템을 가지고 있습니다.\nEquipIndex = %d, ID = %d";
constexpr const wchar_t* kChipUnknown = L"보카르 칩셋창에 존재하지 않는 아이템을 가지고 있습니다.\nChipsetIndex = %d, ID = %d";
constexpr const wchar_t* kInvenUnknown =
    L"인벤토리에 존재하지 않는 아이템을 가지고 있습니다.\nInvenIndex = %d, ID = %d \n버그 게시판에 현재 스샷을 "
    L"올려주시거나 nInvenIndex 의 숫자와 ID 옆의 숫자를 정확하게 기입하여 주시면 즉시 확인해 보겠습니다.";
constexpr const wchar_t* kWarehouseUnknown = L"창고에 존재하지 않는 아이템을 가지고 있습니다.\nWareHouseIndex = %d, ID = %d";
constexpr const wchar_t* kShareStashUnknown =
    L"공유 창고에 존재하지 않는 아이템을 가지고 있습니다.\nShareStashIndex = %d, ID = %d";

void FireNotice(const char* szFormat, uint32_t nValue)
{
    char szLine[kLineSize];
    snprintf(szLine, sizeof(szLine), szFormat, nValue);
    FireChatLine(0, kChatCodeNotice, std::wstring(szLine, szLine + std::strlen(szLine)));
}

// The reading of one message: field pops over the frame, and the message's end (a read past the frame,
// or a count that cannot fit in what is left), logged once.
class cInitReader
{
public:
    explicit cInitReader(cPacket& kPacket) : m_kPacket(kPacket) {}

    template <class T> T Pop()
    {
        T value{};
        m_kPacket.pop(value);
        return value;
    }
    std::wstring PopText()
    {
        std::wstring kText;
        m_kPacket.pop(kText);
        return kText;
    }
    void PopBlock(void* pDestination, int nSize)
    {
        if (!m_bEnded)
            m_kPacket.PopBlock(pDestination, nSize);
    }
    void Skip(int nSize)
    {
        m_kScratch.resize(static_cast<size_t>(nSize));
        PopBlock(m_kScratch.data(), nSize);
    }
    // False, ending the message, when count entries of the size cannot be in the bytes left.
    bool Fits(uint32_t nCount, int nEntrySize)
    {
        if (m_bEnded)
            return false;
        if (static_cast<uint64_t>(nCount) * static_cast<uint64_t>(nEntrySize) <=
            static_cast<uint64_t>(m_kPacket.GetReadRemaining()))
            return true;
        NET_LOG_ERROR(kFunction, "count %u past the frame (type %d, %d bytes)", nCount,
                      static_cast<int>(m_kPacket.GetType()), static_cast<int>(m_kPacket.GetLength()));
        m_bEnded = true;
        return false;
    }
    // True while every read so far lay inside the frame; otherwise logs (once) and stays false.
    bool Ok()
    {
        if (m_bEnded)
            return false;
        if (IsShortFrame(m_kPacket, kFunction))
            m_bEnded = true;
        return !m_bEnded;
    }
    // A marker loop ends at the frame's end: false (the message ended) when nothing is left.
    bool HasMore()
    {
        if (m_kPacket.GetReadRemaining() > 0)
            return true;
        NET_LOG_ERROR(kFunction, "list without its end (%d bytes)", static_cast<int>(m_kPacket.GetLength()));
        m_bEnded = true;
        return false;
    }

private:
    cPacket& m_kPacket;
    std::vector<uint8_t> m_kScratch;
    bool m_bEnded = false;
};

// The item check: an id the item table does not know shows the container's text and ends the program
// (the quit message; reading goes on). Without an item table nothing can be checked.
void CheckItem(const cItemData& kItem, int32_t nIndex, const wchar_t* szText)
{
    const uint32_t nID = kItem.GetId();
    if (nID == 0 || g_pItemMng == nullptr || g_pItemMng->HasItem(static_cast<int32_t>(nID)))
        return;
    CsMessageW(MB_OK, szText, nIndex, static_cast<int>(nID));
    PostQuitMessage(0);
}

bool ReadSlots(cInitReader& kReader, std::vector<cItemData>& kSlots, int32_t nCount)
{
    if (!kReader.Fits(static_cast<uint32_t>(nCount), kItemSize))
        return false;
    kSlots.assign(static_cast<size_t>(nCount), cItemData{});
    kReader.PopBlock(kSlots.data(), nCount * kItemSize);
    return kReader.Ok();
}

// Slots into a container of the player data, each checked against the item table.
bool ReadContainer(cInitReader& kReader, IPlayerData::eContainer eWhere, int32_t nCount, const wchar_t* szText)
{
    std::vector<cItemData> kSlots;
    if (!ReadSlots(kReader, kSlots, nCount))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        if (szText != nullptr)
            CheckItem(kSlots[static_cast<size_t>(i)], i, szText);
        net::GetPlayerData().SetItemSlot(eWhere, i, kSlots[static_cast<size_t>(i)]);
    }
    return true;
}

// A warehouse of the base table's slot count, handed to the warehouse contents as a map.
bool ReadWarehouse(cInitReader& kReader, int16_t nCount, const wchar_t* szText, int nEventID)
{
    std::vector<cItemData> kSlots;
    if (!ReadSlots(kReader, kSlots, std::max<int32_t>(0, nCount)))
        return false;
    WarehouseSlots kMap;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        CheckItem(kSlots[i], static_cast<int32_t>(i), szText);
        kMap[static_cast<int32_t>(i)] = kSlots[i];
    }
    FireGameEvent(nEventID, &kMap);
    return true;
}

// A start list: count entries, stored when 1 to 1000. A larger count that fits is read past, so the
// fields after it stay in step.
bool ReadStartList(cInitReader& kReader, int32_t nList)
{
    const uint16_t nCount = kReader.Pop<uint16_t>();
    if (!kReader.Ok() || !kReader.Fits(nCount, kStartListEntrySize))
        return false;
    if (nCount > kStartListMax) {
        kReader.Skip(nCount * kStartListEntrySize);
        return kReader.Ok();
    }
    std::vector<sSTART_LIST_ENTRY> kEntries(nCount);
    for (sSTART_LIST_ENTRY& kEntry : kEntries) {
        kEntry.nValue1 = kReader.Pop<uint16_t>();
        kEntry.nValue2 = kReader.Pop<uint16_t>();
        kEntry.nValue3 = kReader.Pop<uint32_t>();
        kEntry.nValue4 = kReader.Pop<uint32_t>();
    }
    if (!kReader.Ok())
        return false;
    for (const sSTART_LIST_ENTRY& kEntry : kEntries)
        net::GetPlayerData().AddStartListEntry(nList, kEntry);
    return true;
}

// A partner's or mercenary's start record. The partner's carries start list 2 in its middle. Slots and
// entries beyond the record's room are read and dropped; names keep 32 units.
bool ReadCharacter(cInitReader& kReader, Entry& kEntry, bool bStartList2)
{
    kEntry.nType = kReader.Pop<uint32_t>();
    kEntry.strName = kReader.PopText().substr(0, Entry::kNameUnits);
    kEntry.nByteC = kReader.Pop<uint8_t>();
    kEntry.fScale = static_cast<float>(kReader.Pop<uint16_t>() * 0.0001);
    kEntry.nExp = net::ScaleExperience(kReader.Pop<uint64_t>());
    kEntry.nLevel = kReader.Pop<uint16_t>();
    kReader.PopBlock(kEntry.aStat, static_cast<int>(sizeof(kEntry.aStat)));
    kEntry.nBaseEvoUnitIDX = kReader.Pop<uint32_t>();
    const uint8_t nEvoSlots = kReader.Pop<uint8_t>();
    if (!kReader.Ok() || !kReader.Fits(nEvoSlots, Entry::kEvoSlotSize))
        return false;
    NET_LOG_ERROR(kFunction, "nBaseEvoUnitIDX : %d", static_cast<int>(kEntry.nBaseEvoUnitIDX));
    std::vector<uint8_t> kSlots(static_cast<size_t>(nEvoSlots) * Entry::kEvoSlotSize);
    kReader.PopBlock(kSlots.data(), static_cast<int>(kSlots.size()));
    kEntry.nEvoSlotCount = static_cast<uint8_t>(std::min<int>(nEvoSlots, Entry::kEvoSlotCount - 1));
    if (kEntry.nEvoSlotCount > 0)
        std::memcpy(kEntry.aEvoSlot[1], kSlots.data(), static_cast<size_t>(kEntry.nEvoSlotCount) * Entry::kEvoSlotSize);

    kEntry.nEnchantKind = kReader.Pop<uint16_t>();
    kReader.PopBlock(kEntry.aEnchant, static_cast<int>(sizeof(kEntry.aEnchant)));
    if (!kReader.Ok())
        return false;
    if (bStartList2 && !ReadStartList(kReader, 2))
        return false;
    for (uint16_t& nWord : kEntry.aThreeWords)
        nWord = kReader.Pop<uint16_t>();
    for (uint16_t& nWord : kEntry.aTenWords)
        nWord = kReader.Pop<uint16_t>();
    kEntry.nWordF = kReader.Pop<uint16_t>();

    const uint8_t nEntries = kReader.Pop<uint8_t>();
    if (!kReader.Ok() || !kReader.Fits(nEntries, kEntryWireSize))
        return false;
    kEntry.nEntryCount = static_cast<uint8_t>(std::min<int>(nEntries, Entry::kEntryCount));
    for (int i = 0; i < nEntries; ++i) {
        Entry::sENTRY kRead;
        kRead.nKey = kReader.Pop<uint8_t>();
        kReader.PopBlock(kRead.aValue, static_cast<int>(sizeof(kRead.aValue)));
        if (i < Entry::kEntryCount)
            kEntry.aEntry[i] = kRead;
    }
    return kReader.Ok();
}

// Steps 1 to 11: the entry mode, the start position, the tamer, money and the warehouse values.
bool ReadHeaderAndTamer(cInitReader& kReader, Entry& kTamer)
{
    const int32_t nPlayMode = kReader.Pop<int32_t>();
    const int32_t nX = kReader.Pop<int32_t>();
    const int32_t nY = kReader.Pop<int32_t>();
    kTamer.nType = kReader.Pop<uint32_t>();
    kTamer.strName = kReader.PopText().substr(0, Entry::kNameUnits);
    const uint64_t nMoney = kReader.Pop<uint64_t>();
    const uint16_t nOpenSlots = kReader.Pop<uint16_t>();
    uint32_t nWarehouseValue = kReader.Pop<uint16_t>();
    uint32_t nShareStashValue = kReader.Pop<uint16_t>();
    kTamer.nExp = net::ScaleExperience(kReader.Pop<uint64_t>());
    kTamer.nLevel = kReader.Pop<uint16_t>();
    for (int nIndex : kTamerStatIndex)
        kTamer.aStat[nIndex] = kReader.Pop<int32_t>();
    if (!kReader.Ok())
        return false;

    IPlayerData& kData = net::GetPlayerData();
    g_nPlayMode = nPlayMode;
    kData.SetStartPosition(nX, nY);
    kData.SetStartCharInfo(IPlayerData::START_TAMER, kTamer);
    kData.SetMoney(nMoney);
    kData.SetInvenSlotCount(nOpenSlots);
    FireGameEvent(net::GE_WAREHOUSE_VALUE, &nWarehouseValue);
    FireGameEvent(net::GE_SHARE_STASH_VALUE, &nShareStashValue);
    return true;
}

// Steps 12 to 18: equipment, the device, the inventory and the two warehouses.
bool ReadItems(cInitReader& kReader)
{
    IPlayerData& kData = net::GetPlayerData();
    if (!ReadContainer(kReader, IPlayerData::CONTAINER_EQUIP, kEquipSlots, kEquipUnknown) ||
        !ReadContainer(kReader, IPlayerData::CONTAINER_CHIP, kChipSlots, kChipUnknown))
        return false;

    cItemData kDevice{};
    kReader.PopBlock(&kDevice, kItemSize);
    if (!kReader.Ok())
        return false;
    int32_t nChipSlots = 0;
    int32_t nExtraSlots = 0;
    if (kDevice.GetId() != 0 && g_pItemMng != nullptr) {
        if (const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), kDevice.GetId())) {
            nChipSlots = pInfo->nChipSlotCount;
            nExtraSlots = pInfo->nSecondGroupCount;
        }
    }
    kData.SetDeviceSlot(kDevice.GetId() != 0 ? kDevice : cItemData{}, nChipSlots, nExtraSlots);

    if (!ReadContainer(kReader, IPlayerData::CONTAINER_DEVICE_EXTRA, kDeviceExtraSlots, nullptr) ||
        !ReadContainer(kReader, IPlayerData::CONTAINER_INVEN, kInvenSlots, kInvenUnknown))
        return false;
    const CsBaseMng::sLIMIT kLimit = g_pBaseMng != nullptr ? g_pBaseMng->GetLimit() : CsBaseMng::sLIMIT{};
    return ReadWarehouse(kReader, kLimit.nWarehouseSlots, kWarehouseUnknown, net::GE_WAREHOUSE_SLOTS) &&
           ReadWarehouse(kReader, kLimit.nShareWarehouseSlots, kShareStashUnknown, net::GE_SHARE_STASH_SLOTS);
}

// Steps 19 to 22: the quest progress, the hatching values, start list 1 and the mercenary slots.
bool ReadQuestsAndLists(cInitReader& kReader)
{
    uint8_t aQuest[kQuestInfoSize];
    kReader.PopBlock(aQuest, kQuestInfoSize);
    if (!kReader.Ok())
        return false;
    net::GetPlayerData().SetQuestInfo(aQuest);
    FireGameEvent(net::GE_QUEST_INFO, nullptr);

    uint32_t aValue[5];
    for (uint32_t& nValue : aValue)
        nValue = kReader.Pop<uint32_t>();
    if (!kReader.Ok())
        return false;
    sHATCH_VALUES kHatch{{aValue[0], aValue[2], aValue[1], aValue[3], aValue[4]}};
    FireGameEvent(net::GE_HATCH_VALUES, &kHatch);

    if (!ReadStartList(kReader, 1))
        return false;
    const int8_t nPartnerSlots = kReader.Pop<int8_t>();
    if (!kReader.Ok())
        return false;
    net::GetPlayerData().SetTacticsOpenSlots(nPartnerSlots - 1);
    return true;
}

// Steps 23 to 25: the partner's start record, then the mercenaries until the key 99.
bool ReadPartnerAndMercenaries(cInitReader& kReader)
{
    IPlayerData& kData = net::GetPlayerData();
    Entry kPartner;
    if (g_nPlayMode == kPlayModeBattle) {
        kPartner.nExtraByte = kReader.Pop<uint8_t>();
        kReader.Skip(4);
    }
    if (!kReader.Ok() || !ReadCharacter(kReader, kPartner, true))
        return false;
    kData.SetStartCharInfo(IPlayerData::START_PELKO, kPartner);

    for (;;) {
        if (!kReader.HasMore())
            return false;
        const uint8_t nKey = kReader.Pop<uint8_t>();
        if (nKey == kMercenaryEnd)
            return true;
        Entry kMercenary;
        if (!ReadCharacter(kReader, kMercenary, false))
            return false;
        // The mercenary part holds keys 1 to 7; another key's record is read and dropped.
        if (nKey >= 1 && nKey <= kMercenaryKeyMax)
            kData.SetTacticsCharInfo(nKey - 1, kMercenary);
        else
            NET_LOG_ERROR(kFunction, "mercenary key %d dropped", static_cast<int>(nKey));
    }
}

// Steps 26 to 30: the channel, the opened maps, the party and the title.
bool ReadChannelRegionsParty(cInitReader& kReader, const std::wstring& kTamerName, uint32_t& nPartyID)
{
    uint32_t nChannel = kReader.Pop<uint32_t>();
    uint8_t aRegion[kMapRegionSize];
    kReader.PopBlock(aRegion, kMapRegionSize);
    kReader.Skip(4);
    sPARTY_INFO kParty;
    kParty.nPartyID = kReader.Pop<uint32_t>();
    kParty.nValue1 = static_cast<uint8_t>(kReader.Pop<uint32_t>());
    kParty.nValue2 = kReader.Pop<uint8_t>();
    kParty.nValue3 = kReader.Pop<uint8_t>();
    kParty.nValue4 = kReader.Pop<uint8_t>();
    if (!kReader.Ok())
        return false;
    FireGameEvent(net::GE_CHANNEL, &nChannel);
    net::GetPlayerData().SetMapRegion(aRegion);

    for (;;) {
        if (!kReader.HasMore())
            return false;
        const uint8_t nKey = kReader.Pop<uint8_t>();
        if (nKey >= kPartyMemberEnd)
            break;
        sPARTY_MEMBER kMember;
        kMember.nKey = nKey;
        kMember.nValueF = kReader.Pop<uint16_t>();
        kMember.nValueG = kReader.Pop<uint16_t>();
        kMember.nTamerType = kReader.Pop<uint32_t>();
        kMember.nTamerValue = kReader.Pop<uint16_t>();
        kMember.strTamerName = kReader.PopText();
        kMember.nSecondType = kReader.Pop<uint32_t>();
        kMember.nSecondValue = kReader.Pop<uint16_t>();
        kMember.strSecondName = kReader.PopText();
        kMember.nValueD = kReader.Pop<uint32_t>();
        kMember.nValueE = kReader.Pop<uint32_t>();
        if (!kReader.Ok())
            return false;
        if (kMember.strTamerName == kTamerName)
            kParty.nOwnKey = nKey;
        kParty.listMember.push_back(std::move(kMember));
    }
    uint32_t nTitle = kReader.Pop<uint16_t>();
    if (!kReader.Ok())
        return false;
    nPartyID = kParty.nPartyID;
    FireGameEvent(net::GE_PARTY_INFO, &kParty);
    FireGameEvent(net::GE_TITLE, &nTitle);
    return true;
}

// Steps 31 to 34: the item cooldown groups, the creation word and the boss list.
bool ReadCooldownsAndBosses(cInitReader& kReader)
{
    uint32_t aEnd[net::kCooldownGroupCount];
    for (uint32_t& nEnd : aEnd)
        nEnd = kReader.Pop<uint32_t>();
    const uint32_t nCreationWord = kReader.Pop<uint32_t>();
    kReader.Skip(8);
    if (!kReader.Ok())
        return false;
    for (int32_t nGroup = 1; nGroup <= net::kCooldownGroupCount; ++nGroup)
        net::RestartCooldownGroup(nGroup, aEnd[nGroup - 1]);
    net::GetPlayerData().SetCreationWord(nCreationWord);

    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.ClearBossList();
    for (;;) {
        if (!kReader.HasMore())
            return false;
        sBOSS_ENTRY kBoss;
        kBoss.nBossID = kReader.Pop<uint32_t>();
        if (kBoss.nBossID == 0)
            return kReader.Ok();
        kBoss.nFlag = kReader.Pop<uint8_t>();
        if (kBoss.nFlag == 0) {
            kBoss.nValue = kReader.Pop<uint32_t>();
            if (kBoss.nValue == 0) { // this boss is dropped; the next id follows
                if (!kReader.Ok())
                    return false;
                continue;
            }
            kBoss.nCount = kReader.Pop<uint8_t>();
        }
        if (!kReader.Ok())
            return false;
        kWindows.AddBoss(kBoss);
    }
}

// Steps 35 to 40: the PC-room status, the consignment store, the tamer word and two content values.
bool ReadStoreAndValues(cInitReader& kReader, uint32_t nPartyID)
{
    IPlayerData& kData = net::GetPlayerData();
    const uint8_t nPcRoom = kReader.Pop<uint8_t>();
    const uint32_t nPcRoomValue = nPcRoom == 1 ? kReader.Pop<uint32_t>() : 0;
    if (nPartyID != 0)
        kReader.Skip(8);
    sUNION_STORE_INFO kStore;
    kStore.nPresent = kReader.Pop<uint32_t>();
    if (kStore.nPresent != 0) {
        kStore.nValueA = kReader.Pop<uint32_t>();
        kStore.fX = static_cast<float>(kReader.Pop<uint32_t>());
        kStore.fY = static_cast<float>(kReader.Pop<uint32_t>());
        kStore.nValueB = kReader.Pop<uint32_t>();
    }
    const uint32_t nTamerWord = kReader.Pop<uint32_t>();
    uint32_t nAchieveValue = kReader.Pop<uint32_t>();
    sTACTICS_FLAG kTactics;
    kTactics.nFlag = kReader.Pop<uint8_t>() == 1 ? 1 : 0;
    kTactics.nValue = kReader.Pop<uint16_t>();
    if (!kReader.Ok())
        return false;

    kData.SetPcRoomStatus(nPcRoom);
    kData.SetPcRoomValue(nPcRoomValue);
    if (kStore.nPresent != 0)
        FireGameEvent(net::GE_UNION_STORE, &kStore);
    else
        FireGameEvent(net::GE_NO_UNION_STORE, nullptr);
    kData.SetTamerWord(nTamerWord);
    FireGameEvent(net::GE_ACHIEVE_VALUE, &nAchieveValue);
    FireGameEvent(net::GE_TACTICS_FLAG, &kTactics);
    return true;
}

// Steps 41 to 46: the skill cooldowns, the item skills, the label mark, the encyclopedia value, the
// start flag and the door actors.
bool ReadSkillsAndDoors(cInitReader& kReader)
{
    IPlayerData& kData = net::GetPlayerData();
    const uint8_t nCooldowns = kReader.Pop<uint8_t>();
    if (!kReader.Ok() || !kReader.Fits(nCooldowns, kCooldownPairSize))
        return false;
    for (int i = 0; i < nCooldowns; ++i) {
        const uint32_t nSkillID = kReader.Pop<uint32_t>();
        const uint32_t nEnd = kReader.Pop<uint32_t>();
        if (i < kCooldownPairs)
            kData.SetSkillCooldown(i, nSkillID, nEnd);
    }
    const uint8_t nItemSkills = kReader.Pop<uint8_t>();
    if (!kReader.Ok() || !kReader.Fits(nItemSkills, kItemSkillSize))
        return false;
    for (int i = 0; i < nItemSkills; ++i) {
        const uint32_t nItemID = kReader.Pop<uint32_t>();
        const uint32_t nValue = kReader.Pop<uint32_t>();
        const uint32_t nEnd = kReader.Pop<uint32_t>();
        if (i < kCooldownPairs)
            kData.SetItemSkill(i, nItemID, nValue, nEnd);
    }

    const uint8_t nLabelMark = kReader.Pop<uint8_t>();
    sENCYCLOPEDIA_VALUE kEncyclopedia;
    kEncyclopedia.nValue = kReader.Pop<uint32_t>();
    kEncyclopedia.nSet = kEncyclopedia.nValue != 0 ? 1 : 0;
    const uint8_t nPostLoadFlag = kReader.Pop<uint8_t>();
    const uint32_t nActors = kReader.Pop<uint32_t>();
    if (!kReader.Ok() || !kReader.Fits(nActors, 4))
        return false;
    std::vector<uint32_t> kActors(nActors);
    for (uint32_t& nActor : kActors)
        nActor = kReader.Pop<uint32_t>();
    if (!kReader.Ok())
        return false;

    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.SetLabelMark(nLabelMark);
    kData.RecountInvenPages();
    if (GetWindows().IsShowWindow(WT_ZAVO_VIRUZI))
        GetWindows().CloseWindow(WT_ZAVO_VIRUZI);
    if (GetWindows().IsShowWindow(WT_MAINBAR))
        GetWindows().RefreshWindow(WT_MAINBAR, 1, 1);
    FireGameEvent(net::GE_ENCYCLOPEDIA_VALUE, &kEncyclopedia);
    kData.SetPostLoadFlag(nPostLoadFlag != 0);

    net::IGameWorld& kWorld = net::GetGameWorld();
    kWorld.ResetDoorActors();
    FireNotice("ActorObject_Init - Count : %u", nActors);
    for (uint32_t nActor : kActors) {
        kWorld.ApplyDoorActor(nActor, false);
        FireNotice("ActorObject_Init - MonsterID : %u", nActor);
    }
    return true;
}

bool ReadInitGameData(cInitReader& kReader)
{
    // The mercenaries this message does not name stay empty.
    net::GetPlayerData().ResetTactics();
    Entry kTamer;
    uint32_t nPartyID = 0;
    return ReadHeaderAndTamer(kReader, kTamer) && ReadItems(kReader) && ReadQuestsAndLists(kReader) &&
           ReadPartnerAndMercenaries(kReader) && ReadChannelRegionsParty(kReader, kTamer.strName, nPartyID) &&
           ReadCooldownsAndBosses(kReader) && ReadStoreAndValues(kReader, nPartyID) && ReadSkillsAndDoors(kReader);
}

} // namespace

void cCliGame::RecvInitGameData()
{
    cInitReader kReader(*GetPacket());
    if (!ReadInitGameData(kReader)) {
        NET_LOG_ERROR(kFunction, "the initial game data ended early; the world is not built");
        return;
    }
    net::g_bFirstEntry = 0;
    FireGameEvent(GE_INIT_GAME_DATA, nullptr);
}

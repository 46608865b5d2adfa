// The egg hatching model's operations: what an inventory item is to the incubator, the automatic
// searches, placing and returning the egg and the backup disk, the insertion's checks and the requests.
#include "client/windows/character/MakeTacticsContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include "base/CsMessage.h"

#include <windows.h>

namespace {

constexpr int kMsgBusy = 10004;
constexpr int kMsgNotForIncubator = 11014;
constexpr int kMsgInventoryFull = 11015;
constexpr int kMsgNoEgg = 20002;
constexpr int kMsgEggHasData = 20003;
constexpr int kMsgLevelLimit = 20005;
constexpr int kMsgTooFewData = 20006;
constexpr int kMsgNoBackupDisk = 30504;
constexpr int kMsgDiskTooWeak = 30659;
constexpr int kMsgOtherGrade = 30674;
constexpr int kMsgConfirmInsert = 30054;
constexpr wchar_t kUnhatchable[] = L"현재는 부화 할 수 없는 용병알입니다.";

cData_Inven* Inven()
{
    return g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr;
}

const CsItemMng::sINFO* SlotRecord(int32_t nIndex)
{
    const cData_Inven* pInven = Inven();
    return pInven != nullptr ? pInven->GetItemTable(nIndex) : nullptr;
}

// The -1 for an empty slot or absent inventory matches neither item type the callers compare with.
int32_t SlotType(int32_t nIndex)
{
    const CsItemMng::sINFO* pRecord = SlotRecord(nIndex);
    return pRecord != nullptr ? ItemUse::Type(*pRecord) : -1;
}

int32_t OpenSlots()
{
    const cData_Inven* pInven = Inven();
    return pInven != nullptr ? static_cast<int32_t>(pInven->GetOpenSlotCount()) : 0;
}

// The open slots once each, from the start (0 when it lies past them) round to it.
template <class Visit> bool WalkOpenSlots(int32_t nStart, Visit&& visit)
{
    const int32_t nOpen = OpenSlots();
    // A search stores its hit's index + 1, which can equal the slot count and then restarts at 0.
    // With 5 slots and start 3 the order is 3, 4, 0, 1, 2; with no slots the loop and its modulo
    // do not run.
    const int32_t nFirst = nStart >= 0 && nStart < nOpen ? nStart : 0;
    for (int32_t k = 0; k < nOpen; ++k) {
        if (visit((nFirst + k) % nOpen))
            return true;
    }
    return false;
}

bool HasEmptySlot()
{
    const cData_Inven* pInven = Inven();
    return pInven != nullptr && pInven->CountEmptySlots() > 0;
}

} // namespace

// The waiting check comes first, so during an outstanding insertion even a valid egg or disk is
// refused with the busy message.
int32_t MakeTacticsContents::ClassifyItem(int32_t nIndex) const
{
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
        return -1;
    }
    const int32_t nType = SlotType(nIndex);
    if (nType == kEggType || nType == kBackupType)
        return nType;
    PrintMessageByCode(kMsgNotForIncubator);
    return -1;
}

int32_t MakeTacticsContents::CheckBackupItem(int32_t nIndex) const
{
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
        return -1;
    }
    return SlotType(nIndex) == kBackupType ? kBackupType : -1;
}

// Remembers where it stopped, so repeated calls step through the eggs in the bag. A failed search
// resets the position and prints that no egg was found.
bool MakeTacticsContents::FindNextEgg()
{
    const bool bFound = WalkOpenSlots(m_nEggSearchPos, [this](int32_t i) {
        // The silent type check comes first because ClassifyItem prints a message for each foreign
        // item. While waiting it refuses the eggs too, so the walk goes on and finds none.
        if (SlotType(i) != kEggType || ClassifyItem(i) != kEggType)
            return false;
        m_nEggSearchPos = i + 1;
        return true;
    });
    if (bFound) {
        // Picking another egg clears the played flag of the chance game.
        m_bChancePlayed = 0;
        return true;
    }
    m_nEggSearchPos = 0;
    PrintMessageByCode(kMsgNoEgg);
    return false;
}

bool MakeTacticsContents::FindNextBackupDisk()
{
    // While waiting every disk found says so (10004) and the walk goes on past it.
    const bool bFound = WalkOpenSlots(m_nBackupSearchPos, [this](int32_t i) {
        if (SlotType(i) != kBackupType)
            return false;
        // Stored before the waiting check, unlike in the egg search; if no disk is accepted, the
        // reset below overwrites it.
        m_nBackupSearchPos = i + 1;
        return CheckBackupItem(i) == kBackupType;
    });
    if (bFound)
        return true;
    m_nBackupSearchPos = 0;
    PrintMessageByCode(kMsgNoBackupDisk);
    return false;
}

void MakeTacticsContents::ReturnToInventory(cItemData& kRecord)
{
    cItemData kCopy = kRecord;
    // The count bits may hold the egg's level, so they are set to 1: otherwise an egg of level 3
    // would return as a stack of three.
    kCopy.m_nType = cItemData::PackType(kRecord.GetId(), 1);
    if (cData_Inven* pInven = Inven())
        pInven->InitItem(&kCopy, 0);
    // The record is emptied even when there is no inventory to receive the copy.
    kRecord = cItemData{};
}

bool MakeTacticsContents::TakeFromSlot(int32_t nIndex, cItemData& kRecord)
{
    cData_Inven* pInven = Inven();
    cItemData* pSlot = pInven != nullptr ? pInven->GetSlot(nIndex) : nullptr;
    if (pSlot == nullptr || pSlot->m_nType == 0)
        return false;
    kRecord = *pSlot;
    // Drops the stack count, which the incubator would read as a level: an egg from a stack of 4
    // would start at level 4. The record is copied before the slot is reduced, since taking the
    // last unit may empty it.
    kRecord.m_nType = pSlot->GetId();
    pSlot->DecreaseCount(1);
    return true;
}

// All refusals come before the first change, so any answer but PLACE_SENT leaves the bag, the held
// egg and the server untouched.
int32_t MakeTacticsContents::PlaceEgg(int32_t nIndex, uint32_t nNpcID)
{
    // The slot is looked at first: a refusal must leave a held egg where it is.
    if (SlotRecord(nIndex) == nullptr)
        return PLACE_REFUSED;
    const bool bHeld = m_kEgg.m_nType != 0;
    // An egg that already has data in it cannot be swapped out, because returning it to the bag
    // would lose its level.
    if (bHeld && GetEggLevel() > 0) {
        PrintMessageByCode(kMsgEggHasData);
        return PLACE_REFUSED;
    }
    // The held egg goes back before the new one leaves its slot, so a free slot is required even
    // if the new egg is the last of its stack.
    if (bHeld && !HasEmptySlot()) {
        PrintMessageByCode(kMsgInventoryFull);
        return PLACE_REFUSED;
    }
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr)
        return PLACE_OFFLINE;
    // The held egg is sent back first because the new one is written into the same record and
    // would overwrite it.
    if (bHeld) {
        pGame->SendHatch_1039(nNpcID);
        ReturnEggToInventory();
    }
    TakeFromSlot(nIndex, m_kEgg);
    pGame->SendHatch_1036(static_cast<uint32_t>(nIndex));
    return PLACE_SENT;
}

int32_t MakeTacticsContents::PlaceBackupDisk(int32_t nIndex, uint32_t nNpcID)
{
    const CsItemMng::sINFO* pRecord = SlotRecord(nIndex);
    if (pRecord == nullptr)
        return PLACE_REFUSED;
    const bool bHeld = m_kBackup.m_nType != 0;
    if (bHeld && !HasEmptySlot()) {
        PrintMessageByCode(kMsgInventoryFull);
        return PLACE_REFUSED;
    }
    // A disk of subtype 2 is accepted up to egg level 3 and refused at 4 and 5. The check looks at
    // the egg now in place, so it does not cover an egg placed later.
    if (GetEggLevel() >= kBackupProtectsBelow && ItemUse::SubType(*pRecord) == kBackupLimitedSubType) {
        PrintMessageByCode(kMsgDiskTooWeak, const_cast<wchar_t*>(pRecord->szName));
        return PLACE_REFUSED;
    }
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr)
        return PLACE_OFFLINE;
    if (bHeld) {
        pGame->SendHatch_3947(nNpcID);
        ReturnBackupToInventory();
    }
    TakeFromSlot(nIndex, m_kBackup);
    pGame->SendHatch_3946(static_cast<uint32_t>(nIndex));
    return PLACE_SENT;
}

// The answer is inverted: false means the insertion may go ahead. SendInsertData relies on the
// count stored here, so this has to run first for the same egg and grade.
bool MakeTacticsContents::CheckInsertData()
{
    if (m_bWaiting != 0) {
        PrintMessageByCode(kMsgBusy);
        return true;
    }
    const CsTacticsMng::sOVREL_EVO* pEgg = GetEggTable();
    if (pEgg == nullptr) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(kUnhatchable));
        return true;
    }
    const int32_t nLevel = static_cast<int32_t>(GetEggLevel());
    if (nLevel < HudRecords::StageMaxLevel(*pEgg, m_nGrade)) {
        m_nRequiredCount = HudRecords::StageCount(*pEgg, m_nGrade);
        // The code packs two numbers as first * 100 + second, so 1203 would ask the inventory for
        // 12 and 3.
        const int32_t nCode = HudRecords::StageCategory(*pEgg, m_nGrade);
        const cData_Inven* pInven = Inven();
        const uint32_t nOwned = pInven != nullptr ? pInven->GetCountByType(nCode / 100, nCode % 100) : 0;
        if (nOwned >= static_cast<uint32_t>(m_nRequiredCount))
            return false;
        PrintMessageByCode(kMsgTooFewData);
        return true;
    }
    // Suggests the other grade only when grade 0 is chosen, grade 1 has a maximum level and the
    // egg is still below the top level; otherwise the level limit is reported.
    const bool bOtherGradeLeft = m_nGrade == 0 && HudRecords::StageMaxLevel(*pEgg, 1) != 0 && nLevel < m_nTopLevel;
    PrintMessageByCode(bOtherGradeLeft ? kMsgOtherGrade : kMsgLevelLimit);
    return true;
}

// A confirmation level of 0 means the grade asks for none. With a level of 3, eggs at 0 to 2 pass
// and from 3 on the box opens. An egg without a record passes too.
bool MakeTacticsContents::CheckConfirmLevel()
{
    const CsTacticsMng::sOVREL_EVO* pEgg = GetEggTable();
    const int32_t nConfirm = pEgg != nullptr ? HudRecords::StageConfirmLevel(*pEgg, m_nGrade) : 0;
    if (nConfirm == 0 || static_cast<int32_t>(GetEggLevel()) < nConfirm)
        return true;
    PrintMessageByCode(kMsgConfirmInsert);
    return false;
}

// The data items leave the local bag before the server answers, using the count from
// CheckInsertData. When offline nothing is removed.
uint8_t MakeTacticsContents::SendInsertData(uint32_t /*nNpcID*/)
{
    cCliGame* pGame = net::g_pGame;
    const CsTacticsMng::sOVREL_EVO* pEgg = GetEggTable();
    if (pGame == nullptr || pEgg == nullptr)
        return INSERT_OFFLINE;
    const int32_t nCode = HudRecords::StageCategory(*pEgg, m_nGrade);
    if (cData_Inven* pInven = Inven())
        pInven->RemoveItemByType(nCode / 100, nCode % 100, static_cast<uint32_t>(m_nRequiredCount), true);
    // The request names the grade; the server knows the incubator the player stands at.
    pGame->SendHatch_1037(static_cast<uint8_t>(m_nGrade));
    // Blocks a second insertion and the registering of items until SetWaiting clears it.
    m_bWaiting = 1;
    return INSERT_SENT;
}

// Sends the request alone; the local egg record stays, so the caller has to clear or return it.
bool MakeTacticsContents::RemoveEgg(uint32_t nNpcID)
{
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr)
        return false;
    pGame->SendHatch_1039(nNpcID);
    return true;
}

// The egg moves to the bag only after the request went out, so an offline call keeps it in the
// incubator.
bool MakeTacticsContents::ReturnEgg(uint32_t nNpcID)
{
    if (!RemoveEgg(nNpcID))
        return false;
    ReturnEggToInventory();
    return true;
}

bool MakeTacticsContents::ReturnBackupDisk(uint32_t nNpcID)
{
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr)
        return false;
    pGame->SendHatch_3947(nNpcID);
    ReturnBackupToInventory();
    return true;
}

bool MakeTacticsContents::SendHatch(const wchar_t* szName, uint32_t nNpcID)
{
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr || szName == nullptr)
        return false;
    // The record is emptied without waiting for an answer, so a caller needing the egg's id or
    // level has to read it beforehand.
    m_kEgg = cItemData{};
    pGame->SendHatch_1038(0, szName, nNpcID);
    return true;
}

void MakeTacticsContents::SendChanceStop(uint8_t /*nFlag*/, uint16_t nColumn)
{
    // The sender writes the leading 1 itself.
    if (cCliGame* pGame = net::g_pGame)
        pGame->SendIncubator_5006(nColumn);
}

void MakeTacticsContents::SendChanceTimeout()
{
    if (cCliGame* pGame = net::g_pGame)
        pGame->SendIncubator_5007();
}

// Without a connection the report is dropped silently, as with the stop and timeout requests
// above.
void MakeTacticsContents::SendChanceEnd(uint8_t nFinished)
{
    if (cCliGame* pGame = net::g_pGame)
        pGame->SendIncubator_5008(nFinished);
}

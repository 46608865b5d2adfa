// Putting items and skills into quick-slot entries and re-counting the item entries.
#include "client/world/playerdata/QuickSlot.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <array>

namespace QuickSlot {

namespace {

// Item table classes that IsAllowedItemClass accepts; the search is linear, so order is free. The
// size must match the list: a larger one would pad it with zeros and let class 0 through.
constexpr std::array<int32_t, 27> kAllowedClasses = {51,  61,  63,  64,  65,  67,  68,  69,  71,
                                                     72,  76,  78,  85,  151, 152, 153, 155, 156,
                                                     157, 159, 160, 170, 180, 181, 186, 195, 201};

// Items of these classes wait while a skill request waits for the server's answer.
constexpr std::array<int32_t, 3> kSkillBoundClasses = {67, 68, 69};

// Both bounds matter because callers pass a signed index that goes straight into aSlot.
bool IsEntryIndex(int32_t nEntry) { return nEntry >= 0 && nEntry < sQUICKSLOT::kSlotCount; }

// Replaces the whole value word, count bits included, unlike WriteEntry.
void EmptyEntry(sQUICKSLOT::sENTRY& kEntry)
{
    kEntry.nKind = KIND_EMPTY;
    kEntry.nID = sQUICKSLOT::kEmptyID;
}

// The character's level; a character without stats is never below a requirement.
int32_t LevelOf(CsC_AvObject* pCharacter)
{
    const CsC_AvObject::sBASE_STAT* pStat = pCharacter != nullptr ? pCharacter->GetBaseStat() : nullptr;
    // INT32_MAX makes every "level below requirement" test false, so RefreshQuickSlotSet drops no
    // skill for its level while the level is unknown.
    return pStat != nullptr ? pStat->m_nLevel : INT32_MAX;
}

// The first inventory slot of the item, or kNotFound; an item of the skill-bound classes is refused
// (10004) while a skill request waits.
int32_t FindUsableItem(uint32_t nItemID)
{
    // UseQuickSlot leans on this test: an answer other than kNotFound means g_pDataMng is set, so
    // it uses the pointer without checking it again.
    if (g_pDataMng == nullptr)
        return cData_Inven::kNotFound;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    const int32_t nIndex = kInven.FindItem(nItemID);
    const CsItemMng::sINFO* pInfo = kInven.GetItemTable(nIndex);
    if (pInfo == nullptr)
        return cData_Inven::kNotFound;
    const bool bSkillBound = std::find(kSkillBoundClasses.begin(), kSkillBoundClasses.end(), pInfo->nClass) !=
                             kSkillBoundClasses.end();
    // Both conditions must hold, so items of other classes stay usable during the wait. Only this
    // refusal prints; an item that is not found fails silently.
    if (bSkillBound && g_pDataMng->GetServerSync().IsSkillPending()) {
        PrintMessageByCode(kMsgWaiting);
        return cData_Inven::kNotFound;
    }
    return nIndex;
}

// With the id in bits 0-16 and the count above them, 3 units of item 5 give 3 * 131072 + 5 =
// 0x60005. A count of 40000 is stored as 32767, where wrapping to 15 bits would show 7232.
uint32_t ItemValue(uint32_t nItemID, uint32_t nCount)
{
    // A count beyond the value's 15 bits shows the most it can, never a wrapped (possibly empty) count.
    return cItemData::PackType(nItemID, std::min(nCount, cItemData::MAX_COUNT));
}

// An occupied entry goes to the cursor so that the player can drop it elsewhere.
int HandOver(const sQUICKSLOT::sENTRY& kEntry, int32_t nOwner)
{
    // Reads the old kind and value, so callers must run this before they write the entry.
    if (kEntry.nKind == KIND_EMPTY)
        return WAS_EMPTY;
    if (g_pCursor != nullptr) {
        // Drops the count bits, so an item value of 0x60005 travels as id 5; the count is worked
        // out again when the entry is placed. Without a cursor the old content is simply replaced,
        // and the answer is still REPLACED.
        const int nValue = static_cast<int>(kEntry.nID & kIdMask);
        g_pCursor->SetIcon(CCursor::ICON_QUICK_SLOT, nValue, 1, nullptr);
        g_pCursor->SetIconSubInfo(nOwner, static_cast<int>(kEntry.nKind), nValue);
    }
    return REPLACED;
}

int Refuse()
{
    PrintMessageByCode(kMsgNotAllowed);
    return REFUSED;
}

} // namespace

bool IsAllowedItemClass(int32_t nClass)
{
    return std::find(kAllowedClasses.begin(), kAllowedClasses.end(), nClass) != kAllowedClasses.end();
}

bool CheckSkillKind(int32_t nSetKind, int32_t nSkillKind)
{
    // Equal kinds pass, as does 2 with anything but 1. So (1, 1) and (2, 3) pass, while (1, 3)
    // fails as mixed and (1, 2) fails the second test.
    const bool bMixed = nSetKind != nSkillKind && nSetKind != 2 && nSkillKind != 2;
    const bool bTamerPartner = (nSetKind == 1 && nSkillKind == 2) || (nSetKind == 2 && nSkillKind == 1);
    if (!bMixed && !bTamerPartner)
        return true;
    PrintMessageByCode(kMsgNotAllowed);
    return false;
}

uint32_t CountShown(uint32_t nItemID)
{
    if (g_pDataMng == nullptr)
        return 0;
    // A negative count is raised to 0 before the cast; otherwise -1 would become 4294967295 and
    // spoil the sum.
    const auto nEquipped = static_cast<uint32_t>(std::max(g_pDataMng->GetEquip().GetCount(nItemID), 0));
    return g_pDataMng->GetInven().GetCountAll(nItemID) + nEquipped;
}

void WriteEntry(sQUICKSLOT::sENTRY& kEntry, uint32_t nKind, uint32_t nValue)
{
    kEntry.nKind = nKind;
    // Masking both sides keeps the two fields apart: writing 9 over 0x60005 gives 0x60009. The old
    // count survives, so an item needs its value rebuilt afterwards.
    kEntry.nID = (kEntry.nID & ~kIdMask) | (nValue & kIdMask);
}

int SetQuickSlotItem(int32_t nInvenIndex, int32_t nCursorOwner, sQUICKSLOT& kSet, int32_t nEntry)
{
    // These two cases refuse without a message; an unsuitable item below goes through Refuse,
    // which prints one.
    if (!IsEntryIndex(nEntry) || g_pDataMng == nullptr)
        return REFUSED;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    const cItemData* pSlot = kInven.GetSlot(nInvenIndex);
    const CsItemMng::sINFO* pInfo = kInven.GetItemTable(nInvenIndex);
    if (pSlot == nullptr || pInfo == nullptr || !IsAllowedItemClass(pInfo->nClass))
        return Refuse();

    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    const int nAnswer = HandOver(kEntry, nCursorOwner);
    kEntry.nKind = KIND_ITEM;
    // The count covers the whole inventory and the equipment, not just the chosen slot: picking a
    // stack of 30 with another of 20 elsewhere shows 50.
    kEntry.nID = ItemValue(pSlot->GetId(), CountShown(pSlot->GetId()));
    return nAnswer;
}

int SetQuickSlotSkill(int32_t nSetKind, uint32_t nSkillIndex, int32_t nSkillKind, sQUICKSLOT& kSet,
                      int32_t nEntry)
{
    // The index is tested first, so a bad one returns before CheckSkillKind can print its message.
    if (!IsEntryIndex(nEntry) || !CheckSkillKind(nSetKind, nSkillKind))
        return REFUSED;
    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    const int nAnswer = HandOver(kEntry, nSetKind);
    WriteEntry(kEntry, KIND_SKILL, nSkillIndex);
    return nAnswer;
}

int PlaceQuickSlotEntry(int32_t nCursorKind, uint32_t nKind, uint32_t nValue, int32_t nSetKind,
                        sQUICKSLOT& kSet, int32_t nEntry)
{
    if (!IsEntryIndex(nEntry))
        return REFUSED;
    // Here the kind of the set the entry came from is compared with that of the target set; items
    // may cross between sets freely.
    if (nKind == KIND_SKILL && !CheckSkillKind(nCursorKind, nSetKind))
        return REFUSED;
    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    const int nAnswer = HandOver(kEntry, nSetKind);
    // Leaves the previous entry's count bits in place, which is why an item's value is then
    // rebuilt with its own count. An item no longer held is still placed, with count 0, until the
    // next refresh empties it.
    WriteEntry(kEntry, nKind, nValue);
    if (nKind == KIND_ITEM)
        kEntry.nID = ItemValue(nValue, CountShown(nValue & kIdMask));
    return nAnswer;
}

void RefreshQuickSlotItems(sQUICKSLOT& kSet) { RefreshItemEntries(kSet.aSlot, sQUICKSLOT::kSlotCount); }

void RefreshItemEntries(sQUICKSLOT::sENTRY* pEntries, int32_t nCount)
{
    // The null test sits in the loop condition, so a null row or a count of 0 or less does
    // nothing.
    for (int32_t i = 0; pEntries != nullptr && i < nCount; ++i) {
        sQUICKSLOT::sENTRY& kEntry = pEntries[i];
        if (kEntry.nKind != KIND_ITEM)
            continue;
        const uint32_t nItemID = kEntry.nID & kIdMask;
        const uint32_t nShown = CountShown(nItemID);
        // Emptying also erases the id, so the entry does not come back when the player obtains the
        // item again.
        if (nShown == 0)
            EmptyEntry(kEntry);
        else
            kEntry.nID = ItemValue(nItemID, nShown);
    }
}

void RefreshQuickSlotSet(CsC_AvObject* pCharacter, sQUICKSLOT& kSet, int32_t nSkillCount)
{
    RefreshQuickSlotItems(kSet);
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pOwner = pCharacter != nullptr ? pCharacter : kSeam.GetPlayerTamer();
    const cSkillList* pList = pOwner != nullptr ? kSeam.GetSkillList(pOwner) : nullptr;
    const int32_t nLevel = LevelOf(pOwner);
    for (sQUICKSLOT::sENTRY& kEntry : kSet.aSlot) {
        if (kEntry.nKind != KIND_SKILL)
            continue;
        const auto nIndex = static_cast<int32_t>(kEntry.nID & kIdMask);
        // The mask keeps the index at 0 or above, so only the upper bound needs testing. A skill
        // count of 0 empties every skill entry.
        if (nIndex >= nSkillCount) {
            EmptyEntry(kEntry);
            continue;
        }
        const CsSkillMng::sINFO* pSkill = pList != nullptr ? pList->GetSkillData(nIndex) : nullptr;
        // An entry without a skill record is kept, since nothing shows that it is unusable. With a
        // requirement of 20, level 20 keeps the entry and level 19 loses it.
        if (pSkill != nullptr && nLevel < static_cast<int32_t>(pSkill->nUseRequire1))
            EmptyEntry(kEntry);
    }
}

int UseQuickSlot(CsC_AvObject* pCharacter, const sQUICKSLOT& kSet, int32_t nEntry)
{
    if (!IsEntryIndex(nEntry))
        return 0;
    const sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    switch (kEntry.nKind) {
    case KIND_ITEM: {
        // The cursor has no pending item action to offer the item to, so the item goes straight to its
        // first inventory slot and that slot is used.
        const int32_t nIndex = FindUsableItem(kEntry.nID & kIdMask);
        if (nIndex == cData_Inven::kNotFound)
            return 0;
        // kPosInven shifts the inventory index into the position numbering that UseItemByPos
        // takes.
        g_pDataMng->UseItemByPos(CDataMng::kPosInven + nIndex);
        return 1;
    }
    case KIND_SKILL: {
        // A skill is used through its owner's list (the tamer's, class 13, or the partner's), which makes
        // its own refusals.
        cSkillList* pList = pCharacter != nullptr ? GetCharacters().GetSkillList(pCharacter) : nullptr;
        if (pList == nullptr)
            return 0;
        pList->UseSkill(static_cast<int32_t>(kEntry.nID & kIdMask));
        return 1;
    }
    // Catches empty entries as well as kinds outside the enum.
    default:
        return 0;
    }
}

} // namespace QuickSlot

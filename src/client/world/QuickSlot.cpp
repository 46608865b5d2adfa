// Putting items and skills into quick-slot entries and re-counting the item entries.
#include "client/world/QuickSlot.h"

#include "client/shell/MessageHooks.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/world/CDataMng.h"

#include <algorithm>
#include <array>

namespace QuickSlot {

namespace {

// Item classes that may sit in a quick slot. The list has gaps, so a class must match exactly: 65
// and 67 are accepted, 66 is not.
constexpr std::array<int32_t, 27> kAllowedClasses = {51,  61,  63,  64,  65,  67,  68,  69,  71,
                                                     72,  76,  78,  85,  151, 152, 153, 155, 156,
                                                     157, 159, 160, 170, 180, 181, 186, 195, 201};

bool IsEntryIndex(int32_t nEntry) { return nEntry >= 0 && nEntry < sQUICKSLOT::kSlotCount; }

// Items the player wears; the equipment slots are not kept by the data manager yet, so none count.
uint32_t CountEquipped(uint32_t /*nItemID*/) { return 0; }

// Packs an item ID and its shown count into the single value that an item entry keeps in nID.
uint32_t ItemValue(uint32_t nItemID, uint32_t nCount)
{
    // A count beyond the value's 15 bits shows the most it can, never a wrapped (possibly empty) count.
    return cItemData::PackType(nItemID, std::min(nCount, cItemData::MAX_COUNT));
}

// An occupied entry goes to the cursor so that the player can drop it elsewhere.
int HandOver(const sQUICKSLOT::sENTRY& kEntry, int32_t nOwner)
{
    // This must run before the caller overwrites the entry, because the old kind and ID are read
    // here.
    if (kEntry.nKind == KIND_EMPTY)
        return WAS_EMPTY;
    if (g_pCursor != nullptr) {
        const int nValue = static_cast<int>(kEntry.nID & kIdMask);
        g_pCursor->SetIcon(CCursor::ICON_QUICK_SLOT, nValue, 1, nullptr);
        g_pCursor->SetIconSubInfo(nOwner, static_cast<int>(kEntry.nKind), nValue);
    }
    // The answer tells that something was replaced, even when there was no cursor to take it.
    return REPLACED;
}

int Refuse()
{
    PrintMessageByCode(kMsgNotAllowed);
    return REFUSED;
}

} // namespace

// SetQuickSlotItem asks this before it touches the entry.
bool IsAllowedItemClass(int32_t nClass)
{
    return std::find(kAllowedClasses.begin(), kAllowedClasses.end(), nClass) != kAllowedClasses.end();
}

bool CheckSkillKind(int32_t nSetKind, int32_t nSkillKind)
{
    // Equal kinds pass, and so does 2 beside a kind other than 1. For example 0 with 1 is mixed
    // and refused, 1 with 2 is refused by the second test, and 0 with 2 passes. Swapping the two
    // arguments gives the same answer.
    const bool bMixed = nSetKind != nSkillKind && nSetKind != 2 && nSkillKind != 2;
    const bool bTamerPartner = (nSetKind == 1 && nSkillKind == 2) || (nSetKind == 2 && nSkillKind == 1);
    if (!bMixed && !bTamerPartner)
        return true;
    // The message is printed here, so callers return REFUSED themselves instead of calling Refuse,
    // which would print it twice.
    PrintMessageByCode(kMsgNotAllowed);
    return false;
}

uint32_t CountShown(uint32_t nItemID)
{
    // Without a data manager the count is 0, which RefreshQuickSlotItems takes as none left and
    // empties the entry.
    if (g_pDataMng == nullptr)
        return 0;
    return g_pDataMng->GetInven().GetCountAll(nItemID) + CountEquipped(nItemID);
}

int SetQuickSlotItem(int32_t nInvenIndex, int32_t nCursorOwner, sQUICKSLOT& kSet, int32_t nEntry)
{
    // A bad entry index or an absent data manager is refused without a message; an unsuitable item
    // gets one through Refuse.
    if (!IsEntryIndex(nEntry) || g_pDataMng == nullptr)
        return REFUSED;
    const cData_Inven& kInven = g_pDataMng->GetInven();
    const cItemData* pSlot = kInven.GetSlot(nInvenIndex);
    const CsItemMng::sINFO* pInfo = kInven.GetItemTable(nInvenIndex);
    if (pSlot == nullptr || pInfo == nullptr || !IsAllowedItemClass(pInfo->nClass))
        return Refuse();

    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    // All checks are done by now, so a refusal leaves both the entry and the cursor as they were.
    const int nAnswer = HandOver(kEntry, nCursorOwner);
    kEntry.nKind = KIND_ITEM;
    kEntry.nID = ItemValue(pSlot->GetId(), CountShown(pSlot->GetId()));
    return nAnswer;
}

int SetQuickSlotSkill(int32_t nSetKind, uint32_t nSkillIndex, int32_t nSkillKind, sQUICKSLOT& kSet,
                      int32_t nEntry)
{
    if (!IsEntryIndex(nEntry) || !CheckSkillKind(nSetKind, nSkillKind))
        return REFUSED;
    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    const int nAnswer = HandOver(kEntry, nSetKind);
    kEntry.nKind = KIND_SKILL;
    // Replaces just the bits under kIdMask; the bits above it stay as the entry had them.
    kEntry.nID = (kEntry.nID & ~kIdMask) | (nSkillIndex & kIdMask);
    return nAnswer;
}

int PlaceQuickSlotEntry(int32_t nCursorKind, uint32_t nKind, uint32_t nValue, int32_t nSetKind,
                        sQUICKSLOT& kSet, int32_t nEntry)
{
    if (!IsEntryIndex(nEntry))
        return REFUSED;
    if (nKind == KIND_SKILL && !CheckSkillKind(nCursorKind, nSetKind))
        return REFUSED;
    sQUICKSLOT::sENTRY& kEntry = kSet.aSlot[nEntry];
    const int nAnswer = HandOver(kEntry, nSetKind);
    kEntry.nKind = nKind;
    kEntry.nID = (kEntry.nID & ~kIdMask) | (nValue & kIdMask);
    // An item's count is taken afresh from the inventory, so the whole value is packed again over
    // the line above.
    if (nKind == KIND_ITEM)
        kEntry.nID = ItemValue(nValue, CountShown(nValue & kIdMask));
    return nAnswer;
}

void RefreshQuickSlotItems(sQUICKSLOT& kSet)
{
    for (sQUICKSLOT::sENTRY& kEntry : kSet.aSlot) {
        if (kEntry.nKind != KIND_ITEM)
            continue;
        const uint32_t nItemID = kEntry.nID & kIdMask;
        const uint32_t nCount = CountShown(nItemID);
        // The last one is gone: the entry is freed, and a later placement will find it empty and
        // hand nothing to the cursor.
        if (nCount == 0) {
            kEntry.nKind = KIND_EMPTY;
            kEntry.nID = sQUICKSLOT::kEmptyID;
            continue;
        }
        kEntry.nID = ItemValue(nItemID, nCount);
    }
}

} // namespace QuickSlot

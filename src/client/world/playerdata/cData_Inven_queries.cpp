// The inventory's read-only questions: slot searches, counts and room for more.
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/GameRules.h"
#include "client/table/CsItemMng_records.h"

#include <algorithm>

namespace {

// Class and time kind that an item record must both have for GetCountdownItemRemainTime to report
// on it.
constexpr int32_t kCountdownType = 173;
constexpr uint8_t kCountdownTimeKind = 3;

} // namespace

// An item id of 0 and an absent item table both give null, so callers need one null test for every
// way a lookup can fail.
const CsItemMng::sINFO* cData_Inven::FindItemInfo(uint32_t nItemID)
{
    return g_pItemMng != nullptr && nItemID != 0 ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// A table stack size of 0 is read as 1, so an empty slot counts as room for at least one item in
// GetFreeCapacity.
uint32_t cData_Inven::MaxStack(const CsItemMng::sINFO& kInfo) { return std::max<uint32_t>(kInfo.nMaxStack, 1); }

// Does not look at m_nType. Null comes from an index without a slot, an id of 0 or an id the table
// lacks, and the type searches and counts below rely on that one test.
const CsItemMng::sINFO* cData_Inven::GetItemTable(int32_t nIndex) const
{
    const cItemData* pSlot = GetSlot(nIndex);
    return pSlot != nullptr ? FindItemInfo(pSlot->GetId()) : nullptr;
}

// A slot is occupied when its m_nType is not 0; the id alone does not decide it.
bool cData_Inven::HasItem(int32_t nIndex) const
{
    const cItemData* pSlot = GetSlot(nIndex);
    return pSlot != nullptr && pSlot->m_nType != 0;
}

bool cData_Inven::HasEmptySlot() const { return FindEmptySlot(-1) != kNotFound; }

int32_t cData_Inven::CountEmptySlots() const
{
    int32_t nEmpty = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i)
        nEmpty += m_aSlot[i].m_nType == 0 ? 1 : 0;
    return nEmpty;
}

// Passes -1 as the slot to skip, which no index can equal because the search starts at 0 or above.
int32_t cData_Inven::FindEmptySlot(int32_t nAfter) const { return FindEmptySlotExcept(nAfter, -1); }

int32_t cData_Inven::FindEmptySlotExcept(int32_t nAfter, int32_t nSkip) const
{
    // nAfter itself is left out: 4 starts the search at slot 5, while -1 or any lower value starts
    // it at slot 0.
    for (int32_t i = std::max(nAfter + 1, 0); IsOpenIndex(i); ++i)
        if (i != nSkip && m_aSlot[i].m_nType == 0)
            return i;
    return kNotFound;
}

// Gives the lowest open slot holding the id. The occupied test comes first, so an id left in an
// empty slot cannot match.
int32_t cData_Inven::FindItem(uint32_t nItemID) const
{
    for (int32_t i = 0; IsOpenIndex(i); ++i)
        if (m_aSlot[i].m_nType != 0 && m_aSlot[i].GetId() == nItemID)
            return i;
    return kNotFound;
}

// Searches from the last open slot down to the one just above nAbove. With 30 open slots and
// nAbove 9 it tries 29 down to 10. The test against 0 keeps the index valid when nAbove is below
// -1.
int32_t cData_Inven::FindItemBackward(int32_t nAbove, uint32_t nItemID) const
{
    for (int32_t i = static_cast<int32_t>(m_nOpenSlots) - 1; i > nAbove && i >= 0; --i)
        if (m_aSlot[i].m_nType != 0 && m_aSlot[i].GetId() == nItemID)
            return i;
    return kNotFound;
}

// Starts at nFrom itself, unlike FindItemBackward, whose bound is left out. The start is cut to
// the last slot of the array and not to the open ones, and a negative nFrom finds nothing.
int32_t cData_Inven::FindItemBackwardFrom(int32_t nFrom, uint32_t nItemID) const
{
    for (int32_t i = std::min(nFrom, kSlotCount - 1); i >= 0; --i)
        if (m_aSlot[i].m_nType != 0 && m_aSlot[i].GetId() == nItemID)
            return i;
    return kNotFound;
}

// Class and subclass come from the item table and not from the slot, so an item whose id has no
// record is passed over.
int32_t cData_Inven::FindItemByType(int32_t nType, int32_t nSubType) const
{
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const CsItemMng::sINFO* pInfo = GetItemTable(i);
        if (pInfo != nullptr && pInfo->nClass == nType && pInfo->nSubClass == nSubType)
            return i;
    }
    return kNotFound;
}

// Walks the whole array, closed slots included, so it can return an index that FindItemByType
// would never reach.
int32_t cData_Inven::FindFirstOfType(int32_t nType) const
{
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const CsItemMng::sINFO* pInfo = GetItemTable(i);
        if (pInfo != nullptr && pInfo->nClass == nType)
            return i;
    }
    return kNotFound;
}

// Adds up the stacks in open slots. With bUnlimitedOnly, time-limited stacks are left out, which
// matches the choice CollectSlotsForCount makes with the same flag.
uint32_t cData_Inven::GetCount(uint32_t nItemID, bool bUnlimitedOnly) const
{
    uint32_t nCount = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const cItemData& kSlot = m_aSlot[i];
        if (kSlot.m_nType == 0 || kSlot.GetId() != nItemID || (bUnlimitedOnly && kSlot.IsTimeLimited()))
            continue;
        nCount += kSlot.GetCount();
    }
    return nCount;
}

// Counts closed slots and time-limited stacks too, so the result can be higher than that of
// GetCount for the same id.
uint32_t cData_Inven::GetCountAll(uint32_t nItemID) const
{
    uint32_t nCount = 0;
    for (const cItemData& kSlot : m_aSlot)
        if (kSlot.m_nType != 0 && kSlot.GetId() == nItemID)
            nCount += kSlot.GetCount();
    return nCount;
}

uint32_t cData_Inven::GetCountByMainType(int32_t nType) const
{
    uint32_t nCount = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const CsItemMng::sINFO* pInfo = GetItemTable(i);
        if (pInfo != nullptr && pInfo->nClass == nType)
            nCount += m_aSlot[i].GetCount();
    }
    return nCount;
}

uint32_t cData_Inven::GetCountByType(int32_t nType, int32_t nSubType) const
{
    uint32_t nCount = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const CsItemMng::sINFO* pInfo = GetItemTable(i);
        if (pInfo != nullptr && pInfo->nClass == nType && pInfo->nSubClass == nSubType)
            nCount += m_aSlot[i].GetCount();
    }
    return nCount;
}

uint32_t cData_Inven::GetCountByRate(uint32_t nItemID, uint8_t nRate) const
{
    uint32_t nCount = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const cItemData& kSlot = m_aSlot[i];
        if (kSlot.m_nType != 0 && kSlot.GetId() == nItemID && kSlot.m_nRate == nRate)
            nCount += kSlot.GetCount();
    }
    return nCount;
}

// Adds a full stack for an empty slot and the remainder for a partly filled one. With a stack size
// of 100, one empty slot and one stack of 30 give 100 + 70 = 170. Time-limited stacks offer no
// room, and an id without a record gives 0.
uint32_t cData_Inven::GetFreeCapacity(uint32_t nItemID) const
{
    const CsItemMng::sINFO* pInfo = FindItemInfo(nItemID);
    if (pInfo == nullptr)
        return 0;
    const uint32_t nMax = MaxStack(*pInfo);
    uint32_t nRoom = 0;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const cItemData& kSlot = m_aSlot[i];
        if (kSlot.m_nType == 0)
            nRoom += nMax;
        else if (kSlot.GetId() == nItemID && !kSlot.IsTimeLimited() && kSlot.GetCount() < nMax)
            nRoom += nMax - kSlot.GetCount();
    }
    return nRoom;
}

bool cData_Inven::CanAdd(uint32_t nItemID, uint32_t nCount) const
{
    const CsItemMng::sINFO* pInfo = FindItemInfo(nItemID);
    // An id without a record is treated as not stacking, whereas GetFreeCapacity reports no room
    // at all for it.
    const uint32_t nMax = pInfo != nullptr ? MaxStack(*pInfo) : 1;
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        const cItemData& kSlot = m_aSlot[i];
        if (kSlot.m_nType == 0)
            return true;
        if (kSlot.GetId() != nItemID || kSlot.IsTimeLimited() || kSlot.GetCount() >= nMax)
            continue;
        // Partly filled stacks take their share in slot order. With a stack size of 100, stacks of
        // 80 and 95 and 25 items to add, the first takes 20 and the second fits the last 5
        // exactly.
        if (nCount + kSlot.GetCount() <= nMax)
            return true;
        // Reached only when the stack cannot take the whole rest, so the subtraction cannot go
        // below zero.
        nCount -= nMax - kSlot.GetCount();
    }
    return false;
}

// The first countdown item in slot order decides. The result is the time left, such as 600 for an
// end at 5000 and a server time of 4400, 0 once the end has passed, and -1 when no open slot holds
// such an item.
float cData_Inven::GetCountdownItemRemainTime() const
{
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        if (m_aSlot[i].m_nType == 0)
            continue;
        const CsItemMng::sINFO* pInfo = GetItemTable(i);
        if (pInfo == nullptr)
            return 0.0f;
        if (pInfo->nClass != kCountdownType || pInfo->nTimeKind != kCountdownTimeKind)
            continue;
        // A period that has passed leaves nothing (the unsigned difference would wrap to ~4.29e9 s).
        const auto nEnd = static_cast<uint32_t>(m_aSlot[i].m_nUsePeriod);
        const auto nNow = static_cast<uint32_t>(net::GetGameServerTime());
        return nEnd > nNow ? static_cast<float>(nEnd - nNow) : 0.0f;
    }
    return -1.0f;
}

// Plans a removal without changing the inventory: slot index to the number to take from it, lowest
// slots first. For 12 items with stacks of 5 in slot 2 and 10 in slot 6 it writes 5 for slot 2 and
// 7 for slot 6. When the stacks run out the entries add up to less than nCount, and nothing
// reports this. Entries already in the map for other slots stay.
void cData_Inven::CollectSlotsForCount(uint32_t nItemID, uint32_t nCount, bool bUnlimitedOnly,
                                       std::map<int32_t, uint32_t>& kSlots) const
{
    for (int32_t i = 0; IsOpenIndex(i) && nCount > 0; ++i) {
        const cItemData& kSlot = m_aSlot[i];
        if (kSlot.m_nType == 0 || kSlot.GetId() != nItemID || (bUnlimitedOnly && kSlot.IsTimeLimited()))
            continue;
        const uint32_t nTaken = std::min(nCount, kSlot.GetCount());
        kSlots[i] = nTaken;
        nCount -= nTaken;
    }
}

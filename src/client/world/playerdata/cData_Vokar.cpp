/*
 * Keeps the items placed in the device's two slot arrays and answers searches over them by type. A
 * slot whose m_nType is 0 is empty; the searches look up the item's table record and pass over
 * slots that have none. The usable counts limit only FindEmptyChip, while lookups, swaps and
 * searches cover the whole array. Changes are made in place, and only ClearChip runs the item
 * refresh itself.
 */
#include "client/world/playerdata/cData_Vokar.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/cData_Inven.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr uint8_t kBindOnEquip = 1;

const CsItemMng::sINFO* FindItemInfo(const cItemData& kItem)
{
    return kItem.m_nType != 0 ? cData_Inven::FindItemInfo(kItem.GetId()) : nullptr;
}

bool IsChipIndex(int32_t nIndex) { return nIndex >= 0 && nIndex < cData_Vokar::kChipCount; }

} // namespace

void cData_Vokar::Clear()
{
    m_nChipSlots = 0;
    m_nGroupSlots = 0;
    std::fill(std::begin(m_aChip), std::end(m_aChip), cItemData{});
    std::fill(std::begin(m_aGroup), std::end(m_aGroup), cItemData{});
}

void cData_Vokar::SetUsableCounts(int32_t nChips, int32_t nGroup)
{
    // Clamping here is what lets FindEmptyChip index m_aChip without a check of its own. Lowering
    // a count leaves the items in the slots beyond it untouched.
    m_nChipSlots = std::clamp(nChips, 0, kChipCount);
    m_nGroupSlots = std::clamp(nGroup, 0, kGroupCount);
}

cItemData* cData_Vokar::GetChip(int32_t nIndex) { return IsChipIndex(nIndex) ? &m_aChip[nIndex] : nullptr; }

cItemData* cData_Vokar::GetGroupSlot(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kGroupCount ? &m_aGroup[nIndex] : nullptr;
}

bool cData_Vokar::HasSubtypeChip() const
{
    return std::any_of(std::begin(m_aChip), std::end(m_aChip), [](const cItemData& kChip) {
        const CsItemMng::sINFO* pInfo = FindItemInfo(kChip);
        return pInfo != nullptr && pInfo->nSubClass != 0;
    });
}

int32_t cData_Vokar::GetCountByType(int32_t nType) const
{
    int32_t nCount = 0;
    for (const cItemData& kChip : m_aChip) {
        // Null covers both an empty slot and an item without a table record; neither adds to the
        // count.
        const CsItemMng::sINFO* pInfo = FindItemInfo(kChip);
        if (pInfo != nullptr && pInfo->nClass == nType)
            nCount += static_cast<int32_t>(kChip.GetCount());
    }
    return nCount;
}

// The predicate gets the table record by reference, so the null test has to come before the call.
template <class tPred> int32_t cData_Vokar::FindChipWhere(tPred fnMatches) const
{
    for (int32_t i = 0; i < kChipCount; ++i) {
        const CsItemMng::sINFO* pInfo = FindItemInfo(m_aChip[i]);
        if (pInfo != nullptr && fnMatches(*pInfo))
            return i;
    }
    return kNotFound;
}

int32_t cData_Vokar::FindChip(int32_t nTypeKey) const
{
    return FindChipWhere([nTypeKey](const CsItemMng::sINFO& kInfo) {
        // Type 41 with subtype 3 gives 4103. The key is unique only while subtypes stay below 100,
        // since 41 with 103 would equal 42 with 3.
        return kInfo.nClass * 100 + kInfo.nSubClass == nTypeKey;
    });
}

int32_t cData_Vokar::FindChipOfType(int32_t nType) const
{
    return FindChipWhere([nType](const CsItemMng::sINFO& kInfo) { return kInfo.nClass == nType; });
}

bool cData_Vokar::ClearChip(int32_t nIndex, bool bRefreshQuests)
{
    if (!IsChipIndex(nIndex))
        return false;
    // The slot is zeroed before the refresh so that the refresh runs on the new contents.
    m_aChip[nIndex] = cItemData{};
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(bRefreshQuests);
    return true;
}

bool cData_Vokar::SwapWithInventory(cData_Inven& kInven, int32_t nChip, int32_t nInvenIndex)
{
    cItemData* pInven = kInven.GetSlot(nInvenIndex);
    if (!IsChipIndex(nChip) || pInven == nullptr)
        return false;
    cItemData& kChip = m_aChip[nChip];
    // An empty inventory slot only receives the chip; nothing arrives in the chip slot, so the
    // binding step is skipped.
    if (pInven->m_nType == 0) {
        *pInven = kChip;
        kChip = cItemData{};
        return true;
    }
    std::swap(*pInven, kChip);
    // kChip refers to the slot, not to the old item, so after the swap it names the item that came
    // from the inventory. The item that left keeps its bound mark as it was.
    const CsItemMng::sINFO* pInfo = FindItemInfo(kChip);
    if (pInfo != nullptr && ItemUse::ChipBinding(*pInfo) == kBindOnEquip)
        kChip.m_nBound = 1;
    return true;
}

bool cData_Vokar::SwapChips(int32_t nFirst, int32_t nSecond)
{
    if (!IsChipIndex(nFirst) || !IsChipIndex(nSecond))
        return false;
    std::swap(m_aChip[nFirst], m_aChip[nSecond]);
    return true;
}

int32_t cData_Vokar::FindEmptyChip() const
{
    // An empty slot past the usable count is not offered: with 4 usable slots, all filled, the
    // result is -1 although slots 4-11 may be empty.
    for (int32_t i = 0; i < m_nChipSlots; ++i)
        if (m_aChip[i].m_nType == 0)
            return i;
    return -1;
}

// The warehouse model's side of item moves: how many units a partial move may carry, and the confirmed
// moves the player data manager applies. A move from the inventory into a store follows the first rule
// (the units are added whatever the target holds of the same item); every other move the second (a
// stack is filled up to its maximum and the rest stays behind).
#include "client/windows/commerce/WareHouseContents.h"

#include "client/world/playerdata/CDataMng.h"

#include <utility>

namespace {

// A position is container plus index, with containers a multiple of 1000 apart: 15 is inventory
// slot 15, 2015 warehouse slot 15, 9015 shared slot 15. Indexes must therefore stay below 1000.
constexpr int32_t kContainerInven = 0;

// An id without table data counts as unstackable, so a slot holding one such unit is already full.
uint32_t MaxStackOf(const cItemData& kSlot)
{
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kSlot.GetId());
    return pInfo != nullptr ? cData_Inven::MaxStack(*pInfo) : 1;
}

// Id and count share the type word, so a new count means packing the word again with the old id;
// the other fields of the record stay.
void SetCount(cItemData& kSlot, uint32_t nCount) { kSlot.m_nType = cItemData::PackType(kSlot.GetId(), nCount); }

// The target took c units: the source loses them (cleared when none remain).
void TakeFromSource(cItemData& kSource, uint32_t c) { kSource.DecreaseCount(c); }

// A copy of the source with c units into an empty target.
void CopyInto(cItemData& kTarget, cItemData& kSource, uint32_t c)
{
    // The copy must come first, since taking the units can clear the source. It also carries over
    // the source's other fields, such as its time words.
    kTarget = kSource;
    SetCount(kTarget, c);
    TakeFromSource(kSource, c);
}

// A record has one set of time words for all its units, so time-limited items do not merge even
// when their ids are equal.
bool Mixes(const cItemData& a, const cItemData& b)
{
    return a.GetId() == b.GetId() && !a.IsTimeLimited() && !b.IsTimeLimited();
}

} // namespace

// ---------------------------------------------------------------- merge counts

uint32_t WareHouseContents::MergeCount(int nStore, int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    // Only reads, so it goes through FindSlot and adds no record to either store.
    const cItemData* pSource = FindSlot(nStore, nIndex);
    if (pSource == nullptr || pSource->m_nType == 0)
        return 0;
    // Integer division cuts the index off: 9003 gives container 9000 and index 3.
    const int32_t nContainer = nTargetPos / 1000 * 1000;
    const int32_t nTarget = nTargetPos % 1000;
    const cItemData* pTarget = nullptr;
    if (nContainer == kContainerInven) {
        pTarget = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nTarget) : nullptr;
        if (pTarget == nullptr)
            return 0;
    } else if (nContainer == kWarehouseBase || nContainer == kShareBase) {
        const int nTargetStore = nContainer == kWarehouseBase ? STORE_WAREHOUSE : STORE_SHARE;
        pTarget = FindSlot(nTargetStore, nTarget);
        // A missing record inside the size is an empty slot and goes on as a null target; outside
        // the size there is no slot to move to.
        if (pTarget == nullptr && (nTarget < 0 || nTarget >= m_akStore[nTargetStore].nSize))
            return 0;
    } else {
        return 0;
    }
    // An empty target takes everything asked for; n is not compared with the source's count or the
    // stack maximum.
    if (pTarget == nullptr || pTarget->m_nType == 0)
        return n;
    if (!Mixes(*pSource, *pTarget))
        return 0;
    const uint32_t nHeld = pTarget->GetCount();
    const uint32_t nMax = MaxStackOf(*pTarget);
    // Keeps the subtraction below from wrapping around when the target is full or over its
    // maximum.
    if (nHeld >= nMax)
        return 0;
    // With maximum 50, 30 held and 25 asked for, 55 exceeds 50 and the answer is 20; with 10 asked
    // for, all 10 fit.
    return nMax < n + nHeld ? nMax - nHeld : n;
}

uint32_t WareHouseContents::GetMergeCountFromWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return MergeCount(STORE_WAREHOUSE, nIndex, nTargetPos, n);
}

uint32_t WareHouseContents::GetMergeCountFromShareWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return MergeCount(STORE_SHARE, nIndex, nTargetPos, n);
}

// ---------------------------------------------------------------- applied moves

cItemData* WareHouseContents::MoveSlot(int32_t nPos)
{
    // Splits the position as MergeCount does, but store slots come from SlotForWrite, so a valid
    // index without a record gets an empty one to write into.
    const int32_t nContainer = nPos / 1000 * 1000;
    const int32_t nIndex = nPos % 1000;
    if (nContainer == kContainerInven)
        return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    if (nContainer == kWarehouseBase)
        return SlotForWrite(STORE_WAREHOUSE, nIndex);
    if (nContainer == kShareBase)
        return SlotForWrite(STORE_SHARE, nIndex);
    return nullptr;
}

void WareHouseContents::ApplyFromInventory(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    // Both pointers are fetched before anything changes. If either position names no slot, the
    // move is dropped whole and neither side is altered.
    cItemData* pSource = MoveSlot(nFrom);
    cItemData* pTarget = MoveSlot(nTo);
    if (pSource == nullptr || pTarget == nullptr || nCount < 0)
        return;
    const auto c = static_cast<uint32_t>(nCount);
    if (pTarget->m_nType != 0) {
        if (!Mixes(*pSource, *pTarget)) {
            // Items that cannot merge trade places as whole records, and nCount plays no part.
            std::swap(*pSource, *pTarget);
            return;
        }
        // No stack maximum is applied here: 30 held plus 25 moved gives 55 even if the maximum is
        // 50.
        SetCount(*pTarget, pTarget->GetCount() + c);
        TakeFromSource(*pSource, c);
        return;
    }
    CopyInto(*pTarget, *pSource, c);
}

void WareHouseContents::ApplyBetween(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    cItemData* pSource = MoveSlot(nFrom);
    cItemData* pTarget = MoveSlot(nTo);
    if (pSource == nullptr || pTarget == nullptr || nCount < 0)
        return;
    const auto c = static_cast<uint32_t>(nCount);
    // An empty target is handled before the stack maximum is looked up, because it has no item id
    // to look up.
    if (pTarget->m_nType == 0) {
        CopyInto(*pTarget, *pSource, c);
        return;
    }
    const uint32_t nMax = MaxStackOf(*pTarget);
    const uint32_t nHeld = pTarget->GetCount();
    // A full stack swaps just like a different item, so moving onto it exchanges the two records
    // instead of doing nothing.
    if (!Mixes(*pSource, *pTarget) || nHeld == nMax) {
        std::swap(*pSource, *pTarget);
        return;
    }
    if (c + nHeld > nMax) {
        // The target takes only nMax - nHeld units. With a source of 40, 30 held, a maximum of 50
        // and 25 moved, the source keeps 40 + 30 - 50 = 20 and the target becomes 50. The source
        // is computed from nHeld, read before the target changes.
        SetCount(*pSource, pSource->GetCount() + nHeld - nMax);
        SetCount(*pTarget, nMax);
    } else {
        // Everything fits: 30 held plus 10 moved gives 40, and a source that had exactly 10 is
        // cleared.
        SetCount(*pTarget, nHeld + c);
        TakeFromSource(*pSource, c);
    }
}

void WareHouseContents::MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    // The arguments are indexes within each container; adding the bases turns them into positions,
    // so 4 and 12 become 4 and 2012. Only the two moves out of the inventory use the rule without
    // a maximum.
    ApplyFromInventory(kContainerInven + nFrom, kWarehouseBase + nTo, nCount);
}

void WareHouseContents::MoveInvenToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    ApplyFromInventory(kContainerInven + nFrom, kShareBase + nTo, nCount);
}

void WareHouseContents::MoveWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    // Source and target lie in the same map, so fetching the target may insert into the map that
    // holds the source.
    ApplyBetween(kWarehouseBase + nFrom, kWarehouseBase + nTo, nCount);
}

void WareHouseContents::MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    // Taking goods out follows the capped rule, so units beyond the bag stack's maximum stay in
    // the warehouse.
    ApplyBetween(kWarehouseBase + nFrom, kContainerInven + nTo, nCount);
}

void WareHouseContents::MoveWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    ApplyBetween(kWarehouseBase + nFrom, kShareBase + nTo, nCount);
}

void WareHouseContents::MoveShareWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    ApplyBetween(kShareBase + nFrom, kShareBase + nTo, nCount);
}

void WareHouseContents::MoveShareWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    ApplyBetween(kShareBase + nFrom, kContainerInven + nTo, nCount);
}

void WareHouseContents::MoveShareWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    ApplyBetween(kShareBase + nFrom, kWarehouseBase + nTo, nCount);
}

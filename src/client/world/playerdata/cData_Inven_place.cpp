// The inventory's changes that place and move items, and the locks by item id and type.
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/GameRules.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>

namespace {

// Places new records and moves units between slots, working on the packed word that holds an
// item's id and count together. MakeItem builds a record and hands it to InitItem, which settles
// the use period, fills existing stacks, then empty open slots, and finally reports the change.
// The move methods only rearrange the slots and report nothing. Locks are kept twice: as position
// locks on the slots that match now, and in the id and type lists, which InitItem consults so that
// slots filled later are locked as well.
constexpr uint8_t kBindOnAcquire = 2;
constexpr uint8_t kRateDefault = 100;
// While one of these windows exists a record keeps the use period it came with.
constexpr int kKeepPeriodWindows[] = {WT_TRADE, WT_PERSON_STORE, WT_UNION_STORE};

bool KeepsPeriod()
{
    if (g_pGameIF == nullptr)
        return false;
    return std::any_of(std::begin(kKeepPeriodWindows), std::end(kKeepPeriodWindows),
                       [](int nType) { return g_pGameIF->GetWindow(nType) != nullptr; });
}

// The use period a new record starts with: not started, the table's length, none, or its end on the
// server clock, by the item's time kind.
void CompleteUsePeriod(cItemData& kItem, const CsItemMng::sINFO& kInfo)
{
    // Set first, because the steps below test for this mark to leave the period of an unstarted
    // item alone.
    if (kInfo.nStartsOnFirstUse != 0)
        kItem.m_nUsePeriod = cItemData::kPeriodNotStarted;
    if (KeepsPeriod())
        return;
    // The table gives minutes and the record holds seconds: 60 minutes become 3600.
    if (kItem.m_nUsePeriod != cItemData::kPeriodNotStarted)
        kItem.m_nUsePeriod = kInfo.nUsePeriodMinutes * 60;
    switch (kInfo.nTimeKind) {
    case 0:
    case 4:
        // Items of these kinds carry no period; -1 replaces even the not-started mark.
        kItem.m_nUsePeriod = -1;
        break;
    case 1:
    case 2:
    case 3:
        // Turns the length into an end time: 3600 at server time 1000000 becomes 1003600. An
        // unstarted period has no end yet, and a length of 0 must stay 0 instead of becoming the
        // present moment.
        if (kItem.m_nUsePeriod != cItemData::kPeriodNotStarted && kItem.m_nUsePeriod != 0)
            kItem.m_nUsePeriod += net::GetGameServerTime();
        break;
    default:
        break;
    }
}

// Packs class and subclass into one number, so class 28 with subclass 5 gives 2805. The lock
// methods must build their keys the same way, or the lists would not match.
int32_t TypeKey(const CsItemMng::sINFO& kInfo) { return kInfo.nClass * 100 + kInfo.nSubClass; }

bool Contains(const std::list<int32_t>& kList, int32_t nValue)
{
    return std::find(kList.begin(), kList.end(), nValue) != kList.end();
}

void SetPositionLock(int32_t nIndex, bool bLock)
{
    if (g_pDataMng == nullptr)
        return;
    if (bLock)
        g_pDataMng->LockPos(nIndex);
    else
        g_pDataMng->UnlockPos(nIndex);
}

} // namespace

uint32_t cData_Inven::InitItem(const cItemData* pItem, uint32_t nCount)
{
    // The 0 returned for a null or unknown item is the same answer as for a complete placement, so
    // it does not prove that anything was placed.
    const CsItemMng::sINFO* pInfo = pItem != nullptr ? FindItemInfo(pItem->GetId()) : nullptr;
    if (pInfo == nullptr)
        return 0;
    cItemData kItem = *pItem;
    CompleteUsePeriod(kItem, *pInfo);
    const uint32_t nItemID = kItem.GetId();
    const uint32_t nMax = MaxStack(*pInfo);
    if (nCount == 0)
        nCount = kItem.GetCount();

    // Time-limited records each keep their own end time and so are never stacked. With a maximum
    // of 100, placing 250 units beside a stack of 70 adds 30 to it and leaves 220 for the loop
    // below, which fills slots with 100, 100 and 20.
    if (!kItem.IsTimeLimited() && nMax > 1) {
        for (int32_t i = 0; IsOpenIndex(i) && nCount > 0; ++i) {
            cItemData& kSlot = m_aSlot[i];
            if (kSlot.m_nType == 0 || kSlot.GetId() != nItemID || kSlot.IsTimeLimited() || kSlot.GetCount() >= nMax)
                continue;
            const uint32_t nAdded = std::min(nCount, nMax - kSlot.GetCount());
            kSlot.m_nType = cItemData::PackType(nItemID, kSlot.GetCount() + nAdded);
            nCount -= nAdded;
        }
    }
    const bool bLocked = Contains(m_kLockedIds, static_cast<int32_t>(nItemID)) || Contains(m_kLockedTypes, TypeKey(*pInfo));
    while (nCount > 0) {
        // Searching from the start each time works because every round fills the slot it found.
        // MaxStack is at least 1, so the remaining count falls each round and the loop ends.
        const int32_t nEmpty = FindEmptySlot(-1);
        if (nEmpty == kNotFound)
            break;
        const uint32_t nPlaced = std::min(nCount, nMax);
        cItemData& kSlot = m_aSlot[nEmpty];
        // The whole record is copied for its period, rate and other fields; the packed word is
        // then rewritten, since the record's own count may differ from the units placed here.
        kSlot = kItem;
        kSlot.m_nType = cItemData::PackType(nItemID, nPlaced);
        if (pInfo->nBindKind == kBindOnAcquire)
            kSlot.m_nBound = 1;
        if (bLocked)
            SetPositionLock(nEmpty, true);
        nCount -= nPlaced;
    }
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(true);
    uint32_t nChanged = nItemID;
    FireGameEvent(kEventItemChanged, &nChanged);
    return nCount;
}

uint32_t cData_Inven::MakeItem(uint32_t nItemID, uint32_t nCount, int32_t nEndTime)
{
    const CsItemMng::sINFO* pInfo = FindItemInfo(nItemID);
    if (pInfo == nullptr)
        return 0;
    cItemData kItem{};
    // The count of 1 makes this a valid record and is also what InitItem places when nCount is 0.
    kItem.m_nType = cItemData::PackType(nItemID, 1);
    kItem.m_nRate = kRateDefault;
    kItem.m_nRenewal = 1;
    kItem.m_nEndTime = nEndTime;
    // Equal bounds leave only one possible rate, which replaces the default of 100. The type
    // ranges below are tested afterwards, so their 0 wins over both.
    if (pInfo->nRateMin == pInfo->nRateMax)
        kItem.m_nRate = pInfo->nRateMin;
    const int32_t nType = pInfo->nClass;
    if ((nType >= 120 && nType <= 127) || (nType >= 28 && nType <= 30))
        kItem.m_nRate = 0;
    return InitItem(&kItem, nCount);
}

void cData_Inven::MoveSlot(int32_t nSource, int32_t nTarget)
{
    cItemData* pSource = GetSlot(nSource);
    cItemData* pTarget = GetSlot(nTarget);
    if (pSource == nullptr || pTarget == nullptr || nSource == nTarget)
        return;
    if (pTarget->m_nType == 0) {
        *pTarget = *pSource;
        *pSource = cItemData{};
        return;
    }
    const CsItemMng::sINFO* pInfo = FindItemInfo(pTarget->GetId());
    // An item the table lacks counts as stacking to 1, so an occupied target is already full and
    // the two slots swap.
    const uint32_t nMax = pInfo != nullptr ? MaxStack(*pInfo) : 1;
    // Items that start on first use merge only when their periods are equal, which keeps a started
    // stack apart from an unstarted one.
    const bool bSamePeriod =
        pInfo == nullptr || pInfo->nStartsOnFirstUse == 0 || pSource->m_nUsePeriod == pTarget->m_nUsePeriod;
    const bool bMerge = bSamePeriod && pSource->GetId() == pTarget->GetId() && !pSource->IsTimeLimited() &&
                        !pTarget->IsTimeLimited() && pTarget->GetCount() < nMax;
    if (!bMerge) {
        std::swap(*pSource, *pTarget);
        return;
    }
    const uint32_t nTotal = pSource->GetCount() + pTarget->GetCount();
    const uint32_t nItemID = pTarget->GetId();
    // With a maximum of 100, moving 30 onto 90 leaves 100 in the target and 20 in the source. A
    // total of exactly 100 goes on below and empties the source.
    if (nTotal > nMax) {
        pTarget->m_nType = cItemData::PackType(nItemID, nMax);
        pSource->m_nType = cItemData::PackType(nItemID, nTotal - nMax);
        return;
    }
    pTarget->m_nType = cItemData::PackType(nItemID, nTotal);
    *pSource = cItemData{};
}

void cData_Inven::SplitSlot(int32_t nSource, int32_t nTarget, uint32_t n)
{
    cItemData* pSource = GetSlot(nSource);
    cItemData* pTarget = GetSlot(nTarget);
    if (pSource == nullptr || pTarget == nullptr || nSource == nTarget || n == 0 || n > pSource->GetCount())
        return;
    // Units of one item never join a slot of another (the target would show a stranger's count).
    if (pTarget->m_nType != 0 && pTarget->GetId() != pSource->GetId())
        return;
    if (pTarget->m_nType == 0) {
        *pTarget = *pSource;
        // The target first takes the source's whole record, then its count is cut to the n units
        // moved.
        pTarget->m_nType = cItemData::PackType(pSource->GetId(), n);
    } else {
        pTarget->m_nType = cItemData::PackType(pTarget->GetId(), pTarget->GetCount() + n);
    }
    pSource->DecreaseCount(n);
}

void cData_Inven::MoveOrSplit(int32_t nSource, int32_t nTarget, uint32_t n)
{
    const cItemData* pSource = GetSlot(nSource);
    if (pSource == nullptr)
        return;
    // Moving the full count goes through MoveSlot, which can also merge or swap; a part of the
    // stack can only be split off.
    if (n == pSource->GetCount())
        MoveSlot(nSource, nTarget);
    else
        SplitSlot(nSource, nTarget, n);
}

// ---------------------------------------------------------------- locks

void cData_Inven::LockSlotsWhere(bool bLock, uint32_t nItemID, int32_t nTypeKey)
{
    // A nonzero id selects slots by id; callers that lock by type pass id 0 so that the key
    // decides. Closed slots are not visited.
    for (int32_t i = 0; IsOpenIndex(i); ++i)
        if (SlotMatches(i, nItemID, nTypeKey))
            SetPositionLock(i, bLock);
}

void cData_Inven::LockItem(uint32_t nItemID)
{
    // Each id is listed once, so a single UnlockItem removes it however often it was locked.
    if (!Contains(m_kLockedIds, static_cast<int32_t>(nItemID)))
        m_kLockedIds.push_back(static_cast<int32_t>(nItemID));
    LockSlotsWhere(true, nItemID, 0);
}

void cData_Inven::UnlockItem(uint32_t nItemID)
{
    auto it = std::find(m_kLockedIds.begin(), m_kLockedIds.end(), static_cast<int32_t>(nItemID));
    if (it != m_kLockedIds.end())
        m_kLockedIds.erase(it);
    LockSlotsWhere(false, nItemID, 0);
}

void cData_Inven::LockItemByType(int32_t nType, int32_t nSubType)
{
    const int32_t nKey = nType * 100 + nSubType;
    if (!Contains(m_kLockedTypes, nKey))
        m_kLockedTypes.push_back(nKey);
    LockSlotsWhere(true, 0, nKey);
}

void cData_Inven::UnlockItemByType(int32_t nType, int32_t nSubType)
{
    const int32_t nKey = nType * 100 + nSubType;
    auto it = std::find(m_kLockedTypes.begin(), m_kLockedTypes.end(), nKey);
    if (it != m_kLockedTypes.end())
        m_kLockedTypes.erase(it);
    // Runs even when the key was not listed, so matching open slots lose their position lock in
    // either case.
    LockSlotsWhere(false, 0, nKey);
}

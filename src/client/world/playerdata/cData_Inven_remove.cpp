// The inventory's changes that take items away: by id or type, from one slot or all of them. They stop
// quietly when the items run out before the count is covered and never go below zero.
#include "client/world/playerdata/cData_Inven.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// Called once DecreaseWhere has emptied a slot, so that its position does not stay locked without
// the item the lock was for.
void UnlockIfLocked(int32_t nIndex)
{
    if (g_pDataMng != nullptr && g_pDataMng->IsLockedPos(nIndex))
        g_pDataMng->UnlockPos(nIndex);
}

void Refresh(bool bQuests)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(bQuests);
}

} // namespace

// Does nothing for a null record or a time group of 0. The record has to come from the loaded item
// table: g_pItemMng is used untested, which holds because FindItemInfo gives a record only while
// the manager exists.
void cData_Inven::StartCooldown(const CsItemMng::sINFO* pInfo)
{
    if (pInfo == nullptr || pInfo->nTimeGroup == 0)
        return;
    if (CsItemMng::sCOOLDOWN* pCooldown = g_pItemMng->GetTimeGroup(*pInfo))
        pCooldown->dLastStart = g_dGameTime;
}

// A nonzero id decides alone and the type key is ignored. With id 0 the key is class * 100 +
// subclass, so class 52 with subclass 3 is 5203; keys stay distinct only while subclasses are
// below 100. The index is not checked here, so callers pass open ones.
bool cData_Inven::SlotMatches(int32_t nIndex, uint32_t nItemID, int32_t nTypeKey) const
{
    const cItemData& kSlot = m_aSlot[nIndex];
    if (kSlot.m_nType == 0)
        return false;
    if (nItemID != 0)
        return kSlot.GetId() == nItemID;
    const CsItemMng::sINFO* pInfo = GetItemTable(nIndex);
    return pInfo != nullptr && pInfo->nClass * 100 + pInfo->nSubClass == nTypeKey;
}

// Takes n items in one pass, lowest slots first. For 12 items and stacks of 5 and 10, the first
// slot is emptied and the second keeps 3. With bSpareBound, bound stacks are passed over and do
// not count toward n. Unlike the Remove methods, it does not call Refresh.
void cData_Inven::DecreaseWhere(uint32_t nItemID, int32_t nTypeKey, uint32_t n, bool bSpareBound)
{
    for (int32_t i = 0; IsOpenIndex(i) && n > 0; ++i) {
        cItemData& kSlot = m_aSlot[i];
        if (!SlotMatches(i, nItemID, nTypeKey) || (bSpareBound && kSlot.m_nBound != 0))
            continue;
        const uint32_t nCount = kSlot.GetCount();
        // A stack of exactly n goes on to the clearing below, so the slot is reset and unlocked; n
        // then becomes 0 and ends the loop.
        if (nCount > n) {
            kSlot.DecreaseCount(n);
            return;
        }
        kSlot = cItemData{};
        UnlockIfLocked(i);
        n -= nCount;
    }
}

void cData_Inven::DecreaseItem(uint32_t nItemID, uint32_t n, bool bStartCooldown, bool bSpareBound)
{
    // The cooldown depends on the item's record alone and starts even if no such item is held.
    if (bStartCooldown)
        StartCooldown(FindItemInfo(nItemID));
    DecreaseWhere(nItemID, 0, n, bSpareBound);
}

void cData_Inven::DecreaseItemByType(int32_t nType, int32_t nSubType, uint32_t n, bool bStartCooldown,
                                     bool bSpareBound)
{
    // Has to run before the removal: the record is found through an item still in the inventory,
    // and the last one may be gone afterwards.
    if (bStartCooldown)
        StartCooldown(GetItemTable(FindItemByType(nType, nSubType)));
    DecreaseWhere(0, nType * 100 + nSubType, n, bSpareBound);
}

void cData_Inven::RemoveItem(uint32_t nItemID, uint32_t n, bool bRefreshQuests)
{
    // Searches again from the first slot after each emptied stack, which no longer matches. The
    // loop ends when n is covered or no stack is left, and the refresh follows either way.
    for (int32_t i = FindItem(nItemID); i != kNotFound && n > 0; i = FindItem(nItemID)) {
        cItemData& kSlot = m_aSlot[i];
        if (kSlot.GetCount() >= n) {
            kSlot.DecreaseCount(n);
            break;
        }
        UnlockItem(nItemID);
        n -= kSlot.GetCount();
        kSlot = cItemData{};
    }
    Refresh(bRefreshQuests);
}

void cData_Inven::RemoveItemByType(int32_t nType, int32_t nSubType, uint32_t n, bool bRefreshQuests)
{
    for (int32_t i = FindItemByType(nType, nSubType); i != kNotFound && n > 0; i = FindItemByType(nType, nSubType)) {
        cItemData& kSlot = m_aSlot[i];
        if (kSlot.GetCount() >= n) {
            // The unlock by type runs while the slot still holds the item, both here for an exact
            // match and below for a smaller stack.
            if (kSlot.GetCount() == n)
                UnlockItemByType(nType, nSubType);
            kSlot.DecreaseCount(n);
            break;
        }
        UnlockItemByType(nType, nSubType);
        n -= kSlot.GetCount();
        kSlot = cItemData{};
    }
    Refresh(bRefreshQuests);
}

// The type key of 0 plays no part for a nonzero id, since SlotMatches then compares ids only.
void cData_Inven::RemoveAllOfItem(uint32_t nItemID, bool bRefreshQuests)
{
    for (int32_t i = 0; IsOpenIndex(i); ++i) {
        if (!SlotMatches(i, nItemID, 0))
            continue;
        UnlockItem(nItemID);
        m_aSlot[i] = cItemData{};
    }
    Refresh(bRefreshQuests);
}

bool cData_Inven::RemoveItemAt(int32_t nIndex, uint32_t nItemID, uint32_t n, bool bRefreshQuests)
{
    cItemData* pSlot = GetSlot(nIndex);
    // All or nothing: taking 5 from a stack of 3 returns false, with the slot unchanged and no
    // refresh.
    if (pSlot == nullptr || pSlot->m_nType == 0 || pSlot->GetId() != nItemID || pSlot->GetCount() < n)
        return false;
    if (pSlot->GetCount() == n) {
        UnlockItem(nItemID);
        *pSlot = cItemData{};
    } else {
        pSlot->DecreaseCount(n);
    }
    Refresh(bRefreshQuests);
    return true;
}

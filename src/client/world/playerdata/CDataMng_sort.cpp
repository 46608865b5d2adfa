// The inventory sort: the wanted order is worked out once, then reached by ordinary item moves, one per
// step of the sort timer, each waiting for the answer to the one before.
#include "client/world/playerdata/CDataMng.h"

#include "base/CsLogFile.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/CCursor.h"
#include "client/world/IWorldHost.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int32_t kMoveWaiting = 100;     // SendItemMove: a move or a lock still waits for the server

// Items whose use period runs per slot keep a slot each.
bool KeepsOwnSlot(const CsItemMng::sINFO& kInfo) { return kInfo.nStartsOnFirstUse == 1; }

} // namespace

void CDataMng::StartSort()
{
    if (!GetWorldHost().IsInventoryShown())
        return;
    if (!m_kSortQueue.empty()) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();

    std::vector<int32_t> kIds;
    const auto nOpen = static_cast<int32_t>(m_kInven.GetOpenSlotCount());
    for (int32_t i = 0; i < nOpen; ++i) {
        const cItemData& kItem = *m_kInven.GetSlot(i);
        const uint32_t nID = kItem.GetId();
        const CsItemMng::sINFO* pInfo = m_kInven.GetItemTable(i);
        if (nID == 0 || pInfo == nullptr)
            continue;
        // An item with a time limit keeps a slot of its own, like one timed per slot.
        if (kItem.IsTimeLimited() || KeepsOwnSlot(*pInfo)) {
            kIds.push_back(static_cast<int32_t>(nID));
            continue;
        }
        if (m_kInven.FindItem(nID) != i)
            continue; // counted at the id's first slot
        const uint32_t nStack = cData_Inven::MaxStack(*pInfo);
        const uint32_t nSlots = (m_kInven.GetCount(nID, true) + nStack - 1) / nStack;
        kIds.insert(kIds.end(), nSlots, static_cast<int32_t>(nID));
    }
    std::stable_sort(kIds.begin(), kIds.end());
    m_kSortQueue.assign(kIds.begin(), kIds.end());
    m_nSortDest = 0;
    if (!m_kSortQueue.empty())
        GetWorldHost().SetInventoryWindowsEnabled(false);
    m_kSort.Reset();
}

void CDataMng::SortStep()
{
    while (!m_kSortQueue.empty()) {
        const int32_t nSrc = FindSortSource(m_kSortQueue.front());
        if (nSrc != cData_Inven::kNotFound) {
            const int32_t nResult = SendItemMove(nSrc, m_nSortDest, 0);
            if (nResult == 0)
                return;
            WriteTextLog(g_pCriticalLog, L"인벤정렬실패 : Src = %d, Dest = %d, Max = %d, ErrCode = %d", nSrc,
                         m_nSortDest, static_cast<int32_t>(m_kInven.GetOpenSlotCount()), nResult);
            // A waiting move is tried again at the next step; any other refusal would repeat for ever.
            if (nResult != kMoveWaiting)
                ClearSort();
            return;
        }
        m_kSortQueue.pop_front();
        if (m_kSortQueue.empty()) {
            ClearSort();
            return;
        }
        ++m_nSortDest;
    }
}

int32_t CDataMng::FindSortSource(int32_t nItemID) const
{
    const auto nID = static_cast<uint32_t>(nItemID);
    const int32_t nSrc = m_kInven.FindItemBackward(m_nSortDest, nID);
    const cItemData* pDest = m_kInven.GetSlot(m_nSortDest);
    const CsItemMng::sINFO* pInfo = m_kInven.GetItemTable(m_nSortDest);
    if (pDest == nullptr || pInfo == nullptr || pDest->GetId() != nID)
        return nSrc;
    const bool bFull = pDest->GetCount() == cData_Inven::MaxStack(*pInfo);
    const bool bRunning = KeepsOwnSlot(*pInfo) && pDest->m_nUsePeriod != cItemData::kPeriodNotStarted;
    return bFull || pDest->IsTimeLimited() || bRunning ? cData_Inven::kNotFound : nSrc;
}

void CDataMng::ClearSort()
{
    m_kSortQueue.clear();
    m_nSortDest = 0;
    GetWorldHost().SetInventoryWindowsEnabled(true);
}

// The warehouse sorts: the wanted order is worked out once, then reached by ordinary item moves, one per
// step of the store's cSort timer, each waiting for the answer to the one before.
#include "client/windows/commerce/WareHouseContents.h"

#include "base/CsLogFile.h"
#include "client/ui/CCursor.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr wchar_t kSortFailure[] = L"창고정렬실패 : Src = %d, Dest = %d, Max = %d, ErrCode = %d";

// How many units one slot holds of an item; 0 for an item the table lacks.
uint32_t MaxStackOf(uint32_t nItemID)
{
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(nItemID);
    return pInfo != nullptr ? cData_Inven::MaxStack(*pInfo) : 0;
}

} // namespace

void WareHouseContents::SetSortTime(double dTime)
{
    for (sSTORE& kStore : m_akStore)
        kStore.kTiming.dLastStart = dTime;
}

void WareHouseContents::HoldWindow()
{
    if (cBaseWindow* pWindow = cGameInterface::OpenWindowSafe(kWindowType, 0, 0, false))
        pWindow->SetEnableWindow(false);
}

void WareHouseContents::StartSort(int nStore)
{
    if (!cGameInterface::IsShowWindowSafe(kWindowType))
        return;
    sSTORE& kStore = m_akStore[nStore];
    if (!kStore.kQueue.empty()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();

    std::vector<int32_t> kIds;
    for (int i = 0; i < kStore.nSize; ++i) {
        const cItemData* pSlot = FindSlot(nStore, i);
        const uint32_t nID = pSlot != nullptr ? pSlot->GetId() : 0;
        if (nID == 0)
            continue;
        const uint32_t nStack = MaxStackOf(nID);
        // An expired item (and one the table lacks) keeps a slot of its own.
        if (pSlot->IsTimeLimited() || nStack == 0) {
            kIds.push_back(static_cast<int32_t>(nID));
            continue;
        }
        if (std::find(kIds.begin(), kIds.end(), static_cast<int32_t>(nID)) != kIds.end())
            continue;
        const uint32_t nTotal = GetItemCount(nStore, nID);
        const uint32_t nStacks = nTotal / nStack + (nTotal % nStack > 0 ? 1 : 0);
        kIds.insert(kIds.end(), nStacks, static_cast<int32_t>(nID));
    }
    std::stable_sort(kIds.begin(), kIds.end());
    kStore.kQueue.assign(kIds.begin(), kIds.end());
    m_nSortDest = 0;
    if (nStore == STORE_WAREHOUSE && !kStore.kQueue.empty())
        HoldWindow();
    kStore.kStep.Reset();
}

void WareHouseContents::Update(float)
{
    for (int nStore : {STORE_WAREHOUSE, STORE_SHARE}) {
        sSTORE& kStore = m_akStore[nStore];
        if (!kStore.kQueue.empty() && kStore.kStep.Tick())
            SortStep(nStore);
    }
}

void WareHouseContents::SortStep(int nStore)
{
    sSTORE& kStore = m_akStore[nStore];
    if (nStore == STORE_SHARE && !kStore.kQueue.empty())
        HoldWindow();
    while (!kStore.kQueue.empty()) {
        const auto nID = static_cast<uint32_t>(kStore.kQueue.front());
        int nSource = FindLastSlotOf(nStore, m_nSortDest, nID);
        // The destination is done with this entry once it holds a full stack or an expired item of it.
        const cItemData* pDest = FindSlot(nStore, m_nSortDest);
        if (pDest != nullptr && pDest->m_nType != 0 && pDest->GetId() == nID &&
            (pDest->GetCount() == MaxStackOf(nID) || pDest->IsTimeLimited()))
            nSource = kNoSlot;
        if (nSource != kNoSlot) {
            const int32_t nResult = g_pDataMng != nullptr
                                        ? g_pDataMng->SendItemMove(kStore.nBase + nSource, kStore.nBase + m_nSortDest, 0)
                                        : -1;
            if (nResult == 0)
                return;
            WriteTextLog(g_pCriticalLog, kSortFailure, nSource, m_nSortDest, kStore.nSize, nResult);
            // A move that still waits for its answer is tried again at the next step; any other refusal
            // would repeat for ever with the window held, so the sort gives up.
            if (nResult != kMoveWaiting)
                EndSort(nStore);
            return;
        }
        kStore.kQueue.pop_front();
        if (kStore.kQueue.empty()) {
            EndSort(nStore);
            return;
        }
        ++m_nSortDest;
    }
}

void WareHouseContents::EndSort(int nStore)
{
    m_akStore[nStore].kQueue.clear();
    m_nSortDest = 0;
    if (cGameInterface::IsShowWindowSafe(kWindowType))
        g_pGameIF->GetWindow(kWindowType)->SetEnableWindow(true);
}

// The flag (1 finished, 0 given up) changes nothing of the ending.
void WareHouseContents::EndWarehouseSort(int) { EndSort(STORE_WAREHOUSE); }

void WareHouseContents::EndShareWarehouseSort(int) { EndSort(STORE_SHARE); }

// The egg trade model's records: the registered item, the locked bag positions, the scan results and
// the bag windows' enable flags.
#include "client/windows/character/OvrelContents.h"

#include "client/network/ItemPayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// The scan window's result cells: 32 x 32, 49 pixels apart.
constexpr int kResultLeft = 14;
constexpr int kResultTop = 163;
constexpr int kResultPitch = 49;
constexpr int kResultSize = 32;

} // namespace

OvrelContents::OvrelContents()
{
    // The cells run left to right before any early return, so they are placed even without an
    // event manager. Cell 3, for example, spans x 161 to 193 and y 163 to 195.
    for (int i = 0; i < kResultCount; ++i) {
        sRESULT& kResult = m_akResults[static_cast<size_t>(i)];
        kResult.kRect = {kResultLeft + kResultPitch * i, kResultTop, kResultLeft + kResultPitch * i + kResultSize,
                         kResultTop + kResultSize};
    }
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(net::GE_EGG_SCAN_ENTRY, this, &OvrelContents::OnScanEntry);
    g_pGameEventMng->AddEvent(net::GE_EGG_SCAN_BEGIN, this, &OvrelContents::OnScanBegin);
    g_pGameEventMng->AddEvent(net::GE_EGG_SOLD, this, &OvrelContents::OnSold);
}

OvrelContents::~OvrelContents()
{
    // The handlers were registered with this object as owner; they must go with it, or a later
    // event would call into a destroyed model.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    m_pCommunity.reset();
    RemoveAllObservers();
}

bool OvrelContents::ConnectContents(ContentsSystem* pRegistry)
{
    // A repeated call replaces the earlier view, and the view is made even when the registry is
    // null and the result is false.
    m_pCommunity = std::make_unique<AdaptCommunityContesnt>();
    return pRegistry != nullptr && m_pCommunity->SetContents(pRegistry->GetContents(CONTENTS_COMMUNITY));
}

// --- the registered item ---

void OvrelContents::SetRegisteredCount(uint32_t nCount)
{
    // Id and count share m_nType, so the id is read back and packed again with the new count; the
    // other fields stay.
    m_kRegistered.m_nType = cItemData::PackType(m_kRegistered.GetId(), nCount);
}

void OvrelContents::CopyFromInventory(int32_t nIndex)
{
    // Emptied first, so a missing data manager or slot leaves no trace of the item registered
    // before.
    m_kRegistered = cItemData{};
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    if (pSlot != nullptr)
        m_kRegistered = *pSlot;
}

// --- locks ---

void OvrelContents::Lock(int32_t& nStored, int32_t nIndex)
{
    // An index already stored is overwritten without being unlocked, so an earlier lock has to be
    // released through Unlock first.
    nStored = nIndex;
    if (g_pDataMng != nullptr)
        g_pDataMng->LockPos(CDataMng::kPosInven + nIndex);
}

void OvrelContents::Unlock(int32_t& nStored)
{
    // Without this test, -1 would be added to kPosInven and address the position just before the
    // bag.
    if (nStored == kNoLock)
        return;
    if (g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(CDataMng::kPosInven + nStored);
    // Forgotten even without a data manager, which makes a second call harmless.
    nStored = kNoLock;
}

// --- results ---

OvrelContents::sRESULT OvrelContents::GetResult(int i) const
{
    if (i < 0 || i >= kResultCount)
        return sRESULT{};
    return m_akResults[static_cast<size_t>(i)];
}

cItemData* OvrelContents::GetResultItem(int i)
{
    if (i < 0 || i >= kResultCount)
        return nullptr;
    // Points into the array, so a later StoreResult or ClearResults changes the item under the
    // caller.
    return &m_akResults[static_cast<size_t>(i)].kItem;
}

void OvrelContents::ClearResults()
{
    for (sRESULT& kResult : m_akResults)
        kResult.kItem = cItemData{};
}

void OvrelContents::StoreResult(const cItemData& kItem)
{
    for (sRESULT& kResult : m_akResults) {
        if (kResult.kItem.m_nType == 0) {
            kResult.kItem = kItem;
            return;
        }
    }
    // Only the items move, since each rectangle belongs to its cell. With A B C D E stored, F
    // leaves B C D E F.
    for (size_t i = 1; i < m_akResults.size(); ++i)
        m_akResults[i - 1].kItem = m_akResults[i].kItem;
    m_akResults.back().kItem = kItem;
}

// --- the bags ---

void OvrelContents::SetInventoryEnabled(bool bEnable)
{
    if (g_pDataMng == nullptr)
        return;
    const auto nPages = static_cast<int>(g_pDataMng->GetInven().GetPageCount());
    // Pages are window sub-ids from 0, and MAX_SUB_ID itself is still a valid one.
    for (int nPage = 0; nPage < nPages && nPage <= cGameInterface::MAX_SUB_ID; ++nPage) {
        if (auto* pBag = cGameInterface::GetShownWindowSafe<cBaseWindow>(WT_INVENTORY, nPage))
            pBag->SetEnableWindow(bEnable);
    }
}

// The partner storage window's grid: its cells, their layout for the filter, order and search, and the
// grid's events (show, tooltip, drag and drop, right click).
#include "client/windows/character/CPelkoArchiveViewer.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/cGridListBox.h"
#include "client/windows/character/CPelkoIncubatorViewer.h"
#include "client/windows/character/CPelkoInfoViewer.h"
#include "client/windows/character/PelkoArchiveCell.h"

#include <algorithm>
#include <set>

namespace {

// Builds the grid's cells and decides which storage slot each one stands for. BuildGrid creates
// the cells once the storage has arrived, and RefreshGrid lays the same cells out again for the
// content's filter, search and order. The link between a cell and its slot is the SlotInfo in its
// user data, which every event handler reads through EnabledInfo, so a disabled cell reacts to
// nothing. Dragging is split between OnGridPress, which records the source, and OnGridRelease,
// which records the target and has the content carry out the move.
constexpr char kSlotTexture[] = "TacticsHouse\\Storage_slot.tga";
constexpr char kLockTexture[] = "TacticsHouse\\Storage_lock.tga";
constexpr char kGrowthTexture[] = "TacticsHouse\\Storage_growth.tga";
constexpr int kLockWidth = 24;
constexpr int kLockHeight = 34;
constexpr CsPoint kBuildLockAt{12, 7};
// Centres the lock in a 54 pixel cell: (54 - 24) / 2 = 15 and (54 - 34) / 2 = 10.
constexpr CsPoint kLayoutLockAt{15, 10};
constexpr int kIconSize = 40;
// Must match the position of the empty-first entry in the sort list, as the list's index is the
// order the content returns.
constexpr int kSortEmptyFirst = 3;

using SlotInfo = CPelkoArchiveViewer::SlotInfo;

// Null for a missing cell and for one whose user data is absent or of another type.
const SlotInfo* InfoOf(const cGridListBoxItem* pCell)
{
    return pCell != nullptr ? dynamic_cast<const SlotInfo*>(pCell->GetUserData()) : nullptr;
}

// An enabled cell's slot record; null for a disabled cell or one without a record.
const SlotInfo* EnabledInfo(const void* pArgument)
{
    // The cast from void is unchecked, so this may only be used for events whose argument is a
    // grid cell.
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    return pCell != nullptr && pCell->m_bEnable ? InfoOf(pCell) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- cells

void CPelkoArchiveViewer::BuildGrid()
{
    if (m_pGrid == nullptr || m_kContents == nullptr)
        return;
    if (m_pInfoView != nullptr)
        m_pInfoView->Refresh();
    // Starts from an empty grid, so a repeated storage-ready notification doesn't double the
    // cells.
    m_pGrid->RemoveAllItem();
    const int nOpened = m_kContents->GetOpenedSlotCount();
    for (int nIndex = 0; nIndex < m_kContents->GetMaxSlots(); ++nIndex) {
        auto* pCell = new PelkoArchiveCell(nIndex, m_nCellW, m_nCellH);
        pCell->AddPicture(kSlotTexture, 0, 0, m_nCellW, m_nCellH);
        // Opened slots come first: with 30 opened, cells 0 to 29 are open and those from 30 on get
        // the lock.
        const bool bOpen = nIndex < nOpened;
        if (!bOpen)
            pCell->AddPicture(kLockTexture, kBuildLockAt.x, kBuildLockAt.y, kLockWidth, kLockHeight);
        pCell->SetUserData(new SlotInfo(nIndex, bOpen));
        m_pGrid->AddItem(pCell);
        if (m_kContents->FindStorageSlot(nIndex) != nullptr)
            DrawSlotPartner(pCell, nIndex);
    }
    RefreshCounters();
    m_kContents->ShowInfoTab();
    ShowView(m_pInfoView);
}

// Adds pictures without removing old ones, so the cell must be freshly created or cleared. It
// leaves the cell as it is when the slot, its partner or the partner's record is missing.
void CPelkoArchiveViewer::DrawSlotPartner(cGridListBoxItem* pCell, int nIndex)
{
    auto* pArchiveCell = dynamic_cast<PelkoArchiveCell*>(pCell);
    const CPelkoArchiveContents::sStorageSlot* pSlot =
        m_kContents != nullptr ? m_kContents->FindStorageSlot(nIndex) : nullptr;
    if (pArchiveCell == nullptr || pSlot == nullptr || pSlot->pInfo == nullptr || pSlot->pInfo->nBaseEvoUnit == 0)
        return;
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), pSlot->pInfo->nBaseEvoUnit) : nullptr;
    if (pCreature == nullptr)
        return;
    // Centres the 40 pixel icon: (54 - 40) / 2 = 7 on both axes. The grade frame and the growth
    // mark use the same square and are added after the icon.
    const int x = (m_nCellW - kIconSize) / 2;
    const int y = (m_nCellH - kIconSize) / 2;
    if (g_pModelTable != nullptr)
        pArchiveCell->AddPicture(g_pModelTable->GetSmallIconPath(pCreature->nModelId).c_str(), x, y, kIconSize,
                                 kIconSize, nullptr, false);
    if (const char* pcGrade = GetGradeTexture(pSlot->pInfo->nLevel))
        pArchiveCell->AddPicture(pcGrade, x, y, kIconSize, kIconSize);
    if (pSlot->bInIncubator != 0)
        pArchiveCell->AddPicture(kGrowthTexture, x, y, kIconSize, kIconSize);
}

void CPelkoArchiveViewer::RefreshGrid()
{
    if (m_pGrid == nullptr || m_kContents == nullptr)
        return;
    // With a filter only the matches count; otherwise every slot does. A search text doesn't lower
    // the count, but LayoutCells then doesn't use it.
    const int nCount = m_kContents->GetFilter() != 0 ? static_cast<int>(m_kContents->GetSortedView().size())
                                                     : m_kContents->GetMaxSlots();
    LayoutCells(nCount);
    // Enabled cells first, each group in its order.
    m_pGrid->SortEnableItem();
    RefreshCounters();
    if (m_pInfoView != nullptr)
        m_pInfoView->Refresh();
}

void CPelkoArchiveViewer::LayoutCells(int nCount)
{
    if (m_pGrid == nullptr || m_kContents == nullptr)
        return;
    const int nOpened = m_kContents->GetOpenedSlotCount();
    std::set<int> kFree; // the storage indexes no partner cell took
    for (int i = 0; i < m_pGrid->GetItemCount(); ++i)
        kFree.insert(i);
    for (cGridListBoxItem* pCell : m_pGrid->GetItemList()) {
        auto* pArchiveCell = dynamic_cast<PelkoArchiveCell*>(pCell);
        if (pArchiveCell == nullptr)
            continue;
        pArchiveCell->Clear();
        const bool bOpen = pCell->m_nID < nOpened;
        // Index 0 is only a filler. The cell is disabled below, so no event reads it before a
        // later step gives the cell a real slot.
        pCell->SetUserData(new SlotInfo(0, bOpen));
        pArchiveCell->AddPicture(kSlotTexture, 0, 0, m_nCellW, m_nCellH);
        if (!bOpen)
            pArchiveCell->AddPicture(kLockTexture, kLayoutLockAt.x, kLayoutLockAt.y, kLockWidth, kLockHeight);
        pCell->m_bEnable = false;
    }

    const int nSort = m_kContents->GetSortOrder();
    // With empty slots first, the partners go to the end of the opened cells: 30 opened and 12
    // stored start them at 18 and fill 18 to 29. The lower bound of 0 covers a stored count above
    // the opened one.
    int nNext = nSort == kSortEmptyFirst ? std::max(nOpened - m_kContents->GetStoredCount(), 0) : 0;
    for (const auto& kEntry : m_kContents->GetSortedView()) {
        const int nIndex = kEntry.second.nIndex;
        // Order 0 leaves a partner at its own storage index; the other orders pack the partners
        // one after another.
        const int nPosition = nSort == 0 ? nIndex : nNext++;
        cGridListBoxItem* pCell = m_pGrid->GetItemFormIndex(nPosition);
        if (pCell == nullptr)
            continue;
        // The slot index comes from the partner but the open flag from the cell, since a lock
        // belongs to the position. The old record is read before SetUserData replaces it.
        pCell->SetUserData(new SlotInfo(nIndex, InfoOf(pCell) != nullptr && InfoOf(pCell)->bOpen != 0));
        pCell->m_bEnable = true;
        DrawSlotPartner(pCell, nIndex);
        kFree.erase(nIndex);
    }

    // Without a filter or a search every cell below the count shows a slot: the empty ones take the
    // storage indexes left, in order.
    if (m_kContents->GetSearchText().empty() && m_kContents->GetFilter() == 0) {
        int nPosition = 0;
        for (cGridListBoxItem* pCell : m_pGrid->GetItemList()) {
            if (nPosition >= nCount)
                break;
            const bool bOpen = InfoOf(pCell) != nullptr && InfoOf(pCell)->bOpen != 0;
            if (nSort == 0) {
                pCell->SetUserData(new SlotInfo(nPosition, bOpen));
                pCell->m_bEnable = true;
            } else if (!pCell->m_bEnable && !kFree.empty()) {
                // Hands out the lowest index left. With five opened slots, partners in 0 and 2 and
                // empty slots first, the partners sit at positions 3 and 4, and positions 0, 1 and
                // 2 take indexes 1, 3 and 4. A drop on an empty cell thus still names a real slot.
                pCell->SetUserData(new SlotInfo(*kFree.begin(), bOpen));
                kFree.erase(kFree.begin());
                pCell->m_bEnable = true;
            }
            ++nPosition;
        }
    }
    // A selected cell may now stand for another slot, so the selection is dropped and the main
    // partner's information is asked for.
    m_pGrid->ReleaseSelect();
    m_kContents->ShowMainPelkoInfo();
}

// ---------------------------------------------------------------- grid events

void CPelkoArchiveViewer::OnGridClick(UI::UIEventMng*, void* pArgument)
{
    // A locked cell passes kNone instead of its index, so no partner is named.
    const SlotInfo* pInfo = EnabledInfo(pArgument);
    if (pInfo != nullptr && m_kContents != nullptr)
        m_kContents->ShowStoragePelkoInfo(pInfo->bOpen != 0 ? pInfo->nIndex : CPelkoArchiveContents::kNone);
}

void CPelkoArchiveViewer::OnGridPress(UI::UIEventMng*, void* pArgument)
{
    const SlotInfo* pInfo = EnabledInfo(pArgument);
    // Arming comes last in the chain, so a disabled or locked cell can't start a drag. The press
    // that arms ends here, and only a later one goes on to pick the partner up.
    if (pInfo == nullptr || pInfo->bOpen == 0 || m_kContents == nullptr || ArmArchiveDrag(*m_kContents))
        return;
    const int nIndex = pInfo->nIndex;
    const CPelkoArchiveContents::sStorageSlot* pSlot = m_kContents->FindStorageSlot(nIndex);
    // An empty slot has nothing to carry, and a partner in the incubator can't be dragged out of
    // its cell.
    if (pSlot == nullptr || pSlot->pInfo == nullptr || pSlot->bInIncubator != 0)
        return;
    HoldArchivePelko(*m_kContents, static_cast<uint32_t>(m_kContents->GetStoragePelkoModelKey(nIndex)), nIndex,
                     CPelkoArchiveContents::SELECT_SRC_STORAGE, nIndex);
}

void CPelkoArchiveViewer::OnGridRelease(UI::UIEventMng*, void* pArgument)
{
    const SlotInfo* pInfo = EnabledInfo(pArgument);
    if (pInfo == nullptr || m_kContents == nullptr)
        return;
    // A locked cell is no target, so the pending move is given up.
    if (pInfo->bOpen == 0) {
        m_kContents->ClearSelection();
        return;
    }
    // The target must be recorded before the move is applied. Without an armed drag the release is
    // a plain click and moves nothing.
    if (m_kContents->IsDragArmed()) {
        m_kContents->SetSelection(CPelkoArchiveContents::SELECT_DST_STORAGE, pInfo->nIndex);
        m_kContents->ApplyPendingMove();
    }
    m_kContents->SetDragArmed(false);
}

void CPelkoArchiveViewer::OnGridHover(UI::UIEventMng*, void* pArgument)
{
    const SlotInfo* pInfo = EnabledInfo(pArgument);
    // The tooltip is asked for by the index shifted by kStorageSlotBase, not by the bare storage
    // index.
    if (pInfo != nullptr && pInfo->bOpen != 0 && m_kContents != nullptr)
        m_kContents->ShowPelkoTooltip(2, pInfo->nIndex + CPelkoArchiveContents::kStorageSlotBase);
}

void CPelkoArchiveViewer::OnGridRightClick(UI::UIEventMng*, void* pArgument)
{
    const SlotInfo* pInfo = EnabledInfo(pArgument);
    if (pInfo == nullptr || m_kContents == nullptr)
        return;
    // On a locked cell the click asks to use a slot expansion item. On an opened one the visible
    // view decides: the incubator view toggles the partner's incubation, the information view
    // moves it to the party.
    if (pInfo->bOpen == 0)
        m_kContents->UseSlotExpansionItem(pInfo->nIndex);
    else if (m_pCurView != nullptr && m_pCurView == static_cast<PelkoArchiveSubViewer*>(m_pIncubatorView))
        m_kContents->ToggleStoragePelkoIncubator(pInfo->nIndex);
    else if (m_pCurView != nullptr && m_pCurView == static_cast<PelkoArchiveSubViewer*>(m_pInfoView))
        m_kContents->MoveStoragePelkoToParty(pInfo->nIndex);
}

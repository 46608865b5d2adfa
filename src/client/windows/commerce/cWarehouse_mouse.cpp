// The warehouse window's mouse: the pickers first, the scroll bar, the close and sort buttons, the slot
// states of both grids with the tooltips, the drags, the pick-up and the take-out.
#include "client/windows/commerce/cWarehouse.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/commerce/ItemSlotPass.h"
#include "client/windows/commerce/ItemTooltips.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"

#include <array>

namespace {

// Turns mouse input over both grids into sorts, tooltips, drags, stack splits and take-outs.
// Update_ForMouse offers the input to the pickers, the base window, the scroll bar, the buttons
// and at last the slots, and stops at the first one that takes it. UpdateSlots keeps the pressed
// states in the slot rectangles, and StartDrag and the button-up handlers act on them later. A
// pick-up moves no item: it loads the cursor or opens a picker, while a take-out goes straight to
// g_pDataMng.
constexpr int kClicked = 4;
// 70 + 14 = 84 slots: 0 to 69 are the visible warehouse slots, 70 to 83 the shared ones.
constexpr int kSequence = cWarehouse::kVisibleSlots + cWarehouse::kShareSlots;

} // namespace

int cWarehouse::Update_ForMouse()
{
    // The pickers are drawn over the window, so they get the input first; a nonzero result keeps
    // it from the window below.
    for (int nPicker : {kWarehousePicker, kSharePicker}) {
        if (const int nResult = cSeparate::UpdateInstanceMouse(kWindowType, nPicker); nResult != 0)
            return nResult;
    }
    const int nResult = cBaseWindow::Update_ForMouse();
    // From here on each exit returns the base window's nonzero result, whichever control took the
    // input.
    if (nResult == 0)
        return 0;
    if (m_pScroll != nullptr && m_pScroll->Update_ForMouse() != 0)
        return nResult;
    if (ItemWindowMouse::UpdateCloseButton(m_pClose, *this))
        return nResult;
    for (cButton* pButton : {m_pSort, m_pShareSort}) {
        const int nButton = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        if (nButton == kClicked && m_kContents != nullptr) {
            if (pButton == m_pSort)
                m_kContents->SortWarehouse();
            else
                m_kContents->SortShareWarehouse();
            // One call follows either sort. UpdateSortButtons reads both timings, so both buttons
            // are held back afterwards.
            m_kContents->SetSortTime(g_dGameTime);
        }
        // Any nonzero button result ends the pass, not just a click, so a press on a button cannot
        // also start moving the window.
        if (nButton != 0)
            return nResult;
    }
    // The window is moved only from a place without a slot; on a slot the same gesture drags an
    // item.
    if (!UpdateSlots())
        BeginMoveWindow();
    return nResult;
}

void cWarehouse::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    // The pointer can leave a pressed slot and the window between two slot passes, so the drag is
    // started from here too.
    StartDrag();
}

cWarehouse::sHIT cWarehouse::SlotOfSequence(int n)
{
    // With the scroll position at 3, n = 9 gives warehouse index 30, and n = 75 gives shared index
    // 5. The caller must keep n within 0 to kSequence - 1, as nothing is checked here.
    if (n < kVisibleSlots)
        return {WareHouseContents::STORE_WAREHOUSE, WarehouseIndexOf(n), &m_aSlot[static_cast<size_t>(n)]};
    const int j = n - kVisibleSlots;
    return {WareHouseContents::STORE_SHARE, j, &m_aShareSlot[static_cast<size_t>(j)]};
}

bool cWarehouse::UpdateSlots()
{
    if (g_pCursor == nullptr)
        return false;
    const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
    const int nState = g_pCursor->GetButtonState();
    // This comes before the slot pass because it needs the pressed state left by an earlier pass,
    // which the update below may change.
    if (nState == CCursor::PRIMARY_HELD)
        StartDrag();
    std::array<sSLOT_RECT*, kSequence> apSlots{};
    for (int n = 0; n < kSequence; ++n)
        apSlots[static_cast<size_t>(n)] = SlotOfSequence(n).pSlot;
    // The pass gets rectangles without items, so bHit says nothing about whether the slot holds
    // one.
    const bool bHit = ItemSlotPass::Update(apSlots, kPoint, nState);

    // The first slot under the pointer holding an item shows it; only warehouse items are compared.
    const int nSizes[] = {m_kContents != nullptr ? m_kContents->GetWarehouseSize() : 0,
                          m_kContents != nullptr ? m_kContents->GetShareWarehouseSize() : 0};
    const CsPoint kRoot = GetRootClient();
    for (int n = 0; n < kSequence; ++n) {
        const sHIT kHit = SlotOfSequence(n);
        const cItemData* pItem = ItemAt(kHit.nStore, kHit.nIndex);
        if (pItem == nullptr || !kHit.pSlot->PtInRect(kPoint.x, kPoint.y))
            continue;
        const bool bWarehouse = kHit.nStore == WareHouseContents::STORE_WAREHOUSE;
        const CsPoint kAt{kRoot.x + kHit.pSlot->left, kRoot.y + kHit.pSlot->top};
        // nSizes is indexed by the store number, 0 for the warehouse and 1 for the shared one.
        // With a size of 70, an item at index 70 gives 1 and one at index 69 gives 0.
        const int nClosed = kHit.nIndex >= nSizes[kHit.nStore] ? 1 : 0;
        auto* pShown = const_cast<cItemData*>(pItem);
        if (bWarehouse)
            ItemTooltips::ShowWithWorn(kAt, kSlotSize, kWindowType, nClosed, pShown);
        else
            ItemTooltips::Show(kAt, kSlotSize, kWindowType, nClosed, pShown);
        break;
    }
    return bHit;
}

void cWarehouse::StartDrag()
{
    if (!ItemWindowMouse::CanStartDrag())
        return;
    const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
    int nStore = -1;
    for (int n = 0; n < kSequence; ++n) {
        const sHIT kHit = SlotOfSequence(n);
        // The first pressed item of each grid; a pointer still inside leaves that grid alone.
        if (kHit.nStore == nStore || kHit.pSlot->nState != ItemSlotPass::kPrimaryPressed ||
            ItemAt(kHit.nStore, kHit.nIndex) == nullptr)
            continue;
        // The grid is noted before the pointer test. If warehouse slot 12 is pressed with the
        // pointer still inside, the other warehouse slots are passed over and the search goes on
        // at n = 70.
        nStore = kHit.nStore;
        if (kHit.pSlot->PtInRect(kPoint.x, kPoint.y))
            continue;
        PickUp(kHit);
        return;
    }
}

void cWarehouse::PickUp(const sHIT& kHit)
{
    const cItemData* pItem = ItemAt(kHit.nStore, kHit.nIndex);
    if (pItem == nullptr || g_pDataMng == nullptr || g_pCursor == nullptr)
        return;
    // A locked position still waits for an earlier request, so its item can be neither dragged nor
    // split.
    if (ItemWindowMouse::RefuseLocked(Position(kHit.nStore, kHit.nIndex)))
        return;
    const int nCount = static_cast<int>(pItem->GetCount());
    if (ItemWindowMouse::WantsSplit(*pItem)) {
        const CsPoint kRoot = GetRootClient();
        // The store number doubles as the picker's sub id, so each store has a picker of its own.
        cSeparate::NewInstance(kWindowType, kHit.nStore, kRoot.x + kHit.pSlot->left, kRoot.y + kHit.pSlot->top, 1,
                               nCount, kHit.pSlot, kHit.nIndex);
        return;
    }
    const int nKind =
        kHit.nStore == WareHouseContents::STORE_WAREHOUSE ? CCursor::ICON_WAREHOUSE : CCursor::ICON_SHARED_WAREHOUSE;
    // The cursor gets the index within the store, not the full position; OnDropIcon adds the
    // container from the icon kind.
    g_pCursor->SetIcon(nKind, kHit.nIndex, nCount, kHit.pSlot);
    // A split picker still open for this store is removed, so it does not stay beside the new
    // drag.
    cSeparate::DeleteInstanceOf(kWindowType, kHit.nStore);
}

bool cWarehouse::OnLButtonUp(CsPoint kPos)
{
    const CsPoint kPoint = MousePosToWindowPos(kPos.x, kPos.y);
    bool bUsed = false;
    for (int n = 0; n < kSequence; ++n) {
        const sHIT kHit = SlotOfSequence(n);
        // Press and release must meet on the same slot: pressed on slot 3 and released over slot
        // 4, nothing is picked up.
        if (kHit.pSlot->nState == ItemSlotPass::kPrimaryPressed && kHit.pSlot->PtInRect(kPoint.x, kPoint.y) &&
            ItemAt(kHit.nStore, kHit.nIndex) != nullptr) {
            bUsed = true;
            if (ItemWindowMouse::RefuseLocked(Position(kHit.nStore, kHit.nIndex))) {
                ItemSlotPass::Reset(*kHit.pSlot);
                return true;
            }
            PickUp(kHit);
        }
        // Slots that were not hit are reset as well, so no old press is left for StartDrag to
        // find.
        ItemSlotPass::Reset(*kHit.pSlot);
    }
    return bUsed;
}

bool cWarehouse::OnRButtonUp(CsPoint kPos)
{
    const CsPoint kPoint = MousePosToWindowPos(kPos.x, kPos.y);
    bool bUsed = false;
    for (int n = 0; n < kSequence; ++n) {
        const sHIT kHit = SlotOfSequence(n);
        if (kHit.pSlot->nState == ItemSlotPass::kSecondaryPressed && kHit.pSlot->PtInRect(kPoint.x, kPoint.y) &&
            ItemAt(kHit.nStore, kHit.nIndex) != nullptr && g_pDataMng != nullptr) {
            bUsed = true;
            const int32_t nPos = Position(kHit.nStore, kHit.nIndex);
            if (ItemWindowMouse::RefuseLocked(nPos)) {
                ItemSlotPass::Reset(*kHit.pSlot);
                return true;
            }
            // An open picker of this store may refer to the stack that is about to leave, so it
            // goes first.
            cSeparate::DeleteInstanceOf(kWindowType, kHit.nStore);
            // Only the source is given here; the free bag slot is left to MoveToEmptySlot.
            g_pDataMng->MoveToEmptySlot(nPos);
        }
        ItemSlotPass::Reset(*kHit.pSlot);
    }
    return bUsed;
}

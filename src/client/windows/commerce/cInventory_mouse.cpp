// The bag window's mouse: the dialogs first, the sort and close buttons, the slot states with the
// tooltips, the drags, the title strip; and the sort button's rule.
#include "client/windows/commerce/cInventory.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/ItemSlotPass.h"
#include "client/windows/commerce/ItemTooltips.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// The answer of a button's mouse pass that counts as a click. Other non-zero answers only mean
// that the button has the cursor.
constexpr int kClicked = 4;

} // namespace

// Runs as a chain in which the first part to claim the mouse ends the pass. The dialogs are asked
// before the base window, so they get their turn even when the base answers 0 and the bag itself
// is skipped.
int cInventory::Update_ForMouse()
{
    for (int nPurpose : {kPartnerNaming, kTamerNaming}) {
        if (const int nDialog = cCreateName::UpdateInstanceMouse(nPurpose, m_nBag); nDialog != 0)
            return nDialog;
    }
    if (const int nPicker = cSeparate::UpdateInstanceMouse(kWindowType, m_nBag); nPicker != 0)
        return nPicker;

    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pSort != nullptr) {
        const int nSort = m_pSort->Update_ForMouse();
        // The start of the sort is stamped with g_dGameTime, the same clock UpdateSortButton hands
        // to the cooldown test.
        if (nSort == kClicked && g_pDataMng != nullptr) {
            g_pDataMng->StartSort();
            g_pDataMng->SetSortTime(g_dGameTime);
        }
        if (nSort != 0)
            return nResult;
    }
    if (ItemWindowMouse::UpdateCloseButton(m_pClose, *this))
        return nResult;
    // The strip is tried last, so a press that a slot has taken does not also move the window.
    if (!UpdateSlots())
        ItemWindowMouse::MoveByStrip(*this, kWidth, kTitleStripHeight);
    return nResult;
}

// A fast drag can leave the window between two passes. UpdateSlots may then not run again, so the
// pending drag is started here.
void cInventory::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    StartDrag();
}

bool cInventory::UpdateSlots()
{
    if (g_pCursor == nullptr)
        return false;
    const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
    const int nState = g_pCursor->GetButtonState();
    // StartDrag reads the slot states left by the previous pass, so it comes before
    // ItemSlotPass::Update works on the current cursor position.
    if (nState == CCursor::PRIMARY_HELD)
        StartDrag();
    const bool bHit = ItemSlotPass::Update(m_aSlot, kPoint, nState);

    const int nHovered = SlotAt(kPoint);
    if (nHovered >= 0 && ItemIn(nHovered) != nullptr)
        ShowTooltips(nHovered);
    return bHit;
}

void cInventory::ShowTooltips(int nSlot)
{
    ItemTooltips::ShowWithWorn(GetSlotScreenPos(nSlot), kSlotSize, kWindowType, IsClosedSlot(nSlot) ? 1 : 0,
                               ItemIn(nSlot));
}

// Turns a press into a drag: the first slot in state 3 that holds an item is picked up once the
// cursor is outside its rectangle. While the cursor is still inside, nothing happens and
// OnLButtonUp can take the press as a click.
void cInventory::StartDrag()
{
    if (!ItemWindowMouse::CanStartDrag())
        return;
    for (int i = 0; i < kSlotCount; ++i) {
        const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        if (kSlot.nState != 3 || ItemIn(i) == nullptr)
            continue;
        const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
        if (!kSlot.PtInRect(kPoint.x, kPoint.y))
            PickUp(i);
        return;
    }
}

void cInventory::PickUp(int nSlot)
{
    cItemData* pItem = ItemIn(nSlot);
    if (pItem == nullptr || g_pDataMng == nullptr || g_pCursor == nullptr)
        return;
    // Slot numbers are relative to this bag: with m_nFirstSlot 30, slot 4 becomes kPosInven + 34.
    const int nPos = CDataMng::kPosInven + m_nFirstSlot + nSlot;
    if (ItemWindowMouse::RefuseLocked(nPos))
        return;
    sSLOT_RECT* pSlot = GetSlot(nSlot);
    const int nCount = static_cast<int>(pItem->GetCount());
    // A split leaves the cursor empty and opens the count picker instead. The naming dialogs go
    // first, since Update_ForMouse would ask them before the picker.
    if (ItemWindowMouse::WantsSplit(*pItem)) {
        DeleteNamingDialogs();
        const CsPoint kAt = GetSlotScreenPos(nSlot);
        cSeparate::NewInstance(kWindowType, m_nBag, kAt.x, kAt.y, 1, nCount, pSlot, nPos);
        return;
    }
    g_pCursor->SetIcon(CCursor::ICON_INVENTORY, nPos, nCount, pSlot);
    cSeparate::DeleteInstanceOf(kWindowType, m_nBag);
}

bool cInventory::OnLButtonUp(CsPoint kPos)
{
    const CsPoint kPoint = MousePosToWindowPos(kPos.x, kPos.y);
    bool bUsed = false;
    for (int i = 0; i < kSlotCount; ++i) {
        const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        if (kSlot.nState == 3 && kSlot.PtInRect(kPoint.x, kPoint.y) && ItemIn(i) != nullptr) {
            PickUp(i);
            bUsed = true;
        }
        // The loop goes on after a pick-up so that each slot is reset, and the reset follows the
        // test because the test needs the slot's state.
        ResetSlot(i);
    }
    return bUsed;
}

// Sorting is offered only when all five conditions hold together: cooldown over, no NPC window, an
// empty lock list, no partner battle and an empty sort queue.
void cInventory::UpdateSortButton()
{
    if (m_pSort == nullptr || g_pDataMng == nullptr)
        return;
    const bool bCooled = g_pDataMng->GetSortCooldown().IsReady(g_dGameTime);
    const bool bNpcWindow = g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true);
    const bool bWaiting = g_pDataMng->GetLockList().GetSize() > 0;
    const bool bSorting = !g_pDataMng->GetSortQueue().empty();
    m_pSort->SetEnable(bCooled && !bNpcWindow && !bWaiting && !IsPlayerPartnerInBattle() && !bSorting);
}

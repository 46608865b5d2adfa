// The egg trade windows' input and drawing: the mouse pass (buttons, the item tooltips, the title strip),
// a bag item dropped on the window, Esc, and the slot, display and bar drawn over the script.
#include "client/windows/character/cOvrelWindow.h"

#include "client/shell/IMessageBoxes.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"

#include <initializer_list>

namespace {

constexpr int kClicked = 4;  // a button's answer for a click
constexpr int kItemTooltipKind = 1;
constexpr int kSlotSize = 32;
constexpr CsPoint kDisplayAt{42, 117};

} // namespace

int cOvrelWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // A 0 from the base class ends the pass before any button, tooltip or title strip is looked
    // at.
    if (nResult == 0)
        return 0;
    struct sBUTTON
    {
        cButton* pButton;
        void (cOvrelWindow::*pfnClick)();
    };
    // The null handler marks the search button: AutoSearch returns a slot number, so it does not
    // fit the handler type and is called separately.
    const sBUTTON kButtons[] = {
        {m_pMain, &cOvrelWindow::OnMainButton},
        {m_pClose, &cOvrelWindow::OnCloseButton},
        {m_pAuto, nullptr},
    };
    for (const sBUTTON& kButton : kButtons) {
        if (kButton.pButton == nullptr || kButton.pButton->Update_ForMouse() != kClicked)
            continue;
        if (kButton.pfnClick != nullptr)
            (this->*kButton.pfnClick)();
        else
            AutoSearch();
        // One click ends the pass. The handler may have closed the window, so no control is
        // touched after it.
        return nResult;
    }
    const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
    // The placed item is tried first, then the derived window's cells, and the title strip moves
    // the window only when neither took the mouse.
    if (IsPlaced() && Slot().PtInRect(kPoint)) {
        ShowItemTooltip({Slot().left, Slot().top}, m_kContents->GetRegistered());
        return nResult;
    }
    if (HoverExtras(kPoint))
        return nResult;
    ItemWindowMouse::MoveByStrip(*this, kWidth, kStripHeight);
    return nResult;
}

void cOvrelWindow::ShowItemTooltip(CsPoint kAt, cItemData* pItem)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr || pItem == nullptr)
        return;
    // kAt is relative to the window. With the root at 150, 165 the slot at 20, 52 puts the
    // tooltip's anchor at 170, 217.
    const CsPoint kRoot = GetRootClient();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kAt.x, kRoot.y + kAt.y, kSlotSize, kSlotSize, kTooltipMinWidth,
                                            kItemTooltipKind, static_cast<int>(pItem->GetId()), 0, GetWindowType(),
                                            0, 0, 0, 0, 0, pItem);
}

bool cOvrelWindow::OnDropIcon(int nKind, int nId, int nCount)
{
    if (nKind != CCursor::ICON_INVENTORY)
        return false;
    const cItemData* pSlot = BagItem(nId);
    // Dropping 4 of a stack of 10 is refused here. An empty slot passes on to CanRegister, which
    // prints the refusal.
    if (pSlot != nullptr && static_cast<uint32_t>(nCount) != pSlot->GetCount())
        PrintMessageByCode(kMsgPartialStack);
    else if (CanRegister(nId))
        Register(nId, nCount);
    // The icon leaves the cursor and the drop counts as handled even when the item was refused.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

bool cOvrelWindow::OnEscape()
{
    // Esc does not pass through Idle, so bags switched off by BeginRun are enabled here.
    OvrelContents::SetInventoryEnabled(true);
    Close(true);
    return true;
}

// --- drawing ---

void cOvrelWindow::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (IsPlaced() && g_pIcon != nullptr)
        g_pIcon->RenderItem(m_kContents->GetRegistered(), kRoot.x + Slot().left, kRoot.y + Slot().top, false);
    if (IsPlaced() && m_pDisplay != nullptr)
        m_pDisplay->Render(kRoot.x + kDisplayAt.x, kRoot.y + kDisplayAt.y);
    if (m_pBar != nullptr)
        m_pBar->Render();
    // The extras come last, so they lie over the slot, the display and the bar.
    RenderExtras(kRoot);
}

void cOvrelWindow::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cOvrelWindow::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The window itself holds these two through unique_ptr, so it passes the reset on to them.
    // Both are null before building and after Destroy.
    for (cWindow* pControl : std::initializer_list<cWindow*>{m_pBar.get(), m_pDisplay.get()}) {
        if (pControl != nullptr)
            pControl->ResetDevice();
    }
}

// Esc, Enter, hot keys, held-icon presses and drops, and the cursor's button hooks.

#include "client/ui/cGameInterface.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cEditBox.h"

namespace {

bool DialogExists(int nDialog)
{
    return UI::GetInterfaceHost().DialogExists(nDialog);
}

} // namespace

// Offers Esc to one candidate after another, and the first that uses it ends the call, so one key
// press undoes one thing. The order is the priority: message box, chat, dialogs, held icon, pop-up
// menu, cash shop windows, opened windows from the top, fixed windows, and last the game mode.
bool cGameInterface::OnEscape()
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    if (HasMessageBox() && GetMessageBoxes().MessageBoxEscape())
        return true;
    // The chat window is asked without a shown or enabled test, unlike the windows that go through
    // Ask below.
    if (cBaseWindow* pChat = GetWindow(WT_CHAT_MAIN)) {
        if (pChat->OnEscape())
            return true;
    }
    for (int nDialog : {UI::DIALOG_MONEY, UI::DIALOG_QUANTITY, UI::DIALOG_NAMING}) {
        if (DialogExists(nDialog)) {
            kHooks.CloseDialog(nDialog);
            return true;
        }
    }
    if (g_pCursor != nullptr && g_pCursor->GetIconKind() != CCursor::ICON_NONE) {
        g_pCursor->ReleaseIcon();
        return true;
    }
    if (kHooks.IsPopUpMenuOpen()) {
        kHooks.ClosePopUpMenu();
        return true;
    }
    if (cBaseWindow* pStorage = GetWindow(WT_CASHSHOP_STORAGE); pStorage != nullptr && pStorage->IsShowWindow()) {
        pStorage->Close(true);
        return true;
    }
    if (cBaseWindow* pShop = GetWindow(WT_CASHSHOP); pShop != nullptr && pShop->IsShowWindow() && pShop->OnEscape())
        return true;
    const auto Ask = [](cBaseWindow* pWindow) {
        return pWindow->IsShowWindow() && pWindow->IsEnableWindow() && pWindow->OnEscape();
    };
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        if (Ask(Shown(i)))
            return true;
    }
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        if (Ask(Fixed(i)))
            return true;
    }
    const int nMode = kHooks.GetGameMode();
    // Reached only when no window used the key. Mode 3 is left as a whole: its window and every
    // shown bag are closed before the flow is popped.
    if (nMode == 3) {
        if (cBaseWindow* pEnchant = GetWindow(WT_ENCHANT_TACTICS); pEnchant != nullptr && pEnchant->IsShowWindow())
            pEnchant->Close(true);
        const int nBags = kHooks.GetBagCount();
        // Sub ids stop at 99 because keys are type x 100 + sub id: sub id 100 of type 5 would give
        // 600, the key of type 6 with sub id 0.
        for (int nBag = 0; nBag < nBags && nBag <= MAX_SUB_ID; ++nBag) {
            cBaseWindow* pBag = GetWindow(WT_INVENTORY, nBag);
            if (pBag != nullptr && pBag->IsShowWindow())
                pBag->Close(true);
        }
        if (g_pFlowMgr != nullptr)
            g_pFlowMgr->PopFlow(FLOW_ENCHANT_CARD);
        return true;
    }
    return false;
}

bool cGameInterface::OnEnter()
{
    if (!m_bShowInterface)
        return false;
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    if (HasMessageBox() && GetMessageBoxes().MessageBoxEnter())
        return true;
    // Comes before the dialogs, so an edit box that takes line breaks gets one even while a dialog
    // exists, and the dialog is not confirmed.
    if (g_pFocusEditBox != nullptr && g_pFocusEditBox->m_bNewLineOnEnter) {
        g_IMEContext.AppendLineBreak();
        return true;
    }
    for (int nDialog : {UI::DIALOG_MONEY, UI::DIALOG_QUANTITY, UI::DIALOG_NAMING}) {
        if (DialogExists(nDialog)) {
            kHooks.ConfirmDialog(nDialog);
            return true;
        }
    }
    return IsEnterWindowActive();
}

bool cGameInterface::OnHotKey(int nKeyEvent)
{
    // An open message box swallows every hot key: true is returned although no window saw it.
    if (HasMessageBox())
        return true;
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Shown(i);
        if (pWindow->IsShowWindow() && !pWindow->IsPassive() && pWindow->IsEnableWindow() &&
            pWindow->OnHotKey(nKeyEvent))
            return true;
    }
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Fixed(i);
        if (pWindow->IsShowWindow() && pWindow->IsEnableWindow() && pWindow->OnHotKey(nKeyEvent))
            return true;
    }
    return false;
}

// Finds the first shown, non-passive window under the point, opened windows before fixed ones. The
// return value tells only whether such a window was found; bAnswer carries the result for the
// caller and is left untouched when none was.
bool cGameInterface::DispatchIcon(int x, int y, bool bDrop, int nKind, int nId, int nCount, bool& bAnswer)
{
    const auto Take = [&](cBaseWindow* pWindow) {
        if (!pWindow->IsShowWindow() || pWindow->IsPassive() || !pWindow->IsInWindow({x, y}))
            return false;
        // A disabled window gets no icon call but still covers what lies beneath it: it is raised
        // and the answer is true. An enabled window that refuses the icon also ends the search,
        // with false and without being raised.
        if (pWindow->IsEnableWindow()) {
            const bool bUsed =
                bDrop ? pWindow->OnDropIcon(nKind, nId, nCount) : pWindow->OnPressIcon(nKind, nId, nCount);
            if (!bUsed) {
                bAnswer = false;
                return true;
            }
        }
        RequestRaise(pWindow, true);
        bAnswer = true;
        return true;
    };
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        if (Take(Shown(i)))
            return true;
    }
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        if (Take(Fixed(i)))
            return true;
    }
    return false;
}

bool cGameInterface::OnIconPress(int x, int y, int nKind, int nId, int nCount)
{
    if (HasMessageBox() || !m_bShowInterface)
        return false;
    bool bAnswer = false;
    if (DispatchIcon(x, y, false, nKind, nId, nCount, bAnswer))
        return bAnswer;
    // No window lies under the point. The cursor is told so, and the press still counts as
    // accepted.
    if (g_pCursor != nullptr)
        g_pCursor->MarkPressOutside();
    return true;
}

bool cGameInterface::OnIconDrop(int x, int y, int nKind, int nId, int nCount)
{
    if (HasMessageBox() || !m_bShowInterface)
        return false;
    bool bAnswer = false;
    if (DispatchIcon(x, y, true, nKind, nId, nCount, bAnswer))
        return bAnswer;
    // Outside all windows the cursor decides what the drop means, and its answer is passed on.
    return g_pCursor != nullptr && g_pCursor->DropOutsideWindows();
}

// Picks one receiver for a button event by focus and z-order, not by the point, so the handler
// must test the position itself. pfnHandler is the window method that belongs to nButton.
bool cGameInterface::DispatchButton(int nButton, int x, int y, bool (cBaseWindow::*pfnHandler)(CsPoint))
{
    if (HasMessageBox() && GetMessageBoxes().MessageBoxMouse(nButton, x, y))
        return true;
    if (!m_bShowInterface)
        return false;
    // A shown focused fixed window takes the event alone. If it is disabled or its handler returns
    // false, the opened windows are not tried.
    if (m_pFocusedFixed != nullptr && m_pFocusedFixed->IsShowWindow()) {
        if (!m_pFocusedFixed->IsEnableWindow())
            return false;
        return (m_pFocusedFixed->*pfnHandler)({x, y});
    }
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Shown(i);
        // The first shown, non-passive window from the top gets the event, and its answer is final
        // even when it is false.
        if (!pWindow->IsPassive() && pWindow->IsShowWindow())
            return (pWindow->*pfnHandler)({x, y});
    }
    return false;
}

bool cGameInterface::OnLButtonUp(int x, int y)
{
    return DispatchButton(IMessageBoxes::BUTTON_LEFT_UP, x, y, &cBaseWindow::OnLButtonUp);
}

bool cGameInterface::OnRButtonUp(int x, int y)
{
    return DispatchButton(IMessageBoxes::BUTTON_RIGHT_UP, x, y, &cBaseWindow::OnRButtonUp);
}

bool cGameInterface::OnLButtonDown(int x, int y)
{
    return DispatchButton(IMessageBoxes::BUTTON_LEFT_DOWN, x, y, &cBaseWindow::OnLButtonDown);
}

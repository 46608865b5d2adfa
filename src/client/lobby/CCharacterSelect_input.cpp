// The character selection window's mouse and keys.
#include "client/lobby/CCharacterSelect.h"

#include "client/shell/AppMessage.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"

namespace {

constexpr int kButtonClicked = 4;
// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;

// Update_ForMouse runs as part of the test, so calling this also updates the button. Null and
// hidden buttons are skipped before that.
bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->IsVisible() && pButton->Update_ForMouse() == kButtonClicked;
}

} // namespace

// Returns 1 when the window took the mouse and 0 when it is free for others. The first control
// that reacts ends the pass, so those after it are not updated in that call.
int CCharacterSelect::UpdateMouse()
{
    if (m_kContents == nullptr)
        return 0;
    if (m_kPopup.IsVisible()) {
        // Only the popup's buttons take the mouse while it shows.
        if (!Clicked(m_pPopupCancel))
            Clicked(m_pPopupOk);
        // Taken even when neither button was clicked, which keeps the mouse from whatever lies
        // behind the popup.
        return 1;
    }
    for (cButton* pButton : {m_pCreate, m_pDelete, m_pStart, m_pBack}) {
        if (Clicked(pButton))
            return 1;
    }
    if (m_pSlotList != nullptr && g_pCursor != nullptr) {
        const CsPoint kPos = g_pCursor->GetPos();
        if (m_pSlotList->Update_ForMouse(kPos.x, kPos.y) != 0)
            return 1;
    }
    if (Clicked(m_pArrowUp) || Clicked(m_pArrowDown))
        return 1;
    return 0;
}

intptr_t CCharacterSelect::OnKeyMessage(const App::sAPP_MESSAGE& kMessage)
{
    if (m_kContents == nullptr || m_kPopup.IsVisible())
        return 0;
    // Releases the pressed look that the matching key-down set. The IsLocked test skips a release
    // whose press was never locked here.
    if (kMessage.uMessage == WM_KEYUP) {
        if (kMessage.wParam == VK_RETURN && m_pStart != nullptr && m_pStart->IsLocked())
            m_pStart->ReleasePressLock();
        else if (kMessage.wParam == VK_ESCAPE && m_pBack != nullptr && m_pBack->IsLocked())
            m_pBack->ReleasePressLock();
        return 0;
    }
    if (kMessage.uMessage != WM_KEYDOWN)
        return 0;
    // A held key sends repeated key-downs. Acting on the first alone stops Enter from starting
    // again and the arrows from running through the list; the repeats still return 1, so they
    // count as handled.
    const bool bRepeat = (kMessage.lParam & kRepeatBit) != 0;
    switch (kMessage.wParam) {
    case VK_RETURN:
        if (!bRepeat && m_pStart != nullptr && m_pStart->IsEnable()) {
            m_pStart->SetPressLock();
            m_kContents->StartSelected();
        }
        return 1;
    case VK_ESCAPE:
        if (!bRepeat && m_pBack != nullptr) {
            m_pBack->SetPressLock();
            if (g_pFlowMgr != nullptr)
                g_pFlowMgr->ChangeFlow(FLOW_SERVER_SELECT);
        }
        return 1;
    case VK_UP:
        if (!bRepeat && m_pSlotList != nullptr)
            m_pSlotList->SelectPrev();
        return 1;
    case VK_DOWN:
        if (!bRepeat && m_pSlotList != nullptr)
            m_pSlotList->SelectNext();
        return 1;
    default:
        return 0;
    }
}

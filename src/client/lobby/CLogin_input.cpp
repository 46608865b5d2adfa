// The login window's mouse and keys.

#include "client/lobby/CLogin.h"

#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"

namespace {

// The two results of Update_ForMouse that end the mouse handling; after another result the next
// control gets its turn.
constexpr int kEditBoxPressed = 1;
constexpr int kButtonClicked = 4;
// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;

} // namespace

int CLogin::UpdateMouse()
{
    if (m_kContents == nullptr)
        return 0;
    // The input method stays alphanumeric on this screen.
    if (g_hAppWindow != nullptr)
        g_IMEContext.SetConversionAlphanumeric(static_cast<HWND>(g_hAppWindow));
    // Visibility is tested first, so a hidden exit button is not updated at all.
    if (m_kExitBar.IsVisible() && m_pExitButton != nullptr && m_pExitButton->Update_ForMouse() == kButtonClicked)
        return 1;
    if (!m_kLoginPanel.IsVisible())
        return 0;
    // A press in the id box skips the password box and both buttons for this frame. The pointers
    // are not tested, so the panel has to be built before the first call on a bound window.
    if (m_pIdBox->Update_ForMouse() == kEditBoxPressed || m_pPasswordBox->Update_ForMouse() == kEditBoxPressed)
        return 1;
    if (m_pLoginButton->Update_ForMouse() == kButtonClicked || m_pHomePageButton->Update_ForMouse() == kButtonClicked)
        return 1;
    return 0;
}

intptr_t CLogin::OnKeyMessage(const App::sAPP_MESSAGE& kMessage)
{
    const bool bRepeat = (kMessage.lParam & kRepeatBit) != 0;
    switch (kMessage.uMessage) {
    case WM_KEYDOWN:
        // Without this a held Tab would keep switching the focus between the boxes.
        if (bRepeat)
            break;
        if (kMessage.wParam == VK_TAB && m_pIdBox != nullptr && m_pPasswordBox != nullptr) {
            // With the focus anywhere else, or nowhere, Tab goes to the id box.
            if (g_pFocusEditBox == m_pIdBox)
                m_pPasswordBox->SetFocus();
            else
                m_pIdBox->SetFocus();
        } else if (kMessage.wParam == VK_RETURN && m_kContents != nullptr && m_pLoginButton != nullptr) {
            m_pLoginButton->SetPressLock();
        }
        break;
    // Windows sets bit 30 in every WM_KEYUP, so bRepeat must not be tested here or Enter would
    // never log in. Logging in on release gives one login per keystroke, however long the key is
    // held.
    case WM_KEYUP:
        if (kMessage.wParam == VK_RETURN && m_pLoginButton != nullptr) {
            m_pLoginButton->ReleasePressLock();
            OnLogin();
        }
        break;
    default:
        break;
    }
    return 0;
}

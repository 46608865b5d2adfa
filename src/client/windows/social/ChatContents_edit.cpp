// The chat's input line: the native EDIT control, its window procedure, activation, Enter and the
// history of typed lines.
#include "client/windows/social/ChatContents.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kFontHeight = 12;
constexpr wchar_t kFontFace[] = L"굴림체";
// Bit 30 of a key message's lParam is set when the key was already down, which marks auto-repeat.
constexpr LPARAM kRepeatBit = 1 << 30;

bool IsQuantityPickerOpen()
{
    return UI::GetInterfaceHost().DialogExists(UI::DIALOG_QUANTITY);
}

} // namespace

// Builds the control in an order that matters: the user data is set before the window procedure is
// replaced, because EditWndProc finds the model through it. If the window cannot be made, font and
// brush are not created either.
void ChatContents::CreateEditControl()
{
    const auto hParent = static_cast<HWND>(g_hAppWindow);
    if (hParent == nullptr)
        return;
    const HINSTANCE hInstance = GetModuleHandleW(nullptr);
    // Created with no size and without WS_VISIBLE; MoveEditControl gives it its place later.
    m_hEdit = CreateWindowExW(0, L"edit", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hParent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditControlID)), hInstance, nullptr);
    if (m_hEdit == nullptr)
        return;
    // Limits what the user can type to the length that GetEditText's buffer can hold.
    SendMessageW(m_hEdit, EM_LIMITTEXT, kLineLimit, 0);
    m_hFont = CreateFontW(kFontHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    SendMessageW(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    m_hBrush = CreateSolidBrush(kEditBackground);
    // The whole pointer: the control finds its model through its user data.
    SetWindowLongPtrW(m_hEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The replaced procedure is kept because unhandled messages are passed on to it and
    // DestroyEditControl puts it back.
    m_pfnPreviousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChatContents::EditWndProc)));
}

void ChatContents::DestroyEditControl()
{
    // The control must not outlive the model it is subclassed to, nor the font it draws with.
    if (m_hEdit != nullptr) {
        // Restored before DestroyWindow so that the messages sent during destruction go to the
        // control's own procedure and not to this model.
        if (m_pfnPreviousProc != nullptr)
            SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPreviousProc));
        SetWindowLongPtrW(m_hEdit, GWLP_USERDATA, 0);
        DestroyWindow(m_hEdit);
        m_hEdit = nullptr;
    }
    // Deleted only after the window is gone, since the control does not own the font set by
    // WM_SETFONT but draws with it.
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
    if (m_hBrush != nullptr)
        DeleteObject(m_hBrush);
    // Cleared so that a second call finds nothing left to delete.
    m_hFont = nullptr;
    m_hBrush = nullptr;
}

// Static entry point that Windows can call; it forwards to the object stored in the user data and
// uses default handling when none is stored.
LRESULT CALLBACK ChatContents::EditWndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    auto* const pModel = reinterpret_cast<ChatContents*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pModel == nullptr)
        return DefWindowProcW(hWnd, uMessage, wParam, lParam);
    return pModel->OnEditMessage(hWnd, uMessage, wParam, lParam);
}

// An early return swallows the message, while a break leads to the previous procedure at the end.
// Keys that should still behave as in a plain edit control must therefore break.
LRESULT ChatContents::OnEditMessage(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    switch (uMessage) {
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN)
            return 0; // the history keys never move the caret
        break;
    case WM_KEYUP:
        switch (wParam) {
        // Checked on release because by then the typed blank is already in the control's text, and
        // ParseWhisperShortcut depends on it.
        case VK_SPACE:
            ApplyShortcut();
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // The quantity picker has the arrow keys while it is open.
            if (IsQuantityPickerOpen())
                return 1;
            break;
        case VK_UP:
        case VK_DOWN:
            if (IsQuantityPickerOpen())
                return 1;
            // The main chat window writes the history line into the control.
            if (cBaseWindow* pMain = g_pGameIF != nullptr ? g_pGameIF->GetWindow(kMainWindowType) : nullptr) {
                // The main window returns false while the input line is inactive, and the key then
                // goes on to the previous procedure.
                if (wParam == VK_UP ? pMain->OnHistoryPrev() : pMain->OnHistoryNext())
                    return 1;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // Repeats are left out so that holding Enter does not open and close the line over and
        // over.
        if ((lParam & kRepeatBit) == 0 && g_pGameIF != nullptr) {
            if (wParam == VK_RETURN) {
                g_pGameIF->OnEnter();
                return 0;
            }
            if (wParam == VK_ESCAPE) {
                g_pGameIF->OnEscape();
                return 0;
            }
        }
        break;
    // Swallowed so that an undo cannot change the line's text.
    case EM_UNDO:
        return 0;
    case WM_IME_NOTIFY:
        if (g_IMEContext.OnNotify(hWnd, wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return CallWindowProcW(m_pfnPreviousProc, hWnd, uMessage, wParam, lParam);
}

// Opens or closes the input line and announces it with NOTIFY_EDIT_STATE. The text is used only
// when opening; closing ignores szText and leaves the control's content as it is.
void ChatContents::SetEditActive(bool bActive, const wchar_t* szText)
{
    // Keys typed into the line must not move the character.
    if (g_pGameInput != nullptr)
        g_pGameInput->ClearPressed();
    m_bEditActive = bActive;
    if (bActive) {
        // The naming and quantity dialogs are closed before the chat line takes over the typing.
        UI::GetInterfaceHost().DeleteDialog(UI::DIALOG_NAMING);
        UI::GetInterfaceHost().DeleteDialog(UI::DIALOG_QUANTITY);
        SetEditText(szText != nullptr ? szText : L"");
        if (m_hEdit != nullptr)
            SendMessageW(m_hEdit, EM_SETSEL, static_cast<WPARAM>(-2), -1);
    }
    g_IMEContext.SetChatWantsIme(bActive);
    NotifyEmpty(NOTIFY_EDIT_STATE);
}

void ChatContents::CloseEdit()
{
    if (g_pGameInput != nullptr)
        g_pGameInput->ClearPressed();
    m_bEditActive = false;
    g_IMEContext.SetChatWantsIme(false);
    NotifyEmpty(NOTIFY_EDIT_STATE);
}

void ChatContents::OnLeaveGame()
{
    // The test avoids a needless edit-state notice when the line is already closed.
    if (m_bEditActive)
        SetEditActive(false, L"");
}

// The first Enter opens the line and the next one sends it and closes it. An empty line is just
// closed, and the key counts as handled in both cases.
bool ChatContents::OnEnterKey()
{
    if (!m_bEditActive) {
        SetEditActive(true, L"");
        return true;
    }
    const std::wstring strText = GetEditText();
    if (!strText.empty()) {
        // Stored before filtering and command handling, so the history brings back the line as
        // typed, slash commands included.
        AddHistory(strText.c_str());
        // The whisper target is copied: a command may change the mode while the line is processed.
        const std::wstring strTarget = m_szWhisperTarget;
        // CloseEdit follows this call, so the line ends up closed even if the processing activated
        // it again.
        ProcessLine(strText.c_str(), m_nChatMode, strTarget.c_str());
    }
    // The text stays in the control until the next activation replaces it.
    CloseEdit();
    return true;
}

std::wstring ChatContents::GetEditText() const
{
    if (m_hEdit == nullptr)
        return std::wstring();
    // One extra element leaves room for the terminator when the text is at its limit.
    wchar_t szText[kLineLimit + 1] = {};
    GetWindowTextW(m_hEdit, szText, kLineLimit + 1);
    return szText;
}

void ChatContents::SetEditText(const wchar_t* szText)
{
    if (m_hEdit != nullptr)
        SetWindowTextW(m_hEdit, szText != nullptr ? szText : L"");
}

void ChatContents::MoveEditControl(int x, int y, int nWidth, int nHeight)
{
    if (m_hEdit != nullptr)
        MoveWindow(m_hEdit, x, y, nWidth, nHeight, TRUE);
}

// The text background has the same colour as the brush, so the letters do not stand in differently
// coloured boxes. The brush stays owned by this object and the receiver must not delete it.
HBRUSH ChatContents::OnEditCtlColor(HDC hDC) const
{
    SetBkColor(hDC, kEditBackground);
    SetTextColor(hDC, m_nTextColor);
    return m_hBrush;
}

// --- history ---

void ChatContents::AddHistory(const wchar_t* szText)
{
    // Reset even when the line is not stored, so the next HistoryOlder starts again at the newest
    // entry.
    m_nHistoryIndex = -1;
    // Only the newest entry is compared: typing A, B, A stores three lines, while A, A stores one.
    if (szText == nullptr || szText[0] == L'\0' || std::wcsncmp(szText, m_kHistory[0].data(), kLineLimit) == 0)
        return;
    // Moves from the oldest slot downwards so that each entry is copied before it is overwritten;
    // the oldest one falls out.
    for (size_t i = kHistorySize - 1; i > 0; --i)
        m_kHistory[i] = m_kHistory[i - 1];
    std::wcsncpy(m_kHistory[0].data(), szText, kLineLimit);
    m_kHistory[0][kLineLimit] = L'\0';
}

// Steps towards older lines, going from -1 to slot 0 on the first call. Empty slots are stepped
// back over: with two lines stored, a step from 1 to an empty slot 2 returns to 1, so the oldest
// line keeps showing.
const wchar_t* ChatContents::HistoryOlder()
{
    m_nHistoryIndex = std::min(m_nHistoryIndex + 1, kHistorySize - 1);
    while (m_kHistory[static_cast<size_t>(m_nHistoryIndex)][0] == L'\0' && m_nHistoryIndex > 0)
        --m_nHistoryIndex;
    return m_kHistory[static_cast<size_t>(m_nHistoryIndex)].data();
}

// Stops at slot 0, so going down past the newest line shows that line again and not an empty one.
const wchar_t* ChatContents::HistoryNewer()
{
    m_nHistoryIndex = std::max(m_nHistoryIndex - 1, 0);
    while (m_kHistory[static_cast<size_t>(m_nHistoryIndex)][0] == L'\0' && m_nHistoryIndex > 0)
        --m_nHistoryIndex;
    return m_kHistory[static_cast<size_t>(m_nHistoryIndex)].data();
}

// Any index outside the history gives an empty string instead of null.
const wchar_t* ChatContents::GetHistory(int nIndex) const
{
    return nIndex >= 0 && nIndex < kHistorySize ? m_kHistory[static_cast<size_t>(nIndex)].data() : L"";
}

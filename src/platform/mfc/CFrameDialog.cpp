/*
 * Creates a window from a dialog template and routes its messages to overridable handlers. Create
 * passes the object through CreateDialogParamW, and DialogProc binds it to the window at
 * WM_INITDIALOG; WindowProc then picks the handler for each message. DoModal adds a disabled owner
 * and its own message loop, which runs until EndModal sets m_bEndRequested, the window goes away
 * or the queue ends. Handlers fall back on Default, which relies on the message kept in m_current.
 */
#include "platform/mfc/CFrameDialog.h"

#include "platform/mfc/CFrameApp.h"

#include <windowsx.h>

CFrameDialog::CFrameDialog(UINT templateId, HWND owner) : m_nTemplateId(templateId), m_hOwner(owner)
{
}

CFrameDialog::~CFrameDialog()
{
    // Derived parts are already gone here, so messages sent during this call reach this class's
    // handlers and no overrides. A derived class that needs its own OnDestroy must have the window
    // destroyed earlier, as DoModal does.
    DestroyWindow();
}

bool CFrameDialog::Create(HWND owner)
{
    if (IsBound())
        return false;
    if (owner != nullptr)
        m_hOwner = owner;
    // Reset before the window is made: OnInitDialog runs inside CreateDialogParamW and may already
    // call EndModal, whose result a later reset would lose.
    m_bEndRequested = false;
    m_nModalResult = -1;
    const HWND window = CreateDialogParamW(CFrameApp::GetResourceModule(), MAKEINTRESOURCEW(m_nTemplateId), m_hOwner,
                                           &CFrameDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return window != nullptr && GetSafeHwnd() == window;
}

void CFrameDialog::DestroyWindow()
{
    if (IsBound())
        ::DestroyWindow(GetSafeHwnd());
}

INT_PTR CFrameDialog::DoModal()
{
    if (!Create())
        return -1;

    // An owner that was already disabled, for instance by another modal dialog, is left alone and
    // so is not enabled too early afterwards.
    const bool disableOwner = m_hOwner != nullptr && IsWindowEnabled(m_hOwner);
    if (disableOwner)
        EnableWindow(m_hOwner, FALSE);
    // Shows a dialog whose template lacks the visible style, unless OnInitDialog has already ended
    // it.
    if (!m_bEndRequested && IsBound() && !IsWindowVisible(GetSafeHwnd()))
        ShowWindow(GetSafeHwnd(), SW_SHOWNORMAL);

    RunModalLoop();

    if (disableOwner) {
        // The owner is enabled before the dialog is destroyed; otherwise Windows would find it
        // disabled and could activate another program's window.
        EnableWindow(m_hOwner, TRUE);
        SetActiveWindow(m_hOwner);
    }
    DestroyWindow();
    return m_nModalResult;
}

void CFrameDialog::RunModalLoop()
{
    m_bInModalLoop = true;
    MSG message;
    while (!m_bEndRequested && IsBound()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) { // WM_QUIT (or a broken queue): the run ends without a result
            m_nModalResult = -1;
            break;
        }
        // IsDialogMessageW handles keys such as Tab, Enter and Esc and dispatches the message
        // itself, so a message it took must not be dispatched again.
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    m_bInModalLoop = false;
}

// Records the result and asks the loop to stop; the window itself lives on until DoModal destroys
// it, so a handler may still use its controls after this call. For a window made with Create alone
// no loop reads the request, and DestroyWindow has to end it.
void CFrameDialog::EndModal(INT_PTR result)
{
    m_nModalResult = result;
    m_bEndRequested = true;
    if (m_bInModalLoop && IsBound())
        PostMessageW(GetSafeHwnd(), WM_NULL, 0, 0); // wakes a loop waiting in GetMessage
}

bool CFrameDialog::PreTranslateMessage(MSG& message)
{
    return IsBound() && IsDialogMessageW(GetSafeHwnd(), &message) != FALSE;
}

bool CFrameDialog::BindControl(int controlId, CFrameWindow& control)
{
    // The controls can be looked up once the dialog is bound, so DoDataExchange is the earliest
    // place for this.
    return control.BindWindow(GetDlgItem(GetSafeHwnd(), controlId));
}

BOOL CFrameDialog::OnInitDialog()
{
    return TRUE;
}

void CFrameDialog::OnOK()
{
    EndModal(IDOK);
}

void CFrameDialog::OnCancel()
{
    EndModal(IDCANCEL);
}

void CFrameDialog::OnTimer(UINT_PTR /*id*/)
{
    Default();
}

void CFrameDialog::OnPaint()
{
    Default();
}

BOOL CFrameDialog::OnEraseBkgnd(HDC /*dc*/)
{
    return static_cast<BOOL>(Default());
}

void CFrameDialog::OnLButtonDown(UINT /*flags*/, POINT /*point*/)
{
    Default();
}

void CFrameDialog::OnLButtonUp(UINT /*flags*/, POINT /*point*/)
{
    Default();
}

void CFrameDialog::OnMouseMove(UINT /*flags*/, POINT /*point*/)
{
    Default();
}

void CFrameDialog::OnClose()
{
    Default();
}

void CFrameDialog::OnDestroy()
{
    Default();
}

bool CFrameDialog::OnCommand(WORD /*id*/, WORD /*code*/, HWND /*control*/)
{
    return false;
}

LRESULT CFrameDialog::Default()
{
    // Uses the original parameters from m_current, so a handler need not rebuild them; call it
    // just while a message is being handled.
    return DefaultProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CFrameDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may send messages to this window again: keep the outer message for their Default().
    const sCURRENT_MESSAGE outer = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    // The signed macros matter when the mouse is captured outside the window: a low word of 0xFFF6
    // is x = -10, not 65526. The point has meaning for mouse messages alone.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        // Code 0 is a button click, and also what the dialog manager sends for Enter and Esc. With
        // that code these two ids do not reach OnCommand.
        if (id == IDOK && code == 0)
            OnOK();
        else if (id == IDCANCEL && code == 0)
            OnCancel();
        else if (!OnCommand(id, code, reinterpret_cast<HWND>(lParam)))
            result = Default();
        break;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_ERASEBKGND:
        result = OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), point);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), point);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), point);
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        result = Default();
        break;
    }
    // After a nested message, a handler's Default() again refers to the message it was called for.
    m_current = outer;
    return result;
}

INT_PTR CALLBACK CFrameDialog::DialogProc(HWND window, UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    // Only the first call matters: from then on the bound object sees every message before the
    // dialog manager, and this procedure answers "not handled" so the manager's defaults apply.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<CFrameDialog*>(lParam);
    if (dialog == nullptr || !dialog->BindWindow(window))
        return FALSE;
    // Runs before OnInitDialog, so that controls bound in it are ready there. Returning TRUE from
    // OnInitDialog lets the dialog manager set the first focus.
    dialog->DoDataExchange();
    return dialog->OnInitDialog();
}

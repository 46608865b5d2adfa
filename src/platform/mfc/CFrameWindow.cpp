/*
 * Hooks an object into a window's message stream through the common controls subclass API.
 * BindWindow stores the object's address as the subclass reference data; SubclassProc turns it
 * back into the object and calls the virtual WindowProc, which by default continues through
 * DefaultProc to the next procedure in the chain. The handle is the shared state: set only once
 * the hook is in place, cleared by UnbindWindow or at WM_NCDESTROY.
 */
#include "platform/mfc/CFrameWindow.h"

#include <commctrl.h>

namespace {

// One subclass id for every frame object; the object itself travels as the reference data.
constexpr UINT_PTR kSubclassId = 0x4F52; // 'OR'

} // namespace

CFrameWindow::~CFrameWindow()
{
    // Derived parts are already gone here, so a class that must not lose messages to the base
    // WindowProc has to unbind in its own destructor.
    UnbindWindow();
}

bool CFrameWindow::BindWindow(HWND window)
{
    if (window == nullptr || m_hWnd != nullptr || !IsWindow(window))
        return false;
    // Procedure and id identify the hook, so a window can serve only one frame object at a time.
    if (!SetWindowSubclass(window, &CFrameWindow::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hWnd = window;
    return true;
}

void CFrameWindow::UnbindWindow()
{
    if (m_hWnd == nullptr)
        return;
    RemoveWindowSubclass(m_hWnd, &CFrameWindow::SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

void CFrameWindow::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    if (m_hWnd != nullptr)
        ::MoveWindow(m_hWnd, x, y, width, height, repaint ? TRUE : FALSE);
}

void CFrameWindow::MoveTo(int x, int y)
{
    if (m_hWnd != nullptr)
        SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWindow::Invalidate(bool erase)
{
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

void CFrameWindow::InvalidateRect(const RECT& rect, bool erase)
{
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, &rect, erase ? TRUE : FALSE);
}

RECT CFrameWindow::GetClientRect() const
{
    RECT rect{};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT CFrameWindow::GetWindowRect() const
{
    RECT rect{};
    if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

bool CFrameWindow::SetTimer(UINT_PTR id, UINT milliseconds)
{
    // Without a callback the timer arrives as WM_TIMER in WindowProc.
    return m_hWnd != nullptr && ::SetTimer(m_hWnd, id, milliseconds, nullptr) != 0;
}

void CFrameWindow::KillTimer(UINT_PTR id)
{
    if (m_hWnd != nullptr)
        ::KillTimer(m_hWnd, id);
}

void CFrameWindow::AddStyle(DWORD style)
{
    if (m_hWnd == nullptr)
        return;
    const LONG_PTR current = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, current | static_cast<LONG_PTR>(style));
}

LRESULT CFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultProc(message, wParam, lParam);
}

LRESULT CFrameWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CFrameWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                            DWORD_PTR self)
{
    auto* object = reinterpret_cast<CFrameWindow*>(self);
    if (message == WM_NCDESTROY) {
        // The window goes away under the object: let the window finish, then forget it.
        const LRESULT result = object->WindowProc(message, wParam, lParam);
        RemoveWindowSubclass(window, &CFrameWindow::SubclassProc, kSubclassId);
        object->m_hWnd = nullptr;
        // The object must survive WindowProc above, but OnWindowGone may delete it: only the local
        // result is used afterwards.
        object->OnWindowGone();
        return result;
    }
    return object->WindowProc(message, wParam, lParam);
}

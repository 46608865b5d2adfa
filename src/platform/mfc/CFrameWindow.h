#pragma once
// A C++ object bound to one Win32 window: the window's messages are routed through the object's
// WindowProc while it is attached, and everything it leaves alone goes to the window's own procedure.
//
// Binding is done by subclassing an existing window (a dialog, or a control of a dialog template),
// so the object never owns the window's creation. The window may die first (its parent is destroyed):
// the object then simply forgets it. The object may die first: it unhooks itself from the window.

#include <windows.h>

class CFrameWindow
{
public:
    CFrameWindow() = default;
    virtual ~CFrameWindow();
    CFrameWindow(const CFrameWindow&) = delete;
    CFrameWindow& operator=(const CFrameWindow&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; } // null while not bound
    bool IsBound() const { return m_hWnd != nullptr; }

    bool BindWindow(HWND window); // binds; false when null or already bound to a window
    void UnbindWindow();          // unbinds, leaving the window alive

    // Thin helpers over the bound window (no-ops while unbound).
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveTo(int x, int y); // keeps the size
    void Invalidate(bool erase = true);
    void InvalidateRect(const RECT& rect, bool erase);
    RECT GetClientRect() const;
    RECT GetWindowRect() const; // screen coordinates
    bool SetTimer(UINT_PTR id, UINT milliseconds);
    void KillTimer(UINT_PTR id);
    void AddStyle(DWORD style);

protected:
    // Every message of the bound window passes here first; the default hands it to DefaultProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own procedure (what the window did before it was bound).
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window was destroyed under the object (WM_NCDESTROY), once unbound.
    virtual void OnWindowGone() {}

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

    HWND m_hWnd = nullptr;
};

#pragma once
// The game's single window: registers its class, creates it, keeps its size and style for windowed and
// full-screen mode, and passes every window message to the application object first (MsgProc).
// One instance (g_pWin32App), the base part of the application object. Main thread only.

#include "client/shell/AppMessage.h"

#include <windows.h>

#include <cstdint>

namespace App {

class CWin32App
{
public:
    static constexpr DWORD kInitialStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    static constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    static constexpr DWORD kFullScreenStyle = WS_POPUP | WS_CLIPCHILDREN;
    static constexpr COLORREF kBackgroundColour = RGB(30, 44, 81);
    static constexpr int kIconResource = 101;
    static constexpr int kCursorResource = 118;

    // Releases any cursor clipping, sets g_pWin32App, reads the work area and the largest client size.
    CWin32App();
    virtual ~CWin32App(); // clears g_pWin32App

    CWin32App(const CWin32App&) = delete;
    CWin32App& operator=(const CWin32App&) = delete;

    // --- the application's part ---
    virtual bool Init() = 0;   // true on success
    virtual void OnIdle() = 0; // one frame, when no message waits
    virtual void UpdateNetwork() {}
    virtual void Shutdown() = 0;
    // Nonzero: the message is handled and the window procedure returns 0 at once.
    virtual LRESULT MsgProc(const sAPP_MESSAGE& kMessage) = 0;

    // --- the window ---
    // Registers the class (the program's icon 101 and cursor 118, a dark blue background), creates the
    // window with the client size given (windowed: centred on the work area), shows it, then checks the
    // DirectX installation. True when the window exists and DirectX is ready; when DirectX is too old the
    // user may start its installer, and the answer is false either way.
    bool CreateMainWindow(const wchar_t* szClassName, const wchar_t* szTitle, int x, int y, int nClientWidth,
                          int nClientHeight, bool bFullScreen);
    // Stores the mode and the client size (each taken as 16 bits). A windowed size that does not fit
    // the work area shrinks to fit, keeping its aspect ratio (the computed side made even).
    void SetWindowSize(int nWidth, int nHeight, bool bFullScreen);
    // Gives the existing window the mode's style and the stored client size; with bReposition a
    // windowed window is centred on the work area (for a client of nWidth x nHeight).
    void ApplyWindowMode(int nWidth, int nHeight, bool bFullScreen, bool bReposition);
    // The largest client area whose window fits the work area with the current style.
    void UpdateMaxClientSize();

    HWND GetHwnd() const { return m_hWnd; }
    HINSTANCE GetInstance() const { return m_hInstance; }
    uint32_t GetClientWidth() const { return m_nClientWidth; }
    uint32_t GetClientHeight() const { return m_nClientHeight; }
    bool IsFullScreen() const { return m_bFullScreen != 0; }
    DWORD GetStyle() const { return m_dwStyle; }
    int32_t GetMaxClientWidth() const { return m_nMaxClientWidth; }
    int32_t GetMaxClientHeight() const { return m_nMaxClientHeight; }
    const RECT& GetWorkArea() const { return m_rcWorkArea; }

protected:
    void ReadWorkArea();

    HINSTANCE m_hInstance;
    HWND m_hWnd;
    uint32_t m_nClientWidth;
    uint32_t m_nClientHeight;
    uint32_t m_bFullScreen;
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    int32_t m_nMaxClientWidth;
    int32_t m_nMaxClientHeight;
    RECT m_rcWorkArea;
};

} // namespace App

extern App::CWin32App* g_pWin32App;

#pragma once
// The web control: a child window of the class "WebCtrl32" that hosts a web-browser object through its
// CWebContainer. The window's name is the address of its first page; setting its text (WM_SETTEXT)
// navigates to that text (an empty text keeps the page). Destroying the window tears the browser down.
// Where the browser object cannot be made the window stays blank and ignores its text.
//
// Per window the window procedure keeps a WebCtrlState as the window property "this". Main thread.

#include <windows.h>

struct IWebBrowser2;
class CWebContainer;

constexpr wchar_t kWebCtrlClassName[] = L"WebCtrl32";
constexpr wchar_t kWebCtrlStateProperty[] = L"this";

struct WebCtrlState
{
    HWND hWindow = nullptr;
    CWebContainer* pContainer = nullptr; // referenced
    IWebBrowser2* pBrowser = nullptr;    // referenced; null while the control is blank
};

// Starts COM on the calling thread and registers the window class (CS_GLOBALCLASS | CS_NOCLOSE |
// CS_DBLCLKS, the program's module, no cursor, background or icon) unless it exists already. True when
// the class exists. Called once at start-up, by the commerce windows' registration.
bool RegisterWebCtrlClass();

// A web control window (extended style 0, the program's module, no creation data); the name is the
// address of the first page. Null when the window cannot be made.
HWND CreateWebCtrlWindow(const wchar_t* szName, DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hParent,
                         HMENU hMenu);

// The state of a web control window, or null.
WebCtrlState* GetWebCtrlState(HWND hWindow);

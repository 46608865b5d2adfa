#pragma once
// The window procedure of the game window's class.

#include <windows.h>

// Every message goes to the application's MsgProc first (a nonzero answer ends it with 0), then:
// WM_CREATE loads the input method manager and turns the editor off for the game window itself,
// WM_DESTROY posts the quit message, WM_ACTIVATE sets or clears g_bAppActive and resumes or pauses
// the sound manager's music, and the refused system commands (IsRefusedSystemCommand) return 0. The
// rest goes to the input-method filter (g_IMEContext.MsgProc), then to the default handling unless
// the filter consumed it.
LRESULT CALLBACK WndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

// Sizing, maximising, the keyboard menu, the screen saver and monitor power are always refused; moving
// is refused in full screen (the global settings' mode).
bool IsRefusedSystemCommand(WPARAM wCommand);

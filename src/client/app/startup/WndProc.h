#pragma once
// The window procedure of the game window's class.

#include <windows.h>

// Every message goes to the application's MsgProc first (a nonzero answer ends it with 0), then:
// WM_CREATE loads the input method manager and turns the editor off for the game window itself,
// WM_DESTROY posts the quit message, WM_ACTIVATE sets or clears g_bAppActive and resumes or pauses
// the sound manager's music, the refused system commands (IsRefusedSystemCommand) return 0 and
// WM_CTLCOLOREDIT returns the brush of the dialog owning the edit control (AnswerEditColour). The
// rest goes to the input-method filter (g_IMEContext.MsgProc), then to the default handling unless
// the filter consumed it.
LRESULT CALLBACK WndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

// The chat line's brush while the main chat window is shown, else the brush of the first open dialog that
// owns the edit control (the money dialog, then the store dialog); null for any other control (the
// default handling then colours it).
HBRUSH AnswerEditColour(HWND hControl, HDC hDC);

// Sizing, maximising, the keyboard menu, the screen saver and monitor power are always refused; moving
// is refused in full screen (the global settings' mode).
bool IsRefusedSystemCommand(WPARAM wCommand);

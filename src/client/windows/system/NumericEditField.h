#pragma once
// The native numeric fields of the small input dialogs: Windows "edit" children of the game window that
// take only numerals, placed in the window's client pixels (no design-screen scaling) and drawn by Windows
// over the game. Their owner subclasses them so that undo does nothing, writes and reads them as decimal
// numbers and answers the game window's edit-colour message for them (white on 0x241000). Main thread
// only.

#include <windows.h>

namespace NumericEditField {

// The fields' background: red 0x00, green 0x10, blue 0x24.
constexpr COLORREF kBackColour = RGB(0x00, 0x10, 0x24);
constexpr COLORREF kTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr int kReadLength = 32;  // characters read back, the terminator included

// A shown, number-only child of the game window (g_hAppWindow) with the control id, extra styles, length
// limit and client rectangle; null when there is no game window.
HWND Create(int nControlID, DWORD dwExtraStyle, int nLimit, int x, int y, int nWidth, int nHeight);
// Puts the subclass procedure in place and keeps the field's own one in rkSaved (every field is of the
// one system class, so one saved procedure serves them all).
void Subclass(HWND hField, WNDPROC pfnSubclass, WNDPROC& rkSaved);
// The subclass procedures' shared answer: undo is refused (0), the rest goes to the saved procedure.
LRESULT CallSaved(WNDPROC pfnSaved, HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam);
// "%d" of the value, empty for 0, the caret after the last character.
void Write(HWND hField, int nValue);
// The text as a decimal number; empty (or no field) reads 0.
int Read(HWND hField);
// White text on the background colour set on the device context; answers the brush.
HBRUSH Colour(HDC hDC, HBRUSH hBrush);
// Destroys the field (when there is one) and clears the handle.
void Destroy(HWND& rhField);

} // namespace NumericEditField

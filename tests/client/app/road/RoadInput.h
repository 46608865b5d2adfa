#pragma once
// Real input to the client's window from another program, as a player's keys and mouse reach it: the
// typed characters and the keys are posted to the window as the system posts them; a click is sent as the
// mouse's own input (SendInput), which moves the system cursor onto the point (the client reads it with
// GetCursorPos) and gives the button to the window under it.
// Each message is given time to be taken by a frame before the next one.

#include "support/ScreenCapture.h"

#include <windows.h>

#include <string>

namespace road {

void TypeText(HWND window, const std::wstring& text);
// Down, then up.
void PressKey(HWND window, UINT key);
// A left click at a point of the client area.
void Click(HWND window, POINT point);
// The same with the right button.
void RightClick(HWND window, POINT point);
// A key held down for a while (its first press only, as the key handler sees a held key), then released.
void HoldKey(HWND window, UINT key, DWORD holdMs);
// The right button pressed at `from`, the mouse moved by `by` in steps while it is held, then released.
void RightDrag(HWND window, POINT from, POINT by);
// The wheel turned by `delta` (a notch is 120; positive away from the player) with the mouse at a point.
void Wheel(HWND window, POINT at, int delta);

// What the display shows of the window's client area, pixel (0, 0) at the client area's top-left corner
// (the parts of a window reaching past the screen are black).
test::ScreenCapture CaptureClientArea(HWND window);
// The same of a rectangle of the client area.
test::ScreenCapture CaptureClientPart(HWND window, const RECT& part);

} // namespace road

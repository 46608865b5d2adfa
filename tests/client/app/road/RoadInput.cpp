#include "client/app/road/RoadInput.h"

#include "support/ProcessWindows.h"

namespace road {

namespace {

// Long enough for the client to run a frame or two between two messages: a button reacts to the press
// and to the release in different frames.
constexpr DWORD kBetweenMs = 200;

LPARAM KeyData(UINT key, bool up)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM released = up ? (LPARAM(1) << 30) | (LPARAM(1) << 31) : 0;
    return 1 | scan | released;
}

// Waits until the window's thread has taken its messages a few times over: a loaded machine runs the
// client's frames far apart, and a press and its release that reach it within one frame are no click.
// Each round trip is answered from the client's message loop, between two of its frames.
void LetFramesPass(HWND window)
{
    constexpr int kRoundTrips = 3;
    constexpr UINT kRoundTripMs = 10000;
    for (int i = 0; i < kRoundTrips; ++i) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kRoundTripMs, &result);
    }
}

} // namespace

void TypeText(HWND window, const std::wstring& text)
{
    for (const wchar_t c : text) {
        PostMessageW(window, WM_CHAR, static_cast<WPARAM>(c), 1);
        Sleep(kBetweenMs / 2);
    }
    Sleep(kBetweenMs);
}


namespace {

// The mouse's own input at a point of the client area (the system moves its cursor there).
INPUT MouseAt(HWND window, POINT point)
{
    POINT onScreen = point;
    ClientToScreen(window, &onScreen);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((onScreen.x * 65536 + width / 2) / width);
    input.mi.dy = static_cast<LONG>((onScreen.y * 65536 + height / 2) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void SendMouse(INPUT input, DWORD flags)
{
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    Sleep(kBetweenMs);
}

} // namespace

namespace {

// As the mouse itself: the system moves its cursor there and sends the messages to the window under it,
// in the order and with the state a player's hand gives them.
void ClickWith(HWND window, POINT point, DWORD down, DWORD up)
{
    const INPUT input = MouseAt(window, point);
    SendMouse(input, MOUSEEVENTF_MOVE);
    for (const DWORD button : {down, up}) {
        SendMouse(input, button);
        LetFramesPass(window);
    }
}

} // namespace

void Click(HWND window, POINT point)
{
    ClickWith(window, point, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void RightClick(HWND window, POINT point)
{
    ClickWith(window, point, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

void HoldKey(HWND window, UINT key, DWORD holdMs)
{
    PostMessageW(window, WM_KEYDOWN, key, KeyData(key, false));
    Sleep(holdMs);
    PostMessageW(window, WM_KEYUP, key, KeyData(key, true));
    Sleep(kBetweenMs);
}

void PressKey(HWND window, UINT key)
{
    HoldKey(window, key, kBetweenMs);
}

void RightDrag(HWND window, POINT from, POINT by)
{
    constexpr int kSteps = 4;
    const INPUT start = MouseAt(window, from);
    SendMouse(start, MOUSEEVENTF_MOVE);
    SendMouse(start, MOUSEEVENTF_RIGHTDOWN);
    for (int step = 1; step <= kSteps; ++step)
        SendMouse(MouseAt(window, {from.x + by.x * step / kSteps, from.y + by.y * step / kSteps}), MOUSEEVENTF_MOVE);
    SendMouse(MouseAt(window, {from.x + by.x, from.y + by.y}), MOUSEEVENTF_RIGHTUP);
}

void Wheel(HWND window, POINT at, int delta)
{
    INPUT input = MouseAt(window, at);
    SendMouse(input, MOUSEEVENTF_MOVE);
    input.mi.mouseData = static_cast<DWORD>(delta);
    SendMouse(input, MOUSEEVENTF_WHEEL);
}

test::ScreenCapture CaptureClientArea(HWND window)
{
    return test::ScreenCapture::Take(test::ClientRectOnScreen(window));
}

test::ScreenCapture CaptureClientPart(HWND window, const RECT& part)
{
    const RECT client = test::ClientRectOnScreen(window);
    return test::ScreenCapture::Take(
        {client.left + part.left, client.top + part.top, client.left + part.right, client.top + part.bottom});
}

} // namespace road

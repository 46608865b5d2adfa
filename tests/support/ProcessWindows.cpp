/*
 * Finds another process's visible top-level windows, reads and answers its message boxes, and
 * measures client areas. Searches run through enumeration callbacks that receive their state as a
 * pointer in the LPARAM; this works because the enumeration finishes before the calling function
 * returns.
 */
#include "support/ProcessWindows.h"

#include <cwchar>

namespace test {

namespace {

struct WindowSearch
{
    DWORD processId;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
};

// Returning TRUE moves on to the next window and FALSE ends the enumeration, so the first match
// wins. A null class name or title matches anything.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window))
        return TRUE;
    // Text is cut to 255 characters, so a longer title or class name to search for never matches.
    wchar_t text[256] = {};
    if (search.className != nullptr) {
        GetClassNameW(window, text, 256);
        if (std::wcscmp(text, search.className) != 0)
            return TRUE;
    }
    if (search.title != nullptr) {
        GetWindowTextW(window, text, 256);
        if (std::wcscmp(text, search.title) != 0)
            return TRUE;
    }
    search.found = window;
    return FALSE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM parameter)
{
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") != 0)
        return TRUE;
    const int length = GetWindowTextLengthW(child);
    if (length <= 0)
        return TRUE;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // The extra character holds the terminator; resizing to the count actually copied drops it and
    // any surplus, since the reported length may exceed the real one.
    text.resize(static_cast<size_t>(GetWindowTextW(child, text.data(), length + 1)));
    auto& joined = *reinterpret_cast<std::wstring*>(parameter);
    if (!joined.empty())
        joined += L'\n';
    joined += text;
    return TRUE;
}

} // namespace

HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title)
{
    WindowSearch search{processId, className, title, nullptr};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title, int timeoutMs,
                          HANDLE process)
{
    // The search comes before the timeout test, so even a timeout of 0 looks once; 120 ms looks at
    // 0, 50, 100 and 150. Time spent searching is not counted.
    for (int waited = 0;; waited += 50) {
        if (HWND window = FindProcessWindow(processId, className, title))
            return window;
        if (waited >= timeoutMs)
            return nullptr;
        // A process that has exited will show no window, so waiting ends early.
        if (process != nullptr && WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            return nullptr;
        Sleep(50);
    }
}

std::wstring MessageBoxText(HWND box)
{
    std::wstring text;
    EnumChildWindows(box, &CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool PressMessageBoxButton(HWND box, int buttonId)
{
    const HWND button = GetDlgItem(box, buttonId);
    if (button == nullptr)
        return false;
    // Posting returns without waiting for the box to react, so true means only that the click was
    // queued.
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != FALSE;
}

RECT ClientRectOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT topLeft{client.left, client.top};
    ClientToScreen(window, &topLeft);
    // The client rectangle starts at its own origin, so only its size is added to the converted
    // corner.
    return RECT{topLeft.x, topLeft.y, topLeft.x + (client.right - client.left),
                topLeft.y + (client.bottom - client.top)};
}

} // namespace test

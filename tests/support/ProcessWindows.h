#pragma once
// Finding and answering the windows of another process, for the tests that run a real program (and the
// demo tool that watches one): its top-level windows by class or title, the text of a standard message
// box, and a press of one of its buttons, as the user would.

#include <windows.h>

#include <string>

namespace test {

// A visible top-level window of the process with the given class name (or, when `className` is null,
// with the given title); null when there is none.
HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title = nullptr);

// The same, waiting up to `timeoutMs`; also gives up early when `process` (if given) ends.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title, int timeoutMs,
                          HANDLE process = nullptr);

// A message box of the process with this caption (the programs' boxes say "CsMessage").
inline HWND WaitForProcessMessageBox(DWORD processId, const wchar_t* caption, int timeoutMs, HANDLE process = nullptr)
{
    return WaitForProcessWindow(processId, L"#32770", caption, timeoutMs, process);
}

// The message text of a standard message box (its static texts, joined).
std::wstring MessageBoxText(HWND box);

// Presses the box's button with this id (IDOK, IDCANCEL, ...). False when the box has no such button.
bool PressMessageBoxButton(HWND box, int buttonId);

// The client area of a window in screen coordinates.
RECT ClientRectOnScreen(HWND window);

} // namespace test

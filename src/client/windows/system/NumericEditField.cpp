/*
 * Wraps Windows edit controls as number fields. An owner creates a field, subclasses it once and
 * routes the messages it does not handle through CallSaved; Write and Read convert between the
 * text and an int.
 */
#include "client/windows/system/NumericEditField.h"

#include "client/shell/ShellGlobals.h"

#include <cwchar>

namespace NumericEditField {

HWND Create(int nControlID, DWORD dwExtraStyle, int nLimit, int x, int y, int nWidth, int nHeight)
{
    HWND hParent = static_cast<HWND>(g_hAppWindow);
    if (hParent == nullptr)
        return nullptr;
    // Made without WS_VISIBLE and with no size, so the limit and position are in place before it
    // is shown. For a child window the menu argument carries the control id.
    HWND hField = CreateWindowExW(0, L"edit", L"", WS_CHILD | ES_NUMBER | dwExtraStyle, 0, 0, 0, 0, hParent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nControlID)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (hField == nullptr)
        return nullptr;
    SendMessageW(hField, EM_LIMITTEXT, static_cast<WPARAM>(nLimit), 0);
    MoveWindow(hField, x, y, nWidth, nHeight, FALSE);
    ShowWindow(hField, SW_SHOW);
    return hField;
}

void Subclass(HWND hField, WNDPROC pfnSubclass, WNDPROC& rkSaved)
{
    if (hField == nullptr)
        return;
    // Subclassing the same field twice would save the subclass procedure itself, and CallSaved
    // would then call back into it without end.
    rkSaved = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSubclass)));
}

LRESULT CallSaved(WNDPROC pfnSaved, HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (uMessage == EM_UNDO)
        return 0;
    if (pfnSaved == nullptr)
        return DefWindowProcW(hField, uMessage, wParam, lParam);
    return CallWindowProcW(pfnSaved, hField, uMessage, wParam, lParam);
}

void Write(HWND hField, int nValue)
{
    if (hField == nullptr)
        return;
    wchar_t szText[kReadLength] = L"";
    if (nValue != 0)
        std::swprintf(szText, kReadLength, L"%d", nValue);
    SetWindowTextW(hField, szText);
    SendMessageW(hField, EM_SETSEL, static_cast<WPARAM>(-2), static_cast<LPARAM>(-1));
}

int Read(HWND hField)
{
    if (hField == nullptr)
        return 0;
    wchar_t szText[kReadLength] = L"";
    GetWindowTextW(hField, szText, kReadLength);
    // Windows has a 32-bit long, so wcstol caps larger numbers: "3000000000" reads as 2147483647.
    return static_cast<int>(std::wcstol(szText, nullptr, 10));
}

HBRUSH Colour(HDC hDC, HBRUSH hBrush)
{
    SetTextColor(hDC, kTextColour);
    SetBkColor(hDC, kBackColour);
    // The brush is only passed through; whoever created it keeps it and must delete it.
    return hBrush;
}

void Destroy(HWND& rhField)
{
    if (rhField != nullptr)
        DestroyWindow(rhField);
    // Clearing the caller's handle makes a second call do nothing.
    rhField = nullptr;
}

} // namespace NumericEditField

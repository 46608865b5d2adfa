/*
 * Sends narrow and wide message boxes through one replaceable handler, which is never null, so
 * both forms call it without a test.
 */
#include "base/SystemMessageBox.h"

#include <windows.h>

#include <string>

namespace {

int DefaultHandler(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style)
{
    return MessageBoxW(static_cast<HWND>(owner), text, caption, style);
}

SystemMessageBoxHandler g_handler = &DefaultHandler;

std::wstring Widen(const char* text)
{
    if (text == nullptr)
        return std::wstring();
    // The length -1 makes the count include the terminator: "abc" gives 4, and the resize below
    // cuts the text back to 3.
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

} // namespace

int SystemMessageBoxW(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style)
{
    return g_handler(owner, text ? text : L"", caption, style);
}

int SystemMessageBoxA(void* owner, const char* text, const char* caption, unsigned int style)
{
    const std::wstring wideText = Widen(text);
    const std::wstring wideCaption = Widen(caption);
    // A null caption stays null, since MessageBoxW then shows its default title; a null text has
    // become empty.
    return g_handler(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, style);
}

SystemMessageBoxHandler SetSystemMessageBoxHandler(SystemMessageBoxHandler handler)
{
    SystemMessageBoxHandler previous = g_handler;
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

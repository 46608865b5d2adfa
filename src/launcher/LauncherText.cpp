/*
 * Converts text by calling MultiByteToWideChar twice, first to measure and then to fill.
 */
#include "launcher/LauncherText.h"

#include <windows.h>

std::wstring Utf8ToWide(std::string_view text)
{
    // MultiByteToWideChar treats a zero length as an error.
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

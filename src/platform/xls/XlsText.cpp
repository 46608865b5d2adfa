/*
 * Converts in two calls, one to count the UTF-16 units and one to fill the string; the explicit
 * length means no terminator is needed in the input or counted in the result.
 */
#include "platform/xls/XlsText.h"

#include <climits>
#include <windows.h>

std::wstring XlsUtf8ToWide(std::string_view kText)
{
    if (kText.empty() || kText.size() > static_cast<size_t>(INT_MAX))
        return std::wstring();
    const int nLength = static_cast<int>(kText.size());
    const int nUnits = MultiByteToWideChar(CP_UTF8, 0, kText.data(), nLength, nullptr, 0);
    if (nUnits <= 0)
        return std::wstring();
    std::wstring kWide(static_cast<size_t>(nUnits), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, kText.data(), nLength, kWide.data(), nUnits);
    return kWide;
}

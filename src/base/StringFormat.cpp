/*
 * Formats into fixed stack buffers and then assigns the result to the caller's string, so a text
 * that is too long is cut instead of overrunning. The wide functions share FormatInto, with a
 * large buffer for free formats and a small one for numbers. Grouped numbers start as plain digits
 * from Int64ToWString, and those digits are also the answer when the system formatter gives
 * nothing.
 */
#include "base/StringFormat.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

constexpr size_t kFormatChars = 1024;
// A 64-bit value needs at most 20 characters (19 digits and a sign), so only FloatToWString can
// reach the limit: 1e30 has 31 digits before its point.
constexpr size_t kNumberChars = 32;

// _vsnwprintf leaves the text unterminated when it is cut: keep the last slot for the terminator.
void FormatInto(wchar_t* pBuffer, size_t chars, const wchar_t* szFormat, va_list args)
{
    // Starts empty, so a call that writes nothing still leaves a valid text.
    pBuffer[0] = L'\0';
    _vsnwprintf(pBuffer, chars - 1, szFormat, args);
    pBuffer[chars - 1] = L'\0';
}

void FormatSmall(std::wstring& out, const wchar_t* szFormat, ...)
{
    wchar_t szText[kNumberChars];
    va_list args;
    va_start(args, szFormat);
    FormatInto(szText, kNumberChars, szFormat, args);
    va_end(args);
    out = szText;
}

} // namespace

void FormatW(std::wstring& out, const wchar_t* szFormat, ...)
{
    wchar_t szText[kFormatChars];
    va_list args;
    va_start(args, szFormat);
    FormatInto(szText, kFormatChars, szFormat, args);
    va_end(args);
    out = szText;
}

void FormatA(std::string& out, const char* szFormat, ...)
{
    char szText[kFormatChars] = {};
    va_list args;
    va_start(args, szFormat);
    // vsnprintf terminates a cut text itself, so it gets the full size, unlike the wide call.
    std::vsnprintf(szText, kFormatChars, szFormat, args);
    va_end(args);
    out = szText;
}

void IntToWString(std::wstring& out, int iValue)
{
    FormatSmall(out, L"%d", iValue);
}

void Int64ToWString(std::wstring& out, int64_t iValue)
{
    FormatSmall(out, L"%I64d", iValue);
}

void FloatToWString(std::wstring& out, float fValue)
{
    FormatSmall(out, L"%.5f", static_cast<double>(fValue));
}

int WStringToInt(const std::wstring& text)
{
    if (text.empty())
        return 0;
    int iValue = 0;
    // Leading blanks are skipped and reading stops at the first character that is no digit: "
    // 12ab" gives 12.
    if (std::swscanf(text.c_str(), L"%d", &iValue) != 1)
        return 0;
    return iValue;
}

void FormatNumberGrouped(std::wstring& out, int64_t iValue)
{
    std::wstring digits;
    Int64ToWString(digits, iValue);

    wchar_t szDecimal[] = L".";
    wchar_t szThousand[] = L",";
    NUMBERFMTW format = {};
    format.NumDigits = 0;
    format.LeadingZero = 0;
    format.Grouping = 3;
    format.lpDecimalSep = szDecimal;
    format.lpThousandSep = szThousand;
    format.NegativeOrder = 1; // "-1,234"

    // Some system formatters give an empty text for 0 without a leading-zero rule: keep the digits.
    wchar_t szText[255] = {};
    if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits.c_str(), &format, szText, 255) > 0 && szText[0] != L'\0')
        out = szText;
    else
        out = digits;
}

std::wstring FormatNumberGrouped(int64_t iValue)
{
    std::wstring out;
    FormatNumberGrouped(out, iValue);
    return out;
}

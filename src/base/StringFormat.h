#pragma once
// Bounded formatting into standard strings, and number texts.
// Wide formats follow the Windows run-time's conventions (%s takes a wide string, %I64d a 64-bit
// integer); narrow formats follow the C standard's.

#include <cstdint>
#include <string>

// Formats into 1024 characters and assigns the result; a longer result is cut at 1023 characters.
void FormatW(std::wstring& out, const wchar_t* szFormat, ...);
void FormatA(std::string& out, const char* szFormat, ...) __attribute__((format(gnu_printf, 2, 3)));

void IntToWString(std::wstring& out, int iValue);         // "%d"
void Int64ToWString(std::wstring& out, int64_t iValue);   // "%I64d"
void FloatToWString(std::wstring& out, float fValue);     // "%.5f", cut at 31 characters

// The "%d" reading of the text: 0 for an empty text or one that does not start with a number.
int WStringToInt(const std::wstring& text);

// The decimal text with "," between groups of three digits and the minus sign in front:
// 1234567 -> "1,234,567", -1234 -> "-1,234".
void FormatNumberGrouped(std::wstring& out, int64_t iValue);
std::wstring FormatNumberGrouped(int64_t iValue);

/*
 * Replaces tokens in wide texts; the variants first turn their value into a wide string, and all
 * but the first-only one then go through ReplaceAllW.
 */
#include "base/StringReplace.h"

#include "base/StringConvert.h"
#include "base/StringFormat.h"

void ReplaceAllW(std::wstring& text, const std::wstring& token, const std::wstring& replacement)
{
    // An empty token is found at every position, so the loop would never end.
    if (token.empty())
        return;
    size_t position = 0;
    while ((position = text.find(token, position)) != std::wstring::npos) {
        text.replace(position, token.size(), replacement);
        // Steps past the inserted text: "#" to "##" in "a#" gives "a##" and goes on at 3.
        position += replacement.size();
    }
}

void ReplaceAllWCStr(std::wstring& text, const std::wstring& token, const wchar_t* szReplacement)
{
    ReplaceAllW(text, token, szReplacement ? std::wstring(szReplacement) : std::wstring());
}

void ReplaceAllWithNarrow(std::wstring& text, const std::wstring& token, const char* szReplacement)
{
    std::wstring wide;
    // Null leaves `wide` empty, so the token is deleted.
    ConvertCStrToWide(wide, szReplacement);
    ReplaceAllW(text, token, wide);
}

void ReplaceAllWithNarrowString(std::wstring& text, const std::wstring& token, const std::string& replacement)
{
    std::wstring wide;
    ConvertToWide(wide, replacement);
    ReplaceAllW(text, token, wide);
}

void ReplaceAllWithInt(std::wstring& text, const std::wstring& token, int iValue)
{
    std::wstring value;
    IntToWString(value, iValue);
    ReplaceAllW(text, token, value);
}

void ReplaceFirstWithUnsigned(std::wstring& text, const std::wstring& token, unsigned int uValue)
{
    if (token.empty())
        return;
    const size_t position = text.find(token);
    if (position == std::wstring::npos)
        return;
    std::wstring value;
    // "%u" keeps values above 2147483647 positive, which IntToWString would not.
    FormatW(value, L"%u", uValue);
    text.replace(position, token.size(), value);
}

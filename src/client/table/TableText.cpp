/*
 * Prepares table texts for wide-character use: one pair of functions turns written line-break
 * escapes into real line feeds, and TablePathToWide converts narrow paths.
 */
#include "client/table/TableText.h"

#include <windows.h>

wchar_t* ReplaceNewLineEscape(wchar_t* szText)
{
    if (szText == nullptr)
        return szText;
    // Writing into the buffer being read works because the output position never passes the input
    // position.
    wchar_t* pOut = szText;
    for (const wchar_t* pIn = szText; *pIn != L'\0'; ++pIn, ++pOut) {
        if (pIn[0] == L'\\' && pIn[1] == L'n') {
            *pOut = L'\n';
            ++pIn;
        } else {
            *pOut = *pIn;
        }
    }
    *pOut = L'\0';
    return szText;
}

std::wstring& ReplaceNewLineEscape(std::wstring& kText)
{
    size_t nOut = 0;
    for (size_t nIn = 0; nIn < kText.size(); ++nIn, ++nOut) {
        // The bound check keeps a backslash that ends the string as an ordinary character.
        if (kText[nIn] == L'\\' && nIn + 1 < kText.size() && kText[nIn + 1] == L'n') {
            kText[nOut] = L'\n';
            ++nIn;
        } else {
            kText[nOut] = kText[nIn];
        }
    }
    kText.resize(nOut);
    return kText;
}

std::wstring TablePathToWide(const char* szPath)
{
    constexpr UINT kCodePage949 = 949;
    std::wstring kWide;
    if (szPath == nullptr || *szPath == '\0')
        return kWide;
    // Length -1 makes the count include the terminator: "a.txt" gives 6, and the last resize
    // brings it back to 5.
    const int nLength = MultiByteToWideChar(kCodePage949, 0, szPath, -1, nullptr, 0);
    if (nLength > 0) {
        kWide.resize(static_cast<size_t>(nLength));
        MultiByteToWideChar(kCodePage949, 0, szPath, -1, kWide.data(), nLength);
        kWide.resize(static_cast<size_t>(nLength - 1));
        return kWide;
    }
    // Going through unsigned char keeps byte 0xB0 at 0x00B0 instead of sign-extending it.
    for (const char* p = szPath; *p != '\0'; ++p)
        kWide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return kWide;
}

#include "client/table/TableText.h"

wchar_t* ReplaceNewLineEscape(wchar_t* szText)
{
    if (szText == nullptr)
        return szText;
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

#pragma once
// A formatted text as a value, for the tooltip builders that put formatted pieces together (FormatW's
// bounds and conventions: %s takes a wide string).

#include "base/StringFormat.h"

#include <string>

template <class... TArgs> std::wstring FormatText(const wchar_t* pFormat, TArgs... args)
{
    std::wstring kText;
    FormatW(kText, pFormat, args...);
    return kText;
}

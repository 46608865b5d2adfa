#pragma once
// Pieces the skill, stat, evolution, buff and seal tooltip builders put together: a formatted text as a
// value (FormatW's bounds and conventions: %s takes a wide string) and a labelled line whose label is
// shown as it is, in a colour of its own.

#include "client/ui/cString.h"
#include "client/windows/common/cTooltip.h"

#include "base/StringFormat.h"

#include <string>

template <class... TArgs> std::wstring FormatText(const wchar_t* pFormat, TArgs... args)
{
    std::wstring kText;
    FormatW(kText, pFormat, args...);
    return kText;
}

// A new line: the label (not looked up in the dictionary) at point size 9 in its colour, occupying the
// item tooltips' label column, then the value in its colour. The caller appends it.
inline cString* MakeLabelledLineAsIs(const std::wstring& kLabel, const float (&afLabel)[3], const std::wstring& kValue,
                                     const float (&afValue)[3])
{
    auto* pLine = new cString;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, afLabel[0], afLabel[1], afLabel[2]);
    kInfo.SetText(kLabel);
    pLine->AddText(&kInfo)->m_nWidth = cTooltip::kItemLabelColumn;
    kInfo.InitDefaultFont(9, afValue[0], afValue[1], afValue[2]);
    kInfo.SetText(kValue);
    pLine->AddText(&kInfo);
    pLine->CalMaxSize();
    return pLine;
}

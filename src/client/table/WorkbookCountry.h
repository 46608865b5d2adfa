#pragma once
// The country rules of the workbook sheets (load mode FT_EXCEL): which countries have workbooks, and
// which of them write their texts as UTF-16 cells rather than as code-page-949 text.

#include "client/table/CsExcelReader.h"

#include <cstddef>

// Country codes 100 to 106: the countries the workbooks are made for.
bool IsWorkbookCountry();
// 100 and 101: the countries whose sheets read the Korean text columns (the others read the local ones).
bool IsKoreanCountry();
// 103, 105 and 106 read their text cells as UTF-16; the others read them as code-page-949 text, which
// loses what that code page cannot write.
bool ReadsWideCells();

// A text cell into a wide field by the country's rule (at most N - 1 units kept).
template <size_t N> void ReadCountryText(CsExcelReader& kReader, int nColumn, wchar_t (&szText)[N])
{
    if (ReadsWideCells())
        kReader.GetWStringN(nColumn, szText);
    else
        kReader.GetNarrowWText(nColumn, szText);
}

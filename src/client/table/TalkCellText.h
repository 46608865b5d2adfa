#pragma once
// The talk workbook's rule for a text cell (the talk and message sheets): by country, the column and
// the way it is read.
//   100, 101:       the Korean column, code page 949 converted, cut to the field;
//   102, 104:       the other column, code page 949 converted, kept only when shorter than the limit;
//                   otherwise `onTooLong(length)` runs and the field is left as it is;
//   103, 105, 106:  the other column, wide, cut to the field;
//   any other code: nothing.

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"

#include <cstddef>
#include <cwchar>

template <size_t N, typename OnTooLong>
void ReadTalkCellText(CsExcelReader& kReader, int nKoreanColumn, int nOtherColumn, wchar_t (&szField)[N],
                      size_t nLimit, OnTooLong&& onTooLong)
{
    switch (g_nCountryCode) {
    case 100:
    case 101:
        kReader.GetNarrowWText(nKoreanColumn, szField);
        break;
    case 102:
    case 104: {
        wchar_t szText[CsExcelReader::kCellBufferSize];
        kReader.GetNarrowWText(nOtherColumn, szText);
        const size_t nLength = std::wcslen(szText);
        if (nLength < nLimit && nLength < N)
            std::wmemcpy(szField, szText, nLength + 1);
        else
            onTooLong(static_cast<int>(nLength));
        break;
    }
    case 103:
    case 105:
    case 106:
        kReader.GetColumnWText(nOtherColumn, szField);
        break;
    default:
        break;
    }
}

/*
 * Fills one WorkbookWriter through chained calls and saves it in the format asked for. Rows count
 * from 0 here, so Row(3) is the row the header lists as 4.
 */
#include "support/workbook/SampleWorkbook.h"

namespace test {

bool WriteSampleWorkbook(const std::filesystem::path& kPath, WorkbookWriter::eFORMAT eFormat)
{
    WorkbookWriter kBook;
    kBook.Sheet(kSampleDataSheet)
        .Row(0, { L"한글 텍스트", L"abc", 250, -5, int64_t{ 4294967296 }, 1.5, 0.001 })
        .Row(1, { true, false, Cell(), 7, CellDate{ 2010, 3, 5, 0, 0, 0, CellDate::eKIND::Date },
                  CellDate{ 2010, 3, 5, 13, 45, 30, CellDate::eKIND::DateTime }, CellFormula{ "C1*2", 500.0 } })
        .Row(3, { L"last" });
    kBook.Sheet(kSampleKoreanSheet).Row(0, { L"x" }).Set(1, 1, 12);
    return kBook.Save(kPath, eFormat);
}

} // namespace test

#pragma once
// Reads the values of one workbook row column by column, for the rows that carry counted lists (a count,
// then its entries in the next columns). A count never reaches past the sheet's last column: a count
// larger than the columns left holds only the entries whose first column is there.

#include <cstdint>
#include <vector>

class CsExcelReader;

class WorkbookRowCursor {
public:
    // Stands on column nColumn of the reader's current row.
    WorkbookRowCursor(CsExcelReader& kReader, int nColumn) : m_kReader(kReader), m_nColumn(nColumn) {}

    // The integer of the current column; moves on.
    int32_t Next();
    // A count of entries nWidth columns wide: at most the entries that start in the columns left; 0 for
    // a negative count.
    int32_t NextCount(int nWidth);
    // A count, then that many values (one column each), appended.
    void ReadList(std::vector<int32_t>& kList);

private:
    CsExcelReader& m_kReader;
    int m_nColumn;
};

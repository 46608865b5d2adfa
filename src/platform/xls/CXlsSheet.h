#pragma once
// One sheet of a workbook: its name and its cells by row and column (both from 0).
//
// The sheet's extent runs from A1 to the last row and the last column that hold a value, whatever lies
// empty before them; cells that are only formatted do not count.

#include "platform/xls/CXlsCell.h"

#include <map>
#include <string>
#include <vector>

class CXlsSheet {
public:
    // The largest sheet of either format: 1048576 rows of 16384 columns.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    explicit CXlsSheet(std::wstring kName);

    const std::wstring& GetName() const { return m_kName; }
    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColumnCount; }
    // The cell at (row, column); an empty cell for any place outside the sheet or not written.
    const CXlsCell& GetCell(int nRow, int nColumn) const;

    // Used by the format readers. An empty cell or a place outside the largest sheet is ignored; a later
    // cell at the same place replaces the earlier one.
    void SetCell(int nRow, int nColumn, CXlsCell kCell);

private:
    std::wstring m_kName;
    std::map<int, std::vector<CXlsCell>> m_kRows;
    int m_nRowCount = 0;
    int m_nColumnCount = 0;
};

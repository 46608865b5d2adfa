/*
 * Stores cells sparsely: a row exists once a cell has been written to it, and its vector reaches
 * only to the last column written there, so a read checks both the row and the row's own length.
 */
#include "platform/xls/CXlsSheet.h"

#include <utility>

namespace {
const CXlsCell kEmptyCell;
}

CXlsSheet::CXlsSheet(std::wstring kName) : m_kName(std::move(kName)) {}

const CXlsCell& CXlsSheet::GetCell(int nRow, int nColumn) const
{
    if (nRow < 0 || nColumn < 0)
        return kEmptyCell;
    const auto it = m_kRows.find(nRow);
    if (it == m_kRows.end() || static_cast<size_t>(nColumn) >= it->second.size())
        return kEmptyCell;
    return it->second[static_cast<size_t>(nColumn)];
}

void CXlsSheet::SetCell(int nRow, int nColumn, CXlsCell kCell)
{
    if (kCell.IsEmpty() || nRow < 0 || nRow >= kMaxRows || nColumn < 0 || nColumn >= kMaxColumns)
        return;
    std::vector<CXlsCell>& kRow = m_kRows[nRow];
    // Writing column 5 into a row of 2 cells grows it to 6; columns 2 to 4 stay
    // default-constructed.
    if (static_cast<size_t>(nColumn) >= kRow.size())
        kRow.resize(static_cast<size_t>(nColumn) + 1);
    kRow[static_cast<size_t>(nColumn)] = std::move(kCell);
    if (nRow >= m_nRowCount)
        m_nRowCount = nRow + 1;
    if (nColumn >= m_nColumnCount)
        m_nColumnCount = nColumn + 1;
}

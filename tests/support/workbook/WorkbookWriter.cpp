/*
 * Collects cells in memory and hands them to the saver of the chosen format. Each sheet keeps its
 * cells in a map ordered by row and then column, an order both savers need. Row and Set act on the
 * sheet that Sheet last selected.
 */
#include "support/workbook/WorkbookWriter.h"

#include <chrono>
#include <system_error>

namespace test {

double SerialDay(const CellDate& kDate)
{
    using namespace std::chrono;
    double dDays = 0.0;
    if (kDate.eKind != CellDate::eKIND::Time) {
        const sys_days kDay{ year{ kDate.nYear } / kDate.nMonth / kDate.nDay };
        // 2010-03-05 gives 40242 days.
        dDays = static_cast<double>((kDay - sys_days{ year{ 1899 } / 12 / 30 }).count());
    }
    // 13:45:30 is 49530 seconds, a fraction of about 0.5733.
    return dDays + (kDate.nHour * 3600 + kDate.nMinute * 60 + kDate.nSecond) / 86400.0;
}

WorkbookWriter& WorkbookWriter::Sheet(const std::wstring& kName)
{
    for (size_t i = 0; i < m_kSheets.size(); ++i) {
        if (m_kSheets[i].kName == kName) {
            m_nCurrent = i;
            return *this;
        }
    }
    m_kSheets.push_back(SheetCells{ kName, {}, {} });
    m_nCurrent = m_kSheets.size() - 1;
    return *this;
}

WorkbookWriter::SheetCells& WorkbookWriter::Current()
{
    // Setting a cell before naming a sheet creates Sheet1, so the index below is valid.
    if (m_kSheets.empty())
        Sheet(L"Sheet1");
    return m_kSheets[m_nCurrent];
}

WorkbookWriter& WorkbookWriter::Row(int nRow, std::initializer_list<Cell> kCells)
{
    int nColumn = 0;
    for (const Cell& kCell : kCells)
        Set(nRow, nColumn++, kCell);
    return *this;
}

WorkbookWriter& WorkbookWriter::Row(int nRow, const std::vector<Cell>& kCells)
{
    int nColumn = 0;
    for (const Cell& kCell : kCells)
        Set(nRow, nColumn++, kCell);
    return *this;
}

WorkbookWriter& WorkbookWriter::Set(int nRow, int nColumn, Cell kCell)
{
    SheetCells& kSheet = Current();
    // An empty cell erases what was stored there, so the map holds no empty cells and the savers
    // need no branch for them.
    if (std::holds_alternative<std::monostate>(kCell.Get()))
        kSheet.kCells.erase({ nRow, nColumn });
    else
        kSheet.kCells[{ nRow, nColumn }] = std::move(kCell);
    return *this;
}

WorkbookWriter& WorkbookWriter::SheetXml(std::string kXml)
{
    Current().kExtraXml = std::move(kXml);
    return *this;
}

std::vector<WorkbookWriter::SheetCells> WorkbookWriter::SheetsToWrite() const
{
    if (m_kSheets.empty())
        return { SheetCells{ L"Sheet1", {}, {} } };
    return m_kSheets;
}

bool WorkbookWriter::Save(const std::filesystem::path& kPath, eFORMAT eFormat) const
{
    // Taking the error code keeps a failed folder creation from throwing.
    std::error_code kError;
    if (kPath.has_parent_path())
        std::filesystem::create_directories(kPath.parent_path(), kError);
    return eFormat == eFORMAT::Xls ? SaveXls(kPath) : SaveXlsx(kPath);
}

} // namespace test

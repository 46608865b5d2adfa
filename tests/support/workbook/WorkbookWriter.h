#pragma once
// Writes workbooks for tests, as .xlsx content (zipped XML parts, through minizip's zip writer) or as .xls
// content (a BIFF8 stream in a compound file): sheets of texts, numbers, booleans, dates and formulas
// with their results, as a table loader reads them.
//
//     test::WorkbookWriter book;
//     book.Sheet(L"Skill_Code")                   // adds a sheet (or goes back to it)
//         .Row(0, { L"id", L"name" })             // header rows are rows like any other
//         .Row(2, { 1001, L"불꽃", test::Cell() }); // an empty cell: test::Cell()
//     book.Set(3, 5, 2.5);                        // one cell of the current sheet
//     ASSERT_TRUE(book.Save(dir / "GameData\\Korea\\QV_Item_List.xls"));          // .xlsx content
//     ASSERT_TRUE(book.Save(dir / "b.xls", test::WorkbookWriter::eFORMAT::Xls)); // .xls content
//
// The loaders go by content, not by extension, so the file may carry the .xls name the program asks for.
// Rows and columns count from 0 (row 0 is the sheet's first row).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace test {

// A date or time of day as the workbook stores it, with the format it is shown in.
struct CellDate {
    enum class eKIND { Date, DateTime, Time };
    int nYear = 1900, nMonth = 1, nDay = 1;
    int nHour = 0, nMinute = 0, nSecond = 0;
    eKIND eKind = eKIND::Date;
};

// The spreadsheet serial day of a date (days since 1899-12-30, the time of day as the fraction; a time
// alone is the fraction only).
double SerialDay(const CellDate& kDate);

// A formula and the number stored as its result. The .xls form stores the result only (its formula
// is left empty: nothing here evaluates formulas).
struct CellFormula {
    std::string kFormula;  // "C1*2"
    double dResult = 0.0;
};

// One cell: empty, a text (UTF-16), a number, a boolean, a date or a formula.
class Cell {
public:
    Cell() = default;
    Cell(const wchar_t* szText) : m_value(std::wstring(szText)) {}
    Cell(std::wstring kText) : m_value(std::move(kText)) {}
    Cell(double dValue) : m_value(dValue) {}
    Cell(int nValue) : m_value(static_cast<double>(nValue)) {}
    Cell(unsigned int nValue) : m_value(static_cast<double>(nValue)) {}
    Cell(int64_t nValue) : m_value(static_cast<double>(nValue)) {}
    Cell(uint64_t nValue) : m_value(static_cast<double>(nValue)) {}
    Cell(bool bValue) : m_value(bValue) {}
    Cell(CellDate kDate) : m_value(kDate) {}
    Cell(CellFormula kFormula) : m_value(std::move(kFormula)) {}

    using Value = std::variant<std::monostate, std::wstring, double, bool, CellDate, CellFormula>;
    const Value& Get() const { return m_value; }

private:
    Value m_value;
};

class WorkbookWriter {
public:
    // Adds a sheet of that name (or makes the existing one current again); sheets keep the order in
    // which they were first named.
    WorkbookWriter& Sheet(const std::wstring& kName);
    // Sets the cells of one row of the current sheet from column 0 on (empty cells are left out).
    WorkbookWriter& Row(int nRow, std::initializer_list<Cell> kCells);
    WorkbookWriter& Row(int nRow, const std::vector<Cell>& kCells);
    // Sets one cell of the current sheet.
    WorkbookWriter& Set(int nRow, int nColumn, Cell kCell);
    // XML written as it is into the current sheet's .xlsx part after its cells (elements of no meaning to a
    // reader, such as an extension list, which it must still get through); the .xls form leaves it out.
    WorkbookWriter& SheetXml(std::string kXml);

    enum class eFORMAT { Xlsx, Xls };

    // Writes the workbook, creating the parent folders; false when it cannot be written. An .xls holds
    // rows 0 .. 65535 and columns 0 .. 255 only.
    bool Save(const std::filesystem::path& kPath, eFORMAT eFormat = eFORMAT::Xlsx) const;

private:
    struct SheetCells {
        std::wstring kName;
        std::map<std::pair<int, int>, Cell> kCells;
        std::string kExtraXml;
    };
    SheetCells& Current();
    std::vector<SheetCells> SheetsToWrite() const;
    bool SaveXlsx(const std::filesystem::path& kPath) const;
    bool SaveXls(const std::filesystem::path& kPath) const;

    std::vector<SheetCells> m_kSheets;
    size_t m_nCurrent = 0;
};

} // namespace test

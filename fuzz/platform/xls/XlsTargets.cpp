// The workbook reader's fuzz executable. Each input is written as a workbook file and loaded as a table
// loader loads one; every sheet is then read and its cells looked at as the loaders do (texts, numbers,
// dates shown as text), by name and by index. workbook-xls takes compound files, workbook-xlsx zips.
#include "fuzz/support/FuzzDriver.h"
#include "platform/xls/CXlsCell.h"
#include "platform/xls/CXlsSheet.h"
#include "platform/xls/CXlsWorkbook.h"
#include "platform/xls/XlsDate.h"
#include "support/TempDir.h"
#include "support/workbook/SampleWorkbook.h"
#include "support/workbook/WorkbookWriter.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Bytes = fuzz::Bytes;
using Format = test::WorkbookWriter::eFORMAT;

// The cells a loader reaches: the first rows and columns of a sheet (loaders stop at the first empty key).
constexpr int kReadRows = 64;
constexpr int kReadColumns = 48;

Bytes Saved(const test::WorkbookWriter& book, Format format)
{
    test::TempDir dir;
    if (!book.Save(dir / "book.xls", format)) {
        fuzz::Fail("the workbook writer cannot save a seed");
    }
    const std::string bytes = test::ReadFileBytes(dir / "book.xls");
    return Bytes(bytes.begin(), bytes.end());
}

std::vector<Bytes> Seeds(Format format)
{
    std::vector<Bytes> seeds;
    {
        test::TempDir dir;
        if (!test::WriteSampleWorkbook(dir / "sample.xls", format)) {
            fuzz::Fail("the sample workbook cannot be written");
        }
        const std::string bytes = test::ReadFileBytes(dir / "sample.xls");
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    test::WorkbookWriter table;
    table.Sheet(L"Skill_Code")
        .Row(0, {L"id", L"name", L"value"})
        .Row(1, {1001, L"불꽃", 2.5})
        .Row(2, {1002, L"물", test::Cell(), true})
        .Row(3, {1003, test::CellDate{2011, 4, 5, 6, 7, 8, test::CellDate::eKIND::DateTime}});
    table.Sheet(L"Version").Set(0, 0, 3).Set(0, 1, test::CellFormula{"A1*2", 6.0});
    seeds.push_back(Saved(table, format));
    return seeds;
}

void ReadSheet(const CXlsSheet& sheet)
{
    if (sheet.GetRowCount() < 0 || sheet.GetColumnCount() < 0 || sheet.GetRowCount() > CXlsSheet::kMaxRows ||
        sheet.GetColumnCount() > CXlsSheet::kMaxColumns) {
        fuzz::Fail("a sheet of %d rows and %d columns", sheet.GetRowCount(), sheet.GetColumnCount());
    }
    const int rows = std::min(sheet.GetRowCount() + 1, kReadRows);
    const int columns = std::min(sheet.GetColumnCount() + 1, kReadColumns);
    for (int row = -1; row < rows; ++row) {
        for (int column = -1; column < columns; ++column) {
            const CXlsCell& cell = sheet.GetCell(row, column);
            if (cell.IsDate()) {
                FormatXlsDate(cell.GetNumber(), cell.GetDateKind());
            }
            cell.GetText().size();
            cell.GetBoolean();
        }
    }
}

std::shared_ptr<std::unique_ptr<test::TempDir>> g_folder = std::make_shared<std::unique_ptr<test::TempDir>>();

bool Run(const Bytes& input)
{
    const std::filesystem::path path = (*g_folder)->WriteFile("input.xls", input.data(), input.size());
    CXlsWorkbook book;
    if (!book.Load(path.wstring().c_str())) {
        return false;
    }
    for (int i = -1; i <= book.GetSheetCount(); ++i) {
        const std::wstring name = book.GetSheetName(i);
        // Every named sheet is found by its name (a workbook's sheets all have names; an empty one finds none).
        if (!name.empty() && book.FindSheet(name) < 0) {
            fuzz::Fail("sheet %d cannot be found by its name", i);
        }
        if (const CXlsSheet* sheet = book.GetSheet(i)) {
            ReadSheet(*sheet);
        }
    }
    // A sheet asked for again comes from what was read.
    if (book.GetSheetCount() > 0) {
        book.GetSheet(0);
    }
    book.Close();
    return true;
}

fuzz::Target WorkbookTarget(const char* name, const char* what, Format format)
{
    fuzz::Target target;
    target.name = name;
    target.what = what;
    target.makeSeeds = [format] { return Seeds(format); };
    target.run = Run;
    target.setUp = [] { *g_folder = std::make_unique<test::TempDir>(); };
    target.tearDown = [] { g_folder->reset(); };
    return target;
}

} // namespace

int main(int argc, char** argv)
{
    return fuzz::RunFuzzTargets(
        argc, argv,
        {WorkbookTarget("workbook-xls", "a compound file with a BIFF8 workbook: every sheet and its cells", Format::Xls),
         WorkbookTarget("workbook-xlsx", "an .xlsx zip: every sheet and its cells", Format::Xlsx)});
}

/*
 * Checks that CXlsWorkbook reads the same cells from a BIFF .xls and an OOXML .xlsx. The fixture
 * writes the sample workbook into a temporary folder, in the container named by the test
 * parameter, and loads it, so one set of expectations holds for both. The plain tests write their
 * own files: texts longer than a BIFF record, a name that contradicts the content, XML nested too
 * deep, and bytes that are no workbook.
 */
#include "platform/xls/CXlsSheet.h"
#include "platform/xls/CXlsWorkbook.h"

#include "support/NestedXml.h"
#include "support/TempDir.h"
#include "support/workbook/SampleWorkbook.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eTYPE = CXlsCell::eTYPE;
using eDATE = CXlsCell::eDATE;

// The same sample, once per container.
class SampleWorkbookTest : public testing::TestWithParam<CXlsWorkbook::eFORMAT> {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests may take a loaded
    // workbook for granted.
    void SetUp() override
    {
        if (GetParam() == CXlsWorkbook::eFORMAT::Ooxml) {
            m_kPath = m_kDir / L"sample.xlsx";
            ASSERT_TRUE(test::WriteSampleWorkbook(m_kPath));
        } else {
            m_kPath = m_kDir / L"sample.xls";
            ASSERT_TRUE(test::WriteSampleWorkbook(m_kPath, test::WorkbookWriter::eFORMAT::Xls));
        }
        ASSERT_TRUE(m_kBook.Load(m_kPath.c_str()));
    }

    // ASSERT_NE cannot be used in a function that returns a value, and EXPECT_NE does not stop the
    // caller. A missing sheet therefore yields a static empty one: the test fails, but the
    // returned reference stays valid.
    const CXlsSheet& Data()
    {
        const CXlsSheet* pSheet = m_kBook.GetSheet(m_kBook.FindSheet(test::kSampleDataSheet));
        EXPECT_NE(pSheet, nullptr);
        static const CXlsSheet kNone(L"");
        return pSheet ? *pSheet : kNone;
    }

    // Declared before the workbook, so the folder outlives it.
    test::TempDir m_kDir;
    std::filesystem::path m_kPath;
    CXlsWorkbook m_kBook;
};

TEST_P(SampleWorkbookTest, ReadsTheFormatByContentAndNamesTheSheetsInOrder)
{
    EXPECT_EQ(m_kBook.GetFormat(), GetParam());
    ASSERT_EQ(m_kBook.GetSheetCount(), 2);
    EXPECT_EQ(m_kBook.GetSheetName(0), L"Data");
    EXPECT_EQ(m_kBook.GetSheetName(1), L"둘째");
    // Index 2 is one past the last sheet: the name is empty there, and GetSheet gives nullptr.
    EXPECT_EQ(m_kBook.GetSheetName(2), L"");
    EXPECT_EQ(m_kBook.FindSheet(L"data"), 0) << "names match without regard to case";
    EXPECT_EQ(m_kBook.FindSheet(L"DATA"), 0);
    EXPECT_EQ(m_kBook.FindSheet(L"둘째"), 1);
    // The Excel drivers of ODBC and OLE DB write a sheet name with a trailing $; FindSheet does
    // not take that form.
    EXPECT_EQ(m_kBook.FindSheet(L"Data$"), -1);
    EXPECT_EQ(m_kBook.FindSheet(L""), -1);
    EXPECT_EQ(m_kBook.GetSheet(2), nullptr);
    EXPECT_EQ(m_kBook.GetSheet(-1), nullptr);
}

TEST_P(SampleWorkbookTest, TheSheetSpansFromA1ToTheLastValue)
{
    // The counts are the last used index plus one: the last value stands in row index 3, and the
    // widest row ends at column index 6.
    EXPECT_EQ(Data().GetRowCount(), 4);
    EXPECT_EQ(Data().GetColumnCount(), 7);
    const CXlsSheet* pKorean = m_kBook.GetSheet(1);
    ASSERT_NE(pKorean, nullptr);
    EXPECT_EQ(pKorean->GetName(), L"둘째");
    EXPECT_EQ(pKorean->GetRowCount(), 2);
    EXPECT_EQ(pKorean->GetColumnCount(), 2);
    EXPECT_EQ(pKorean->GetCell(1, 1).GetNumber(), 12.0);
    // A1 counts towards the size even where the cells beside the values are empty, so indexes need
    // no offset.
    EXPECT_TRUE(pKorean->GetCell(1, 0).IsEmpty());
}

TEST_P(SampleWorkbookTest, CellsKeepTheirKindAndValue)
{
    const CXlsSheet& kData = Data();
    EXPECT_EQ(kData.GetCell(0, 0).GetType(), eTYPE::Text);
    EXPECT_EQ(kData.GetCell(0, 0).GetText(), L"한글 텍스트");
    EXPECT_EQ(kData.GetCell(0, 1).GetText(), L"abc");
    struct Case {
        int nColumn;
        double dValue;
    };
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer holds; narrowed to
    // one, it would come out as 0.
    for (const Case& c : { Case{ 2, 250.0 }, Case{ 3, -5.0 }, Case{ 4, 4294967296.0 }, Case{ 5, 1.5 }, Case{ 6, 0.001 } }) {
        EXPECT_EQ(kData.GetCell(0, c.nColumn).GetType(), eTYPE::Number) << "column " << c.nColumn;
        EXPECT_DOUBLE_EQ(kData.GetCell(0, c.nColumn).GetNumber(), c.dValue) << "column " << c.nColumn;
        EXPECT_FALSE(kData.GetCell(0, c.nColumn).IsDate());
    }
    EXPECT_EQ(kData.GetCell(1, 0).GetType(), eTYPE::Boolean);
    EXPECT_TRUE(kData.GetCell(1, 0).GetBoolean());
    EXPECT_EQ(kData.GetCell(1, 1).GetType(), eTYPE::Boolean);
    EXPECT_FALSE(kData.GetCell(1, 1).GetBoolean());
    EXPECT_TRUE(kData.GetCell(1, 2).IsEmpty()) << "the empty cell between values";
    EXPECT_EQ(kData.GetCell(1, 3).GetNumber(), 7.0);
}

TEST_P(SampleWorkbookTest, DatesAreSerialDaysWithTheirKind)
{
    const CXlsCell& kDate = Data().GetCell(1, 4);
    EXPECT_EQ(kDate.GetDateKind(), eDATE::Date);
    EXPECT_DOUBLE_EQ(kDate.GetNumber(), 40242.0) << "2010-03-05";
    const CXlsCell& kDateTime = Data().GetCell(1, 5);
    EXPECT_EQ(kDateTime.GetDateKind(), eDATE::DateTime);
    // 13:45:30 is 49530 of the day's 86400 seconds, about 0.573264 of a day. That fraction has no
    // exact binary form, hence the tolerance, which is less than a tenth of a millisecond.
    EXPECT_NEAR(kDateTime.GetNumber(), 40242.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0, 1e-9);
}

TEST_P(SampleWorkbookTest, AFormulaGivesItsStoredResult)
{
    // A workbook file keeps the last computed value beside the formula, and the cell reports it
    // like a plain number.
    const CXlsCell& kFormula = Data().GetCell(1, 6);
    EXPECT_EQ(kFormula.GetType(), eTYPE::Number);
    EXPECT_EQ(kFormula.GetNumber(), 500.0);
}

TEST_P(SampleWorkbookTest, PlacesOutsideTheSheetAreEmptyAndEmptyRowsInsideToo)
{
    const CXlsSheet& kData = Data();
    // Columns 0 to 6 lie inside the sheet and 7 lies outside, so the loop also crosses the right
    // edge.
    for (int c = 0; c < 8; ++c)
        EXPECT_TRUE(kData.GetCell(2, c).IsEmpty()) << "row 3, column " << c;
    EXPECT_EQ(kData.GetCell(3, 0).GetText(), L"last");
    EXPECT_TRUE(kData.GetCell(3, 1).IsEmpty());
    // Row 4 and column 7 equal the counts, the first places outside; together with -1 they show
    // that GetCell takes an index out of range and answers with an empty cell.
    EXPECT_TRUE(kData.GetCell(4, 0).IsEmpty());
    EXPECT_TRUE(kData.GetCell(0, 7).IsEmpty());
    EXPECT_TRUE(kData.GetCell(-1, 0).IsEmpty());
    EXPECT_TRUE(kData.GetCell(0, -1).IsEmpty());
}

TEST_P(SampleWorkbookTest, CloseForgetsTheWorkbook)
{
    m_kBook.Close();
    EXPECT_EQ(m_kBook.GetFormat(), CXlsWorkbook::eFORMAT::None);
    EXPECT_EQ(m_kBook.GetSheetCount(), 0);
    EXPECT_EQ(m_kBook.GetSheet(0), nullptr);
}

// The last argument names the instances, as in
// Containers/SampleWorkbookTest.CloseForgetsTheWorkbook/Xls. GoogleTest allows only letters,
// digits and underscores in such a suffix.
INSTANTIATE_TEST_SUITE_P(Containers, SampleWorkbookTest,
                         testing::Values(CXlsWorkbook::eFORMAT::Biff, CXlsWorkbook::eFORMAT::Ooxml),
                         [](const testing::TestParamInfo<CXlsWorkbook::eFORMAT>& info) {
                             return std::string(info.param == CXlsWorkbook::eFORMAT::Biff ? "Xls" : "Xlsx");
                         });

// Long texts outgrow one BIFF record: the shared strings go on in CONTINUE records, cut inside a text.
TEST(CXlsWorkbook, LongTextsReadWholeInBothContainers)
{
    test::TempDir kDir;
    test::WorkbookWriter kBook;
    std::vector<std::wstring> kTexts;
    for (int i = 0; i < 6; ++i) {
        // Text i has 2999 + i copies of one syllable and a different last one, so 3000 to 3005
        // UTF-16 units. Together that is 18015 units or 36030 bytes, against at most 8224 bytes of
        // data in a BIFF8 record. The last syllable shows that the end of a text is not lost.
        kTexts.push_back(std::wstring(2999 + i, static_cast<wchar_t>(L'가' + i)) + L"끝");
        kBook.Sheet(L"Long").Set(i, 0, kTexts.back()).Set(i, 1, i);
    }
    for (const auto eFormat : { test::WorkbookWriter::eFORMAT::Xls, test::WorkbookWriter::eFORMAT::Xlsx }) {
        const auto kPath = kDir / (eFormat == test::WorkbookWriter::eFORMAT::Xls ? L"long.xls" : L"long.xlsx");
        ASSERT_TRUE(kBook.Save(kPath, eFormat));
        CXlsWorkbook kRead;
        ASSERT_TRUE(kRead.Load(kPath.c_str()));
        const CXlsSheet* pSheet = kRead.GetSheet(0);
        ASSERT_NE(pSheet, nullptr);
        ASSERT_EQ(pSheet->GetRowCount(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pSheet->GetCell(i, 0).GetText(), kTexts[static_cast<size_t>(i)]) << kPath << " row " << i;
            EXPECT_EQ(pSheet->GetCell(i, 1).GetNumber(), i);
        }
    }
}

TEST(CXlsWorkbook, GoesByContentNotByName)
{
    test::TempDir kDir;
    const auto kPath = kDir / L"really_ooxml.xls";
    // Without a format argument the sample is written as OOXML, so the .xls name and the content
    // disagree.
    ASSERT_TRUE(test::WriteSampleWorkbook(kPath));
    CXlsWorkbook kBook;
    ASSERT_TRUE(kBook.Load(kPath.string().c_str())) << "the narrow overload too";
    EXPECT_EQ(kBook.GetFormat(), CXlsWorkbook::eFORMAT::Ooxml);
}

TEST(CXlsWorkbook, ASheetNestedFarTooDeepIsUnreadableWhileTheOthersRead)
{
    test::TempDir kDir;
    test::WorkbookWriter kWriter;
    kWriter.Sheet(L"Deep").Row(0, { 1 }).SheetXml("<extLst>" + test::NestedXml("ext", 100000) + "</extLst>");
    kWriter.Sheet(L"Shallow").Row(0, { 2 }).SheetXml("<extLst>" + test::NestedXml("ext", 8) + "</extLst>");
    ASSERT_TRUE(kWriter.Save(kDir / L"nested.xlsx"));
    CXlsWorkbook kBook;
    // The load succeeds and counts both sheets; the failure stays with the one sheet, whose
    // GetSheet gives nullptr.
    ASSERT_TRUE(kBook.Load((kDir / L"nested.xlsx").c_str()));
    ASSERT_EQ(kBook.GetSheetCount(), 2);
    // Without the depth check the parser recurses once per level and runs out of stack.
    EXPECT_EQ(kBook.GetSheet(0), nullptr);
    const CXlsSheet* pShallow = kBook.GetSheet(1);
    ASSERT_NE(pShallow, nullptr) << "an extension list a few levels deep is passed over";
    EXPECT_EQ(pShallow->GetCell(0, 0).GetNumber(), 2.0);
}

TEST(CXlsWorkbook, FilesThatAreNoWorkbookFailToLoad)
{
    test::TempDir kDir;
    ASSERT_TRUE(test::WriteSampleWorkbook(kDir / L"full.xls", test::WorkbookWriter::eFORMAT::Xls));
    const std::string kSample = test::ReadFileBytes(kDir / L"full.xls");
    ASSERT_TRUE(test::WriteSampleWorkbook(kDir / L"full.xlsx"));
    const std::string kOoxml = test::ReadFileBytes(kDir / L"full.xlsx");
    struct Case {
        const wchar_t* szName;
        std::string kBytes;
    };
    // The halves still begin with a valid signature, so the start of the file alone must not be
    // enough. A zip archive keeps its directory at the end, which the first half lacks.
    const Case kCases[] = {
        { L"text.xls", "id\tname\n1\tfire\n" },
        { L"empty.xls", "" },
        { L"zip_half.xls", kOoxml.substr(0, kOoxml.size() / 2) },
        { L"ole_half.xls", kSample.substr(0, kSample.size() / 2) },
        { L"ole_signature_only.xls", kSample.substr(0, 8) },
        { L"zip_signature_only.xls", "PK\x03\x04" },
    };
    for (const Case& c : kCases) {
        const auto kPath = kDir.WriteFile(c.szName, c.kBytes);
        CXlsWorkbook kBook;
        EXPECT_FALSE(kBook.Load(kPath.c_str())) << kPath;
        EXPECT_EQ(kBook.GetSheetCount(), 0);
    }
    CXlsWorkbook kBook;
    EXPECT_FALSE(kBook.Load((kDir / L"missing.xls").c_str()));
    // Load has a narrow and a wide overload, so a bare nullptr would be ambiguous.
    EXPECT_FALSE(kBook.Load(static_cast<const wchar_t*>(nullptr)));
    EXPECT_FALSE(kBook.Load(L""));
}

} // namespace

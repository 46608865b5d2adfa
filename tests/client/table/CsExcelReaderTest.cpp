/*
 * Saves small workbooks to a temporary folder and reads them back through CsExcelReader, checking
 * cursor moves, conversion of cell text, truncation and the state a failed open leaves. The
 * fixture opens one four-row sheet before each of its tests, so a test body starts with the cursor
 * on the first row. The getters take just a column and read it from the row the cursor is on, so
 * the order of moves and reads matters. The last test makes readers of its own, because it needs
 * opens that fail.
 */
#include "client/table/CsExcelReader.h"

#include "support/TempDir.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// A sheet of four rows: a key column and the cells the getters are tried on.
class CsExcelReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::WorkbookWriter kBook;
        // The writer counts rows from 0 and the reader's SetRow from 1, so Row(0) here is
        // SetRow(1) in the tests. The first row is the widest, with five cells, the fourth of them
        // empty.
        kBook.Sheet(L"Cells")
            .Row(0, { L"-5", L"4000000000", L"12abc", test::Cell(), int64_t{ 4294967296 } })
            .Row(1, { true, 2, 0, L"한글 텍스트", 1.5 })
            .Row(2, { std::wstring(3000, L'가'), std::wstring(3000, L'a') })
            .Row(3, { L"last" });
        // A fatal failure in SetUp keeps the test body from running, so no test reads from a
        // reader that did not open.
        ASSERT_TRUE(kBook.Save(m_kDir / L"Book.xls"));
        ASSERT_TRUE(m_kReader.Open((m_kDir / L"Book.xls").string().c_str(), "Cells"));
    }

    std::string Data(int nColumn)
    {
        // The result is copied into a std::string before this buffer goes out of scope, so callers
        // may keep it across later moves.
        char szBuffer[CsExcelReader::kCellBufferSize];
        return m_kReader.GetData(nColumn, szBuffer);
    }

    // Members are destroyed in reverse order: the reader goes first, then the folder that holds
    // its workbook.
    test::TempDir m_kDir;
    CsExcelReader m_kReader;
};

TEST_F(CsExcelReaderTest, MovesCountRowsFromOne)
{
    EXPECT_EQ(m_kReader.GetRowCount(), 4);
    EXPECT_EQ(m_kReader.GetFieldCount(), 5);
    EXPECT_EQ(Data(0), "-5") << "opened on the first row";
    ASSERT_TRUE(m_kReader.MoveNext());
    // The call succeeds yet leaves the cursor where MoveNext put it: the 1.5 read next is in the
    // second row.
    EXPECT_TRUE(m_kReader.SetRow(0)) << "row 0 does not move";
    EXPECT_EQ(Data(4), "1.5");
    EXPECT_TRUE(m_kReader.SetRow(1));
    EXPECT_EQ(Data(0), "-5");
    EXPECT_TRUE(m_kReader.SkipRows(0));
    EXPECT_EQ(Data(0), "-5");
    EXPECT_TRUE(m_kReader.SkipRows(3)) << "relative: onto row 4";
    EXPECT_EQ(Data(0), "last");
    EXPECT_TRUE(m_kReader.SetRow(4)) << "absolute";
    EXPECT_EQ(Data(0), "last");
    EXPECT_FALSE(m_kReader.MoveNext()) << "past the end";
    EXPECT_FALSE(m_kReader.MoveNext());
    // The failed moves leave the cursor on no row, so a read gives empty text, not the last row's
    // again.
    EXPECT_EQ(Data(0), "");
    EXPECT_FALSE(m_kReader.SetRow(5));
    EXPECT_TRUE(m_kReader.MoveFirst());
    // From row 1, four rows on would be row 5 of a four-row sheet.
    EXPECT_FALSE(m_kReader.SkipRows(4));
}

TEST_F(CsExcelReaderTest, GettersConvertTheCellText)
{
    uint32_t nUnsigned = 7;
    int32_t nSigned = 7;
    EXPECT_EQ(m_kReader.GetInt(0, nSigned), -5);
    EXPECT_EQ(nSigned, -5);
    // The same cell read into an unsigned variable wraps: 2^32 - 5 = 4294967291.
    EXPECT_EQ(m_kReader.GetInt(0, nUnsigned), 4294967291u);
    EXPECT_EQ(nUnsigned, 4294967291u);
    EXPECT_EQ(m_kReader.GetUInt(1, nUnsigned), 4000000000u);
    // 4000000000 does not fit a signed 32-bit value and becomes 4000000000 - 2^32 = -294967296.
    EXPECT_EQ(m_kReader.GetSignedInt(1, nSigned), static_cast<int32_t>(4000000000u));
    EXPECT_EQ(m_kReader.GetInt(2, nSigned), 12) << "the leading digits";
    EXPECT_EQ(m_kReader.GetInt(3, nSigned), 0) << "empty";
    uint64_t n64 = 0;
    EXPECT_EQ(m_kReader.GetInt64(4, n64), 4294967296u);
    EXPECT_EQ(m_kReader.GetInt(4, nUnsigned), 0u) << "modulo 2^32";

    // Filled with x so that a missing terminator would show; of the four chars, three hold text
    // and one the zero.
    char szField[4] = { 'x', 'x', 'x', 'x' };
    m_kReader.GetStringN(1, szField, 4);
    EXPECT_STREQ(szField, "400");

    ASSERT_TRUE(m_kReader.MoveNext());
    uint8_t nFlag = 9;
    struct Case {
        int nColumn;
        uint8_t nExpected;
    };
    // Any nonzero number counts as 1, so the 2 in column 1 does not come back as 2. Text without
    // leading digits reads as 0.
    for (const Case& c : { Case{ 0, 1 }, Case{ 1, 1 }, Case{ 2, 0 }, Case{ 3, 0 } })
        EXPECT_EQ(m_kReader.GetBool(c.nColumn, nFlag), c.nExpected) << "column " << c.nColumn;
    float fValue = 0.0f;
    EXPECT_EQ(m_kReader.GetFloat(4, fValue), 1.5f);

    std::wstring kWide;
    m_kReader.GetWText(3, kWide);
    EXPECT_EQ(kWide, L"한글 텍스트");
    std::string kNarrow;
    m_kReader.GetText(3, kNarrow);
    // Five Korean characters of two bytes each and one space: 11 bytes.
    EXPECT_EQ(kNarrow, "\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE") << "code page 949";
    wchar_t szName[4] = { L'x', L'x', L'x', L'x' };
    m_kReader.GetWStringN(3, szName, 4);
    EXPECT_STREQ(szName, L"한글 ") << "N - 1 units kept";
    wchar_t szWideField[64];
    std::wmemset(szWideField, L'x', 64);
    m_kReader.GetWStringN(3, szWideField);
    EXPECT_STREQ(szWideField, L"한글 텍스트") << "sized by the field";
    wchar_t szHelper[3] = { L'x', L'x', L'x' };
    m_kReader.GetColumnWText(3, szHelper, 3);
    EXPECT_STREQ(szHelper, L"한글") << "the helper's name reads the same";
    m_kReader.GetWStringN(3, nullptr, 4);  // nothing to write into: nothing happens
    wchar_t szUntouched[1] = { L'x' };
    m_kReader.GetWStringN(3, szUntouched, 0);
    EXPECT_EQ(szUntouched[0], L'x') << "a size below 1 writes nothing";
    char szNarrow[4];
    m_kReader.GetStringN(3, szNarrow, 4);
    // Three bytes are free beside the terminator. The first character takes two, and the second
    // would need two more, so the third byte stays unused.
    EXPECT_STREQ(szNarrow, "\xC7\xD1") << "a double-byte character is not split";
}

TEST_F(CsExcelReaderTest, LongTextsAreCutOnAWholeCharacter)
{
    ASSERT_TRUE(m_kReader.SetRow(3));
    char szNarrow[CsExcelReader::kCellBufferSize];
    wchar_t szWide[CsExcelReader::kCellBufferSize];
    // The narrow limit is 2047 bytes beside the terminator, as the 'a' column shows. Two-byte
    // characters fill 2046 of them, and the odd byte is left over.
    EXPECT_EQ(std::string(m_kReader.GetData(0, szNarrow)).size(), 2046u) << "1023 double-byte characters";
    EXPECT_EQ(std::wstring(m_kReader.GetDataW(0, szWide)), std::wstring(2047, L'가'));
    EXPECT_EQ(std::string(m_kReader.GetData(1, szNarrow)), std::string(2047, 'a'));
}

TEST(CsExcelReader, AReaderThatDidNotOpenIsAnEmptySheet)
{
    test::TempDir kDir;
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Only").Row(0, { 5 });
    ASSERT_TRUE(kBook.Save(kDir / L"Book.xls"));
    // Two ways for an open to fail, a file that is not there and a sheet that is not in the file,
    // must leave the reader in the same state.
    for (const auto& [kPath, szSheet] : { std::pair{ (kDir / L"Missing.xls").string(), "Only" },
                                          std::pair{ (kDir / L"Book.xls").string(), "Other" } }) {
        CsExcelReader kReader;
        EXPECT_FALSE(kReader.Open(kPath.c_str(), szSheet));
        EXPECT_FALSE(kReader.IsOpen());
        EXPECT_FALSE(kReader.MoveFirst());
        EXPECT_FALSE(kReader.MoveNext());
        EXPECT_FALSE(kReader.SetRow(1));
        EXPECT_FALSE(kReader.SkipRows(1));
        // Starts with old text so that a getter which leaves the buffer alone is noticed; nValue
        // starts at 7 for the same reason.
        char szText[CsExcelReader::kCellBufferSize] = "old";
        EXPECT_STREQ(kReader.GetData(0, szText), "");
        int32_t nValue = 7;
        EXPECT_EQ(kReader.GetInt(0, nValue), 0);
        EXPECT_EQ(kReader.GetRowCount(), 0);
    }
    CsExcelReader kReader;
    ASSERT_TRUE(kReader.Open((kDir / L"Book.xls").string().c_str(), "only")) << "sheet names ignore case";
    int32_t nValue = 0;
    EXPECT_EQ(kReader.GetInt(0, nValue), 5);
    // This reader still has the sheet Only open, so MoveFirst would succeed if the failed call
    // kept it.
    EXPECT_FALSE(kReader.Open((kDir / L"Book.xls").string().c_str(), "Other"));
    EXPECT_FALSE(kReader.MoveFirst()) << "a failed Open closes what was open";
}

} // namespace

/*
 * Runs CAdoConnection and CAdoRecordset against sample .xls and .xlsx workbooks written to a
 * temporary folder. A connection is opened from a connection string, then a recordset from a query
 * on that connection, and records are walked with MoveFirst and MoveNext until IsEOF. Failures
 * come back as false with an error text on the object that refused. The parameterized tests expect
 * the same results from both file formats, and a table of bad inputs covers what must be refused.
 */
#include "platform/ado/AdoTypes.h"
#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"

#include "support/TempDir.h"
#include "support/workbook/SampleWorkbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The properties contain semicolons themselves, so they are wrapped in double quotes to stay one
// value. The defaults form a string that opens; a failure case replaces just the part it tests.
// HDR=NO makes the first row data instead of column names.
std::wstring ConnectionString(const std::wstring& kPath, const wchar_t* szProperties =
                                                             L"Excel 12.0 Macro;HDR=NO;TypeGuessRows=0;IMEX=1",
                              const wchar_t* szProvider = L"Microsoft.ACE.OLEDB.12.0")
{
    return std::wstring(L"Provider=") + szProvider + L";Data Source=" + kPath + L";Extended Properties=\"" +
           szProperties + L"\";";
}

bool OpenSheet(const std::wstring& kPath, const std::wstring& kQuery, CAdoConnection& kConnection,
               CAdoRecordset& kRecords)
{
    // The query is not tried when the connection fails, so the error text may be on either object;
    // callers that report it print both.
    return kConnection.Open(ConnectionString(kPath).c_str(), L"", L"", 0) &&
           kRecords.Open(kQuery.c_str(), kConnection, adOpenKeyset, adLockReadOnly, adOptionUnspecified);
}

// Every field of every record as text.
std::vector<std::vector<std::wstring>> ReadAll(CAdoRecordset& kRecords)
{
    std::vector<std::vector<std::wstring>> kRows;
    // MoveNext succeeds when it steps from the last record to the end, so its result alone would
    // let one more pass through. IsEOF has to be asked after each move. The recordset is left at
    // the end.
    for (bool bRow = kRecords.MoveFirst() && !kRecords.IsEOF(); bRow; bRow = kRecords.MoveNext() && !kRecords.IsEOF()) {
        // The reference stays valid while the row is filled, because no other row is added until
        // the field loop is done.
        std::vector<std::wstring>& kRow = kRows.emplace_back();
        for (long f = 0; f < kRecords.GetFieldCount(); ++f) {
            std::wstring kText;
            EXPECT_TRUE(kRecords.GetFieldText(f, kText));
            kRow.push_back(kText);
        }
    }
    return kRows;
}

// The parameter picks the container: true for .xlsx, false for .xls.
class SampleRecordsetTest : public testing::TestWithParam<bool> {
protected:
    // Done here and not in a constructor because ASSERT_TRUE returns from the function, which a
    // constructor does not allow. If writing the workbook fails, the test body is skipped.
    void SetUp() override
    {
        m_kPath = (m_kDir / (IsXlsx() ? L"sample.xlsx" : L"sample.xls")).wstring();
        ASSERT_TRUE(test::WriteSampleWorkbook(
            m_kPath, IsXlsx() ? test::WorkbookWriter::eFORMAT::Xlsx : test::WorkbookWriter::eFORMAT::Xls));
    }
    bool IsXlsx() const { return GetParam(); }

    test::TempDir m_kDir;
    std::wstring m_kPath;
};

TEST_P(SampleRecordsetTest, EveryFieldReadsAsTextFromA1)
{
    CAdoConnection kConnection;
    CAdoRecordset kRecords;
    ASSERT_TRUE(OpenSheet(m_kPath, L"SELECT * FROM [Data$]", kConnection, kRecords)) << kConnection.GetErrorText()
                                                                                      << kRecords.GetErrorText();
    // The third row is entirely empty but still counts, since a filled row follows it.
    EXPECT_EQ(kRecords.GetRecordCount(), 4);
    EXPECT_EQ(kRecords.GetFieldCount(), 7);
    // Rows are padded to seven fields, and an empty cell reads successfully as empty text.
    // 4294967296 is 2 to the power 32, so a value cut to 32 bits would show. A date without a time
    // of day has no time part in its text.
    const std::vector<std::vector<std::wstring>> kExpected = {
        { L"한글 텍스트", L"abc", L"250", L"-5", L"4294967296", L"1.5", L"0.001" },
        { L"1", L"0", L"", L"7", L"2010-03-05", L"2010-03-05 13:45:30", L"500" },
        { L"", L"", L"", L"", L"", L"", L"" },
        { L"last", L"", L"", L"", L"", L"", L"" },
    };
    EXPECT_EQ(ReadAll(kRecords), kExpected);
}

TEST_P(SampleRecordsetTest, AKoreanSheetNameIsLookedUpAndCaseDoesNotMatter)
{
    CAdoConnection kConnection;
    CAdoRecordset kRecords;
    ASSERT_TRUE(OpenSheet(m_kPath, L"SELECT * FROM [둘째$]", kConnection, kRecords));
    // Two filled cells on a diagonal still give a full two by two block, with empty text in the
    // other corners.
    const std::vector<std::vector<std::wstring>> kExpected = { { L"x", L"" }, { L"", L"12" } };
    EXPECT_EQ(ReadAll(kRecords), kExpected);
    // Opens the same recordset again without closing it, and the new sheet replaces the old one.
    // The cursor type and option also differ from those in OpenSheet, and both combinations are
    // accepted.
    ASSERT_TRUE(kRecords.Open(L"select * from [DATA$]", kConnection, adOpenStatic, adLockReadOnly, adCmdText));
    EXPECT_EQ(kRecords.GetRecordCount(), 4);
}

TEST_P(SampleRecordsetTest, MovesStopAtTheEndAndFieldsOutsideFail)
{
    CAdoConnection kConnection;
    CAdoRecordset kRecords;
    ASSERT_TRUE(OpenSheet(m_kPath, L"SELECT * FROM [둘째$]", kConnection, kRecords));
    EXPECT_FALSE(kRecords.IsEOF()) << "opened on the first record";
    // Filled beforehand so the check below can tell that a failed read clears the text and does
    // not leave the old value for the caller to use by mistake.
    std::wstring kText = L"old";
    EXPECT_FALSE(kRecords.GetFieldText(2, kText));
    EXPECT_EQ(kText, L"");
    EXPECT_FALSE(kRecords.GetFieldText(-1, kText));
    // The sheet has two records: the first move reaches the second record, the next one passes it
    // and still succeeds, and a third fails because the recordset is already at the end.
    EXPECT_TRUE(kRecords.MoveNext());
    EXPECT_TRUE(kRecords.MoveNext());
    EXPECT_TRUE(kRecords.IsEOF());
    EXPECT_FALSE(kRecords.MoveNext());
    EXPECT_FALSE(kRecords.GetFieldText(0, kText));
    EXPECT_FALSE(kRecords.GetErrorText().empty());
    // Reaching the end is not final: MoveFirst goes back to the first record and fields can be
    // read again.
    EXPECT_TRUE(kRecords.MoveFirst());
    EXPECT_TRUE(kRecords.GetFieldText(0, kText));
    EXPECT_EQ(kText, L"x");

    kConnection.Close();
    EXPECT_TRUE(kRecords.GetFieldText(0, kText)) << "the recordset keeps the workbook it was opened on";
    // Closing the recordset itself is what ends reading: fields fail, the count drops to 0 and
    // IsEOF is true, so a read loop would stop at once.
    kRecords.Close();
    EXPECT_FALSE(kRecords.GetFieldText(0, kText));
    EXPECT_EQ(kRecords.GetRecordCount(), 0);
    EXPECT_TRUE(kRecords.IsEOF());
}

INSTANTIATE_TEST_SUITE_P(Containers, SampleRecordsetTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names the two runs in the test output; a GoogleTest name suffix may
                             // hold only letters, digits and underscores.
                             return std::string(info.param ? "Xlsx" : "Xls");
                         });

TEST(CAdoRecordset, EveryFailureIsFalseWithAText)
{
    test::TempDir kDir;
    const std::wstring kXlsx = (kDir / L"sample.xlsx").wstring();
    ASSERT_TRUE(test::WriteSampleWorkbook(kXlsx));
    ASSERT_TRUE(test::WriteSampleWorkbook(kDir / L"sample.xls", test::WorkbookWriter::eFORMAT::Xls));
    const std::string kXlsBytes = test::ReadFileBytes(kDir / L"sample.xls");
    const std::string kXlsxBytes = test::ReadFileBytes(kXlsx);
    // An empty file would make the cut-in-half case below test nothing but an empty file.
    ASSERT_FALSE(kXlsBytes.empty());
    const std::wstring kText = kDir.WriteFile(L"text.xls", "id,name\n1,fire\n").wstring();
    // The extension and the first bytes still look right, so the damage has to be found while
    // reading. A zip container such as .xlsx keeps its directory at the end, which this cut
    // removes.
    const std::wstring kHalfXls = kDir.WriteFile(L"half.xls", kXlsBytes.substr(0, kXlsBytes.size() / 2)).wstring();
    const std::wstring kHalfXlsx = kDir.WriteFile(L"half.xlsx", kXlsxBytes.substr(0, kXlsxBytes.size() / 2)).wstring();
    const std::wstring kMissing = (kDir / L"missing.xls").wstring();
    const std::wstring kSelect = L"SELECT * FROM [Data$]";

    struct Case {
        const char* szName;
        std::wstring kConnection;
        std::wstring kQuery;
        // Defaults that are accepted elsewhere, so a row names a lock type or user only when that
        // is the thing under test.
        int nLockType = adLockReadOnly;
        const wchar_t* szUser = L"";
    };
    // Each row departs from a working setup in one respect. The test does not say whether the
    // connection or the recordset must refuse it, only that one of them does.
    const Case kCases[] = {
        { "a missing file", ConnectionString(kMissing), kSelect },
        { "a text file named .xls", ConnectionString(kText), kSelect },
        { "an .xls cut in half", ConnectionString(kHalfXls), kSelect },
        { "an .xlsx cut in half", ConnectionString(kHalfXlsx), kSelect },
        { "an unknown sheet", ConnectionString(kXlsx), L"SELECT * FROM [Nope$]" },
        { "a sheet without its $", ConnectionString(kXlsx), L"SELECT * FROM [Data]" },
        { "another provider", ConnectionString(kXlsx, L"Excel 12.0 Macro;HDR=NO;TypeGuessRows=0;IMEX=1", L"SQLOLEDB"), kSelect },
        { "HDR=YES", ConnectionString(kXlsx, L"Excel 12.0 Macro;HDR=YES;TypeGuessRows=0;IMEX=1"), kSelect },
        { "another format", ConnectionString(kXlsx, L"Text;HDR=NO"), kSelect },
        { "an unknown property", ConnectionString(kXlsx, L"Excel 12.0 Macro;HDR=NO;ReadOnly=0"), kSelect },
        { "an unknown keyword", ConnectionString(kXlsx) + L"Persist Security Info=True;", kSelect },
        { "an unbalanced quote", L"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + kXlsx + L";Extended Properties=\"Excel 12.0 Macro;HDR=NO", kSelect },
        { "no data source", L"Provider=Microsoft.ACE.OLEDB.12.0;Extended Properties=\"Excel 12.0 Macro;HDR=NO\";", kSelect },
        { "a query with WHERE", ConnectionString(kXlsx), L"SELECT * FROM [Data$] WHERE F1 = 'abc'" },
        { "two statements", ConnectionString(kXlsx), L"SELECT * FROM [Data$]; DROP TABLE [Data$]" },
        { "a column list", ConnectionString(kXlsx), L"SELECT F1 FROM [Data$]" },
        { "a writable lock", ConnectionString(kXlsx), kSelect, adLockOptimistic },
        { "a user", ConnectionString(kXlsx), kSelect, adLockReadOnly, L"admin" },
    };
    for (const Case& c : kCases) {
        // Fresh objects for each case, so an error text or open state left by one row cannot make
        // the next one pass.
        CAdoConnection kConnection;
        CAdoRecordset kRecords;
        const bool bConnected = kConnection.Open(c.kConnection.c_str(), c.szUser, L"", 0);
        const bool bOpened =
            bConnected && kRecords.Open(c.kQuery.c_str(), kConnection, adOpenKeyset, c.nLockType, adOptionUnspecified);
        EXPECT_FALSE(bOpened) << c.szName;
        // Looks for the text on the object that refused: the recordset if the connection opened,
        // otherwise the connection.
        EXPECT_FALSE(bConnected ? kRecords.GetErrorText().empty() : kConnection.GetErrorText().empty()) << c.szName;
        // These also hold when the connection failed and the recordset was never opened, so a
        // caller that ignores the result finds nothing to read.
        EXPECT_TRUE(kRecords.IsEOF()) << c.szName;
        EXPECT_EQ(kRecords.GetFieldCount(), 0) << c.szName;
    }
}

TEST(CAdoRecordset, AClosedConnectionOpensNothing)
{
    CAdoConnection kConnection;
    CAdoRecordset kRecords;
    // The connection was never opened; the recordset reports this itself, with its own error text.
    EXPECT_FALSE(kRecords.Open(L"SELECT * FROM [Data$]", kConnection, adOpenKeyset, adLockReadOnly, adOptionUnspecified));
    EXPECT_FALSE(kRecords.GetErrorText().empty());
    EXPECT_FALSE(kRecords.MoveFirst());
    // Null strings are answered with false like any other bad input.
    EXPECT_FALSE(kConnection.Open(nullptr, nullptr, nullptr, 0));
}

} // namespace

/*
 * Checks the AddExp table from its binary file, from its workbook and through the table system.
 * AddExp makes a record, AddExpFile and AddExpRow turn such records into file bytes or sheet rows,
 * and the tests compare the map that Load fills. The table system test depends on the use flags,
 * which it switches on between two start-ups.
 */
#include "client/table/CsAddExpMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::SetText;

namespace {

CsAddExpMng::sINFO AddExp(int32_t nID, int32_t nValue, const wchar_t* szName)
{
    // Zeroes the members not set here, so nCol5 stays 0 unless a test changes it.
    CsAddExpMng::sINFO kInfo{};
    kInfo.nID = nID;
    kInfo.nCol3 = nValue;
    SetText(kInfo.szName, szName);
    SetText(kInfo.szDesc, L"경험치 증가\n두 배");
    return kInfo;
}

std::string AddExpFile(const std::vector<CsAddExpMng::sINFO>& kRecords)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    return kFile.Str();
}

using AddExpTest = table_test::TableFolderTest;

} // namespace

// Id 1 comes with 10 and later with 30, so three records give two entries and the last one stays.
TEST_F(AddExpTest, LoadsEffectsByIdAndALaterIdWins)
{
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Taiwan\\AddExp.bin",
                                        AddExpFile({ AddExp(1, 10, L"old"), AddExp(2, 20, L"two"), AddExp(1, 30, L"new") })));
    CsAddExpMng kTable;
    ASSERT_TRUE(kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    ASSERT_EQ(kTable.GetAddExpMap().size(), 2u);
    const CsAddExpMng::sINFO* pInfo = FindRecord(kTable.GetAddExpMap(), 1);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_STREQ(pInfo->szName, L"new");
    EXPECT_EQ(pInfo->nCol3, 30);
    EXPECT_STREQ(pInfo->szDesc, L"경험치 증가\n두 배");
    kTable.Delete();
    EXPECT_TRUE(kTable.GetAddExpMap().empty());
}

// A file with no records is a valid table, whereas an absent file fails and shows one box. This
// test writes nothing for HongKong, which makes the second load the failing one.
TEST_F(AddExpTest, ZeroCountLoadsEmptyAndAMissingFileFailsWithItsPath)
{
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Taiwan\\AddExp.bin", AddExpFile({})));
    CsAddExpMng kTable;
    EXPECT_TRUE(kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    EXPECT_TRUE(kTable.GetAddExpMap().empty());

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(kTable.Load("Data\\Bin\\HongKong", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\HongKong\\AddExp.bin 파일이 존재 하지 않습니다.");
}

TEST_F(AddExpTest, TheTableSystemCreatesItOnlyOnceTheStartUpSetsItsFlag)
{
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\AddExp.bin", AddExpFile({ AddExp(4, 1, L"x") })));
    test::MessageBoxRecorder kBoxes;
    // With the flag at 0 the start-up still succeeds and just skips the table, so the return value
    // alone does not tell whether it exists.
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_ADD_EXP }), FT_FILE, 100));
    EXPECT_EQ(g_pAddExpMng, nullptr) << "its flag starts at 0";
    CsTableMng::SetStartUpUseFlags();
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_ADD_EXP }), FT_FILE, 100));
    ASSERT_NE(g_pAddExpMng, nullptr);
    EXPECT_NE(FindRecord(g_pAddExpMng->GetAddExpMap(), 4), nullptr);
}

namespace {

// The workbook holds the same records at the sheet's columns: id 1, value 3, name 4, value 5, text 6.
void AddExpRow(test::WorkbookWriter& kBook, int nRow, const CsAddExpMng::sINFO& k)
{
    // Cells fill from column 0, so the empty ones in places 0 and 2 are needed to put the id in
    // column 1 and the value in column 3.
    kBook.Row(nRow, { test::Cell(), k.nID, test::Cell(), k.nCol3, std::wstring(k.szName), k.nCol5, std::wstring(k.szDesc) });
}

} // namespace

TEST_F(AddExpTest, TheWorkbookLoadsTheSameRecordsAsTheFile)
{
    g_nCountryCode = 100;
    // Id 1 is repeated, so the file and the workbook also have to agree on which duplicate wins.
    std::vector<CsAddExpMng::sINFO> kRecords = { AddExp(1, 10, L"불꽃"), AddExp(7, 20, L"얼음"), AddExp(1, 30, L"다시") };
    kRecords[1].nCol5 = -4;
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\AddExp.bin", AddExpFile(kRecords)));

    test::WorkbookWriter kBook;
    kBook.Sheet(L"Exp_Buff").Row(0, { L"ver" }).Row(1, { L"head" }).Row(2, { L"id" });
    // Rows 0 to 2 are headings; data starts at row 3.
    int nRow = 3;
    for (const auto& k : kRecords)
        AddExpRow(kBook, nRow++, k);
    // Neither this row nor the next is in the file, so loading either one would make the map
    // comparison fail.
    AddExpRow(kBook, nRow++, AddExp(0, 10, L"id 0"));
    AddExpRow(kBook, nRow++, AddExp(9, 0, L"value 0"));
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetAddEffectWorkbookPath()));

    CsAddExpMng kFile, kWorkbook;
    ASSERT_TRUE(kFile.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_TRUE(kWorkbook.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    table_test::ExpectSameRecords(kFile.GetAddExpMap(), kWorkbook.GetAddExpMap());
    EXPECT_EQ(FindRecord(kWorkbook.GetAddExpMap(), 9), nullptr) << "a row whose column 3 reads 0";
    kFile.Delete();
    kWorkbook.Delete();
}

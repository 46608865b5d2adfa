#include "client/table/CsAddExpMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::SetText;

namespace {

CsAddExpMng::sINFO AddExp(int32_t nID, int32_t nValue, const wchar_t* szName)
{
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
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_ADD_EXP }), FT_FILE, 100));
    EXPECT_EQ(g_pAddExpMng, nullptr) << "its flag starts at 0";
    CsTableMng::SetStartUpUseFlags();
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_ADD_EXP }), FT_FILE, 100));
    ASSERT_NE(g_pAddExpMng, nullptr);
    EXPECT_NE(FindRecord(g_pAddExpMng->GetAddExpMap(), 4), nullptr);
}

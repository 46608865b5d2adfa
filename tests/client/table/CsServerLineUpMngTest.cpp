/*
 * Tests the server line-up table, whose records are found by position and which keeps a count
 * beside its map. The count depends on the mode: a bin file gives its own record count, a workbook
 * the last position plus one. Most tests write SvLineUp.bin and load a local table from it, while
 * the country test goes through InitTableRows and looks at g_pServerLineUpMng. A load begins with
 * the count at 0, and a failed one leaves neither count nor records.
 */
#include "client/table/CsServerLineUpMng.h"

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

CsServerLineUpMng::sINFO LineUp(int32_t nPosition, int32_t nServerID, const wchar_t* szName)
{
    // The braces zero the whole record, so whatever is not set here is 0.
    CsServerLineUpMng::sINFO kInfo{};
    kInfo.nPosition = nPosition;
    kInfo.nServerID = nServerID;
    SetText(kInfo.szName, szName);
    return kInfo;
}

std::string LineUpFile(const std::vector<CsServerLineUpMng::sINFO>& kRecords)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    return kFile.Str();
}

constexpr const char* kEnglishLineUp = "Data\\Bin\\English\\SvLineUp.bin";

using LineUpTest = table_test::TableFolderTest;

} // namespace

TEST_F(LineUpTest, TheCountIsTheFilesRecordCount)
{
    WriteLoose(test::TableFileSet().Add(
        kEnglishLineUp, LineUpFile({ LineUp(0, 11, L"Alpha"), LineUp(1, 12, L"Beta"), LineUp(5, 13, L"Gamma") })));
    CsServerLineUpMng kTable;
    ASSERT_TRUE(kTable.Load("Data\\Bin\\English", FT_FILE));
    // Positions 0, 1 and 5 leave a gap, yet the count is the three records of the file and not 6.
    EXPECT_EQ(kTable.GetCount(), 3);
    const CsServerLineUpMng::sINFO* pInfo = FindRecord(kTable.GetLineUpMap(), 5);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->nServerID, 13);
    EXPECT_STREQ(pInfo->szName, L"Gamma");
    EXPECT_EQ(FindRecord(kTable.GetLineUpMap(), 2), nullptr);

    // Mode 1 succeeds here, unlike in the reward and server transfer tables, which refuse it. The
    // count falls from 3 to 0 although no file is read.
    EXPECT_TRUE(kTable.Load("Data\\Bin\\English", 1)) << "a mode that reads nothing";
    EXPECT_EQ(kTable.GetCount(), 0) << "every load starts from a count of 0";
    kTable.Delete();
}

TEST_F(LineUpTest, CountsOfZeroOrLessLeaveNoPlaces)
{
    // The count is read as signed, so -4 means no records, just like 0, and does not make the file
    // malformed.
    for (int32_t nCount : { 0, -4 }) {
        test::TableFileWriter kFile;
        kFile.Count(nCount);
        WriteLoose(test::TableFileSet().Add(kEnglishLineUp, kFile.Str()));
        CsServerLineUpMng kTable;
        ASSERT_TRUE(kTable.Load("Data\\Bin\\English", FT_FILE)) << nCount;
        EXPECT_EQ(kTable.GetCount(), 0) << nCount;
        EXPECT_TRUE(kTable.GetLineUpMap().empty()) << nCount;
    }
}

TEST_F(LineUpTest, AMalformedFileLeavesNoCountAndNoRecords)
{
    test::TableFileWriter kShort;
    // The file promises three records and holds one. The one that is complete must not stay behind
    // after the failure.
    kShort.Count(3).Record(LineUp(0, 1, L"a"));
    WriteLoose(test::TableFileSet().Add(kEnglishLineUp, kShort.Str()));
    CsServerLineUpMng kTable;
    EXPECT_FALSE(kTable.Load("Data\\Bin\\English", FT_FILE));
    EXPECT_EQ(kTable.GetCount(), 0);
    EXPECT_TRUE(kTable.GetLineUpMap().empty());
}

TEST_F(LineUpTest, AMissingFileUsesTheTablesOwnWording)
{
    CsServerLineUpMng kTable;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(kTable.Load("Data\\Bin\\English_A", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    // This text joins the last words where the reward and scene tables put a space, so their
    // wording would not match here.
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\English_A\\SvLineUp.bin 파일이 존재하지 않습니다.");
    EXPECT_EQ(kBoxes.Boxes()[0].caption, L"CsMessage");
}

TEST_F(LineUpTest, OnlyCountries102And104HaveTheTable)
{
    test::TableFileSet kFiles;
    // The file is present in each of these folders, so a null table comes from the country and not
    // from a missing file.
    for (const char* szFolder : { "Korea_Tr", "English", "Thailand", "English_A", "Taiwan", "HongKong" })
        kFiles.Add(std::string("Data\\Bin\\") + szFolder + "\\SvLineUp.bin", LineUpFile({ LineUp(0, 1, L"s") }));
    OpenArchives(test::TableFileSet(), kFiles);
    for (int nCountry = 100; nCountry <= 106; ++nCountry) {
        ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_SERVER_LINEUP }), FT_FILEPACK, nCountry));
        const bool bHasTable = nCountry == 102 || nCountry == 104;
        EXPECT_EQ(g_pServerLineUpMng != nullptr, bHasTable) << nCountry;
        if (bHasTable) {
            EXPECT_EQ(g_pServerLineUpMng->GetCount(), 1) << nCountry;
        }
        // Clears the tables for the next country, whose null check would otherwise see the table
        // of this one.
        CsTableMng::Delete();
    }
}

TEST_F(LineUpTest, TheWorkbookLoadsTheSameRecordsAndCountsToTheLastPosition)
{
    g_nCountryCode = 102;
    const std::vector<CsServerLineUpMng::sINFO> kRecords = { LineUp(0, 11, L"Alpha"), LineUp(1, 12, L"베타"),
                                                             LineUp(5, 13, L"Gamma") };
    WriteLoose(test::TableFileSet().Add(kEnglishLineUp, LineUpFile(kRecords)));
    test::WorkbookWriter kBook;
    kBook.Sheet(L"LineUp").Row(0, { L"pos", L"id" }).Row(1, { L"", L"" });
    int nRow = 2;
    for (const auto& k : kRecords) {
        kBook.Row(nRow++, { k.nPosition, k.nServerID, std::wstring(k.szName) });
        // After the first record nRow is 3, so the extra row lands between Alpha and the second
        // server. Its server id of 0 keeps position 3 out of the map.
        if (nRow == 3)
            kBook.Row(nRow++, { 3, 0, L"no server: skipped" });
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetServerInfoWorkbookPath()));

    CsServerLineUpMng kFile, kWorkbook;
    ASSERT_TRUE(kFile.Load("Data\\Bin\\English", FT_FILE));
    ASSERT_TRUE(kWorkbook.Load("Data\\Bin\\English", FT_EXCEL));
    table_test::ExpectSameRecords(kFile.GetLineUpMap(), kWorkbook.GetLineUpMap());
    // The last position is 5, so the count is 5 + 1 = 6, where the bin file with the same three
    // records gives 3.
    EXPECT_EQ(kWorkbook.GetCount(), 6) << "positions 0, 1 and 5";
    kFile.Delete();
    kWorkbook.Delete();
}

/*
 * Checks the master card table: seals, leaders and their abilities, image paths, type names and a
 * three-level filter index, all read from one file or from a workbook. Seals are looked up by
 * creature, and a later seal of the same creature replaces an earlier one, whereas the name tables
 * keep their first entry. Lookups of absent ids give null or an empty text. The tests load a
 * prepared file and query the table, cut the file short to see the load fail, and compare the
 * file's records with those of the workbook.
 */
#include "client/table/CsZavoViruziMng.h"

#include "ProgramRows.h"
#include "SealMasterTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

using namespace seal_master_data;

namespace {

class MasterCardTest : public table_test::ManagerTest<CsZavoViruziMng> {
protected:
    MasterCardTest() : ManagerTest("Data\\Bin\\English", "MasterCard.bin") {}
};

} // namespace

TEST_F(MasterCardTest, SealsAreKeyedByTheCreatureOfTheirFirstGradeBlock)
{
    ASSERT_TRUE(LoadLoose(FullMasterCardFile().Str()));
    // The file holds three seals, two of them for creature 31001, so two entries remain.
    EXPECT_EQ(m_kTable.GetSealMap().size(), 2u);
    const sMASTER_SEAL* pSeal = m_kTable.FindSeal(31001);
    ASSERT_NE(pSeal, nullptr);
    EXPECT_EQ(pSeal->nId, 3) << "the later seal of a creature replaces the earlier one";
    EXPECT_STREQ(pSeal->szName, L"replacing");
    EXPECT_EQ(pSeal->aGrade[5].nValue1, 50);
    EXPECT_EQ(m_kTable.FindSeal(1), nullptr) << "the seal id is not the key";

    ASSERT_NE(m_kTable.FindSubEntry(70), nullptr);
    EXPECT_EQ(m_kTable.FindSubEntry(70)->aCol4[7], 11);
    // The key must be 0x0000FFFF. Widening the 16-bit id with its sign would give 0xFFFFFFFF
    // instead, and this lookup would find nothing.
    const sSEAL_LEADER_ABILITY* pAbility = FindRecord(m_kTable.GetLeaderAbilityMap(), 0xFFFF);
    ASSERT_NE(pAbility, nullptr) << "keyed by the 16-bit id zero-extended";
    EXPECT_EQ(pAbility->aAbility[2][2], 42);
}

TEST_F(MasterCardTest, NameTablesKeepTheFirstEntryAndAnswerEmptyForAbsentIds)
{
    ASSERT_TRUE(LoadLoose(FullMasterCardFile().Str()));
    EXPECT_EQ(m_kTable.GetPelkoPath(31001), "Data\\Pelko\\A.tga");
    EXPECT_EQ(m_kTable.GetPlatePathA(4), "plate4_a");
    EXPECT_EQ(m_kTable.GetPlatePathB(4), "plate4_b");
    EXPECT_EQ(m_kTable.GetPlatePathA(-1), "plate0_a") << "-1 is looked up as plate 0";
    EXPECT_EQ(m_kTable.GetPlatePathB(-1), "plate0_b");
    EXPECT_EQ(m_kTable.GetNatureTypeName(16), "불꽃");
    EXPECT_EQ(m_kTable.GetAttributeTypeName(2), "Data");

    EXPECT_EQ(m_kTable.GetPelkoPath(5), "");
    // The redirection to plate 0 holds for -1 but not for -2, which is treated like any absent id.
    EXPECT_EQ(m_kTable.GetPlatePathA(-2), "");
    EXPECT_EQ(m_kTable.GetNatureTypeName(17), "");
    EXPECT_EQ(m_kTable.GetAttributeTypeName(16), "") << "nature and attribute names are apart";
}

TEST_F(MasterCardTest, TheFilterIndexStoresATripleOnceAndPartialPathsFindNothing)
{
    ASSERT_TRUE(LoadLoose(FullMasterCardFile().Str()));
    ASSERT_EQ(m_kTable.GetFilterMap().size(), 1u);
    EXPECT_EQ(m_kTable.GetFilterMap().at(1).mapLevel2.at(2).mapFilter.size(), 1u) << "the repeated triple is dropped";
    ASSERT_NE(m_kTable.FindFilter(1, 3, 31002), nullptr);
    EXPECT_EQ(m_kTable.FindFilter(1, 3, 31002)->nThird, 31002u);
    EXPECT_TRUE(m_kTable.HasFilter(1, 2, 31001));

    struct Case {
        uint32_t a, b, c;
    };
    // Each triple breaks at a different level: 4 is no second key under 1, 2 is no first key, and
    // 31002 exists under 1/3 but not under 1/2. A lookup must stop at the missing level and answer
    // null.
    for (const Case& c : { Case{ 1, 4, 31001 }, Case{ 2, 2, 31001 }, Case{ 1, 2, 31002 } }) {
        EXPECT_FALSE(m_kTable.HasFilter(c.a, c.b, c.c)) << c.a << "/" << c.b << "/" << c.c;
        EXPECT_EQ(m_kTable.FindFilter(c.a, c.b, c.c), nullptr);
    }

    // The result tells whether the triple was new. Inserting 9/8/7 has to create the two upper
    // levels as well, and each of these carries its own key in nKey, as the last two checks show.
    EXPECT_FALSE(m_kTable.InsertFilter({ 1, 2, 31001 }));
    EXPECT_TRUE(m_kTable.InsertFilter({ 9, 8, 7 }));
    EXPECT_TRUE(m_kTable.HasFilter(9, 8, 7));
    EXPECT_EQ(m_kTable.GetFilterMap().at(9).nKey, 9u);
    EXPECT_EQ(m_kTable.GetFilterMap().at(9).mapLevel2.at(8).nKey, 8u);
}

TEST(CsZavoViruziMng, ASealsGradeFollowsTheCountsOfBlocksOneToFive)
{
    // The six numbers are the counts of the grade blocks. Blocks 1 to 5 ask for 1, 5, 10, 20 and
    // 50, and the grade is the highest block whose count is reached: 19 passes 10 but not 20, so
    // it gives grade 3. Block 0 is no grade of its own, since a count of 0 gives -1 even though
    // that block's count is 0.
    const sMASTER_SEAL kSeal = Seal(1, 1, L"", { 0, 1, 5, 10, 20, 50 });
    const std::pair<int, int> kCases[] = { { 0, -1 }, { -3, -1 }, { 1, 1 }, { 4, 1 }, { 5, 2 }, { 19, 3 },
                                           { 20, 4 }, { 49, 4 }, { 50, 5 }, { 999, 5 } };
    for (const auto& [nCount, nGrade] : kCases)
        EXPECT_EQ(kSeal.GetGrade(nCount), nGrade) << nCount;
}

TEST_F(MasterCardTest, LengthPrefixedTextsThatRunPastTheFileFailCleanly)
{
    const std::string kFull = FullMasterCardFile().Str();
    MasterCardFile kShort = FullMasterCardFile();
    // A single path of 100 characters makes the position of its text easy to compute and leaves
    // room to cut in the middle of it.
    kShort.vecPath = { { 1, std::string(100, 'p') } };
    std::string kBytes = kShort.Str();
    // Cut the file inside the path text.
    const size_t nPathText = 4 + 3 * sizeof(sMASTER_SEAL) + 4 + sizeof(sSEAL_LEADER) + 4 +
                             sizeof(sSEAL_LEADER_ABILITY) + 4 + 4 + 4;
    // The offset adds up the counted seals, leader and ability, then the path count, the path's id
    // and its length. Keeping 50 bytes behind it leaves a length of 100 with only half of the text
    // present.
    kBytes.resize(nPathText + 50);

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(LoadLoose(kBytes));
    EXPECT_TRUE(m_kTable.GetSealMap().empty()) << "a malformed file leaves the table empty";
    EXPECT_EQ(m_kTable.GetPelkoPath(1), "");
    // A malformed file is reported through the return value alone, without a message box.
    EXPECT_EQ(kBoxes.Count(), 0u);

    // Loading into the same object again shows that the failed attempt left nothing behind that
    // blocks a later load.
    ASSERT_TRUE(LoadLoose(kFull)) << "the intact file loads";
}

TEST_F(MasterCardTest, TheTableSystemLoadsItFromTheArchive)
{
    // HongKong is the only folder in the archive with this table, so the load succeeds only if
    // country code 106 leads there.
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\HongKong\\MasterCard.bin", FullMasterCardFile().Str()));
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_ZAVO_VIRUZI }), FT_FILEPACK, 106));
    ASSERT_NE(g_pZavoViruziMng, nullptr);
    EXPECT_NE(g_pZavoViruziMng->FindSeal(31002), nullptr);
    CsTableMng::Delete();
    EXPECT_EQ(g_pZavoViruziMng, nullptr);
}

TEST_F(MasterCardTest, TheWorkbookLoadsTheSameSealsLeadersNamesAndFilters)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szName;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"불꽃 씰" }, Case{ 105, "Data\\Bin\\Taiwan", L"我们的印" } }) {
        SCOPED_TRACE(c.nCountry);
        g_nCountryCode = c.nCountry;
        // One set of records feeds both the binary file and the workbook, so a difference found
        // below comes from writing or loading one of the two forms and not from the data.
        const MasterCardFile kFile = RoundTripFile(c.szName);
        WriteTableFile(c.szBin, kFile.Str());
        ASSERT_TRUE(table_test::SaveWorkbook(MasterCardWorkbook(kFile), GetWorkbookPath("ZavoViruzi")));

        CsZavoViruziMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        // The sizes are checked first so that two empty tables cannot pass as equal.
        ASSERT_EQ(kWorkbook.GetSealMap().size(), 2u);
        table_test::ExpectSameRecords(kFileTable.GetSealMap(), kWorkbook.GetSealMap());
        table_test::ExpectSameRecords(kFileTable.GetLeaderMap(), kWorkbook.GetLeaderMap());
        table_test::ExpectSameRecords(kFileTable.GetLeaderAbilityMap(), kWorkbook.GetLeaderAbilityMap());

        EXPECT_EQ(kWorkbook.GetPelkoPath(31001), "Data\\Pelko\\A.tga") << "the first row of an id wins";
        EXPECT_EQ(kWorkbook.GetPlatePathA(-1), "plate0_a");
        EXPECT_EQ(kWorkbook.GetPlatePathB(4), "plate4_b");
        EXPECT_EQ(kWorkbook.GetNatureTypeName(16), kFileTable.GetNatureTypeName(16));
        EXPECT_EQ(kWorkbook.GetAttributeTypeName(2), "Data");

        ASSERT_EQ(kWorkbook.GetFilterMap().size(), 1u) << "a 0 in column 0 ends the filter sheet";
        EXPECT_EQ(kWorkbook.GetFilterMap().at(1).mapLevel2.at(2).mapFilter.size(), 1u);
        EXPECT_TRUE(kWorkbook.HasFilter(1, 3, 31002));
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(MasterCardTest, AWorkbookWithoutItsSheetsLoadsEmpty)
{
    g_nCountryCode = 100;
    test::WorkbookWriter kBook;
    // The workbook itself opens, but none of its sheets is one the table looks for. That counts as
    // no rows and not as an error, so Load returns true with empty maps.
    kBook.Sheet(L"Other").Row(3, { 1 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("ZavoViruzi")));
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    EXPECT_TRUE(m_kTable.GetSealMap().empty());
    EXPECT_TRUE(m_kTable.GetFilterMap().empty());
}

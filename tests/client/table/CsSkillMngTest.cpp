/*
 * Covers the skill table, whose file holds three sections: skills by code, tamer skills by index,
 * and area checks. The bin tests build the sections with SkillFile, load them and then question
 * the lookups; CanUseInMap joins a tamer skill with the area check of the same index. The country
 * tests load the skill and buff tables together through InitTableRows, because the folder depends
 * on both the country and the table. The workbook tests spread the skills over three list
 * workbooks, keep tamer skills and area checks in a fourth, and compare the three maps with those
 * of a bin load.
 */
#include "client/table/CsBuffMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "SkillTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

using table_test::SetText;

using namespace skill_data;

namespace {

// Makes a buff file of one record that is zero apart from its id and name. The name is what
// SkillCountryTest reads back to learn which folder the file came from.
std::string BuffFile(uint16_t nID, const wchar_t* szName)
{
    CsBuffMng::sBUFF_INFO kBuff{};
    kBuff.nID = nID;
    SetText(kBuff.szName, szName);
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsBuffMng::sBUFF_INFO>{ kBuff });
    return kFile.Str();
}

class SkillTest : public table_test::ManagerTest<CsSkillMng> {
protected:
    SkillTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Skill.bin") {}
};

} // namespace

TEST_F(SkillTest, LoadsTheThreeSectionsAndALaterSkillCodeWins)
{
    // Code 1001 comes twice, so three records give two skills and the later name stays. The reward
    // table does the opposite and keeps the first record.
    ASSERT_TRUE(LoadLoose(SkillFile({ Skill(1001, L"첫째"), Skill(-5, L"음수"), Skill(1001, L"둘째") },
                                    { TamerSkill(3, 1001) }, { Area(3, { 10 }) })));
    ASSERT_EQ(m_kTable.GetSkillMap().size(), 2u);
    const sINFO* pSkill = FindRecord(m_kTable.GetSkillMap(), 1001);
    ASSERT_NE(pSkill, nullptr);
    EXPECT_STREQ(pSkill->szName, L"둘째");
    // The lookup takes the code as an unsigned number, so a caller must cast a negative code: -5
    // is found as 4294967291.
    ASSERT_NE(FindRecord(m_kTable.GetSkillMap(), static_cast<uint32_t>(-5)), nullptr) << "codes are signed";
    EXPECT_EQ(FindRecord(m_kTable.GetSkillMap(), 1002), nullptr);
    EXPECT_EQ(m_kTable.GetTamerSkillMap().size(), 1u);
    EXPECT_EQ(m_kTable.GetAreaCheckMap().size(), 1u);
}

TEST_F(SkillTest, TextsThatFillTheirFieldAreClosedOnTheirLastUnit)
{
    sINFO kSkill = Skill(7, L"");
    // The fills overwrite the whole arrays, so the skill goes into the file without a terminator
    // in either text. Closing the last unit leaves 31 of 32 units for the name and 255 of 256 for
    // the description.
    std::fill(std::begin(kSkill.szName), std::end(kSkill.szName), L'가');
    std::fill(std::begin(kSkill.szDesc), std::end(kSkill.szDesc), L'x');
    ASSERT_TRUE(LoadLoose(SkillFile({ kSkill })));
    const sINFO* pSkill = FindRecord(m_kTable.GetSkillMap(), 7);
    ASSERT_NE(pSkill, nullptr);
    EXPECT_EQ(std::wcslen(pSkill->szName), 31u);
    EXPECT_EQ(std::wcslen(pSkill->szDesc), 255u);
}

TEST_F(SkillTest, FindTamerSkillByIndexOrBySkillCode)
{
    // Indices 9 and 4 share code 500, and 9 comes first in the file. A search by code must still
    // return 4, as it goes by index and not by file order.
    ASSERT_TRUE(LoadLoose(SkillFile({}, { TamerSkill(9, 500), TamerSkill(4, 500), TamerSkill(6, 600) })));
    struct Case {
        const char* szName;
        int32_t nIndex;
        int32_t nCode;
        int nExpectedIndex; // -1: null
    };
    // An argument of -1 means that it is not given; -2 is an ordinary index that matches nothing.
    // Once an index is given the code is ignored, so index 5 gives null although code 500 exists.
    // 0x10009 is 65545, and cut to 16 bits it would be 9 and find the first record, so null proves
    // that the full value is compared.
    const Case kCases[] = {
        { "both -1", -1, -1, -1 },
        { "by index", 9, -1, 9 },
        { "the index wins over the code", 6, 500, 6 },
        { "absent index", 5, 500, -1 },
        { "by code: the first in index order", -1, 500, 4 },
        { "by code, other code", -1, 600, 6 },
        { "absent code", -1, 700, -1 },
        { "an index is compared zero-extended", 0x10009, -1, -1 },
        { "another negative index", -2, 500, -1 },
    };
    for (const Case& c : kCases) {
        const sTAMER_SKILL* pSkill = m_kTable.FindTamerSkill(c.nIndex, c.nCode);
        if (c.nExpectedIndex < 0) {
            EXPECT_EQ(pSkill, nullptr) << c.szName;
        } else {
            ASSERT_NE(pSkill, nullptr) << c.szName;
            EXPECT_EQ(pSkill->nIndex, c.nExpectedIndex) << c.szName;
        }
    }
    EXPECT_TRUE(m_kTable.IsTamerSkill(600));
    EXPECT_FALSE(m_kTable.IsTamerSkill(601));
}

TEST_F(SkillTest, TheAreaRuleRefusesListedOrUnlistedMapsByItsKind)
{
    // Checks 1 and 2 list the maps 10 and 20, check 5 lists only 10, and index 3 has no check at
    // all.
    ASSERT_TRUE(LoadLoose(SkillFile({}, {}, { Area(1, { 10, 20 }), Area(2, { 10, 20 }), Area(5, { 10 }) })));
    struct Case {
        const char* szName;
        sTAMER_SKILL kSkill;
        uint16_t nMap;
        bool bUsable;
    };
    // In TamerSkill the first argument picks the area check, the third turns the rule on only when
    // it is 1, and the fourth is the kind. Kind 1 refuses listed maps, kind 2 refuses the others:
    // index 1 with map 20 is listed and so refused, while map 30 passes. Without an area check no
    // map is listed, so kind 1 lets map 10 through and kind 2 refuses it. An unknown kind refuses
    // nothing.
    const Case kCases[] = {
        { "kind 1, listed map", TamerSkill(1, 0, 1, 1), 20, false },
        { "kind 1, other map", TamerSkill(1, 0, 1, 1), 30, true },
        { "kind 2, listed map", TamerSkill(2, 0, 1, 2), 10, true },
        { "kind 2, other map", TamerSkill(2, 0, 1, 2), 30, false },
        { "kind 2 without an area check", TamerSkill(3, 0, 1, 2), 10, false },
        { "kind 1 without an area check", TamerSkill(3, 0, 1, 1), 10, true },
        { "rule switched off", TamerSkill(1, 0, 0, 1), 20, true },
        { "rule value other than 1", TamerSkill(1, 0, 2, 1), 20, true },
        { "unknown kind", TamerSkill(1, 0, 1, 3), 20, true },
        { "map 0 is not listed by unused entries", TamerSkill(5, 0, 1, 2), 0, false },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(m_kTable.CanUseInMap(c.kSkill, c.nMap), c.bUsable) << c.szName;
    EXPECT_TRUE(m_kTable.IsAreaListed(5, 10));
    // Check 5 uses one entry for map 10; its unused entries must not make map 0 count as listed.
    EXPECT_FALSE(m_kTable.IsAreaListed(5, 0));
    EXPECT_FALSE(m_kTable.IsAreaListed(4, 10));
}

TEST_F(SkillTest, AFileOfZeroCountsLoadsEmpty)
{
    test::TableFileWriter kFile;
    // The count of -3 stands for a section without records, and the third count is still read from
    // the bytes right behind it.
    kFile.Count(0).Count(-3).Count(0);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.GetSkillMap().empty());
    EXPECT_TRUE(m_kTable.GetTamerSkillMap().empty());
    EXPECT_TRUE(m_kTable.GetAreaCheckMap().empty());
    EXPECT_EQ(m_kTable.FindTamerSkill(-1, 0), nullptr);
}

TEST_F(SkillTest, AMalformedFileFailsAndLeavesTheTableEmpty)
{
    const std::string kGood = SkillFile({ Skill(1, L"a") }, { TamerSkill(1, 1) }, { Area(1, { 1 }) });
    // In the last case 4 + 736 + 4 bytes are the skill count, one skill record of 736 bytes and
    // the tamer skill count, so the file ends exactly where the area count should start. If the
    // size of the skill record changes, the 736 has to change with it.
    const std::string kCases[] = {
        kGood.substr(0, kGood.size() - 1),                   // last record one byte short
        kGood + std::string(4, '\0'),                         // bytes after the last section
        SkillFile({ Skill(1, L"a") }).substr(0, 4 + 736 + 4), // third count missing
    };
    for (const std::string& kBytes : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(kBytes));
        EXPECT_TRUE(m_kTable.GetSkillMap().empty());
        EXPECT_TRUE(m_kTable.GetTamerSkillMap().empty());
        EXPECT_EQ(kBoxes.Count(), 0u);
    }
}

TEST_F(SkillTest, AMissingFileOfCountry101NamesTheKoreaOrgFolder)
{
    // Load has no country parameter, so the global must be set before the call.
    g_nCountryCode = 101;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    // The caller passed Korea_Tr, but the box names Korea_Org: for country 101 the skill load
    // replaces the folder itself.
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Org\\Skill.bin 파일이 존재 하지 않습니다.");
}

// Each folder holds a Skill.bin and a Buff.bin whose first record is named after the folder: country 101
// reads its skills from Korea_Org and its buffs from Korea_Tr, the other countries both from their folder.
class SkillCountryTest : public table_test::TableFolderTest, public testing::WithParamInterface<int> {
protected:
    static test::TableFileSet AllFolders()
    {
        test::TableFileSet kFiles;
        for (const std::wstring kFolder : { L"Korea_Tr", L"Korea_Org", L"English" }) {
            // The folder names are plain ASCII, so copying them unit by unit into a narrow string
            // loses nothing.
            const std::string kPath = "Data\\Bin\\" + std::string(kFolder.begin(), kFolder.end());
            kFiles.Add(kPath + "\\Skill.bin", SkillFile({ Skill(1, kFolder.c_str()) }));
            kFiles.Add(kPath + "\\Buff.bin", BuffFile(1, kFolder.c_str()));
        }
        return kFiles;
    }

    // Compares the names in the first skill and the first buff with the folders expected. A failed
    // ASSERT leaves only this function, so the calling test goes on with its next statement.
    void ExpectFolders(const wchar_t* szSkillFolder, const wchar_t* szBuffFolder)
    {
        ASSERT_NE(g_pSkillMng, nullptr);
        ASSERT_NE(g_pBuffMng, nullptr);
        const sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), 1);
        ASSERT_NE(pSkill, nullptr);
        EXPECT_STREQ(pSkill->szName, szSkillFolder);
        ASSERT_NE(g_pBuffMng->FindBuff(1), nullptr);
        EXPECT_STREQ(g_pBuffMng->FindBuff(1)->szName, szBuffFolder);
    }

    // Loads both tables in the mode given by the test parameter, so each TEST_P of this class runs
    // once with loose files and once with archives.
    bool Init(int nCountry)
    {
        return InitTableRows(table_test::ProgramRows({ TABLE_SKILL, TABLE_BUFF }), GetParam(), nCountry);
    }
};

TEST_P(SkillCountryTest, Country101ReadsSkillsFromKoreaOrgAndBuffsFromKoreaTr)
{
    // Both modes get the same set of files, so the folder rule has to give the same answer in
    // each.
    if (GetParam() == FT_FILE)
        WriteLoose(AllFolders());
    else
        OpenArchives(test::TableFileSet(), AllFolders());
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(Init(101));
    ExpectFolders(L"Korea_Org", L"Korea_Tr");
}

TEST_P(SkillCountryTest, OtherCountriesReadBothFromTheirOwnFolder)
{
    if (GetParam() == FT_FILE)
        WriteLoose(AllFolders());
    else
        OpenArchives(test::TableFileSet(), AllFolders());
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(Init(100));
    ExpectFolders(L"Korea_Tr", L"Korea_Tr");
    // Country 102 starts without the tables of country 100, so the names checked next can only
    // come from its own load.
    CsTableMng::Delete();
    ASSERT_TRUE(Init(102));
    ExpectFolders(L"English", L"English");
}

// The name function makes the test names end in Loose and Pack instead of a running number.
INSTANTIATE_TEST_SUITE_P(BinModes, SkillCountryTest, testing::Values(FT_FILE, FT_FILEPACK),
                         [](const testing::TestParamInfo<int>& kInfo) {
                             return kInfo.param == FT_FILE ? std::string("Loose") : std::string("Pack");
                         });

namespace {

class SkillWorkbookTest : public table_test::ManagerTest<CsSkillMng> {
protected:
    SkillWorkbookTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Skill.bin") {}

    // The "Skill_Code" sheet of one workbook: two heading rows, the rows, then a row of code 0.
    static void WriteSkillCode(const char* szWorkbook, const std::vector<const SheetSkill*>& kRows, int nCountry)
    {
        test::WorkbookWriter kBook;
        AddSkillCodeSheet(kBook, kRows, nCountry);
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath(szWorkbook)));
    }
};

} // namespace

TEST_F(SkillWorkbookTest, TheWorkbooksLoadTheSameSkillsAsTheFileByTheCountrysTextRule)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const std::vector<SheetSkill> kSheet = SheetSkills(nCountry == 100 ? L"불꽃 일격" : L"我们的火");
        // Only the second skill is built with true. It is the one written to QV_Pelko_List, the
        // list that also fills nCol9 of the apply entries.
        const std::vector<sINFO> kSkills = { kSheet[0].Record(false), kSheet[1].Record(true), kSheet[2].Record(false) };
        // These checks pin down what the sheet values turn into before the records serve as the
        // reference. The first apply entry is divided by 100 as a whole number, so 250 becomes 2
        // and the rest is dropped, while the second entry keeps its 250.
        EXPECT_EQ(kSkills[0].aApply[0].nValue, 2) << "type 15, sub-type 101: 250 hundredths";
        EXPECT_EQ(kSkills[0].aApply[1].nValue, 250);
        EXPECT_FLOAT_EQ(kSkills[0].fDurationSeconds, 180.0f) << "3 minutes";
        EXPECT_EQ(kSkills[0].nDurationDays, 0);
        // Whole days are held apart from the rest: one day and one hour become 1 and 3600 seconds.
        // The cooldown is split in the same way, but its rest is in milliseconds, so 1500 is a
        // second and a half.
        EXPECT_EQ(kSkills[1].nDurationDays, 1);
        EXPECT_FLOAT_EQ(kSkills[1].fDurationSeconds, 3600.0f);
        EXPECT_EQ(kSkills[0].nCooldownDays, 1);
        EXPECT_FLOAT_EQ(kSkills[0].fCooldownMs, 1500.0f);

        const std::vector<sTAMER_SKILL> kTamer = SheetTamerSkills();
        const std::vector<sAREA_CHECK> kAreas = SheetAreas();
        WriteTableFile(szBin, SkillFile(kSkills, kTamer, kAreas));

        // Each list workbook holds a different skill, so the skill map matches the file only if
        // all three lists are read into one map.
        WriteSkillCode("QV_Tamer_List", { &kSheet[0] }, nCountry);
        WriteSkillCode("QV_Pelko_List", { &kSheet[1] }, nCountry);
        WriteSkillCode("QV_Item_List", { &kSheet[2] }, nCountry);
        ASSERT_TRUE(table_test::SaveWorkbook(TamerSkillWorkbook(kTamer, kAreas), GetWorkbookPath("Tamer_Skill")));

        CsSkillMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        // Created after the bin load, so the count of 0 below speaks for the workbook load alone.
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        table_test::ExpectSameRecords(kFileTable.GetSkillMap(), kWorkbook.GetSkillMap());
        table_test::ExpectSameRecords(kFileTable.GetTamerSkillMap(), kWorkbook.GetTamerSkillMap());
        table_test::ExpectSameRecords(kFileTable.GetAreaCheckMap(), kWorkbook.GetAreaCheckMap());
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(SkillWorkbookTest, AMissingSkillWorkbookShowsItsBoxAndTheOthersStillLoad)
{
    g_nCountryCode = 102;
    const std::vector<SheetSkill> kSheet = SheetSkills(L"Fire");
    // Both skills go into this one list; the other workbooks are left out on purpose.
    WriteSkillCode("QV_Pelko_List", { &kSheet[1], &kSheet[0] }, 102);
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL)) << "missing workbooks never fail the load";
    // The two boxes name the missing skill lists in the order they are tried. Tamer_Skill is
    // missing too, but it shows no box and only leaves its two maps empty, as checked at the end.
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"GameData\\English\\QV_Tamer_List_E.xls 파일이 존재 하지 않습니다.");
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"GameData\\English\\QV_Item_List_E.xls 파일이 존재 하지 않습니다.");
    EXPECT_EQ(m_kTable.GetSkillMap().size(), 2u) << "the code-0 row is skipped";
    const sINFO* pSkill = FindRecord(m_kTable.GetSkillMap(), 1001);
    ASSERT_NE(pSkill, nullptr);
    EXPECT_STREQ(pSkill->szName, L"Fire") << "102 reads column 4";
    EXPECT_EQ(pSkill->aApply[0].nCol9, 99) << "the creature list fills column 9";
    EXPECT_TRUE(m_kTable.GetTamerSkillMap().empty());
    EXPECT_TRUE(m_kTable.GetAreaCheckMap().empty());
}

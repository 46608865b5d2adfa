#include "client/table/CsBuffMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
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

namespace {

using sINFO = CsSkillMng::sINFO;
using sTAMER_SKILL = CsSkillMng::sTAMER_SKILL;
using sAREA_CHECK = CsSkillMng::sAREA_CHECK;

sINFO Skill(int32_t nCode, const wchar_t* szName)
{
    sINFO kSkill{};
    kSkill.nCode = nCode;
    SetText(kSkill.szName, szName);
    return kSkill;
}

sTAMER_SKILL TamerSkill(uint16_t nIndex, int32_t nSkillCode, uint16_t nRule = 0, uint16_t nKind = 0)
{
    sTAMER_SKILL kSkill{};
    kSkill.nIndex = nIndex;
    kSkill.nSkillCode = nSkillCode;
    kSkill.nAreaRule = nRule;
    kSkill.nAreaKind = nKind;
    return kSkill;
}

sAREA_CHECK Area(int32_t nIndex, std::initializer_list<uint16_t> kMaps)
{
    sAREA_CHECK kArea{};
    kArea.nIndex = nIndex;
    std::copy(kMaps.begin(), kMaps.end(), kArea.aMapId);
    return kArea;
}

std::string SkillFile(const std::vector<sINFO>& kSkills, const std::vector<sTAMER_SKILL>& kTamer = {},
                      const std::vector<sAREA_CHECK>& kAreas = {})
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kSkills).PlainSection(kTamer).PlainSection(kAreas);
    return kFile.Str();
}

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
    ASSERT_TRUE(LoadLoose(SkillFile({ Skill(1001, L"첫째"), Skill(-5, L"음수"), Skill(1001, L"둘째") },
                                    { TamerSkill(3, 1001) }, { Area(3, { 10 }) })));
    ASSERT_EQ(m_kTable.GetSkillMap().size(), 2u);
    const sINFO* pSkill = FindRecord(m_kTable.GetSkillMap(), 1001);
    ASSERT_NE(pSkill, nullptr);
    EXPECT_STREQ(pSkill->szName, L"둘째");
    ASSERT_NE(FindRecord(m_kTable.GetSkillMap(), static_cast<uint32_t>(-5)), nullptr) << "codes are signed";
    EXPECT_EQ(FindRecord(m_kTable.GetSkillMap(), 1002), nullptr);
    EXPECT_EQ(m_kTable.GetTamerSkillMap().size(), 1u);
    EXPECT_EQ(m_kTable.GetAreaCheckMap().size(), 1u);
}

TEST_F(SkillTest, TextsThatFillTheirFieldAreClosedOnTheirLastUnit)
{
    sINFO kSkill = Skill(7, L"");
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
    ASSERT_TRUE(LoadLoose(SkillFile({}, { TamerSkill(9, 500), TamerSkill(4, 500), TamerSkill(6, 600) })));
    struct Case {
        const char* szName;
        int32_t nIndex;
        int32_t nCode;
        int nExpectedIndex; // -1: null
    };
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
    ASSERT_TRUE(LoadLoose(SkillFile({}, {}, { Area(1, { 10, 20 }), Area(2, { 10, 20 }), Area(5, { 10 }) })));
    struct Case {
        const char* szName;
        sTAMER_SKILL kSkill;
        uint16_t nMap;
        bool bUsable;
    };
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
    EXPECT_FALSE(m_kTable.IsAreaListed(5, 0));
    EXPECT_FALSE(m_kTable.IsAreaListed(4, 10));
}

TEST_F(SkillTest, AFileOfZeroCountsLoadsEmpty)
{
    test::TableFileWriter kFile;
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
    g_nCountryCode = 101;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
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
            const std::string kPath = "Data\\Bin\\" + std::string(kFolder.begin(), kFolder.end());
            kFiles.Add(kPath + "\\Skill.bin", SkillFile({ Skill(1, kFolder.c_str()) }));
            kFiles.Add(kPath + "\\Buff.bin", BuffFile(1, kFolder.c_str()));
        }
        return kFiles;
    }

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

    bool Init(int nCountry)
    {
        return InitTableRows(table_test::ProgramRows({ TABLE_SKILL, TABLE_BUFF }), GetParam(), nCountry);
    }
};

TEST_P(SkillCountryTest, Country101ReadsSkillsFromKoreaOrgAndBuffsFromKoreaTr)
{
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
    CsTableMng::Delete();
    ASSERT_TRUE(Init(102));
    ExpectFolders(L"English", L"English");
}

INSTANTIATE_TEST_SUITE_P(BinModes, SkillCountryTest, testing::Values(FT_FILE, FT_FILEPACK),
                         [](const testing::TestParamInfo<int>& kInfo) {
                             return kInfo.param == FT_FILE ? std::string("Loose") : std::string("Pack");
                         });

namespace {

// One "Skill_Code" row as the sheet writes it; Record() is the skill a load makes of it, with the
// sheet's units converted as the table keeps them.
struct SheetSkill {
    int32_t nCode = 0;
    std::wstring kName, kDesc;  // the description with "\n" written as backslash-n
    uint16_t aSubType[3] = {};
    int32_t aType[3] = {};
    int32_t aCol9[3] = {};
    int32_t aValue[3] = {};
    uint32_t nSeed = 0;         // the plain columns hold seed + column
    int32_t nRange = 0, nCol49 = 0, nCol53 = 0, nCol56 = 0;
    uint32_t nCol54 = 0, nCol55 = 0, nCol57 = 0, nCol58 = 0;
    double dCol64 = 0, dCol65 = 0;

    static constexpr int kPlainColumns[] = { 30, 31, 35, 37, 39, 41, 42, 43, 44, 46, 52, 59, 60, 61, 67, 70, 71 };

    std::vector<test::Cell> Row(int nCountry) const
    {
        std::vector<test::Cell> kRow(72);
        kRow[1] = nCode;
        kRow[nCountry <= 101 ? 3 : 4] = kName;
        kRow[nCountry <= 101 ? 4 : 3] = L"other language";
        kRow[5] = kDesc;
        for (int i = 0; i < 3; ++i) {
            kRow[6 + 8 * i] = aSubType[i];
            kRow[8 + 8 * i] = aType[i];
            kRow[9 + 8 * i] = aCol9[i];
            kRow[10 + 8 * i] = aValue[i];
            kRow[11 + 8 * i] = -11 - i;
            kRow[12 + 8 * i] = 12 + i;
            kRow[32 + i] = 32 + i;
        }
        for (int c : kPlainColumns)
            kRow[c] = nSeed + static_cast<uint32_t>(c);
        kRow[48] = nRange;
        kRow[49] = nCol49;
        kRow[50] = 2 * nCol49;
        kRow[51] = 3 * nCol49;
        kRow[53] = nCol53;
        kRow[54] = nCol54;
        kRow[55] = nCol55;
        kRow[56] = nCol56;
        kRow[57] = nCol57;
        kRow[58] = nCol58;
        kRow[64] = dCol64;
        kRow[65] = dCol65;
        return kRow;
    }

    sINFO Record(bool bCreatureList) const
    {
        sINFO k{};
        k.nCode = nCode;
        SetText(k.szName, kName);
        std::wstring kText = kDesc;
        for (size_t i = kText.find(L"\\n"); i != std::wstring::npos; i = kText.find(L"\\n"))
            kText.replace(i, 2, L"\n");
        SetText(k.szDesc, kText);
        for (int i = 0; i < 3; ++i) {
            CsSkillMng::sAPPLY& a = k.aApply[i];
            a.nSubType = aSubType[i];
            a.nType = aType[i];
            a.nCol9 = bCreatureList ? aCol9[i] : 0;
            a.nValue = aType[i] == 15 && aSubType[i] == 101 ? static_cast<int32_t>(aValue[i] * 0.01 + 0.0001)
                                                              : aValue[i];
            a.nCol11 = -11 - i;
            a.nCol12 = static_cast<uint16_t>(12 + i);
            a.nCol32 = static_cast<uint16_t>(32 + i);
        }
        uint16_t* const aPlain[] = { &k.nCol30, &k.nCol31, &k.nCol35, &k.nCol37, &k.nCol39, &k.nUseRequire1,
                                     &k.nUseRequire2, &k.nCol43, &k.nCol44, &k.nRangeMode, &k.nCol52, &k.nCol59,
                                     &k.nCol60, &k.nItemRequire, &k.nCol67, &k.nRequiredValue, &k.nItemCount };
        for (size_t i = 0; i < std::size(kPlainColumns); ++i)
            *aPlain[i] = static_cast<uint16_t>(nSeed + static_cast<uint32_t>(kPlainColumns[i]));
        k.fRange = static_cast<float>(nRange);
        k.fRange49 = static_cast<float>(nCol49) * k.fRange * 0.01f;
        k.fRange50 = static_cast<float>(2 * nCol49) * k.fRange * 0.01f;
        k.fRange51 = static_cast<float>(3 * nCol49) * k.fRange * 0.01f;
        k.fCol53 = static_cast<float>(nCol53) * 0.001f;
        const uint32_t nDuration = nCol54 != 0 ? nCol54 : nCol55 * 60;
        k.fDurationSeconds = static_cast<float>(nDuration % 86400);
        k.nDurationDays = static_cast<uint16_t>(nDuration / 86400);
        k.fCol56 = static_cast<float>(nCol56 % 86400);
        const uint32_t nCooldown = nCol57 != 0 ? nCol57 : nCol58 * 60;
        k.fCooldownMs = static_cast<float>(nCooldown % 86400000);
        k.nCooldownDays = static_cast<uint16_t>(nCooldown / 86400000);
        k.fCol64 = static_cast<float>(dCol64);
        k.fCol65 = static_cast<float>(dCol65);
        return k;
    }
};

// Three skills, one per workbook: the tamer list, the creature list and the item list.
std::vector<SheetSkill> SheetSkills(const wchar_t* szName)
{
    SheetSkill a;
    a.nCode = 1001;
    a.kName = szName;
    a.kDesc = L"첫 줄\\n둘째 줄";
    a.aSubType[0] = 101;
    a.aType[0] = 15;
    a.aValue[0] = 250;  // in hundredths: 2
    a.aType[1] = 15;
    a.aValue[1] = 250;  // another sub-type: kept
    a.aCol9[0] = 99;    // not the creature list: never read
    a.nSeed = 100;
    a.nRange = 250;
    a.nCol49 = 40;
    a.nCol53 = 1500;
    a.nCol55 = 3;       // column 54 is 0: 3 minutes
    a.nCol56 = -90000;
    a.nCol57 = 86400000 + 1500;
    a.dCol64 = 1.25;
    a.dCol65 = 0.5;

    SheetSkill b = a;
    b.nCode = -7;
    b.kDesc = L"";
    b.aCol9[0] = 99;
    b.aCol9[2] = -3;
    b.nSeed = 65000;    // past 65535 the 16-bit fields wrap
    b.nCol54 = 90000;   // one day and an hour
    b.nCol55 = 9;
    b.nCol57 = 0;
    b.nCol58 = 2;

    SheetSkill c = a;
    c.nCode = 3003;
    c.aSubType[0] = 0;
    return { a, b, c };
}

class SkillWorkbookTest : public table_test::ManagerTest<CsSkillMng> {
protected:
    SkillWorkbookTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Skill.bin") {}

    // The "Skill_Code" sheet of one workbook: two heading rows, the rows, then a row of code 0.
    static void WriteSkillCode(const char* szWorkbook, const std::vector<const SheetSkill*>& kRows, int nCountry)
    {
        test::WorkbookWriter kBook;
        kBook.Sheet(L"Skill_Code").Row(0, { L"heading" }).Row(1, { L"heading" });
        int nRow = 2;
        for (const SheetSkill* pRow : kRows)
            kBook.Row(nRow++, pRow->Row(nCountry));
        kBook.Row(nRow, { test::Cell(), 0, test::Cell(), L"code 0: skipped" });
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
        const std::vector<sINFO> kSkills = { kSheet[0].Record(false), kSheet[1].Record(true), kSheet[2].Record(false) };
        EXPECT_EQ(kSkills[0].aApply[0].nValue, 2) << "type 15, sub-type 101: 250 hundredths";
        EXPECT_EQ(kSkills[0].aApply[1].nValue, 250);
        EXPECT_FLOAT_EQ(kSkills[0].fDurationSeconds, 180.0f) << "3 minutes";
        EXPECT_EQ(kSkills[0].nDurationDays, 0);
        EXPECT_EQ(kSkills[1].nDurationDays, 1);
        EXPECT_FLOAT_EQ(kSkills[1].fDurationSeconds, 3600.0f);
        EXPECT_EQ(kSkills[0].nCooldownDays, 1);
        EXPECT_FLOAT_EQ(kSkills[0].fCooldownMs, 1500.0f);

        std::vector<sTAMER_SKILL> kTamer = { TamerSkill(3, 1001, 1, 2), TamerSkill(65535, -7) };
        kTamer[0].nCol3 = 33;
        kTamer[0].nCol4 = -4;
        kTamer[0].nCol6 = 6;
        kTamer[0].nCol8 = 800000;
        kTamer[0].nCol9 = 9;
        kTamer[0].nCol10 = 10;
        std::vector<sAREA_CHECK> kAreas = { Area(3, { 10, 0, 65535 }), Area(-1, { 1 }) };
        kAreas[0].aMapId[29] = 30;
        WriteTableFile(szBin, SkillFile(kSkills, kTamer, kAreas));

        WriteSkillCode("QV_Tamer_List", { &kSheet[0] }, nCountry);
        WriteSkillCode("QV_Pelko_List", { &kSheet[1] }, nCountry);
        WriteSkillCode("QV_Item_List", { &kSheet[2] }, nCountry);
        test::WorkbookWriter kTamerBook;
        kTamerBook.Sheet(L"Tamer_Skill").Row(0, { L"heading" });
        int nRow = 2;
        for (const sTAMER_SKILL& k : kTamer)
            kTamerBook.Row(nRow++, { k.nIndex, k.nSkillCode, test::Cell(), k.nCol3, k.nCol4, test::Cell(), k.nCol6,
                                     test::Cell(), k.nCol8, k.nCol9, k.nCol10, k.nAreaRule, k.nAreaKind });
        kTamerBook.Sheet(L"Area_Check");
        nRow = 2;
        for (const sAREA_CHECK& k : kAreas) {
            std::vector<test::Cell> kRow(31);
            kRow[0] = k.nIndex;
            for (int i = 0; i < 30; ++i)
                kRow[1 + static_cast<size_t>(i)] = k.aMapId[i];
            kTamerBook.Row(nRow++, kRow);
        }
        ASSERT_TRUE(table_test::SaveWorkbook(kTamerBook, GetWorkbookPath("Tamer_Skill")));

        CsSkillMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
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
    WriteSkillCode("QV_Pelko_List", { &kSheet[1], &kSheet[0] }, 102);
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL)) << "missing workbooks never fail the load";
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

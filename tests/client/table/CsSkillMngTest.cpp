#include "client/table/CsBuffMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cwchar>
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

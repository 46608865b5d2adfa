/*
 * Exercises the monster table, whose file holds four sections: monsters, data pairs, skills and
 * skill terms. FullFile supplies a common set with repeated ids and boundary skill ids, which the
 * tests load, query and cut into malformed variants. Loading is tried from loose files, archives
 * and workbooks. A malformed file fails without a message box, while a missing one shows its path.
 * The workbook tests depend on the global country code, so they set it before loading.
 */
#include "client/table/CsMonsterMng.h"

#include "MonsterTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// "Data\Bin\Case<n>": a folder of its own for each case.
std::string CaseFolder(int nIndex)
{
    return "Data\\Bin\\Case" + std::to_string(nIndex);
}
constexpr const char* kFileName = "Monster.bin";

using namespace monster_data;

// Monster 300 and data key 1 are stored twice with different contents, so a lookup shows which
// record was kept. Skill ids 0 and 0xFFFF are the two ends of the 16-bit range.
MonsterFile FullFile()
{
    MonsterFile f;
    f.vMonsters = { Monster(300, L"첫째", 1.0f), Monster(301, L"Slime", 0.5f), Monster(300, L"둘째", 2.0f) };
    f.vData = { { 1, 10 }, { 2, 20 }, { 1, 11 } };
    f.vSkills = {
        Skill(0, { { 41, 900 } }),                         // a skill 0: never found
        Skill(5, { { 3, 70 }, { 41, 150 }, { 41, 300 } }), // the first type-41 effect counts
        Skill(6, { { 3, 70 } }),
        Skill(0xFFFF, { { 41, 25 } }),
    };
    // Each row starts with its skill id. Skill 6 has no row, so it can be found as a skill but not
    // by its terms. In the row of skill 5, -4 is read back as nCol4 and 3 as nCol3, so the columns
    // are not stored in the order of their numbers.
    f.vTerms = { { 5, 2, -4, 1, 3 }, { 0, 9, 9, 9, 9 } };
    return f;
}

class MonsterTableTest : public table_test::ManagerTest<CsMonsterMng> {
protected:
    MonsterTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(MonsterTableTest, MonstersAndDataValuesLoadAndTheLaterRecordOfAnIdWins)
{
    ASSERT_TRUE(LoadLoose(FullFile().Str()));
    const CsMonsterMng::sINFO* pMonster = m_kTable.FindMonster(300);
    ASSERT_NE(pMonster, nullptr);
    EXPECT_STREQ(pMonster->szName, L"둘째");
    EXPECT_EQ(pMonster->fScale, 2.0f);
    EXPECT_STREQ(m_kTable.FindMonster(301)->szName, L"Slime");
    EXPECT_EQ(m_kTable.FindMonster(302), nullptr);
    EXPECT_EQ(m_kTable.GetMonsterMap().size(), 2u);
    const std::map<int32_t, int32_t> kData = { { 1, 11 }, { 2, 20 } };
    EXPECT_EQ(m_kTable.GetDataMap(), kData);
}

TEST_F(MonsterTableTest, SkillLookupsUseTheLowSixteenBitsAndNeverFindIdZero)
{
    ASSERT_TRUE(LoadLoose(FullFile().Str()));
    EXPECT_EQ(m_kTable.FindSkill(0), nullptr) << "a skill 0 exists but is never found";
    EXPECT_EQ(m_kTable.FindSkill(0x10000), nullptr) << "low 16 bits are 0";
    // Only the low half of the argument is compared: 0x10005 becomes 5, and so does 0x20005 below.
    // Callers may therefore pass a value that carries something else in its high bits.
    ASSERT_NE(m_kTable.FindSkill(0x10005), nullptr);
    EXPECT_EQ(m_kTable.FindSkill(0x10005)->nID, 5);
    EXPECT_NE(m_kTable.FindSkill(0xFFFF), nullptr);
    EXPECT_EQ(m_kTable.FindSkill(7), nullptr);

    ASSERT_NE(m_kTable.FindSkillTerms(0x20005), nullptr);
    EXPECT_EQ(m_kTable.FindSkillTerms(5)->nCol4, -4);
    EXPECT_EQ(m_kTable.FindSkillTerms(5)->nCol3, 3);
    EXPECT_EQ(m_kTable.FindSkillTerms(0), nullptr);
    EXPECT_EQ(m_kTable.FindSkillTerms(6), nullptr);
}

TEST_F(MonsterTableTest, TheEffectRateIsTheFirstTypeFortyOneValueInHundredths)
{
    ASSERT_TRUE(LoadLoose(FullFile().Str()));
    struct Case {
        uint32_t nSkill;
        float fRate;
        const char* szWhy;
    };
    // The stored value is divided by 100, so 150 gives 1.5 and 25 gives 0.25. A result of 0 stands
    // both for a missing skill and for a skill without such an effect, so callers cannot tell the
    // two apart.
    const Case kCases[] = {
        { 5, 1.5f, "second effect type 41 value 150; the third is not looked at" },
        { 6, 0.0f, "no effect of type 41" },
        { 0xFFFF, 0.25f, "first effect" },
        { 0, 0.0f, "skill 0 is never found" },
        { 77, 0.0f, "no such skill" },
    };
    for (const Case& c : kCases)
        EXPECT_FLOAT_EQ(m_kTable.GetSkillEffectRate(c.nSkill), c.fRate) << c.szWhy;
}

TEST_F(MonsterTableTest, MalformedFilesFailCleanlyLooseAndPacked)
{
    const std::string kFull = FullFile().Str();
    MonsterFile kDataOnly;
    kDataOnly.vData = { { 1, 1 } };
    std::string kHugeData = kDataOnly.Str();
    // The empty monster section is just a 4-byte count, so the pair count starts at offset 4 and
    // its highest byte is at 4 + 3. A pair is two 32-bit integers, 8 bytes, and 0x20000001 * 8 =
    // 0x100000008, which wraps to 8 in 32 bits. That is exactly the size of the one stored pair,
    // so a 32-bit size check would accept this count.
    kHugeData[4 + 3] = 0x20; // pair count 0x20000001
    using Case = table_test::FileCase;
    // The second case removes the terms count (4 bytes) and both terms records, so the file ends
    // exactly on a section boundary. The last case shows that leftover bytes are refused as well,
    // even though all the sections are complete.
    const Case kCases[] = {
        { "empty file", "" },
        { "three sections only", kFull.substr(0, kFull.size() - 4 - 2 * sizeof(CsMonsterMng::sSKILL_TERMS)) },
        { "last record cut short", kFull.substr(0, kFull.size() - 1) },
        { "pair count beyond the file", kHugeData },
        { "bytes after the last section", kFull + "x" },
    };
    test::TableFileSet kPacked;
    int nIndex = 0;
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetMonsterMap().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetDataMap().empty()) << c.szName;
        EXPECT_EQ(m_kTable.FindSkill(5), nullptr) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
        // Each broken file gets a folder of its own, because they share one file name and go into
        // a single archive set.
        kPacked.Add(CaseFolder(nIndex++) + "\\" + kFileName, c.kBytes);
    }
    OpenArchives(test::TableFileSet(), kPacked);
    // Restarting at 0 pairs each case with the folder it was packed under. Both loops must
    // therefore walk kCases in the same order.
    nIndex = 0;
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(CaseFolder(nIndex++).c_str(), FT_FILEPACK)) << c.szName;
        EXPECT_TRUE(m_kTable.GetMonsterMap().empty()) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

TEST_F(MonsterTableTest, ZeroCountsLoadEmptyAndAMissingFileFailsWithItsPath)
{
    EXPECT_TRUE(LoadLoose(MonsterFile().Str()));
    EXPECT_TRUE(m_kTable.GetMonsterMap().empty());

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Thailand", FT_FILE));
    // The archive holds the file under the Korean folder only. The request for the Thai folder
    // must fail with the same text as the loose mode, and the later load of the Korean folder
    // proves that the archive itself is readable.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add(std::string(kKoreaBin) + "\\" + kFileName, FullFile().Str()));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Thailand", FT_FILEPACK));
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Thailand\\Monster.bin 파일이 존재 하지 않습니다.");
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    EXPECT_NE(m_kTable.FindMonster(301), nullptr);
}

TEST_F(MonsterTableTest, TheWorkbooksLoadTheSameTablesAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        // Set before the workbooks are written and loaded. Each code is paired with its bin folder
        // and with a monster name in Korean or Chinese, so the comparison also covers non-ASCII
        // text.
        g_nCountryCode = nCountry;
        const MonsterFile f = RoundTripFile(nCountry == 100 ? L"파란 괴물" : L"我们的怪物");
        WriteTableFile(szBin, f.Str());
        WriteMonsterWorkbooks(f, nCountry);

        // Two local tables, because the comparison needs both sides loaded at the same time.
        CsMonsterMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        ExpectSameMonsters(kFileTable, kWorkbook);
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(MonsterTableTest, WithoutItsWorkbooksTheWorkbookModeLoadsEmpty)
{
    g_nCountryCode = 100;
    test::MessageBoxRecorder kBoxes;
    // Missing workbooks are not an error in this mode: the load returns true with no box, unlike a
    // missing binary file.
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    EXPECT_TRUE(m_kTable.GetMonsterMap().empty());
    EXPECT_TRUE(m_kTable.GetDataMap().empty());
    EXPECT_EQ(m_kTable.FindSkill(5), nullptr);
    EXPECT_EQ(kBoxes.Count(), 0u);
}

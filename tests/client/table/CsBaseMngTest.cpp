/*
 * Checks the base settings table, whose one binary file holds many different sections and whose
 * workbook form is spread over three workbooks. FullBaseFile gives the tests a complete file with
 * deliberate duplicates and edge values; a test loads it as it is or alters one part first. The
 * lookups then show which duplicate wins in each section, and the malformed files show that a
 * failed load leaves the maps empty. The last two tests load workbooks, which need the country
 * code set before their paths are built.
 */
#include "client/table/CsBaseMng.h"

#include "ProgramRows.h"
#include "BaseTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

using namespace base_data;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

// The sample every file test starts from. Kind 1, level 2 occurs twice among the tamers, booster
// 9001 twice, and apply id 11 twice; the tests below rely on these repeats.
// MalformedCountsAndTextsFailCleanly also computes a byte offset from the four tamer, two pelko
// and one map records, so changing those numbers means changing that offset.
BaseFile FullBaseFile()
{
    BaseFile kFile;
    kFile.vecTamer = { Level(1, 1, 100), Level(1, 2, 120), Level(3, 0, 7), Level(1, 2, 150) };
    kFile.vecPelko = { Level(2, 1, 300), Level(2, 5, 500) };
    kFile.vecMapInfo = { sMAP_INFO{ 101, 3000, 1, {} } };
    kFile.vecBooster = { { 9001, { 1, 2 } }, { 9002, { 2 } }, { 9001, { 3 } } };
    kFile.fParty = 2.5f;
    sGUILD kGuild{};
    kGuild.nLevel = 1;
    kGuild.nCol11 = 11;
    kFile.vecGuild = { kGuild };
    kFile.kLimit = sLIMIT{ 30, 14, 3, 21, 4000, 6 };
    kFile.afPersonStore[0] = 0.05f;
    kFile.afPersonStore[1] = 0.03f;
    kFile.afPersonStore[2] = 800.0f;
    kFile.vecEmployment = { Employment(2, 500, L"Base"), Employment(5, 500, L"상점 주인"), Employment(7, 600, L"Base"),
                            Employment(1, 700, L"Basement") };
    kFile.vecFatigue = { sFATIGUE_PENALTY{ 4, 5, 6 } };
    kFile.vecApply = { { 11, L"강화", 120 }, { 12, L"약화", 80 }, { 11, L"second", 999 } };
    return kFile;
}

class BaseTest : public table_test::ManagerTest<CsBaseMng> {
protected:
    BaseTest() : ManagerTest(kBin, "QVBase.bin") {}
};

} // namespace

// The key is the kind times 1000 plus the level, so level 2 of kind 1 is 1002. The two lookups
// treat level 0 differently: the tamer one takes it literally, the pelko one raises it to 1.
TEST_F(BaseTest, LevelBasesAreFoundByCompositeKey)
{
    ASSERT_TRUE(LoadLoose(FullBaseFile().Str()));
    const sLEVEL_BASE* pTamer = m_kTable.FindByCompositeKey(2, 1);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_EQ(pTamer->nMaxHP, 150) << "a later record of a key replaces the earlier one";
    // The value does not fit in 32 bits, so a truncated field would show here.
    EXPECT_EQ(pTamer->nExp, 5000000002LL);
    EXPECT_EQ(pTamer->nHitRate, 77);
    EXPECT_EQ(m_kTable.FindByCompositeKey(0, 1), nullptr) << "level 0 looks up kind × 1000 exactly";
    ASSERT_NE(m_kTable.FindByCompositeKey(0, 3), nullptr);
    EXPECT_EQ(m_kTable.FindByCompositeKey(0, 3)->nMaxHP, 7);

    for (int32_t nLevel : { 0, -4, 1 }) {
        const sLEVEL_BASE* pPelko = m_kTable.FindPelkoByCompositeKey(nLevel, 2);
        ASSERT_NE(pPelko, nullptr) << nLevel;
        EXPECT_EQ(pPelko->nMaxHP, 300) << "a level of " << nLevel << " is taken as 1";
    }
    EXPECT_EQ(m_kTable.FindPelkoByCompositeKey(5, 2)->nMaxHP, 500);
    EXPECT_EQ(m_kTable.FindPelkoByCompositeKey(2, 2), nullptr);
    EXPECT_EQ(m_kTable.FindPelkoByCompositeKey(1, 1), nullptr) << "tamer records are a map of their own";
}

// The sections lie one after another in the file, so a wrong size in one would garble those behind
// it. Reading a value from many of them checks the whole layout.
TEST_F(BaseTest, TheFixedSectionsAndSettingsAreRead)
{
    ASSERT_TRUE(LoadLoose(FullBaseFile().Str()));
    const sMAP_INFO* pMapInfo = FindRecord(m_kTable.GetMapInfoMap(), 101);
    ASSERT_NE(pMapInfo, nullptr);
    EXPECT_EQ(pMapInfo->nChatIntervalMs, 3000);
    EXPECT_FLOAT_EQ(m_kTable.GetPartyValue(), 2.5f);
    ASSERT_NE(m_kTable.FindSetting(1), nullptr);
    EXPECT_EQ(m_kTable.FindSetting(1)->nCol11, 11);
    EXPECT_EQ(m_kTable.FindSetting(2), nullptr);
    EXPECT_EQ(m_kTable.GetLimit().nWarehouseSlots, 14);
    EXPECT_EQ(m_kTable.GetLimit().nShareWarehouseSlots, 21);
    EXPECT_EQ(m_kTable.GetLimit().nCrystalGauge, 4000);
    EXPECT_EQ(m_kTable.GetLimit().nLimit6, 6);
    EXPECT_FLOAT_EQ(m_kTable.GetPersonStore().fFeeRate, 0.05f);
    EXPECT_FLOAT_EQ(m_kTable.GetPersonStore().fEmploymentFeeRate, 0.03f);
    EXPECT_FLOAT_EQ(m_kTable.GetPersonStore().fDistance, 800.0f);
    // The employment ids are distinct, so all four records stay, although two of them share the
    // value 500.
    EXPECT_EQ(m_kTable.GetPersonStore().mapEmployment.size(), 4u);
    ASSERT_NE(FindRecord(m_kTable.GetFatiguePenaltyMap(), 4), nullptr);
    EXPECT_EQ(FindRecord(m_kTable.GetFatiguePenaltyMap(), 4)->nCol6, 6);
}

// The lookup goes by value, which need not be unique: 500 belongs to ids 2 and 5. The name decides
// which record answers, and null comes back when no usable one is left.
TEST_F(BaseTest, HiredShopNamesSkipTheRecordsNamedBase)
{
    ASSERT_TRUE(LoadLoose(FullBaseFile().Str()));
    ASSERT_NE(m_kTable.FindNameByValue(500), nullptr);
    EXPECT_STREQ(m_kTable.FindNameByValue(500), L"상점 주인") << "id 2 is named Base; id 5 is next";
    EXPECT_EQ(m_kTable.FindNameByValue(600), nullptr) << "its only record is named Base";
    ASSERT_NE(m_kTable.FindNameByValue(700), nullptr);
    EXPECT_STREQ(m_kTable.FindNameByValue(700), L"Basement") << "only exactly Base is skipped";
    EXPECT_EQ(m_kTable.FindNameByValue(800), nullptr);
}

TEST_F(BaseTest, JumpBoostersKeepTheLastEntryOfABooster)
{
    ASSERT_TRUE(LoadLoose(FullBaseFile().Str()));
    EXPECT_FALSE(m_kTable.IsJumpBoosterMap(9001, 1)) << "the second entry of 9001 replaced its maps";
    EXPECT_TRUE(m_kTable.IsJumpBoosterMap(9001, 3));
    EXPECT_TRUE(m_kTable.IsJumpBoosterMap(9002, 2));
    EXPECT_FALSE(m_kTable.IsJumpBoosterMap(9003, 2));

    std::vector<uint32_t> vecBoosters = { 77 };
    // The first entry of 9001 listed map 2 as well, but the second one replaced its whole map
    // list, so 9002 alone is added.
    m_kTable.GetJumpBoostersForMap(vecBoosters, 2);
    EXPECT_EQ(vecBoosters, (std::vector<uint32_t>{ 77, 9002 })) << "appended to what the list held";
    vecBoosters.clear();
    m_kTable.GetJumpBoostersForMap(vecBoosters, 3);
    EXPECT_EQ(vecBoosters, (std::vector<uint32_t>{ 9001 }));
}

// Here the first entry of an id wins, the reverse of the level and booster sections: id 11 keeps
// 120 and ignores 999. An unknown id gives the text Unknown and the value 0 rather than an error.
TEST_F(BaseTest, EvolutionApplyKeepsTheFirstEntryAndAnswersUnknown)
{
    ASSERT_TRUE(LoadLoose(FullBaseFile().Str()));
    EXPECT_EQ(m_kTable.GetNameText(11), L"강화");
    EXPECT_EQ(m_kTable.GetEvolutionApplyValue(11), 120u);
    EXPECT_EQ(m_kTable.GetEvolutionApplyValue(12), 80u);
    EXPECT_EQ(m_kTable.GetNameText(13), L"Unknown");
    EXPECT_EQ(m_kTable.GetEvolutionApplyValue(13), 0u);
    EXPECT_EQ(m_kTable.GetEvolutionApplyMap().size(), 2u);
}

TEST_F(BaseTest, AnEvolutionApplyIdOfZeroEndsTheFileWhateverTheCountPromised)
{
    BaseFile kFile = FullBaseFile();
    // Overrides the written count for both halves of the test, since the same object is written
    // again below.
    kFile.nApplyCount = 9;
    kFile.vecApply = { { 11, L"kept", 120 }, { 0, L"", 0 }, { 12, L"after the end", 80 } };
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_EQ(m_kTable.GetNameText(11), L"kept");
    EXPECT_EQ(m_kTable.GetEvolutionApplyValue(12), 0u) << "nothing after the id 0 is read";

    kFile.vecApply = { { 11, L"only", 1 } }; // the count promises 9, the file has one
    ASSERT_FALSE(LoadLoose(kFile.Str())) << "without an id of 0 every promised entry must be there";
    EXPECT_TRUE(m_kTable.GetTamerBaseMap().empty()) << "a malformed file leaves the table empty";
}

// Three files, each broken in one way: a count far beyond the data, a text that is too long, and
// one byte too many at the end.
TEST_F(BaseTest, MalformedCountsAndTextsFailCleanly)
{
    BaseFile kBooster = FullBaseFile();
    // An empty map list leaves a count of 0 directly after the booster's code, which is the field
    // overwritten below. The offset passes three section counts, the seven records, the booster
    // count and the code.
    kBooster.vecBooster = { { 9001, {} } };
    std::string kBytes = kBooster.Str();
    // The booster's map count (after three sections and the booster count and code) says 1000000.
    const size_t nOffset = 3 * 4 + 4 * sizeof(sLEVEL_BASE) + 2 * sizeof(sLEVEL_BASE) + sizeof(sMAP_INFO) + 4 + 4;
    const int32_t nHuge = 1000000;
    // Replaces 4 bytes by 4, so the file keeps its length and only the count is wrong.
    kBytes.replace(nOffset, 4, reinterpret_cast<const char*>(&nHuge), 4);

    BaseFile kLongText = FullBaseFile();
    kLongText.vecApply = { { 11, std::wstring(2048, L'x'), 1 } };

    test::MessageBoxRecorder kBoxes;
    // The extra x follows the last counted entry and has to fail the load, unlike the bytes after
    // an id of 0 in the test above.
    for (const std::string& kFile : { kBytes, kLongText.Str(), FullBaseFile().Str() + "x" }) {
        EXPECT_FALSE(LoadLoose(kFile));
        EXPECT_TRUE(m_kTable.GetTamerBaseMap().empty());
        EXPECT_TRUE(m_kTable.GetJumpBoosterMap().empty());
        EXPECT_TRUE(m_kTable.GetEvolutionApplyMap().empty());
    }
    EXPECT_EQ(kBoxes.Count(), 0u) << "a malformed file is no missing file";
}

// Country 103 reads from the Thailand folder, and the file exists just in the second archive set.
// The direct load afterwards asks for a loose file in the Korea_Tr folder, which this test never
// writes.
TEST_F(BaseTest, TheTableSystemLoadsItFromTheArchiveAndAMissingFileFailsWithItsPath)
{
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\Thailand\\QVBase.bin", FullBaseFile().Str()));
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_BASE }), FT_FILEPACK, 103));
    ASSERT_NE(g_pBaseMng, nullptr);
    EXPECT_NE(g_pBaseMng->FindByCompositeKey(1, 1), nullptr);
    CsTableMng::Delete();
    EXPECT_EQ(g_pBaseMng, nullptr);

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\QVBase.bin 파일이 존재 하지 않습니다.");
}

// Runs the comparison for two countries, whose workbooks differ in two sheet names. The jump
// boosters come from the item list workbook and the limits from a third, so all three have to be
// saved before the load.
TEST_F(BaseTest, TheWorkbooksLoadTheSameSettings)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szShops;
        const wchar_t* szFatigue;
        const wchar_t* szName;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"개인상점", L"피로도페널티", L"상점 주인" },
                           Case{ 105, "Data\\Bin\\Taiwan", L"Individual_Shops", L"Fatigability_Penalty", L"我们的店" } }) {
        SCOPED_TRACE(c.nCountry);
        // Has to come before the GetWorkbookPath calls, or the workbooks would be saved under the
        // previous country's paths.
        g_nCountryCode = c.nCountry;
        WriteTableFile(c.szBin, RoundTripFile(c.szName).Str());
        ASSERT_TRUE(table_test::SaveWorkbook(BaseWorkbook(c.szShops, c.szFatigue, c.szName), GetWorkbookPath("QV_Base")));
        test::WorkbookWriter kItems;
        AddJumpboosterSheet(kItems);
        ASSERT_TRUE(table_test::SaveWorkbook(kItems, GetWorkbookPath("QV_Item_List")));
        ASSERT_TRUE(table_test::SaveWorkbook(LimitWorkbook(), GetWorkbookPath("QV_Limit")));

        CsBaseMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        // Without this check two empty tables would compare as equal.
        ASSERT_EQ(kWorkbook.GetTamerBaseMap().size(), 20u);
        ExpectSameBase(kFileTable, kWorkbook);
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(BaseTest, TheLimitsOfMissingRowsKeepTheirValuesAndMissingWorkbooksLoadEmpty)
{
    g_nCountryCode = 100;
    test::WorkbookWriter kLimit;
    // Fills four of the six limits, in column 4 of rows 2 to 5; the two without a row have to read
    // 0.
    kLimit.Sheet(L"QV_Limit").Set(2, 4, 30).Set(3, 4, 14).Set(4, 4, 3).Set(5, 4, 21);
    ASSERT_TRUE(table_test::SaveWorkbook(kLimit, GetWorkbookPath("QV_Limit")));
    test::MessageBoxRecorder kBoxes;
    // The load succeeds although the base and item list workbooks were not saved here; the
    // recorder above takes the boxes this may show.
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    EXPECT_EQ(m_kTable.GetLimit().nShareWarehouseSlots, 21);
    EXPECT_EQ(m_kTable.GetLimit().nCrystalGauge, 0) << "rows 7 and 8 are read only when they exist";
    EXPECT_EQ(m_kTable.GetLimit().nLimit6, 0);
    EXPECT_TRUE(m_kTable.GetTamerBaseMap().empty());
    EXPECT_TRUE(m_kTable.GetEvolutionApplyMap().empty());
}

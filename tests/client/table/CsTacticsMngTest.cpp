/*
 * Checks the tactics table by building its binary file in memory, loading it and looking records
 * up. The file holds three counted sections in a fixed order: eggs, explanations and strengthen
 * settings, with a key written before each record. Besides keyed lookups, the tests cover the slot
 * and range rules, rejection of damaged bytes, and start-up with no file on disk. Two further
 * tests load the same kind of records from a workbook, where the country code decides how text is
 * converted and whether overlong text is refused.
 */
#include "client/table/CsTacticsMng.h"

#include "client/table/CsPelkoMng.h"
#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "TacticsTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include <utility>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>

using table_test::SetText;
using table_test::BuildFile;

using namespace tactics_data;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// Builds the file that most tests here start from. It writes three egg records under two distinct
// keys, so a correct load ends with two eggs. The section order must match the order in which the
// loader reads, since no marker separates the sections.
std::string TacticsFile()
{
    test::TableFileWriter kFile;
    kFile.Count(3);
    WriteKeyed(kFile, 9001, Egg(31001, 4, 6));
    WriteKeyed(kFile, 9002, Egg(31002, 0, 6));
    WriteKeyed(kFile, 9001, Egg(31003, 4, 0)); // replaces the first
    kFile.Count(2);
    WriteKeyed(kFile, 5, Explain(5, L"알", L"설명"));
    // These texts fill their fields to the last unit and leave no room for a terminator. The
    // loader has to close them itself, which costs one character each: 64 becomes 63 and 512
    // becomes 511.
    WriteKeyed(kFile, 6, Explain(6, std::wstring(64, L'n'), std::wstring(512, L't')));
    kFile.Count(3);
    WriteKeyed(kFile, 1, Strengthen(1, 0, 9));
    WriteKeyed(kFile, 2, Strengthen(2, 10, 19));
    WriteKeyed(kFile, 3, Strengthen(3, 20, 20));
    return kFile.Str();
}

// Binds the shared manager fixture to the tactics table, the Korean folder and the file name that
// LoadLoose uses.
class TacticsTableTest : public table_test::ManagerTest<CsTacticsMng> {
protected:
    TacticsTableTest() : ManagerTest(kKoreaBin, "Tactics.bin") {}
};

} // namespace

// The hatch value 31003 comes from the third egg written, which proves that the later record
// replaced the whole earlier one under key 9001. Ids 7 and 4 were not written, so their lookups
// must answer null.
TEST_F(TacticsTableTest, KeyedSectionsStoreUnderTheirKeysAndTheLaterRecordWins)
{
    ASSERT_TRUE(LoadLoose(TacticsFile()));

    const CsTacticsMng::sOVREL_EVO* pEgg = FindRecord(m_kTable.GetEggMap(), 9001);
    ASSERT_NE(pEgg, nullptr);
    EXPECT_EQ(pEgg->nHatchValue, 31003);
    EXPECT_EQ(pEgg->nCount2, -4);
    EXPECT_EQ(pEgg->nSlotLimit1, 5);
    EXPECT_EQ(m_kTable.GetEggMap().size(), 2u);

    const CsTacticsMng::sEXPLAIN* pExplain = m_kTable.FindEntry(5);
    ASSERT_NE(pExplain, nullptr);
    EXPECT_EQ(FixedTextView(pExplain->szName), L"알");
    EXPECT_EQ(FixedTextView(pExplain->szText), L"설명");
    EXPECT_EQ(FixedTextView(m_kTable.FindEntry(6)->szName).size(), 63u) << "full text fields are closed";
    EXPECT_EQ(FixedTextView(m_kTable.FindEntry(6)->szText).size(), 511u);
    EXPECT_EQ(m_kTable.FindEntry(7), nullptr);

    const CsTacticsMng::sSTRENGTHEN* pSetting = m_kTable.FindStrengthen(2);
    ASSERT_NE(pSetting, nullptr);
    EXPECT_EQ(pSetting->aValue[0], 20);
    EXPECT_EQ(pSetting->aValue[8], 28);
    EXPECT_EQ(m_kTable.FindStrengthen(4), nullptr);
}

// Slots are filled in order, so an empty first slot gives a count of 0 whatever the second holds.
// Key 9001 has a first slot but no second and counts 1; a record with both counts 2.
TEST_F(TacticsTableTest, EggSlotsAndStrengthenRangesFollowTheWindowsRules)
{
    ASSERT_TRUE(LoadLoose(TacticsFile()));
    EXPECT_EQ(FindRecord(m_kTable.GetEggMap(), 9001)->GetSlotCount(), 1);
    EXPECT_EQ(FindRecord(m_kTable.GetEggMap(), 9002)->GetSlotCount(), 0) << "slot 1 empty: no slot, even with slot 2 set";
    EXPECT_EQ(Egg(1, 3, 3).GetSlotCount(), 2);

    struct Case {
        int32_t nValue;
        int32_t nWant; // setting id, 0 for none
    };
    // Both ends of a range belong to it: 9 still gives setting 1 and 10 already gives setting 2.
    // Setting 3 covers the single value 20, so 21 finds nothing, and neither does -1.
    for (const Case& c : { Case{ 0, 1 }, Case{ 9, 1 }, Case{ 10, 2 }, Case{ 19, 2 }, Case{ 20, 3 }, Case{ 21, 0 },
                           Case{ -1, 0 } }) {
        const CsTacticsMng::sSTRENGTHEN* p = m_kTable.FindStrengthenByValue(c.nValue);
        EXPECT_EQ(p != nullptr ? p->nID : 0, c.nWant) << c.nValue;
    }
}

// Tests both ends of the range and one step outside each: 11 and 16 are special, 10 and 17 are
// not. Type 16 must satisfy both predicates at once.
TEST(CsPelkoMngInfo, SpecialEvolutionTypesAreElevenToSixteen)
{
    struct Case {
        int32_t nType;
        bool bSpecial;
        bool b16;
    };
    for (const Case& c : { Case{ 10, false, false }, Case{ 11, true, false }, Case{ 15, true, false },
                           Case{ 16, true, true }, Case{ 17, false, false }, Case{ 0, false, false } }) {
        CsPelkoMng::sINFO kInfo{};
        kInfo.nEvoType = c.nType;
        EXPECT_EQ(kInfo.IsSpecialEvoType(), c.bSpecial) << c.nType;
        EXPECT_EQ(kInfo.IsEvoType16(), c.b16) << c.nType;
    }
}

TEST_F(TacticsTableTest, InitAlwaysCreatesItAndAMissingFileFailsTheLooseMode)
{
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_TACTICS });
    ASSERT_EQ(kRows.size(), 1u);
    CsTableMng::SetUseFlag(TABLE_TACTICS, 0); // it has no flag: this changes nothing
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(kRows, FT_FILE, 100));
    EXPECT_NE(g_pTacticsMng, nullptr);
    // Loose mode shows a notice about the table type before the load is tried, so the box about
    // the absent file is the second one. The manager object exists even though its load failed,
    // and has to be deleted explicitly.
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Data\\Bin\\Korea_Tr\\Tactics.bin 파일이 존재 하지 않습니다.");
    DeleteTableRows(kRows);
    EXPECT_EQ(g_pTacticsMng, nullptr);
}

TEST_F(TacticsTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = TacticsFile();
    using Case = table_test::FileCase;
    // The first three broken cases promise more record bytes than follow. The last two differ from
    // a good file by a single byte, so the loader must consume the file exactly: one byte less or
    // one byte more is an error.
    const Case kCases[] = {
        { "empty file", "" },
        { "egg count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(1).Count(0).Count(0); }) },
        { "explanation count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(1).I32(1).Record(Egg(1, 1, 1)).Count(0); }) },
        { "strengthen count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(0).Count(2).I32(1).Record(Strengthen(1, 0, 1)); }) },
        { "cut short", kGood.substr(0, kGood.size() - 1) },
        { "bytes after the last section", kGood + std::string(1, '\0') },
    };
    // In the case cut short, the eggs and explanations are complete and just the last strengthen
    // record is damaged. Finding all three sections empty therefore shows that a late failure also
    // discards what was read before it.
    for (const Case& c : kCases) {
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetEggMap().empty()) << c.szName;
        EXPECT_EQ(m_kTable.FindEntry(5), nullptr) << c.szName;
        EXPECT_EQ(m_kTable.FindStrengthen(1), nullptr) << c.szName;
    }
}

// Loads the same data twice, once from the binary file and once from a workbook, and demands
// identical records. Country 100 uses Korean text, while 105 uses a character that a conversion
// through code page 949 would lose.
TEST_F(TacticsTableTest, TheWorkbookLoadsTheSameRecordsByTheCountrysTextRule)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szName;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"알 설명" }, Case{ 105, "Data\\Bin\\Taiwan", L"们的蛋" } }) {
        SCOPED_TRACE(c.nCountry);
        g_nCountryCode = c.nCountry;
        // Eggs are paired with their key because the key is passed separately; explanations and
        // settings are keyed by their own nID.
        const std::vector<std::pair<int32_t, CsTacticsMng::sOVREL_EVO>> kEggs = { { 9001, Egg(31001, 4, 6) },
                                                                                  { 9002, Egg(31002, 0, 6) } };
        // The lengths 63 and 511 are the longest that fit with a terminator. Both countries here
        // must keep them whole, unlike country 102, which refuses 511 characters of text.
        const std::vector<CsTacticsMng::sEXPLAIN> kExplains = { Explain(5, c.szName, L"설명\\n둘째 줄"),
                                                                Explain(6, std::wstring(63, L'n'), std::wstring(511, L't')) };
        const std::vector<CsTacticsMng::sSTRENGTHEN> kSettings = { Strengthen(1, 0, 9), Strengthen(2, 10, 19) };
        test::TableFileWriter kFile;
        kFile.Count(2);
        for (const auto& [nKey, k] : kEggs)
            WriteKeyed(kFile, nKey, k);
        kFile.Count(2);
        for (const auto& k : kExplains)
            WriteKeyed(kFile, k.nID, k);
        kFile.Count(2);
        for (const auto& k : kSettings)
            WriteKeyed(kFile, k.nID, k);
        WriteTableFile(c.szBin, kFile.Str());
        test::WorkbookWriter kBook;
        TacticsWorkbook(kBook, c.nCountry, kEggs, kExplains, kSettings);
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Evolution_Ovrel")));

        CsTacticsMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        table_test::ExpectSameRecords(kFileTable.GetEggMap(), kWorkbook.GetEggMap());
        for (const auto& k : kExplains) {
            ASSERT_NE(kWorkbook.FindEntry(k.nID), nullptr);
            // A byte comparison also covers the units behind the terminator, so both loaders must
            // leave the unused part of a text field in the same state.
            EXPECT_EQ(std::memcmp(kWorkbook.FindEntry(k.nID), kFileTable.FindEntry(k.nID), sizeof k), 0) << k.nID;
        }
        for (const auto& k : kSettings) {
            ASSERT_NE(kWorkbook.FindStrengthen(k.nID), nullptr);
            EXPECT_EQ(std::memcmp(kWorkbook.FindStrengthen(k.nID), kFileTable.FindStrengthen(k.nID), sizeof k), 0) << k.nID;
        }
    }
}

// For country 102 the workbook loader refuses a text one character before the field is really
// full: 510 characters pass, 511 are refused against the limit of 512. The refusal empties that
// one field, while the record, its name and the load itself succeed.
TEST_F(TacticsTableTest, AnOverlongExplanationOfTheEnglishWorkbookShowsItsBoxAndStaysEmpty)
{
    g_nCountryCode = 102;
    test::WorkbookWriter kBook;
    TacticsWorkbook(kBook, 102, {}, { Explain(5, L"name", std::wstring(510, L't')), Explain(6, L"name", std::wstring(511, L't')) }, {});
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Evolution_Ovrel")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    EXPECT_EQ(FixedTextView(m_kTable.FindEntry(5)->szText).size(), 510u);
    EXPECT_EQ(FixedTextView(m_kTable.FindEntry(6)->szText), L"");
    EXPECT_EQ(FixedTextView(m_kTable.FindEntry(6)->szName), L"name");
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Evo_Explain 6, 의 내용의 문자열이 너무 깁니다. \n현재길이 : 511 / 제한길이 : 512");
}

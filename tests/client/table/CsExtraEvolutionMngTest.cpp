/*
 * Checks how CsExtraEvolutionMng loads its exchanges from a loose binary file, an archive and a
 * workbook, and what the lookups return afterwards. The data is nested: an NPC key leads to kinds,
 * and each kind to a list of exchanges. FindKinds returns the kinds of one key, and FindExchange
 * goes on to a single entry by kind, target and rule. A file that is not there gives an empty
 * table and a successful load, while a malformed one gives a failed load, and the tests keep the
 * two apart. The last test loads the same exchanges from a file and a workbook into two tables and
 * compares them.
 */
#include "client/table/CsExtraEvolutionMng.h"

#include "client/table/CsServerTransferMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "ExtraEvolutionTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using table_test::BuildFile;

using namespace extra_evolution_data;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "ExtraExchange.bin";

// NPC 90001 offers a creature exchange and two item exchanges, in two blocks of the same key and kind.
std::string FullFile()
{
    test::TableFileWriter kFile;
    // Counts key blocks, not distinct keys: 90001 comes twice, so three blocks make two keys.
    kFile.Count(3);
    kFile.I32(90001).Count(2);
    kFile.U16(CsExtraEvolutionMng::kKindCreature).Count(1);
    WriteExchange(kFile, 31010, 1, { { 5001, 3 }, { 5002, 1 } }, { { 6001, 2 } });
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(1);
    WriteExchange(kFile, 7001, 2, { { 31001, 1 } }, {});
    kFile.I32(90002).Count(0);
    // The repeated key comes after another one, so the merge has to look the key up and cannot
    // rely on neighbouring blocks.
    kFile.I32(90001).Count(1);
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(1);
    WriteExchange(kFile, 7001, 1, {}, {});
    return kFile.Str();
}

// Hands this table's folder and file name to the shared manager fixture, which gives the tests
// m_kTable and LoadLoose.
class ExtraExchangeTableTest : public table_test::ManagerTest<CsExtraEvolutionMng> {
protected:
    ExtraExchangeTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(ExtraExchangeTableTest, RepeatedKeysAndKindsAddToTheFirstEntry)
{
    ASSERT_TRUE(LoadLoose(FullFile()));
    const CsExtraEvolutionMng::KINDS* pKinds = m_kTable.FindKinds(90001);
    ASSERT_NE(pKinds, nullptr);
    // The key has three kind blocks in the file, one creature and two item, and they end as two
    // map entries.
    ASSERT_EQ(pKinds->size(), 2u);
    ASSERT_EQ(pKinds->at(CsExtraEvolutionMng::kKindItem).size(), 2u) << "the second block of kind 2 appends";

    const CsExtraEvolutionMng::sEXCHANGE& kCreature = pKinds->at(CsExtraEvolutionMng::kKindCreature)[0];
    EXPECT_EQ(kCreature.nTargetId, 31010u);
    // FullFile does not pass this value, the level or the price; WriteExchange supplies them for
    // each exchange.
    EXPECT_EQ(kCreature.nValueA, -1);
    EXPECT_EQ(kCreature.nRequiredLevel, 25);
    EXPECT_EQ(kCreature.nPrice, 1000000u);
    EXPECT_EQ(kCreature.nMaterialRule, 1);
    ASSERT_EQ(kCreature.vMain.size(), 2u);
    EXPECT_EQ(kCreature.vMain[0].nId, 5001);
    EXPECT_EQ(kCreature.vMain[0].nCount, 3) << "the file carries main material counts";
    ASSERT_EQ(kCreature.vSub.size(), 1u);
    EXPECT_EQ(kCreature.vSub[0].nCount, 2);

    // Rule 2 comes from the first item block and has one main material; rule 1 comes from the
    // appended block and has none.
    const CsExtraEvolutionMng::sEXCHANGE* pRule2 = m_kTable.FindExchange(90001, CsExtraEvolutionMng::kKindItem, 7001, 2);
    const CsExtraEvolutionMng::sEXCHANGE* pRule1 = m_kTable.FindExchange(90001, CsExtraEvolutionMng::kKindItem, 7001, 1);
    ASSERT_NE(pRule2, nullptr);
    ASSERT_NE(pRule1, nullptr);
    EXPECT_NE(pRule1, pRule2) << "target and rule together pick the entry";
    EXPECT_EQ(pRule2->vMain.size(), 1u);
    // Each of these two misses differs from a stored entry in one part of the lookup: first the
    // rule, then the kind.
    EXPECT_EQ(m_kTable.FindExchange(90001, CsExtraEvolutionMng::kKindItem, 7001, 3), nullptr);
    EXPECT_EQ(m_kTable.FindExchange(90001, 3, 7001, 1), nullptr);

    ASSERT_NE(m_kTable.FindKinds(90002), nullptr) << "a key with no kinds exists, empty";
    EXPECT_TRUE(m_kTable.FindKinds(90002)->empty());
    EXPECT_EQ(m_kTable.FindKinds(90003), nullptr);
}

TEST_F(ExtraExchangeTableTest, AMissingFileOrClosedArchiveLeavesAnEmptyTableAndSucceeds)
{
    // Has to exist before the loads, since the test also claims that none of them shows a message
    // box.
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    // The archive does hold the file, but under another folder. The Korean path must not fall back
    // to it.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\Thailand\\ExtraExchange.bin", FullFile()));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no such entry";
    EXPECT_EQ(m_kTable.FindKinds(90001), nullptr);
    EXPECT_EQ(kBoxes.Count(), 0u);
    // The same archive loads once the folder matches, so the empty table above was due to the path
    // alone.
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Thailand", FT_FILEPACK));
    EXPECT_NE(m_kTable.FindKinds(90001), nullptr);
}

TEST_F(ExtraExchangeTableTest, InitGoesOnPastMissingOptionalTables)
{
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_SERVER_TRANSFER, TABLE_EXTRA_EVOLUTION });
    ASSERT_EQ(kRows.size(), 2u);
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(InitTableRows(kRows, FT_FILE, 100)) << "neither file exists";
    // Both managers are created although neither found a file, so lookups on them still work and
    // answer null or 0.
    ASSERT_NE(g_pExtraEvolutionMng, nullptr);
    EXPECT_EQ(g_pExtraEvolutionMng->FindKinds(90001), nullptr);
    ASSERT_NE(g_pServerTransferMng, nullptr);
    EXPECT_EQ(g_pServerTransferMng->GetFlag(1), 0);
    // Two tables are missing, so a box for each of them would raise this count to three.
    ASSERT_EQ(kBoxes.Count(), 1u) << "only the load-mode box";
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"FileTable Type not FT_FILEPACK");
    // The managers are reached through globals, which would otherwise carry over into later tests.
    DeleteTableRows(kRows);
    EXPECT_EQ(g_pExtraEvolutionMng, nullptr);
    EXPECT_EQ(g_pServerTransferMng, nullptr);
}

TEST_F(ExtraExchangeTableTest, UnknownModesFailAndMalformedFilesFailCleanly)
{
    // A good file is put in place first, so the failures below can come only from the mode.
    WriteTableFile(kKoreaBin, FullFile());
    for (int nMode : { 1, 4, -1 })
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
    EXPECT_EQ(m_kTable.FindKinds(90001), nullptr);

    const std::string kGood = FullFile();
    using Case = table_test::FileCase;
    // The count cases claim more than follows, such as two keys with one present or 1000 entries
    // with none. The last two damage a good file at its end, 2 bytes short or 2 bytes long, so a
    // load must use up the file exactly.
    const Case kCases[] = {
        { "empty file", "" },
        { "key count beyond the file", BuildFile([](auto& f) { f.Count(2).I32(1).Count(0); }) },
        { "kind count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(1).Count(2).U16(1).Count(0); }) },
        { "entry count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(1).Count(1).U16(1).Count(1000); }) },
        { "material count beyond the file", BuildFile([](auto& f) {
              // The exchange's fixed fields are complete; then five materials are claimed where
              // just one more count follows.
              f.Count(1).I32(1).Count(1).U16(1).Count(1).U32(1).U16(1).I32(1).U32(1).U16(1).Count(5).Count(0);
          }) },
        { "cut short", kGood.substr(0, kGood.size() - 2) },
        { "bytes after the last key", kGood + std::string(2, '\0') },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        // The short built cases use key 1 and the damaged copies of the full file use 90001.
        // Neither may keep what was read before the error.
        EXPECT_EQ(m_kTable.FindKinds(1), nullptr) << c.szName;
        EXPECT_EQ(m_kTable.FindKinds(90001), nullptr) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

TEST_F(ExtraExchangeTableTest, TheWorkbookLoadsTheSameExchangesAndStopsAtAnEmptyNpc)
{
    // Global state, set before the workbook path is asked for and the tables are loaded.
    g_nCountryCode = 100;
    test::TableFileWriter kFile;
    kFile.Count(2);
    kFile.I32(90001).Count(2);
    kFile.U16(CsExtraEvolutionMng::kKindCreature).Count(1);
    // This is what the first workbook row must turn into. Its main materials have ids but no
    // counts there, so each counts as 1, and 6002 with count 0 is dropped, leaving 6001 and 6003.
    WriteExchange(kFile, 31010, 1, { { 5001, 1 }, { 5002, 1 } }, { { 6001, 2 }, { 6003, 4 } });
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(2);
    WriteExchange(kFile, 7001, 2, { { 31001, 1 } }, {});
    WriteExchange(kFile, 7002, 1, {}, {});
    kFile.I32(90002).Count(1);
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(1);
    WriteExchange(kFile, 7003, 2, {}, {});
    WriteTableFile(kKoreaBin, kFile.Str());

    test::WorkbookWriter kBook;
    // Rows 0 to 2 hold no exchanges. Rows 1 and 2 have an empty first cell, so the rule that an
    // empty NPC id ends the sheet applies only from row 3 on.
    kBook.Sheet(L"ExtraExchange").Row(0, { L"npc" }).Row(1, { L"" }).Row(2, { L"" });
    auto kFirst = ExchangeRow(90001, 1, 31010, 1, { 5001, 5002 }, { { 6001, 2 }, { 6002, 0 }, { 6003, 4 } });
    kBook.Row(3, kFirst);
    kBook.Row(4, ExchangeRow(90001, 2, 7001, 2, { 31001 }, {}));
    kBook.Row(5, ExchangeRow(90001, 0, 9999, 2, { 1 }, {}));  // kind 0: skipped
    kBook.Row(6, ExchangeRow(90001, 2, 7002, 1, {}, {}));
    kBook.Row(7, ExchangeRow(90002, 2, 7003, 2, {}, {}));
    kBook.Row(8, ExchangeRow(0, 2, 7004, 2, {}, {}));  // column 0 empty below: the sheet ends here
    kBook.Set(8, 0, test::Cell());
    // A complete row below the gap: finding 90003 later would mean that the empty id was skipped
    // and did not end the sheet.
    kBook.Row(9, ExchangeRow(90003, 2, 7005, 2, {}, {}));
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_ExtraEvolution")));

    CsExtraEvolutionMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    for (uint32_t nKey : { 90001u, 90002u }) {
        const auto* pFile = kFileTable.FindKinds(nKey);
        const auto* pBook = kWorkbook.FindKinds(nKey);
        ASSERT_NE(pFile, nullptr);
        ASSERT_NE(pBook, nullptr);
        // With equal sizes, finding each of the file's kinds in the workbook's table also proves
        // that the workbook has no extra ones.
        ASSERT_EQ(pFile->size(), pBook->size()) << nKey;
        for (const auto& [nKind, kList] : *pFile) {
            ASSERT_EQ(pBook->count(nKind), 1u);
            EXPECT_TRUE(SameExchanges(kList, pBook->at(nKind))) << nKey << " kind " << nKind;
        }
    }
    EXPECT_EQ(kWorkbook.FindKinds(90003), nullptr) << "after the empty NPC id";
}

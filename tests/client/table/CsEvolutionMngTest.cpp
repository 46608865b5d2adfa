/*
 * Checks a table of evolution trees, where a tree maps creature ids to slots and a slot links to
 * others by slot number. Loading turns those numbers into creature ids within the same tree, and
 * the lookups then work by creature, by slot number or across trees. Charge settings for five
 * levels sit beside the trees. Further tests compare workbook loads with file loads, run the table
 * through the table system, and check that a reload replaces one byte range of the slots and
 * cannot nest.
 */
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsTamerMng.h"

#include "ProgramRows.h"
#include "EvolutionTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

using namespace evolution_data;

namespace {

class EvolutionTest : public table_test::ManagerTest<CsEvolutionMng> {
protected:
    EvolutionTest() : ManagerTest("Data\\Bin\\English", "PelkoEvo.bin") {}
};

} // namespace

TEST_F(EvolutionTest, LinksLeadToTheCreatureOfTheirTargetSlot)
{
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree() })));
    const CsEvolutionMng::sEVO_INFO* pTree = m_kTable.GetEvoInfo(100);
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->nBaseValue, 4);
    ASSERT_EQ(pTree->mapSlot.size(), 3u);

    // Slots are found by creature id, while their links name slot numbers. The load resolves a
    // number to nCreatureID, so callers can follow a link without searching the tree.
    const sEVO_SLOT* pFirst = pTree->FindSlot(100);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->aLink[0].nCreatureID, 200);
    // An unresolved link keeps the slot number 7 from the file, and creature id 0 marks that it
    // leads nowhere.
    EXPECT_EQ(pFirst->aLink[1].nSlotNumber, 7);
    EXPECT_EQ(pFirst->aLink[1].nCreatureID, 0) << "slot 7 is not in the tree";
    EXPECT_EQ(pFirst->aLink[1].nCol5, -2);
    EXPECT_EQ(pFirst->aLink[2].nCreatureID, 300);
    EXPECT_EQ(pFirst->aLink[3].nCreatureID, 0) << "no link";
    EXPECT_EQ(pTree->FindSlot(200)->aLink[0].nCreatureID, 300);
    EXPECT_DOUBLE_EQ(pFirst->fCol66, 1.5);
    EXPECT_EQ(pFirst->nCol83, 83);
    EXPECT_STREQ(pFirst->szCol71, "Pelko_A");
}

TEST_F(EvolutionTest, AnEnabledSlotIsLinkedByItsSixteenBitNumber)
{
    // Bit 16 is set on both slot numbers, so the second is stored as 0x10002. The link asks for 2
    // and must match its low 16 bits. The target also comes after the linking slot, so links can
    // be resolved only once the tree's slots are known.
    Tree kTree{ 100, 0, { Slot(100, 1 | (1 << 16), { 2 }), Slot(200, 2 | (1 << 16)) } };
    ASSERT_TRUE(LoadLoose(EvoFile({ kTree })));
    const sEVO_SLOT* pFirst = m_kTable.GetEvoInfo(100)->FindSlot(100);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->aLink[0].nCreatureID, 200);
}

TEST_F(EvolutionTest, LinksStayWithinTheirTreeAndTheSlotNumberRange)
{
    // Tree 500 has no slot 2 of its own: its link to 2 leads nowhere even though tree 100 has one. A
    // slot numbered 30 is kept but cannot be linked to.
    Tree kOther{ 500, 0, { Slot(500, 1, { 2, 30 }), Slot(530, 30) } };
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree(), kOther })));
    const sEVO_SLOT* pSlot = m_kTable.GetEvoInfo(500)->FindSlot(500);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->aLink[0].nCreatureID, 0);
    // Slot 30 exists in this very tree, yet the link to it stays at 0 because the number lies
    // outside the range that can be linked. HasSlot goes by creature id and still finds it.
    EXPECT_EQ(pSlot->aLink[1].nCreatureID, 0);
    EXPECT_TRUE(m_kTable.GetEvoInfo(500)->HasSlot(530));
}

TEST_F(EvolutionTest, GetEvoInfoOfAMissingIdLeavesOneEmptyEntry)
{
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree() })));
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 1u);
    // The lookup returns null but grows the map from 1 to 2 entries. Code that walks GetTreeMap
    // must therefore cope with an empty entry, and a size check should come before a lookup that
    // can miss.
    EXPECT_EQ(m_kTable.GetEvoInfo(999), nullptr);
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 2u);
    EXPECT_EQ(m_kTable.GetEvoInfo(999), nullptr) << "the second call finds the empty entry";
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 2u);
    EXPECT_EQ(m_kTable.FindSlotInAnyTree(200), m_kTable.GetEvoInfo(100)->FindSlot(200))
        << "the empty entry does not disturb the walk";
}

TEST_F(EvolutionTest, SlotLookupsAcrossAndWithinTrees)
{
    // Creature 200 is in both trees, and tree 50 is written last. Finding its slot shows that the
    // walk goes by base id and not by file order.
    Tree kLater{ 50, 0, { Slot(50, 1), Slot(200, 0x10002) } };
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree(), kLater })));
    const sEVO_SLOT* pSlot = m_kTable.FindSlotInAnyTree(200);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->nSlotNumber, 0x10002) << "tree 50 comes first in base id order";
    EXPECT_EQ(m_kTable.FindSlotInAnyTree(12345), nullptr);

    const CsEvolutionMng::sEVO_INFO* pTree = m_kTable.GetEvoInfo(50);
    EXPECT_EQ(pTree->FindSlotByTarget(2), pSlot) << "slot numbers compare as 16 bits";
    EXPECT_EQ(pTree->FindSlotByTarget(1), pTree->FindSlot(50));
    EXPECT_EQ(pTree->FindSlotByTarget(3), nullptr);
    EXPECT_FALSE(pTree->HasSlot(300));
}

TEST(CsEvolutionMng, AddSlotReplacesASlotOfTheSameCreature)
{
    CsEvolutionMng::sEVO_INFO kTree;
    kTree.AddSlot(std::make_unique<sEVO_SLOT>(Slot(7, 1)));
    // The same creature id takes the place of the first slot, so slot number 4 remains and the map
    // stays at one entry. The tree takes ownership through the unique_ptr, and a null one is
    // ignored.
    kTree.AddSlot(std::make_unique<sEVO_SLOT>(Slot(7, 4)));
    kTree.AddSlot(nullptr);
    ASSERT_EQ(kTree.mapSlot.size(), 1u);
    EXPECT_EQ(kTree.FindSlot(7)->nSlotNumber, 4);
}

TEST_F(EvolutionTest, ChargeBlocksFillTheLevelsInOrder)
{
    sCHARGE_SETTING kFirst{};
    kFirst.nCol4 = 40;
    kFirst.aEntry[0] = { 1, 0, 5, 40, 6 };
    sCHARGE_SETTING kSecond{};
    kSecond.aEntry[5] = { 1, 0, 7, 8, 9 };
    // The blocks carry no level in these records; their position gives it, so the first block
    // becomes level 1 and the second level 2.
    ASSERT_TRUE(LoadLoose(EvoFile({}, { kFirst, kSecond })));
    ASSERT_NE(m_kTable.GetChargeSetting(1), nullptr);
    EXPECT_EQ(m_kTable.GetChargeSetting(1)->nCol4, 40);
    EXPECT_EQ(m_kTable.GetChargeSetting(1)->aEntry[0].nCol2, 5);
    EXPECT_EQ(m_kTable.GetChargeSetting(2)->aEntry[5].nCol5, 9);
    // Levels 1 to 5 have a setting even if the file gives none, so the pointer is valid and
    // nPresent tells whether an entry is filled. Levels 0 and 6 lie outside and give null.
    EXPECT_EQ(m_kTable.GetChargeSetting(3)->aEntry[0].nPresent, 0) << "levels the file does not give stay empty";
    EXPECT_EQ(m_kTable.GetChargeSetting(0), nullptr);
    EXPECT_EQ(m_kTable.GetChargeSetting(6), nullptr);
}

TEST_F(EvolutionTest, MalformedFilesFailAndLeaveTheTableEmpty)
{
    std::string kShortSlot = EvoFile({ SampleTree() });
    kShortSlot.resize(kShortSlot.size() - 10);
    test::TableFileWriter kHugeSlots;
    // One tree announces 100000 slots and the file ends there, so the count has to be rejected for
    // lack of bytes.
    kHugeSlots.Count(1).I32(1).I32(0).Count(100000);

    const std::pair<const char*, std::string> kCases[] = {
        { "six charge blocks", EvoFile({ SampleTree() }, std::vector<sCHARGE_SETTING>(6)) },
        { "a cut slot", kShortSlot },
        { "a slot count beyond the file", kHugeSlots.Str() },
        { "a tree count beyond the file", std::string("\x05\0\0\0", 4) },
    };
    for (const auto& [szWhat, kBytes] : kCases) {
        EXPECT_FALSE(LoadLoose(kBytes)) << szWhat;
        EXPECT_TRUE(m_kTable.GetTreeMap().empty()) << szWhat;
        // The setting of level 1 can still be fetched after a failure, with its values back at
        // zero.
        EXPECT_EQ(m_kTable.GetChargeSetting(1)->nCol4, 0) << szWhat;
    }
    EXPECT_TRUE(LoadLoose(EvoFile({ SampleTree() }, std::vector<sCHARGE_SETTING>(5)))) << "five blocks fit";
}

TEST_F(EvolutionTest, ReloadWithoutWorkbooksChangesNothing)
{
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree() })));
    EXPECT_FALSE(m_kTable.ReloadSlotSettings());
    const sEVO_SLOT* pSlot = m_kTable.GetEvoInfo(100)->FindSlot(100);
    EXPECT_DOUBLE_EQ(pSlot->fCol66, 1.5);
    EXPECT_STREQ(pSlot->szCol71, "Pelko_A");
    EXPECT_FALSE(m_kTable.ReloadSlotSettings()) << "a second reload runs too";
}

TEST_F(EvolutionTest, TheTableSystemAlwaysCreatesItAndAMissingFileFailsInit)
{
    for (eTABLE eTable : { TABLE_EVOLUTION, TABLE_TAMER })
        CsTableMng::SetUseFlag(eTable, 0); // neither has a flag: this changes nothing
    // Country 102 reads from the English folder, where both tables are put. Country 104, used
    // further down, reads from English_A, which stays empty.
    WriteLoose(test::TableFileSet()
                   .Add("Data\\Bin\\English\\PelkoEvo.bin", EvoFile({ SampleTree() }))
                   .Add("Data\\Bin\\English\\TamerList.bin", std::string(8, '\0')));
    {
        test::MessageBoxRecorder kBoxes; // the loose mode is not the archive's
        ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_EVOLUTION, TABLE_TAMER }), FT_FILE, 102));
    }
    ASSERT_NE(g_pEvolutionMng, nullptr);
    EXPECT_NE(g_pEvolutionMng->GetEvoInfo(100), nullptr);
    ASSERT_NE(g_pTamerMng, nullptr);
    // Besides freeing the tables, this sets both global pointers back to null, so the second half
    // starts without objects from the first.
    CsTableMng::Delete();
    EXPECT_EQ(g_pEvolutionMng, nullptr);
    EXPECT_EQ(g_pTamerMng, nullptr);

    test::MessageBoxRecorder kBoxes;
    // Setup stops at the first table that fails. The evolution object exists although its load
    // failed, and the tamer object is not made, so a non-null global does not prove that its table
    // was loaded.
    EXPECT_FALSE(InitTableRows(table_test::ProgramRows({ TABLE_EVOLUTION, TABLE_TAMER }), FT_FILE, 104));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Data\\Bin\\English_A\\PelkoEvo.bin 파일이 존재 하지 않습니다.");
    EXPECT_NE(g_pEvolutionMng, nullptr) << "created, then its load failed";
    EXPECT_EQ(g_pTamerMng, nullptr) << "later tables are not created";
}

TEST_F(EvolutionTest, TheWorkbooksLoadTheSameTreesWithSheet51FromTheSecondWorkbook)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const std::vector<Tree> vecTrees = WorkbookTrees();
        // File and workbooks are written from the same trees, so a difference between the two
        // tables must come from the loading.
        WriteTableFile(szBin, EvoFile(vecTrees));
        WriteEvolutionWorkbooks(vecTrees, nCountry);

        CsEvolutionMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        // Sheets for further trees are absent from the workbooks. They are passed over: the load
        // succeeds and adds no empty entries.
        ASSERT_EQ(kWorkbook.GetTreeMap().size(), 2u) << "missing tree sheets give no trees";
        ExpectSameTrees(kFileTable, kWorkbook);
        EXPECT_EQ(kWorkbook.GetEvoInfo(100)->FindSlot(100)->aLink[1].nCreatureID, 0) << "slot 7 is no slot";
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(EvolutionTest, TheWorkbookChargeSheetsAreReadWhenTurnedOn)
{
    g_nCountryCode = 100;
    WriteEvolutionWorkbooks(WorkbookTrees(), 100);
    // The base values and the charge sheets are separate parts that a workbook load skips unless
    // they are turned on, so both read as 0 here.
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    EXPECT_EQ(m_kTable.GetEvoInfo(100)->nBaseValue, 0) << "both parts are off by default";
    EXPECT_EQ(m_kTable.GetChargeSetting(1)->aEntry[0].nPresent, 0);
    m_kTable.Delete();

    test::WorkbookWriter kCharge;
    kCharge.Sheet(L"KvessaCharge_01");
    // Rows with 0 in column 2 are skipped without using up an entry: the rows for i = 1 and i = 3
    // become entries 0 and 1. The second of them has 20 + 3 = 23 in column 5, and 10 + 3 = 13 in
    // column 4 becomes the level's nCol4.
    const int aCol2[] = { 0, 5, 0, 7 };
    for (int i = 0; i < 4; ++i)
        kCharge.Row(2 + i, { test::Cell(), test::Cell(), aCol2[i], test::Cell(), 10 + i, 20 + i });
    kCharge.Sheet(L"KvessaCharge_02");
    // Seven filled rows meet six entries. The last one kept is i = 5, so nCol4 is 30 + 5 = 35, and
    // the 36 of the seventh row must not replace it.
    for (int i = 0; i < 7; ++i)
        kCharge.Row(2 + i, { test::Cell(), test::Cell(), 1 + i, test::Cell(), 30 + i, 40 + i });
    ASSERT_TRUE(table_test::SaveWorkbook(kCharge, GetWorkbookPath("QV_Battle_Evolution")));

    // The first argument turns on the base values, the second the charge sheets. It has to be
    // called before Load, which acts on it.
    m_kTable.SetWorkbookParts(false, true);
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    const sCHARGE_SETTING* pFirst = m_kTable.GetChargeSetting(1);
    EXPECT_EQ(pFirst->aEntry[0].nPresent, 1);
    EXPECT_EQ(pFirst->aEntry[0].nCol2, 5);
    EXPECT_EQ(pFirst->aEntry[1].nCol2, 7);
    EXPECT_EQ(pFirst->aEntry[1].nCol5, 23);
    EXPECT_EQ(pFirst->aEntry[2].nPresent, 0) << "rows with 0 in column 2 fill nothing";
    EXPECT_EQ(pFirst->nCol4, 13) << "column 4 of the last entry row";
    const sCHARGE_SETTING* pSecond = m_kTable.GetChargeSetting(2);
    EXPECT_EQ(pSecond->aEntry[5].nCol2, 6) << "seven rows keep six entries";
    EXPECT_EQ(pSecond->nCol4, 35);
}

TEST_F(EvolutionTest, ReloadRereadsOnlyTheBalanceValuesOfTheSlots)
{
    g_nCountryCode = 100;
    std::vector<Tree> vecTrees = WorkbookTrees();
    ASSERT_TRUE(LoadLoose(EvoFile(vecTrees)));
    // A copy and not a pointer, because the reload writes into the slot in place and the old bytes
    // are needed for comparison.
    const sEVO_SLOT kBefore = *m_kTable.GetEvoInfo(100)->FindSlot(200);
    EXPECT_FALSE(m_kTable.ReloadSlotSettings()) << "no workbook";
    EXPECT_EQ(std::memcmp(&kBefore, m_kTable.GetEvoInfo(100)->FindSlot(200), sizeof(sEVO_SLOT)), 0);

    std::vector<Tree> vecChanged = vecTrees;
    // Changes fields on both sides of the reloaded range. The new nCol50 and nCol74 are in the
    // workbook too, so finding the old values afterwards shows that the reload left them out on
    // purpose.
    for (sEVO_SLOT& k : vecChanged[0].vecSlot) {
        k.nCol50 = 7;         // offset 116: not reloaded
        k.aCol55[0] = 555;    // offset 120: the first reloaded field
        k.fCol66 = 6.5;
        SetText(k.szCol73, "reloaded");
        k.nCol74 = 7474;      // offset 292: not reloaded
    }
    WriteEvolutionWorkbooks(vecChanged, 100);
    ASSERT_TRUE(m_kTable.ReloadSlotSettings());
    const sEVO_SLOT& kAfter = *m_kTable.GetEvoInfo(100)->FindSlot(200);
    const sEVO_SLOT& kWanted = vecChanged[0].vecSlot[1];
    const auto* pAfter = reinterpret_cast<const unsigned char*>(&kAfter);
    const auto* pBefore = reinterpret_cast<const unsigned char*>(&kBefore);
    const auto* pWanted = reinterpret_cast<const unsigned char*>(&kWanted);
    // Three comparisons cover the slot without a gap: bytes 0 to 119 from before, 120 to 291 from
    // the workbook (292 - 120 = 172 bytes), and 292 to the end from before. Moving a field in
    // sEVO_SLOT across either boundary changes what a reload touches.
    EXPECT_EQ(std::memcmp(pAfter, pBefore, 120), 0) << "offsets before 120 are kept";
    EXPECT_EQ(std::memcmp(pAfter + 120, pWanted + 120, 172), 0) << "offsets 120 to 292 are re-read";
    EXPECT_EQ(std::memcmp(pAfter + 292, pBefore + 292, sizeof(sEVO_SLOT) - 292), 0) << "offsets from 292 are kept";
    EXPECT_EQ(kAfter.aCol55[0], 555);
}

namespace {

// An evolution table whose reload calls ReloadSlotSettings again from inside the running one, as a
// handler reached during the reload would.
class ReenteringEvolutionMng : public CsEvolutionMng {
public:
    // Counts the reads that really start, not the calls to ReloadSlotSettings, so a call turned
    // away beforehand leaves it unchanged.
    int m_nReads = 0;
    // Starts as true, so that false afterwards can come only from the inner call.
    bool m_bInnerResult = true;

protected:
    bool _ReloadFromWorkbooks() override
    {
        // Nests on the first read alone. If the inner call were let through, the second read would
        // not call again, so the test would fail on its count instead of recursing without end.
        if (++m_nReads == 1)
            m_bInnerResult = ReloadSlotSettings();
        return CsEvolutionMng::_ReloadFromWorkbooks();
    }
};

} // namespace

TEST_F(EvolutionTest, AReloadCalledDuringAReloadReturnsAtOnce)
{
    g_nCountryCode = 100;
    const std::vector<Tree> vecTrees = WorkbookTrees();
    WriteTableFile("Data\\Bin\\Korea_Tr", EvoFile(vecTrees));
    WriteEvolutionWorkbooks(vecTrees, 100);
    ReenteringEvolutionMng kTable;
    ASSERT_TRUE(kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    // The outer reload succeeds even though the call made inside it was refused with false.
    EXPECT_TRUE(kTable.ReloadSlotSettings());
    EXPECT_EQ(kTable.m_nReads, 1) << "the inner call read nothing";
    EXPECT_FALSE(kTable.m_bInnerResult);
    // A reload that left its running mark set would block this one. The counter reaches 2 here, so
    // no nested call is made this time.
    EXPECT_TRUE(kTable.ReloadSlotSettings()) << "the running mark is cleared afterwards";
    EXPECT_EQ(kTable.m_nReads, 2);
    kTable.Delete();
}

TEST_F(EvolutionTest, TheBasicsSheetGivesTheTreesTheirBaseValues)
{
    for (const auto& [nCountry, szSheet] : { std::pair{ 100, L"펠코기본체" }, std::pair{ 105, L"Pelko_Basics_Setting" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const std::vector<Tree> vecTrees = WorkbookTrees();
        // Writes the full set of workbooks; the first one is then replaced below by a smaller book
        // that holds the basics sheet.
        WriteEvolutionWorkbooks(vecTrees, nCountry);
        test::WorkbookWriter kFirst;
        kFirst.Sheet(nCountry == 105 ? L"Evolution_Max_Setting" : L"진화트리정보").Row(2, { test::Cell(), 1 });
        kFirst.Sheet(L"01").Row(0, { L"heading" });
        int nRow = 2;
        for (const sEVO_SLOT& k : vecTrees[0].vecSlot)
            kFirst.Row(nRow++, SlotRow(k));
        // The first of these rows is still heading, so its 99 must not be taken, and creature 100
        // gets 7 from the row after it. Id 0 and id 555 match no tree and must neither set a value
        // nor create an entry.
        kFirst.Sheet(szSheet)
            .Row(2, { test::Cell(), 100, test::Cell(), 99 })  // row 3: a heading row
            .Row(3, { test::Cell(), 100, test::Cell(), 7 })
            .Row(4, { test::Cell(), 0, test::Cell(), 8 })
            .Row(5, { test::Cell(), 555, test::Cell(), 9 });  // no tree of 555
        ASSERT_TRUE(table_test::SaveWorkbook(kFirst, GetWorkbookPath("QV_Evolution_01")));

        CsEvolutionMng kTable;
        kTable.SetWorkbookParts(true, false);
        // The folder is the Korean one for both countries, so the sheet names follow the country
        // code and not the path.
        ASSERT_TRUE(kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        // Checked before the lookups below, since GetEvoInfo adds an entry for an id that it does
        // not find.
        ASSERT_EQ(kTable.GetTreeMap().size(), 1u) << "a creature without a tree gets no entry";
        ASSERT_NE(kTable.GetEvoInfo(100), nullptr);
        EXPECT_EQ(kTable.GetEvoInfo(100)->nBaseValue, 7);
        EXPECT_EQ(kTable.GetChargeSetting(1)->aEntry[0].nPresent, 0) << "the charge part stays off";
        kTable.Delete();
    }
}

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsTamerMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

namespace {

using sEVO_SLOT = CsEvolutionMng::sEVO_SLOT;
using sCHARGE_SETTING = CsEvolutionMng::sCHARGE_SETTING;

// A slot whose links name the given slot numbers; the stored target creature ids are junk on purpose.
sEVO_SLOT Slot(int32_t nCreatureID, int32_t nSlotNumber, std::initializer_list<uint16_t> kTargets = {})
{
    sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreatureID;
    kSlot.nSlotNumber = nSlotNumber;
    size_t i = 0;
    for (uint16_t nTarget : kTargets) {
        kSlot.aLink[i].nSlotNumber = nTarget;
        kSlot.aLink[i].nCol5 = static_cast<int16_t>(-1 - static_cast<int>(i));
        kSlot.aLink[i].nCreatureID = 0x5A5A5A5A;
        ++i;
    }
    kSlot.fCol66 = 1.5;
    kSlot.nCol83 = 83;
    SetText(kSlot.szCol71, "Pelko_A");
    return kSlot;
}

struct Tree {
    int32_t nBaseID;
    int32_t nBaseValue;
    std::vector<sEVO_SLOT> vecSlot;
};

std::string EvoFile(const std::vector<Tree>& vecTrees, const std::vector<sCHARGE_SETTING>& vecCharge = {})
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecTrees.size()));
    for (const Tree& kTree : vecTrees)
        kFile.I32(kTree.nBaseID).I32(kTree.nBaseValue).PlainSection(kTree.vecSlot);
    kFile.PlainSection(vecCharge);
    return kFile.Str();
}

// Tree 100: slots 1, 2 and 3; slot 1 links to 2, to 7 (which the tree lacks) and to 3.
Tree SampleTree()
{
    return { 100, 4, { Slot(100, 1, { 2, 7, 3 }), Slot(200, 2, { 3 }), Slot(300, 3) } };
}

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

    const sEVO_SLOT* pFirst = pTree->FindSlot(100);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->aLink[0].nCreatureID, 200);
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

TEST_F(EvolutionTest, LinksStayWithinTheirTreeAndTheSlotNumberRange)
{
    // Tree 500 has no slot 2 of its own: its link to 2 leads nowhere even though tree 100 has one. A
    // slot numbered 30 is kept but cannot be linked to.
    Tree kOther{ 500, 0, { Slot(500, 1, { 2, 30 }), Slot(530, 30) } };
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree(), kOther })));
    const sEVO_SLOT* pSlot = m_kTable.GetEvoInfo(500)->FindSlot(500);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->aLink[0].nCreatureID, 0);
    EXPECT_EQ(pSlot->aLink[1].nCreatureID, 0);
    EXPECT_TRUE(m_kTable.GetEvoInfo(500)->HasSlot(530));
}

TEST_F(EvolutionTest, GetEvoInfoOfAMissingIdLeavesOneEmptyEntry)
{
    ASSERT_TRUE(LoadLoose(EvoFile({ SampleTree() })));
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 1u);
    EXPECT_EQ(m_kTable.GetEvoInfo(999), nullptr);
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 2u);
    EXPECT_EQ(m_kTable.GetEvoInfo(999), nullptr) << "the second call finds the empty entry";
    EXPECT_EQ(m_kTable.GetTreeMap().size(), 2u);
    EXPECT_EQ(m_kTable.FindSlotInAnyTree(200), m_kTable.GetEvoInfo(100)->FindSlot(200))
        << "the empty entry does not disturb the walk";
}

TEST_F(EvolutionTest, SlotLookupsAcrossAndWithinTrees)
{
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
    ASSERT_TRUE(LoadLoose(EvoFile({}, { kFirst, kSecond })));
    ASSERT_NE(m_kTable.GetChargeSetting(1), nullptr);
    EXPECT_EQ(m_kTable.GetChargeSetting(1)->nCol4, 40);
    EXPECT_EQ(m_kTable.GetChargeSetting(1)->aEntry[0].nCol2, 5);
    EXPECT_EQ(m_kTable.GetChargeSetting(2)->aEntry[5].nCol5, 9);
    EXPECT_EQ(m_kTable.GetChargeSetting(3)->aEntry[0].nPresent, 0) << "levels the file does not give stay empty";
    EXPECT_EQ(m_kTable.GetChargeSetting(0), nullptr);
    EXPECT_EQ(m_kTable.GetChargeSetting(6), nullptr);
}

TEST_F(EvolutionTest, MalformedFilesFailAndLeaveTheTableEmpty)
{
    std::string kShortSlot = EvoFile({ SampleTree() });
    kShortSlot.resize(kShortSlot.size() - 10);
    test::TableFileWriter kHugeSlots;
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
    CsTableMng::Delete();
    EXPECT_EQ(g_pEvolutionMng, nullptr);
    EXPECT_EQ(g_pTamerMng, nullptr);

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(table_test::ProgramRows({ TABLE_EVOLUTION, TABLE_TAMER }), FT_FILE, 104));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Data\\Bin\\English_A\\PelkoEvo.bin 파일이 존재 하지 않습니다.");
    EXPECT_NE(g_pEvolutionMng, nullptr) << "created, then its load failed";
    EXPECT_EQ(g_pTamerMng, nullptr) << "later tables are not created";
}

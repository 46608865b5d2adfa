/*
 * Exercises the NPC placement table, which offers two views of its records: a list for each map,
 * ordered by NPC id, and a single placement for each NPC id across the maps. The tests load small
 * MapNpc.bin files or call AddNpc directly, and check which record each view holds when an id
 * repeats.
 */
#include "client/table/CsMapNpcMng.h"

#include "MapTableFiles.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::MapNpcFile;
using sMAP_NPC = CsMapNpcMng::sMAP_NPC;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class MapNpcTest : public table_test::ManagerTest<CsMapNpcMng> {
protected:
    MapNpcTest() : ManagerTest(kBin, "MapNpc.bin") {}
};

} // namespace

TEST_F(MapNpcTest, OneNpcPlacedOnTwoMapsIsInBothListsAndItsPlacementIsTheLater)
{
    // Each record holds NPC id, map id, x, y and a float. 90018 is stored before 90001, so
    // ordering by id can be told from file order.
    ASSERT_TRUE(LoadLoose(MapNpcFile({ sMAP_NPC{ 90018, 1, 100, 200, 1.5f }, sMAP_NPC{ 90001, 1, 5, 6, 0.0f },
                                       sMAP_NPC{ 90018, 2, 300, 400, 2.5f } })));

    const CsMapNpcMng::NpcList& kMap1 = m_kTable.GetNpcList(1);
    ASSERT_EQ(kMap1.size(), 2u);
    EXPECT_EQ(kMap1.begin()->first, 90001u) << "in ascending NPC id";
    ASSERT_NE(kMap1.at(90018), nullptr);
    EXPECT_EQ(kMap1.at(90018)->nX, 100) << "the earlier placement stays in its map's list";
    EXPECT_FLOAT_EQ(kMap1.at(90018)->fValue, 1.5f);

    const CsMapNpcMng::NpcList& kMap2 = m_kTable.GetNpcList(2);
    ASSERT_EQ(kMap2.size(), 1u);
    EXPECT_EQ(kMap2.at(90018)->nX, 300);

    const sMAP_NPC* pPlacement = m_kTable.FindPlacement(90018);
    ASSERT_NE(pPlacement, nullptr);
    EXPECT_EQ(pPlacement->nMapId, 2u);
    // The same address, not just equal values: both views point to one record.
    EXPECT_EQ(pPlacement, kMap2.at(90018));
    EXPECT_EQ(m_kTable.FindPlacement(1), nullptr);

    EXPECT_TRUE(m_kTable.GetNpcList(3).empty());
    EXPECT_EQ(m_kTable.GetMapListMap().size(), 2u) << "asking for a map without NPCs adds nothing";
}

TEST(CsMapNpcMng, AddNpcReplacesAnNpcOfTheSameIdInItsMapList)
{
    CsMapNpcMng kTable;
    const sMAP_NPC* pFirst = kTable.AddNpc({ 7, 1, 1, 1, 0.0f });
    const sMAP_NPC* pSecond = kTable.AddNpc({ 7, 1, 2, 2, 0.0f });
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(kTable.GetNpcList(1).size(), 1u);
    EXPECT_EQ(kTable.GetNpcList(1).at(7), pSecond);
    // Reading pFirst here requires the table to keep a replaced record alive. Neither pointer is
    // used after Delete.
    EXPECT_EQ(pFirst->nX, 1) << "the replaced copy stays valid";
    kTable.Delete();
    EXPECT_TRUE(kTable.GetNpcList(1).empty());
}

TEST_F(MapNpcTest, AMissingFileFailsWithItsPathAndCountsOfZeroLoadEmpty)
{
    {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\MapNpc.bin 파일이 존재 하지 않습니다.");
    }
    // A negative count is taken as no records, so the load succeeds with an empty table.
    EXPECT_TRUE(LoadLoose(test::TableFileWriter().Count(-3).Str()));
    EXPECT_TRUE(m_kTable.GetPlacementMap().empty());
}

/*
 * Exercises the monster placement table, which one load fills with two indexes: the placements of
 * each map, and for each monster a map from map id to its placements there. The tests write
 * MapMonsterList.bin loose or into an archive, call Load with a mode and, for loose files, a
 * selector, and then query both indexes. They fix how records are filed, which source a load
 * reads, and what remains after one that fails.
 */
#include "client/table/CsMapMonsterMng.h"

#include "MapTableFiles.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>

using table_test::MapMonsterFile;
using table_test::Placement;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class MapMonsterTest : public table_test::ManagerTest<CsMapMonsterMng> {
protected:
    MapMonsterTest() : ManagerTest(kBin, "MapMonsterList.bin") {}
};

// Records are written in the order x = 10, 20, 30, 40, 50. Map 1 gets 10, 20 and 40, map 2 gets 30
// and map 3 gets 50. Key 99 matches no record, so filing by group key would leave map 3 empty.
const std::string kMonsterFile = MapMonsterFile({
    // The group key is the map id again; the records' own map ids decide.
    { 500, { { 1, { Placement(1, 500, 10), Placement(1, 500, 20, CsMapMonsterMng::kFixedSpawnKind) } },
             { 2, { Placement(2, 500, 30) } } } },
    { 600, { { 1, { Placement(1, 600, 40) } }, { 99, { Placement(3, 600, 50) } } } },
});

} // namespace

TEST_F(MapMonsterTest, PlacementsAreIndexedByMapAndByMonster)
{
    WriteTableFile(kBin, kMonsterFile);
    ASSERT_TRUE(m_kTable.Load(kBin, FT_FILE, CsMapMonsterMng::kSourceFile));

    const CsMapMonsterMng::PlacementList& kMap1 = m_kTable.GetList(1);
    ASSERT_EQ(kMap1.size(), 3u);
    EXPECT_EQ(kMap1[2].nMonsterId, 600) << "in load order";
    const CsMapMonsterMng::sINFO* pFirst = CsMapMonsterMng::FindInList(kMap1, 500);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->nX, 10) << "the first placement of the monster";
    EXPECT_EQ(CsMapMonsterMng::FindInList(kMap1, 700), nullptr);
    EXPECT_EQ(m_kTable.GetList(3).size(), 1u) << "group 99 held a record of map 3";
    EXPECT_TRUE(m_kTable.GetList(4).empty());

    const CsMapMonsterMng::MonsterMaps* pMaps = m_kTable.GetMonsterMaps(500);
    ASSERT_NE(pMaps, nullptr);
    ASSERT_EQ(pMaps->size(), 2u);
    ASSERT_EQ(pMaps->at(1).size(), 2u) << "two placements of one monster on one map share a list";
    EXPECT_EQ(pMaps->at(1)[1].nSpawnKind, CsMapMonsterMng::kFixedSpawnKind);
    EXPECT_EQ(pMaps->at(2)[0].nX, 30);
    EXPECT_EQ(m_kTable.GetMonsterMaps(700), nullptr);
    ASSERT_NE(m_kTable.GetMonsterMaps(600), nullptr);
    EXPECT_EQ(m_kTable.GetMonsterMaps(600)->count(3), 1u);
}

TEST_F(MapMonsterTest, TheSelectorDecidesWhatLoadModeTwoReads)
{
    WriteTableFile(kBin, kMonsterFile);
    EXPECT_TRUE(m_kTable.Load(kBin, FT_FILE, 0)) << "selector 0 reads nothing";
    EXPECT_TRUE(m_kTable.GetList(1).empty());
    // A selector of 0 or 3 still returns true, so a true result does not prove that anything was
    // read.
    EXPECT_TRUE(m_kTable.Load(kBin, FT_FILE, 3));
    EXPECT_TRUE(m_kTable.GetList(1).empty());
    {
        // The version mismatch is reported in a box but does not fail the load: the result is true
        // and the table stays empty.
        test::MessageBoxRecorder kBoxes;
        EXPECT_TRUE(m_kTable.Load(kBin, FT_FILE, CsMapMonsterMng::kSourceWorkbook)) << "selector 1 reads the workbook";
        ASSERT_EQ(kBoxes.Count(), 1u) << "no Map workbook: its version cell reads empty";
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Map.xls Monster Sheet 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
        EXPECT_TRUE(m_kTable.GetList(1).empty());
    }

    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\MapMonsterList.bin", kMonsterFile));
    ASSERT_TRUE(m_kTable.Load(kBin, FT_FILEPACK, 0)) << "the pack mode has no selector";
    EXPECT_EQ(m_kTable.GetList(1).size(), 3u);
}

TEST_F(MapMonsterTest, AMissingFileFailsWithItsPathAndAShortOneLeavesNothing)
{
    {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE, CsMapMonsterMng::kSourceFile));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\MapMonsterList.bin 파일이 존재 하지 않습니다.");
    }
    // Only the last 10 bytes are cut, while the placements of map 1 and monster 500 begin at the
    // front. Both lookups coming back empty therefore shows that a failed load keeps nothing of
    // what it had read before the cut.
    WriteTableFile(kBin, kMonsterFile.substr(0, kMonsterFile.size() - 10));
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE, CsMapMonsterMng::kSourceFile));
    EXPECT_TRUE(m_kTable.GetList(1).empty());
    EXPECT_EQ(m_kTable.GetMonsterMaps(500), nullptr);
}

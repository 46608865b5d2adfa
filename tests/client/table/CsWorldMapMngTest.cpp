#include "client/table/CsWorldMapMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::SetText;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using sWORLD_INFO = CsWorldMapMng::sWORLD_INFO;
using sAREA = CsWorldMapMng::sAREA;

sWORLD_INFO World(uint16_t nId, uint8_t nKind, const wchar_t* szName)
{
    sWORLD_INFO kWorld{};
    kWorld.nWorldId = nId;
    kWorld.nKind = nKind;
    SetText(kWorld.szName, szName);
    return kWorld;
}

sAREA Area(uint16_t nId, uint8_t nWorldId, const wchar_t* szName)
{
    sAREA kArea{};
    kArea.nAreaId = nId;
    kArea.nWorldId = nWorldId;
    SetText(kArea.szName, szName);
    kArea.afScale[0] = 1.5f;
    return kArea;
}

std::string WorldMapFile(const std::vector<sWORLD_INFO>& vecWorlds, const std::vector<sAREA>& vecAreas)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vecWorlds).PlainSection(vecAreas);
    return kFile.Str();
}

class WorldMapTest : public table_test::ManagerTest<CsWorldMapMng> {
protected:
    WorldMapTest() : ManagerTest(kBin, "WorldMap.bin") {}
};

} // namespace

TEST_F(WorldMapTest, AreasAreLinkedToTheirWorldsAndWorldsSortedByKind)
{
    ASSERT_TRUE(LoadLoose(WorldMapFile({ World(3, 1, L"파일섬"), World(1, 2, L"서버 대륙"), World(2, 1, L"old"),
                                         World(2, 0, L"두번째") },
                                       { Area(102, 1, L"b"), Area(101, 1, L"a"), Area(300, 3, L"c"),
                                         Area(700, 7, L"길 잃은 곳") })));

    const CsWorldMapMng::sWORLD* pWorld1 = m_kTable.GetWorld(1);
    ASSERT_NE(pWorld1, nullptr);
    ASSERT_EQ(pWorld1->GetAreaList().size(), 2u);
    EXPECT_EQ(pWorld1->GetAreaList()[0]->nAreaId, 101) << "areas in ascending id";
    EXPECT_EQ(pWorld1->GetAreaList()[1]->nAreaId, 102);
    EXPECT_EQ(m_kTable.GetWorldName(2), L"두번째") << "a later record of an id replaces the earlier one";

    ASSERT_EQ(m_kTable.GetWorldList().size(), 2u);
    EXPECT_EQ(m_kTable.GetWorldList()[0]->kInfo.nWorldId, 1);
    EXPECT_EQ(m_kTable.GetWorldList()[1]->kInfo.nWorldId, 2);
    ASSERT_EQ(m_kTable.GetFirstKindWorldList().size(), 1u);
    EXPECT_EQ(m_kTable.GetFirstKindWorldList()[0]->kInfo.nWorldId, 3);
}

TEST_F(WorldMapTest, AnAreaNamingAMissingWorldLandsInNoList)
{
    ASSERT_TRUE(LoadLoose(WorldMapFile({ World(1, 2, L"w") }, { Area(700, 7, L"길 잃은 곳"), Area(1, 1, L"a") })));
    EXPECT_TRUE(m_kTable.HasArea(700));
    EXPECT_EQ(m_kTable.GetAreaName(700), L"길 잃은 곳");
    EXPECT_EQ(m_kTable.GetWorld(7), nullptr);
    EXPECT_EQ(m_kTable.GetWorldMap().size(), 1u) << "linking adds no entry for world 7";
    for (const CsWorldMapMng::sWORLD* pWorld : m_kTable.GetWorldList())
        for (const sAREA* pArea : pWorld->GetAreaList())
            EXPECT_NE(pArea->nAreaId, 700);
    EXPECT_TRUE(m_kTable.GetFirstKindWorldList().empty());

    EXPECT_EQ(m_kTable.GetAreaName(5), L"");
    EXPECT_EQ(m_kTable.GetWorldName(5), L"");
    EXPECT_FALSE(m_kTable.HasArea(5));
    EXPECT_FLOAT_EQ(m_kTable.GetArea(1)->afScale[0], 1.5f);
}

TEST_F(WorldMapTest, TheTableSystemAlwaysCreatesItAndAMissingFileFailsWithItsPath)
{
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English_A\\WorldMap.bin",
                                                                 WorldMapFile({ World(4, 1, L"x") }, {})));
    CsTableMng::SetUseFlag(TABLE_WORLD_MAP, 0);
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_WORLD_MAP }), FT_FILEPACK, 104));
    ASSERT_NE(g_pWorldMapMng, nullptr) << "the world map has no use flag";
    EXPECT_EQ(g_pWorldMapMng->GetWorldName(4), L"x");
    CsTableMng::Delete();
    EXPECT_EQ(g_pWorldMapMng, nullptr);

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\WorldMap.bin 파일이 존재 하지 않습니다.");
    EXPECT_TRUE(m_kTable.GetWorldList().empty());
}

// Ground heights of a loaded map from its height grid, and the regions of the map list around a point.
#include "TerrainMapTest.h"

#include "client/map/CsGBWorld.h"
#include "client/map/MapGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using map_test::TerrainMapTest;

// Positions are written in cells and scaled by the loaded map's cell size before GetHeight is
// asked, so the expected values follow from four known grid heights. The region tests load the
// plain map and query it in a fixed sequence, because the root remembers the region it reported
// last. An answer of 0 or more is a region's index, -1 means outside the regions, and -2 means
// nothing changed since the last query. Reordering the queries therefore changes the expected
// answers.
struct HeightCase {
    const char* what;
    float x; // in cells
    float y;
    float expected;
};

// The grid below the cell (1, 1): h(1,1) = 10, h(2,1) = 20, h(1,2) = 40, h(2,2) = 80.
constexpr HeightCase kHeightCases[] = {
    {"on a vertex: its height", 1.0f, 1.0f, 10.0f},
    {"fx = 0: only vertically", 1.0f, 1.5f, 25.0f},
    {"fy = 0: only horizontally", 1.5f, 1.0f, 15.0f},
    {"on the diagonal (lower-right triangle)", 1.5f, 1.5f, 45.0f},
    {"above the diagonal: the upper-left triangle", 1.25f, 1.75f, 10.0f + 0.75f * 30.0f + 0.25f * 40.0f},
    {"below the diagonal: the lower-right triangle", 1.75f, 1.25f, 10.0f + 0.75f * 10.0f + 0.25f * 60.0f},
};

class HeightGrid : public TerrainMapTest
{
protected:
    void SetUp() override
    {
        test::TestMapBuilder kMap = LoadableMap();
        // The heights are stored row after row, nGridX values to a row, so vertex (x, y) is at x +
        // y * nW.
        const int32_t nW = kMap.Info().nGridX;
        std::vector<float>& kField = kMap.FieldHeights();
        kField[1 + 1 * nW] = 10.0f;
        kField[2 + 1 * nW] = 20.0f;
        kField[1 + 2 * nW] = 40.0f;
        kField[2 + 2 * nW] = 80.0f;
        // The first and last values are the map's opposite corners, which the test far outside the
        // map expects back as 5 and 9.
        kField[0] = 5.0f;
        kField[kField.size() - 1] = 9.0f;
        ASSERT_TRUE(kMap.Save(MAP_A));
        // The heights must be saved before this call, since map 1 is read from the file just
        // written.
        ASSERT_TRUE(m_kMng.ChangeMap(1));
        m_fCell = static_cast<float>(kMap.Info().nCellSize);
    }
    float m_fCell = 0.0f;
};

class HeightTest : public HeightGrid, public testing::WithParamInterface<HeightCase>
{
};

TEST_P(HeightTest, FollowsTheGridTriangles)
{
    const HeightCase& kCase = GetParam();
    // In the upper-left triangle at (1.25, 1.75) the height climbs the left side and then crosses:
    // 10 + 0.75 * (40 - 10) + 0.25 * (80 - 40) = 42.5. In the lower-right one at (1.75, 1.25) it
    // crosses first: 10 + 0.75 * (20 - 10) + 0.25 * (80 - 20) = 32.5.
    EXPECT_FLOAT_EQ(g_pTerrainRoot->GetHeight(kCase.x * m_fCell, kCase.y * m_fCell), kCase.expected) << kCase.what;
}

INSTANTIATE_TEST_SUITE_P(TerrainHeight, HeightTest, testing::ValuesIn(kHeightCases));

TEST_F(HeightGrid, BothTrianglesAgreeOnTheDiagonal)
{
    // Approached from either side the height meets the diagonal's.
    const float fOnDiagonal = g_pTerrainRoot->GetHeight(1.5f * m_fCell, 1.5f * m_fCell);
    // Both triangles give 45 at (1.5, 1.5). A step of 0.0001 cell changes the height by about
    // 0.003 here and 0.001 below, well within the tolerance.
    EXPECT_NEAR(g_pTerrainRoot->GetHeight(1.5f * m_fCell, 1.5001f * m_fCell), fOnDiagonal, 0.05f);
    EXPECT_NEAR(g_pTerrainRoot->GetHeight(1.5001f * m_fCell, 1.5f * m_fCell), fOnDiagonal, 0.05f);
}

TEST_F(HeightGrid, APointFarOutsideTheMapGivesTheEdgeHeight)
{
    EXPECT_FLOAT_EQ(g_pTerrainRoot->GetHeight(-10000.0f, -10000.0f), 5.0f);
    const float fFar = g_pTerrainRoot->GetMapWidth() + 10000.0f;
    EXPECT_FLOAT_EQ(g_pTerrainRoot->GetHeight(fFar, fFar), 9.0f);
}

using RegionTest = TerrainMapTest;

TEST_F(RegionTest, EnteringReportsTheRegionOnceAndLeavingReportsOutsideOnce)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    std::wstring strName, strText;
    // The first query after a load reports even the outside, with the map's own name and text.
    EXPECT_EQ(g_pTerrainRoot->GetRegion(1000, 1000, strName, strText), -1);
    EXPECT_EQ(strName, L"Town");
    EXPECT_EQ(strText, L"Town text");
    EXPECT_EQ(g_pTerrainRoot->GetRegion(1000, 1000, strName, strText), -2);

    EXPECT_EQ(g_pTerrainRoot->GetRegion(550, 450, strName, strText), 0);
    EXPECT_EQ(strName, L"Harbor");
    EXPECT_EQ(strText, L"Town text") << "the region's empty text is the map's";
    // This point lies in the same region as (550, 450), so there is nothing new to report.
    EXPECT_EQ(g_pTerrainRoot->GetRegion(500, 500, strName, strText), -2);

    EXPECT_EQ(g_pTerrainRoot->GetRegion(1500, 1500, strName, strText), 1);
    EXPECT_EQ(strName, L"Town") << "an empty region name gives the map's name";
    // Leaving region 1 gives -1 once; the repeated query then gives -2.
    EXPECT_EQ(g_pTerrainRoot->GetRegion(1000, 1000, strName, strText), -1);
    EXPECT_EQ(g_pTerrainRoot->GetRegion(1000, 1000, strName, strText), -2);
}

TEST_F(RegionTest, TheWorldEngineGivesTheRegionsRecordsAndTheMusicToPlay)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    CsGBWorld kWorld;
    CsC_World::sMAP_REGION kFound;
    EXPECT_EQ(kWorld.GetMapRegion(1000, 1000, kFound), -1);
    EXPECT_EQ(kFound.pMap, g_pMapListMng->FindMap(1));
    EXPECT_EQ(kFound.pRegion, nullptr);
    EXPECT_STREQ(kFound.szMusic, "Town.mp3") << "outside every region the map's music";

    EXPECT_EQ(kWorld.GetMapRegion(550, 450, kFound), 0);
    // The record is the entry in the region manager's own list, at the index GetMapRegion
    // returned.
    EXPECT_EQ(kFound.pRegion, &g_pMapRegionMng->GetRegionList(1)[0]);
    EXPECT_STREQ(kFound.szMusic, "Harbor.mp3");
    EXPECT_EQ(kWorld.GetMapRegion(500, 500, kFound), -2) << "no change";

    EXPECT_EQ(kWorld.GetMapRegion(1500, 1500, kFound), 1);
    EXPECT_EQ(kFound.pRegion, &g_pMapRegionMng->GetRegionList(1)[1]);
    EXPECT_STREQ(kFound.szMusic, "Town.mp3") << "a region without music plays the map's";
}

TEST_F(RegionTest, AMapWithoutAMapListRecordHasNoRegions)
{
    ASSERT_TRUE(LoadableMap().Save("Data\\Map\\Tool.nif"));
    ASSERT_TRUE(m_kMng.LoadMapFile("Data\\Map\\Tool.nif", LOAD_MODE_GAME));
    std::wstring strName, strText;
    // Without a record even the first query gives -2, where a listed map would answer -1 or a
    // region.
    EXPECT_EQ(g_pTerrainRoot->GetRegion(500, 500, strName, strText), -2);
    EXPECT_EQ(g_pTerrainRoot->GetRegion(1000, 1000, strName, strText), -2);
}

} // namespace

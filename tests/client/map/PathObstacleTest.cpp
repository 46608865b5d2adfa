// The map's path obstacles handed to the path finder, and the ground file named after the map.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsPathEngine.h"

#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the terrain root asks of the path finder; the obstacles listed in `failing` fail.
class RecordingPathEngine : public CsPathEngine {
public:
    // The coordinates are copied, so the record stays valid after the caller's buffer is gone.
    struct Added { float x, y; int32_t vertices; std::vector<int32_t> coordinates; };

    bool LoadGround(const char* szPath) override { grounds.push_back(szPath); return true; }
    void ReleaseGround() override { ++releases; }
    bool AddObstacle(float fX, float fY, int32_t nVertexCount, const int32_t* pCoordinates) override
    {
        // Two integers per vertex: a count of 4 reads 8 values. The call is recorded before the
        // failure check, so failing obstacles appear in `added` too.
        added.push_back({fX, fY, nVertexCount, std::vector<int32_t>(pCoordinates, pCoordinates + 2 * nVertexCount)});
        // The new entry is already in the list, so its position is size - 1. With failing = {1, 2}
        // the second and third calls answer false.
        for (size_t n : failing)
            if (n + 1 == added.size())
                return false;
        return true;
    }

    std::vector<std::string> grounds;
    int releases = 0;
    std::vector<Added> added;
    std::vector<size_t> failing; // positions in `added`
};

class PathObstacleTest : public testing::Test {
protected:
    // Members are built before this body runs and destroyed after the destructor's body, so the
    // global never points at a dead engine.
    PathObstacleTest() { g_pPathEngine = &m_kEngine; }
    ~PathObstacleTest() override { g_pPathEngine = nullptr; }

    void UseMap(const std::vector<test::PathObstacle>& aObstacles, const std::vector<int32_t>& aCoordinates)
    {
        test::TestMapBuilder kMap(1);
        kMap.SetPathExtra(test::PathExtraBytes(aObstacles, aCoordinates));
        m_kRoot.SetMapRoot(kMap.Build());
    }
    // Each value equals its own index, so the first coordinate an obstacle receives tells where in
    // the block its share began.
    static std::vector<int32_t> Count(int n)
    {
        std::vector<int32_t> a;
        for (int i = 0; i < n; ++i)
            a.push_back(i);
        return a;
    }

    RecordingPathEngine m_kEngine;
    CsGBTerrainRoot m_kRoot;
};

TEST_F(PathObstacleTest, ShapeKindsGiveFourSixOrEightVerticesAndOtherKindsAreSkipped)
{
    // Kinds 0, 1 and 2 take 8, 12 and 16 integers, 36 in all. Their shares start at 0, 8 and 20,
    // and the last one ends at 35.
    UseMap({{0, 10, 20}, {5, 0, 0}, {1, 30, 40}, {2, 50, 60}}, Count(8 + 12 + 16));
    EXPECT_EQ(m_kRoot.AddPathObstacles(), -1);
    ASSERT_EQ(m_kEngine.added.size(), 3u);
    EXPECT_EQ(m_kEngine.added[0].vertices, 4);
    EXPECT_EQ(m_kEngine.added[0].x, 10.0f);
    EXPECT_EQ(m_kEngine.added[0].y, 20.0f);
    EXPECT_EQ(m_kEngine.added[1].vertices, 6);
    EXPECT_EQ(m_kEngine.added[1].coordinates.front(), 8) << "kind 5 took no coordinates";
    EXPECT_EQ(m_kEngine.added[1].x, 30.0f);
    EXPECT_EQ(m_kEngine.added[2].vertices, 8);
    EXPECT_EQ(m_kEngine.added[2].coordinates.front(), 20);
    EXPECT_EQ(m_kEngine.added[2].coordinates.back(), 35);
}

// A failure does not stop the walk: all four obstacles are offered, and of the failing indices 1
// and 2 the later one is returned. Without a failure the answer is -1.
TEST_F(PathObstacleTest, TheLastFailingIndexIsAnswered)
{
    UseMap({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, Count(32));
    m_kEngine.failing = {1, 2};
    EXPECT_EQ(m_kRoot.AddPathObstacles(), 2);
    EXPECT_EQ(m_kEngine.added.size(), 4u);
}

TEST_F(PathObstacleTest, AnObstaclePromisingMoreCoordinatesThanTheBlockHoldsEndsTheWalk)
{
    // The first obstacle takes 8 of the 18 integers. The second needs 16 and finds 10, so the walk
    // ends there, even though the third would fit.
    UseMap({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, Count(8 + 10));
    EXPECT_EQ(m_kRoot.AddPathObstacles(), -1);
    EXPECT_EQ(m_kEngine.added.size(), 1u);

    std::vector<uint8_t> aShort = test::PathExtraBytes({{0, 0, 0}}, Count(8));
    // Cuts off the last coordinate while the counts at the front still promise eight.
    aShort.resize(aShort.size() - 4);
    test::TestMapBuilder kMap(1);
    kMap.SetPathExtra(aShort);
    m_kRoot.SetMapRoot(kMap.Build());
    m_kEngine.added.clear();
    EXPECT_EQ(m_kRoot.AddPathObstacles(), -1);
    EXPECT_TRUE(m_kEngine.added.empty()) << "a block shorter than its counts adds nothing";
}

TEST_F(PathObstacleTest, LoadingThePathMeshReplacesTheGroundWithTheMapsXml)
{
    UseMap({{0, 0, 0}}, Count(8));
    // One call releases the old ground, loads the file whose extension is changed from nif to xml,
    // and hands over the obstacles.
    m_kRoot.LoadPathMesh("Data\\Map\\F.nif");
    EXPECT_EQ(m_kEngine.releases, 1);
    ASSERT_EQ(m_kEngine.grounds.size(), 1u);
    EXPECT_EQ(m_kEngine.grounds[0], "Data\\Map\\F.xml");
    EXPECT_EQ(m_kEngine.added.size(), 1u);
}

} // namespace

// Rays against a loaded map: the camera's terrain pick over the near leaves, the pull-in of the game
// camera behind a hill, and the named-object picks that only closed doors answer.
#include "TerrainMapTest.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBWorld.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/collision/NiPickRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using map_test::TerrainMapTest;

constexpr int32_t kSide = 17; // template vertices per side; 62.5 units apart

// A flat map (depth 1, 2 x 2 leaves) at height 0, with a ridge of the height along x = 500 of leaf (0, 0).
class TerrainPick : public TerrainMapTest
{
protected:
    void SetUp() override
    {
        nsCSGBFUNC::CreatePickers(0, 1, true, false);
        Load(0.0f);
    }
    void TearDown() override { nsCSGBFUNC::DeletePickers(); }

    void Load(float fRidge)
    {
        test::TestMapBuilder kMap(1, kSide);
        kMap.SetPathExtra(test::PathExtraBytes({}, {}));
        for (int32_t nRow = 0; nRow < 2; ++nRow)
            for (int32_t nColumn = 0; nColumn < 2; ++nColumn)
                kMap.Leaf(nColumn, nRow).heights.assign(kSide * kSide, 0.0f);
        std::vector<float>& kHeights = kMap.Leaf(0, 0).heights;
        for (int32_t y = 0; y < kSide; ++y)
            kHeights[y * kSide + kSide / 2] = fRidge;
        ASSERT_TRUE(kMap.Save(fRidge > 0.0f ? MAP_B : MAP_A));
        ASSERT_TRUE(m_kMng.ChangeMap(fRidge > 0.0f ? 2 : 1));
        g_pTerrainRoot->UpdateDistance(250.0f, 250.0f, 0.0f); // leaf (0, 0) near, the others far
    }
};

TEST_F(TerrainPick, ARayDownOntoANearLeafHitsTheGround)
{
    const NiPickRecord* pHit = g_pTerrainRoot->PickTerrain(NiPoint3(250, 250, 1000), NiPoint3(0, 0, -1));
    ASSERT_NE(pHit, nullptr);
    EXPECT_NEAR(pHit->m_fDistance, 1000.0f, 0.01f);
    EXPECT_NEAR(pHit->m_kIntersection.z, 0.0f, 0.01f);
}

TEST_F(TerrainPick, NothingIsHitUpwardOrOverALeafThatIsNotNear)
{
    EXPECT_EQ(g_pTerrainRoot->PickTerrain(NiPoint3(250, 250, 1000), NiPoint3(0, 0, 1)), nullptr) << "upward";
    EXPECT_EQ(g_pTerrainRoot->PickTerrain(NiPoint3(250, 250, -10), NiPoint3(0, 0, 1)), nullptr)
        << "the ground's back face";
    g_pTerrainRoot->UpdateDistance(100000.0f, 100000.0f, 0.0f);
    ASSERT_NE(g_pTerrainRoot->GetLeafAt(250, 250)->GetDetail(), CsGBTerrainLeaf::DETAIL_NEAR);
    EXPECT_EQ(g_pTerrainRoot->PickTerrain(NiPoint3(250, 250, 1000), NiPoint3(0, 0, -1)), nullptr)
        << "a leaf that is not near is not picked";
}

TEST_F(TerrainPick, AnObjectPickThatMeetsOnlyTheGroundOrNothingFindsNoObject)
{
    EXPECT_EQ(g_pTerrainRoot->PickObject(NiPoint3(250, 250, 1000), NiPoint3(0, 0, -1)), nullptr);
    ASSERT_NE(nsCSGBFUNC::GetFirstPick(), nullptr) << "the ground itself was hit";
    EXPECT_EQ(g_pTerrainRoot->PickObject(NiPoint3(250, 250, 1000), NiPoint3(0, 0, 1)), nullptr);
    EXPECT_EQ(nsCSGBFUNC::GetFirstPick(), nullptr);
}

TEST_F(TerrainPick, AGroundPickWithoutRootObjectsHitsTheGroundOrNothing)
{
    EXPECT_TRUE(g_pTerrainRoot->IsRayClearOfObjects(NiPoint3(250, 250, 1000), NiPoint3(0, 0, -1)));
    const NiPickRecord* pHit = g_pTerrainRoot->PickGround(NiPoint3(250, 250, 1000), NiPoint3(0, 0, -1));
    ASSERT_NE(pHit, nullptr);
    EXPECT_NEAR(pHit->m_kIntersection.z, 0.0f, 0.01f);
    EXPECT_NEAR(pHit->m_kIntersection.x, 250.0f, 0.01f);
    EXPECT_EQ(g_pTerrainRoot->PickGround(NiPoint3(250, 250, 1000), NiPoint3(0, 0, 1)), nullptr) << "upward";
}

TEST_F(TerrainPick, NamedObjectPicksFindNoneWithoutAClosedDoor)
{
    NiPoint3 kOut(7, 7, 7);
    EXPECT_EQ(g_pTerrainRoot->PickNamedObject("door", NiPoint3(0, 0, 10), NiPoint3(1, 0, 0)), nullptr);
    EXPECT_EQ(g_pTerrainRoot->PickNamedObjectWithin("door", NiPoint3(0, 0, 10), NiPoint3(1, 0, 0), 1e6f), nullptr);
    EXPECT_FALSE(g_pTerrainRoot->GetNamedObjectApproach(kOut, "door", NiPoint3(0, 0, 0), NiPoint3(900, 0, 0)));
    EXPECT_FLOAT_EQ(kOut.x, 7.0f) << "the output is left alone";
    EXPECT_FALSE(g_pTerrainRoot->PickMapObjectByName("door", NiPoint3(0, 0, 0), NiPoint3(900, 0, 0), kOut));
    EXPECT_FALSE(CsGBWorld().PickDoor(NiPoint3(0, 0, 0), NiPoint3(900, 0, 0), kOut));
}

// The camera looks along +x at a target 100 units above the ground from 700 units behind it, level
// with it; the ridge at x = 500 stands between when the target is beyond it.
class CameraOverTerrain : public TerrainPick
{
protected:
    void SetUp() override
    {
        TerrainPick::SetUp();
        m_kCamera.Init(nullptr, nullptr);
        m_kCamera.SetDistanceRange(10.0f, 2000.0f);
        m_kCamera.m_fZoomSpeed = 1650.0f;
    }
    // Target at (X, 250, 100) with the eye 700 units behind it along -x, settled.
    void Aim(float fX)
    {
        m_kCamera.SetTargetPos(fX, 250.0f, 100.0f);
        m_kCamera.LookAlong(NiPoint3(1.0f, 0.0f, 0.0f));
        m_kCamera.SetDistance(700.0f);
        m_kCamera.SetCurrentDistance(700.0f);
        m_kCamera.GetTargetNode()->Update(0.0f);
    }
    CsGBCamera m_kCamera;
};

TEST_F(CameraOverTerrain, AHillBetweenEyeAndTargetPullsTheEyeInAtOnceThenItEasesOut)
{
    Load(400.0f);
    Aim(800.0f); // eye near x = 100, ridge at 500
    m_kCamera.Update(0.0f);
    ASSERT_TRUE(m_kCamera.IsCollisionActive());
    const float fPulled = m_kCamera.GetCurrentDistance();
    EXPECT_LT(fPulled, 700.0f);
    EXPECT_NEAR(fPulled, 252.0f, 5.0f) << "stopped on the ridge's near slope";

    Load(0.0f); // the hill is gone
    m_kCamera.Update(0.1f);
    EXPECT_FALSE(m_kCamera.IsCollisionActive());
    EXPECT_NEAR(m_kCamera.GetCurrentDistance(), std::min(700.0f, fPulled + 165.0f), 0.01f);
}

TEST_F(CameraOverTerrain, WithoutAHillOrWithTheCheckOffTheEyeStaysOut)
{
    Aim(800.0f);
    m_kCamera.Update(0.0f);
    EXPECT_FALSE(m_kCamera.IsCollisionActive());
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 700.0f);

    Load(400.0f);
    m_kCamera.SetCollisionCheck(false);
    m_kCamera.Update(0.0f);
    EXPECT_FALSE(m_kCamera.IsCollisionActive());
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 700.0f);
}

} // namespace

// Walking over the path finder: speed and slow mode, knock-backs, tracking mode, turning at waypoints,
// the approach point (range, doors, blocked cells), the knock-back point, the grid cell test, and an
// object without any path finder.
#include "PathTestSupport.h"

#include "client/object/CsC_PathProp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace object_test;

namespace {

// Counts the path-drop callbacks, so a test can tell a route that ended or was refused from one
// that is still running.
class Walker : public TestObject {
public:
    void OnPathDropped() override { ++nDropped; }
    int32_t nDropped = 0;
};

class PathTest : public testing::Test {
protected:
    // A walker with a stat block (speed 400) and a path property (tracking with bit 0x20).
    Walker* MakeWalker(float fX, float fY, uint32_t dwPathFlag = 0x10)
    {
        auto pObject = std::make_unique<Walker>();
        CsC_AvObject::sCREATE_INFO kCreate;
        kCreate.dwPropFlags = dwPathFlag;
        kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
        pObject->Init(1, 80001, fX, fY, 0.0f, 0.0f, &kCreate);
        m_kObjects.push_back(std::move(pObject));
        return m_kObjects.back().get();
    }
    static CsC_PathProp* Path(CsC_AvObject* pObject) { return CsC_GetPathProp(pObject); }

    void TearDown() override
    {
        // All walkers are reset before the first one is destroyed, and the pools go last. The
        // finder's counts are read after that, so an agent or path that a property failed to give
        // back fails whichever test left it behind.
        for (auto& pObject : m_kObjects)
            pObject->ResetObject();
        m_kObjects.clear();
        CsC_DestroyPropertyPools();
        EXPECT_EQ(m_kWorld.kFinder.nLiveAgents, 0);
        EXPECT_EQ(m_kWorld.kFinder.nLivePaths, 0);
    }

    PathWorld m_kWorld;
    ScopedTestClock m_kClock;
    std::vector<std::unique_ptr<Walker>> m_kObjects;
};

} // namespace

TEST_F(PathTest, WalksAtTheMoveSpeedOnTheTerrainAndSlowModeCoversAQuarter)
{
    Walker* pWalker = MakeWalker(100.0f, 100.0f);
    ASSERT_NE(Path(pWalker), nullptr);
    ASSERT_TRUE(Path(pWalker)->SetPath(900.0f, 100.0f));
    // Speed 400 for 0.5 s is 200 units, so x goes from 100 to 300. The next half second in slow
    // mode adds 200 / 4 = 50 and ends at 350.
    pWalker->Update(0.5f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 300.0f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().z, 300.0f * 0.5f + 100.0f) << "stands on the terrain";
    Path(pWalker)->SetSlow(true);
    pWalker->Update(0.5f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 350.0f) << "a quarter of 200";
}

TEST_F(PathTest, AKnockBackRunsAtItsSpeedAndCannotBeReplaced)
{
    Walker* pWalker = MakeWalker(100.0f, 100.0f);
    // The route is 300 units long and the first 0.1 s covers 200 of them, which is 2000 units per
    // second instead of the walker's own 400. The second step could cover 200 again but only 100
    // are left, so the walker stops exactly on the end point and the path is dropped.
    ASSERT_TRUE(Path(pWalker)->KnockBackTo(400.0f, 100.0f, CsC_PathProp::kKnockBackSpeed));
    EXPECT_FALSE(Path(pWalker)->SetPath(100.0f, 900.0f));
    pWalker->SetControlLock(0, 1); // a locked object is still knocked back
    pWalker->Update(0.1f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 300.0f);
    pWalker->Update(0.1f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 400.0f);
    EXPECT_FALSE(Path(pWalker)->HasPath());
    EXPECT_FALSE(Path(pWalker)->IsKnockBack());
    EXPECT_EQ(pWalker->nDropped, 1);
    pWalker->SetControlLock(0, 0);
    // The same call that was refused during the knock-back is accepted now, because the finished
    // path also cleared the knock-back state.
    EXPECT_TRUE(Path(pWalker)->SetPath(100.0f, 900.0f));
}

TEST_F(PathTest, TrackingDropsShortRoutesAndKeepsTheRemainingLength)
{
    Walker* pWalker = MakeWalker(100.0f, 100.0f, 0x20);
    ASSERT_TRUE(Path(pWalker)->IsTracking());
    // The route is sqrt(10 * 10 + 10 * 10), about 14.1 units. A tracking path refuses it, and the
    // refusal still reports a drop to the owner and leaves a remaining length of 0.
    EXPECT_FALSE(Path(pWalker)->SetPath(110.0f, 110.0f)) << "14 units";
    EXPECT_FALSE(Path(pWalker)->HasPath());
    EXPECT_EQ(pWalker->nDropped, 1);
    EXPECT_EQ(Path(pWalker)->GetRemaining(), 0.0f);

    ASSERT_TRUE(Path(pWalker)->SetPath(100.0f, 600.0f));
    EXPECT_FLOAT_EQ(Path(pWalker)->GetRemaining(), 500.0f);
    EXPECT_FLOAT_EQ(Path(pWalker)->GetLastPoint().y, 600.0f);
    // 400 * 0.25 = 100 units are walked, so 400 of the 500 remain.
    pWalker->Update(0.25f);
    EXPECT_FLOAT_EQ(Path(pWalker)->GetRemaining(), 400.0f);
}

TEST_F(PathTest, TurnsTowardEachNewWaypoint)
{
    Walker* pWalker = MakeWalker(100.0f, 100.0f);
    // The waypoint bends the route into a leg of 200 units along x and one of 400 along y. Without
    // it the walker would keep one heading all the way.
    m_kWorld.kFinder.kWaypoints = { NiPoint3(300.0f, 100.0f, 0.0f) };
    ASSERT_TRUE(Path(pWalker)->SetPath(300.0f, 500.0f));
    pWalker->SetControlLock(2, 1); // only the target heading is looked at
    pWalker->Update(0.1f);
    EXPECT_FLOAT_EQ(pWalker->GetDestRot(), CsC_HeadingOfDir(1.0f, 0.0f));
    // Together the two updates last 0.6 s, or 240 units: 200 to the waypoint and 40 up the second
    // leg, so the target heading must have switched to +y.
    pWalker->Update(0.5f); // past the waypoint
    EXPECT_FLOAT_EQ(pWalker->GetDestRot(), CsC_HeadingOfDir(0.0f, 1.0f));
    // Ten seconds would cover 4000 units with 360 left. The step is cut off at the end of the
    // route.
    pWalker->Update(10.0f);
    EXPECT_FALSE(Path(pWalker)->HasPath()) << "dropped at the end";
    EXPECT_FLOAT_EQ(pWalker->GetPos().y, 500.0f);
}

TEST_F(PathTest, ALockedObjectDoesNotWalkAndTheDefaultAnimationFollowsThePath)
{
    Walker* pWalker = MakeWalker(100.0f, 100.0f);
    ASSERT_TRUE(Path(pWalker)->SetPath(900.0f, 100.0f));
    pWalker->SetDefaultAni();
    pWalker->SetControlLock(0, 1);
    pWalker->Update(0.5f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 100.0f);
    pWalker->SetDefaultAni();
    // The first call, made with a route and no lock, chose 901202; the second, after the locked
    // update, chose 901101. The exact list also shows that the update itself set no animation.
    EXPECT_EQ(pWalker->kAnimations, (std::vector<int32_t>{ 901202, 901101 }));
}

TEST_F(PathTest, ApproachPointWithinRangeDoorsAndBlockedCells)
{
    Walker* pWalker = MakeWalker(50.0f, 50.0f);
    ASSERT_TRUE(Path(pWalker)->SetPath(900.0f, 50.0f));
    NiPoint3 kOut;
    // The target is 100 away and the reach is 101.5 - 1.414214 = 100.085786, so the walker is
    // already close enough. False here means that no walk is needed, and the route set above is
    // dropped as well.
    EXPECT_FALSE(Path(pWalker)->GetApproachPoint(kOut, 150.0f, 50.0f, 101.5f)) << "100 <= 101.5 - 1.414214";
    EXPECT_FALSE(Path(pWalker)->HasPath());
    EXPECT_EQ(pWalker->nDropped, 1);

    // A target 300 away with range 100: stop 98.6 before it on the route.
    ASSERT_TRUE(Path(pWalker)->GetApproachPoint(kOut, 350.0f, 50.0f, 100.0f));
    EXPECT_NEAR(kOut.x, 350.0f - (100.0f - 1.414214f), 1e-3f);

    m_kWorld.kDoor = NiPoint3(250.0f, 50.0f, 0.0f);
    ASSERT_TRUE(Path(pWalker)->GetApproachPoint(kOut, 850.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(kOut.x, 250.0f) << "stops at the door";
    // The door has to go, or the routes below would end at x 250 too.
    m_kWorld.kDoor.reset();

    // Cells are 100 units wide, so this blocks x from 500 up to 600. From 550 the steps give 525
    // and 500, both still blocked, and then 475.
    m_kWorld.Block(5, 0);
    ASSERT_TRUE(Path(pWalker)->GetApproachPoint(kOut, 550.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(kOut.x, 475.0f) << "25-unit steps back to the first free cell";
    // Now a point must pass both the grid and the finder: 475, 450, 425 and 400 are refused, since
    // 400 is not below 400, and 375 is taken.
    m_kWorld.kFinder.fnMovable = [](float fX, float) { return fX < 400.0f; };
    ASSERT_TRUE(Path(pWalker)->GetApproachPoint(kOut, 550.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(kOut.x, 375.0f) << "and to a position the path finder accepts";
    m_kWorld.kFinder.fnMovable = [](float, float) { return false; };
    EXPECT_FALSE(Path(pWalker)->GetApproachPoint(kOut, 550.0f, 50.0f, 0.0f)) << "nowhere free before the owner";
}

TEST_F(PathTest, KnockBackPointStopsBeforeAWallOrStaysPut)
{
    Walker* pWalker = MakeWalker(250.0f, 50.0f);
    NiPoint3 kOut;
    // The direction runs from the source at x 150 to the owner at x 250, so 300 units further on
    // is 550.
    CsC_GetKnockBackPoint(kOut, 150.0f, 50.0f, 250.0f, 50.0f, Path(pWalker), 300.0f);
    EXPECT_FLOAT_EQ(kOut.x, 550.0f) << "straight when nothing is in the way";

    m_kWorld.kFinder.bCanMoveStraight = false;
    // The collision point itself lies in the blocked cell 4 (x 400 up to 500), so the search steps
    // back by 25 to 375.
    m_kWorld.kFinder.kCollision = NiPoint3(400.0f, 50.0f, 0.0f);
    m_kWorld.Block(4, 0);
    CsC_GetKnockBackPoint(kOut, 150.0f, 50.0f, 250.0f, 50.0f, Path(pWalker), 300.0f);
    EXPECT_FLOAT_EQ(kOut.x, 375.0f) << "the first free point before the wall";
    EXPECT_FLOAT_EQ(kOut.y, 50.0f);

    m_kWorld.kFinder.fnMovable = [](float, float) { return false; };
    CsC_GetKnockBackPoint(kOut, 150.0f, 50.0f, 250.0f, 50.0f, Path(pWalker), 300.0f);
    EXPECT_FLOAT_EQ(kOut.x, 250.0f) << "no free point: the owner's own position";

    CsC_GetKnockBackPoint(kOut, 250.0f, 50.0f, 250.0f, 50.0f, Path(pWalker), 300.0f);
    EXPECT_FLOAT_EQ(kOut.x, 250.0f) << "a source on the owner's point gives no direction";
}

TEST_F(PathTest, KnockBackMovesTheObjectAwayFromTheSource)
{
    Walker* pWalker = MakeWalker(250.0f, 50.0f);
    NiPoint3 kOut;
    pWalker->KnockBack(kOut, 150.0f, 50.0f);
    EXPECT_FLOAT_EQ(kOut.x, 550.0f);
    EXPECT_TRUE(Path(pWalker)->IsKnockBack());
    // 0.15 s at 2000 units per second is exactly the 300 units from 250 to 550.
    pWalker->Update(0.15f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 550.0f);
}

TEST_F(PathTest, WalkableCells)
{
    m_kWorld.Block(3, 2);
    struct Case { float fX, fY; bool bFree; };
    // The grid covers 0 up to but not including 1000 on both axes. The -0.5 case matters because
    // -0.5 / 100 cut to an integer is cell 0, so the sign has to be tested on the coordinate and
    // not on the cell index.
    const Case kCases[] = {
        { 150.0f, 150.0f, true },  { 350.0f, 250.0f, false }, { 0.0f, 0.0f, true },
        { 999.9f, 999.9f, true },  { 1000.0f, 50.0f, false }, { 50.0f, 1000.0f, false },
        { -50.0f, 50.0f, false },  { 50.0f, -0.5f, false },
    };
    for (const Case& kCase : kCases)
        EXPECT_EQ(IsWalkableCell(kCase.fX, kCase.fY), kCase.bFree) << kCase.fX << ", " << kCase.fY;
}

TEST_F(PathTest, NormalizeReturnsTheFormerLength)
{
    // The z of 9 must not count: sqrt(9 + 16) = 5, and x becomes 3 / 5.
    NiPoint3 kVector(3.0f, 4.0f, 9.0f);
    EXPECT_FLOAT_EQ(CsC_Normalize2D(kVector), 5.0f);
    EXPECT_FLOAT_EQ(kVector.x, 0.6f);
    // A length this small is treated as zero: the vector is cleared, where a division would blow
    // it up to a full unit direction.
    NiPoint3 kTiny(1e-7f, 0.0f, 0.0f);
    EXPECT_EQ(CsC_Normalize2D(kTiny), 0.0f);
    EXPECT_EQ(kTiny.x, 0.0f);
}

TEST_F(PathTest, WithoutAPathFinderNothingMoves)
{
    // Set before the walker is made, so that its path property is created without an agent. The
    // calls below must then fail quietly, and the knock-back point falls back to the owner's own
    // position.
    m_kWorld.bNoPathFinder = true;
    Walker* pWalker = MakeWalker(250.0f, 50.0f);
    EXPECT_EQ(Path(pWalker)->GetRoute().pAgent, nullptr);
    EXPECT_FALSE(Path(pWalker)->SetPath(900.0f, 50.0f));
    NiPoint3 kOut;
    EXPECT_FALSE(Path(pWalker)->GetApproachPoint(kOut, 900.0f, 50.0f, 100.0f));
    pWalker->KnockBack(kOut, 150.0f, 50.0f);
    EXPECT_FLOAT_EQ(kOut.x, 250.0f);
    pWalker->Update(0.5f);
    EXPECT_FLOAT_EQ(pWalker->GetPos().x, 250.0f);
}

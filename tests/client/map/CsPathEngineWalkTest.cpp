// An object of the object layer walking over the world engine's path finder: its path property asks
// CsGBWorld for the path finder and goes around a box obstacle to its goal.
#include "client/map/CsGBWorld.h"
#include "client/map/CsPathEngine.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_Property.h"

#include "platform/pathfinding/GroundFormat.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Puts a 3000 by 3000 ground with one box into a path engine of its own, then makes that engine
// and a fresh world the ones behind the globals until TearDown puts the earlier pair back. The
// test places an object on that ground, gives its path property a goal behind the box and steps
// the object in fixed time slices, checking its position after each step.
class PathWalk : public testing::Test
{
protected:
    PathWalk() : m_kCwd(m_kFolder.Path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_kEngine.Init());
        m_kFolder.WriteFile("Map\\A.xml",
                            pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, 3000, 3000)));
        ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
        ASSERT_NE(m_kEngine.AddBoxObstacle(1000.0f, 1000.0f, 100, 100), nullptr);
        m_pReplacedEngine = g_pPathEngine;
        g_pPathEngine = &m_kEngine;
        m_pReplacedWorld = CsC_SetWorld(&m_kWorld);
    }
    void TearDown() override
    {
        CsC_SetWorld(m_pReplacedWorld);
        g_pPathEngine = m_pReplacedEngine;
    }

    // Declared before m_kCwd, whose constructor needs the folder's path; the relative name
    // "Map\\A.xml" resolves through that current directory.
    test::TempDir m_kFolder;
    test::ScopedCurrentDirectory m_kCwd;
    test::MessageBoxRecorder m_kBoxes;
    test::FakeClientClock m_kClock{1000};
    CsPathEngine m_kEngine;
    CsGBWorld m_kWorld;
    CsC_World* m_pReplacedWorld = nullptr;
    CsPathEngine* m_pReplacedEngine = nullptr;
};

TEST_F(PathWalk, AnObjectWalksAroundTheBoxToItsGoal)
{
    {
        // The inner scope ends the walker's life before the property pools are destroyed below.
        CsC_AvObject kWalker;
        CsC_AvObject::sCREATE_INFO kCreate;
        kCreate.dwPropFlags = 0x10; // a path property
        kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
        kWalker.Init(1, 80001, 500.0f, 1000.0f, 0.0f, 0.0f, &kCreate);
        CsC_PathProp* pPath = CsC_GetPathProp(&kWalker);
        ASSERT_NE(pPath, nullptr);
        ASSERT_NE(pPath->GetRoute().pAgent, nullptr) << "placed on the world engine's ground";
        ASSERT_TRUE(pPath->SetPath(1500.0f, 1000.0f));
        // The straight line from (500, 1000) to (1500, 1000) runs through the box centre at (1000,
        // 1000). A direct route has two points, start and goal, so a third means a corner in
        // between.
        EXPECT_GT(m_kEngine.GetPointCount(pPath->GetRoute().pPath), 2) << "a detour";

        bool bTouchedTheBox = false;
        // At most 400 steps of 0.05, 20 time units in all, so a walk that never ends fails the
        // HasPath check below instead of hanging.
        for (int32_t nStep = 0; nStep < 400 && pPath->HasPath(); ++nStep) {
            kWalker.Update(0.05f);
            const NiPoint3& kPos = kWalker.GetPos();
            bTouchedTheBox |= std::fabs(kPos.x - 1000.0f) < 100.0f && std::fabs(kPos.y - 1000.0f) < 100.0f;
        }
        EXPECT_FALSE(pPath->HasPath()) << "the walk ended";
        EXPECT_FALSE(bTouchedTheBox);
        EXPECT_NEAR(kWalker.GetPos().x, 1500.0f, 1.0f);
        EXPECT_NEAR(kWalker.GetPos().y, 1000.0f, 1.0f);
        kWalker.ResetObject();
    }
    CsC_DestroyPropertyPools();
}

} // namespace

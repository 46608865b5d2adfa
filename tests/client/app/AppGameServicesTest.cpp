// The game services' set-up of the billboards and the quest arrow, from the files an installation holds;
// the world engine started once through the terrain manager and torn down without a trace, and the loaded
// map's fog scaled to the view range.
#include "client/app/AppGameServices.h"

#include "client/app/GameServices.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsPathEngine.h"
#include "client/map/sCAMERA_SETUP.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/cQuestArrow.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/install/WorldMarkModels.h"
#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts the engine and then the game services around each test, inside an empty temporary folder
// that is also the current directory. A test that wants the installed files writes them there
// first; message boxes are recorded so that they can be counted.
class AppGameServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        InstallGameServices();
    }
    void TearDown() override
    {
        // The services go before the engine they were made on. These two releases run after every
        // test, so they must also tolerate a service that was never made or is already gone.
        GetGameServices().Release(CGameServices::BILLBOARDS);
        GetGameServices().Release(CGameServices::QUEST_ARROW);
        if (GetGameServices().IsPresent(CGameServices::TERRAIN_MNG))
            GetGameServices().Release(CGameServices::TERRAIN_MNG);
        RemoveGameServices();
        EngineShutdown();
    }

    // Creates both and answers whether both are present.
    bool CreateBoth()
    {
        // Both results are taken before they are combined; with the calls inside the && a failed
        // first one would skip the second.
        const bool bBillboards = GetGameServices().Create(CGameServices::BILLBOARDS);
        const bool bArrow = GetGameServices().Create(CGameServices::QUEST_ARROW);
        return bBillboards && bArrow;
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    // Declared after m_kDir and so destroyed before it: the process leaves the folder before the
    // folder is removed, since Windows does not delete a current directory.
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes;
};

TEST_F(AppGameServicesTest, TheInstalledFilesMakeTheBillboardsAndTheArrowWithoutABox)
{
    // The files must be in place before the services are made, because loading happens during
    // creation.
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));

    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(0u, m_kBoxes.Count());
    ASSERT_NE(nullptr, g_pDamageNumberMng);
    EXPECT_TRUE(g_pDamageNumberMng->IsLoaded());
    EXPECT_NE(nullptr, g_pDamageNumberPool);
    // Every motion needs both its root and its inner node; the index in the message tells which
    // one is missing.
    for (int i = 0; i < CDamageNumberMng::kMotions; ++i) {
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).spRoot) << "motion " << i;
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).pInner) << "motion " << i;
    }
    ASSERT_NE(nullptr, g_pQuestArrow);
    EXPECT_NE(nullptr, g_pQuestArrow->GetNode());
}

// Missing files are reported by a box and not by a failed Create. The arrow object exists then,
// but its node is null, so code that uses GetNode() has to check it.
TEST_F(AppGameServicesTest, WithoutTheFilesBothAreMadeAfterABoxEach)
{
    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(2u, m_kBoxes.Count()) << "one for the damage motion, one for the arrow";
    EXPECT_EQ(nullptr, g_pQuestArrow->GetNode());
}

// Release clears the presence flags as well as the pool pointer. TearDown releases the same two a
// second time.
TEST_F(AppGameServicesTest, ReleaseTakesBothAway)
{
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));
    ASSERT_TRUE(CreateBoth());

    GetGameServices().Release(CGameServices::BILLBOARDS);
    GetGameServices().Release(CGameServices::QUEST_ARROW);

    EXPECT_FALSE(GetGameServices().IsPresent(CGameServices::BILLBOARDS));
    EXPECT_FALSE(GetGameServices().IsPresent(CGameServices::QUEST_ARROW));
    EXPECT_EQ(nullptr, g_pDamageNumberPool);
}

TEST_F(AppGameServicesTest, TheTerrainManagerStartsTheWorldEngineOnceAndLeavesNothingBehind)
{
    // Installing the services alone does not make the terrain manager; it takes an explicit
    // request.
    ASSERT_FALSE(GetGameServices().IsPresent(CGameServices::TERRAIN_MNG));
    ASSERT_TRUE(GetGameServices().Create(CGameServices::TERRAIN_MNG));
    // Kept so that the second Create can be compared with the first: it must answer true and leave
    // both objects at their addresses.
    CsGBTerrainMng* pMng = g_pTerrainMng;
    CsPathEngine* pPaths = g_pPathEngine;
    ASSERT_NE(pMng, nullptr);
    ASSERT_NE(pPaths, nullptr);
    EXPECT_NE(g_pShadowMap, nullptr);
    EXPECT_EQ(g_SortList.GetKeyCapacity(), 100) << "the sort list is initialised";
    EXPECT_NE(NifStream::FindCreateFunction("CsNiNode"), nullptr);

    EXPECT_TRUE(GetGameServices().Create(CGameServices::TERRAIN_MNG));
    EXPECT_EQ(g_pTerrainMng, pMng) << "a second request starts nothing again";
    EXPECT_EQ(g_pPathEngine, pPaths);

    // One release has to clear the manager and also the path engine, the shadow map and the
    // terrain root, or a later start would find stale pointers.
    GetGameServices().Release(CGameServices::TERRAIN_MNG);
    EXPECT_FALSE(GetGameServices().IsPresent(CGameServices::TERRAIN_MNG));
    EXPECT_EQ(g_pTerrainMng, nullptr);
    EXPECT_EQ(g_pPathEngine, nullptr);
    EXPECT_EQ(g_pShadowMap, nullptr);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 0u) << "the path finder's library beside the program loaded without a box";
}

// The manager exists here but no terrain root does, so each step has to notice the missing root
// and return.
TEST_F(AppGameServicesTest, WithoutAMapTheTerrainStepsDoNothing)
{
    ASSERT_TRUE(GetGameServices().Create(CGameServices::TERRAIN_MNG));
    GetGameServices().LoadMap(7); // no map list: nothing loads
    GetGameServices().ScaleFog(0.5f);
    GetGameServices().UpdatePart(CGameServices::TERRAIN, 0.1f, 0);
    GetGameServices().RenderPart(CGameServices::TERRAIN, 1);
    // An arbitrary start value: a pick that hits nothing must hand back the distance it was given.
    float fNearest = 7.0f;
    GetGameServices().PickObstacles(NiPoint3(0, 0, 100), NiPoint3(0, 0, -1), fNearest);
    EXPECT_FLOAT_EQ(fNearest, 7.0f);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

// The ratio applies to the distances read from the map, not to the current ones. The order of the
// cases shows it: after 0.5 has made the view distance 4000, a ratio of 1 brings back 8000 instead
// of leaving 4000, and 0.25 then gives 2000.
TEST_F(AppGameServicesTest, ScaleFogScalesTheLoadedDistancesAndRecomputesTheFog)
{
    ASSERT_TRUE(GetGameServices().Create(CGameServices::TERRAIN_MNG));
    auto* pRoot = new CsGBTerrainRoot; // g_pTerrainRoot; the manager's shutdown deletes it
    pRoot->Reset();
    test::TestMapBuilder kMap(1);
    kMap.SetPathExtra(test::PathExtraBytes({}, {}));
    kMap.Info().fObjectViewDistance = 8000.0f;
    kMap.Info().fFogStart = 1000.0f;
    kMap.Info().fFogEnd = 3000.0f;
    NiPointer<CsNiNode> spMapRoot = kMap.Build();
    // Reads 8000, 1000 and 3000 from the built map as the unscaled distances; ScaleFog works from
    // these, so the read comes first.
    ASSERT_TRUE(pRoot->ReadRootInfo(spMapRoot, "Data\\Map\\A.nif"));
    pRoot->CreateFog();

    const float fFar = sCAMERA_SETUP().s_fFar;
    const struct {
        float fRatio;
        float fObjectView, fStart, fEnd;
    } kCases[] = {{0.5f, 4000.0f, 500.0f, 1500.0f},
                  {1.0f, 8000.0f, 1000.0f, 3000.0f},
                  {0.25f, 2000.0f, 250.0f, 750.0f}};
    for (const auto& kCase : kCases) {
        GetGameServices().ScaleFog(kCase.fRatio);
        const CsGBTerrainRoot::sINFO& kInfo = pRoot->GetInfo();
        EXPECT_FLOAT_EQ(kInfo.fObjectViewDistance, kCase.fObjectView) << kCase.fRatio;
        EXPECT_FLOAT_EQ(kInfo.fFogStart, kCase.fStart) << kCase.fRatio;
        EXPECT_FLOAT_EQ(kInfo.fFogEnd, kCase.fEnd) << kCase.fRatio;
        // The far plane's place on the line from fog start (0) to fog end (1). At ratio 0.5 this
        // is (fFar - 500) / 1000, at ratio 1 it is (fFar - 1000) / 2000. The tolerance is relative
        // because the value grows with the far plane.
        const float fSceneFog = (fFar - kCase.fStart) / (kCase.fEnd - kCase.fStart);
        EXPECT_NEAR(pRoot->GetSceneFog(), fSceneFog, fSceneFog * 1e-4f) << "the fog is recomputed";
    }
}

} // namespace

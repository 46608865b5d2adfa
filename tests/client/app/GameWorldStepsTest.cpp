// The world's objects as the set-up, the in-game controller and the flows make and drive them: the
// billboards and the quest arrow from the files an installation holds; the talk scene, the capture
// animation, the enchant-card scene and the NPC and dropped-item managers made once and freed; the world
// engine started once through the terrain manager and torn down without a trace, and the loaded map's fog
// scaled to the view range and its terrain released on leaving the world; the camera handed to the
// renderer; the player data's map refresh; the weather emptied, stepped on the client clock and drawn.
#include "client/app/services/WorldViewApp.h"
#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/app/flow/FlowSteps.h"
#include "client/app/flow/WorldFlowSteps.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWeather.h"
#include "client/map/CsPathEngine.h"
#include "client/map/sCAMERA_SETUP.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/ui/IWorldView.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTalkScene.h"
#include "client/world/characters/cType.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/IInterfaceHost.h"
#include "client/network/port/IGameWindows.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/engine/TestRenderer.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/install/WorldMarkModels.h"
#include "support/map/TestMapBuilder.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Each test starts with a running engine and an empty temporary folder as the current directory. A
// relative path such as Data\EtcObject therefore leads only to what the test itself has written,
// and a test that writes nothing meets every file as missing. The recorder counts the message
// boxes, so "no box" and "one box each" can be checked as results.
class GameWorldStepsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The holder comes first because the start-up is given its pointer. It stays a member so
        // that it is still there when TearDown shuts the engine down.
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
    }
    // Runs after every test, also when a failed ASSERT has left the body early. The releases must
    // therefore accept objects that were never made or are already gone. The engine shuts down
    // last, since the objects freed before it hold engine nodes.
    void TearDown() override
    {
        CDamageNumberMng::Destroy();
        DestroyQuestArrow();
        ReleaseTerrainMng();
        EngineShutdown();
    }

    // Creates both and answers whether both are present.
    static bool CreateBoth()
    {
        CDamageNumberMng::Create();
        CreateQuestArrow();
        // True means only that the two objects exist. Without their files they are made all the
        // same, so whether the models were read has to be asked through IsLoaded and GetNode.
        return g_pDamageNumberMng != nullptr && g_pQuestArrow != nullptr;
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    // Declared after m_kDir because its initialiser reads that path. Members are destroyed in
    // reverse order, so this one also ends before the folder does.
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes;
};

TEST_F(GameWorldStepsTest, TheInstalledFilesMakeTheBillboardsAndTheArrowWithoutABox)
{
    // The files must be in place before CreateBoth, because the models are read while the objects
    // are made.
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));

    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(0u, m_kBoxes.Count());
    ASSERT_NE(nullptr, g_pDamageNumberMng);
    EXPECT_TRUE(g_pDamageNumberMng->IsLoaded());
    EXPECT_NE(nullptr, g_pDamageNumberPool);
    // Looks at each motion slot by itself and puts its index in the failure text, so a failure
    // names the slot that lacks its root or its inner node.
    for (int i = 0; i < CDamageNumberMng::kMotions; ++i) {
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).spRoot) << "motion " << i;
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).pInner) << "motion " << i;
    }
    ASSERT_NE(nullptr, g_pQuestArrow);
    EXPECT_NE(nullptr, g_pQuestArrow->GetNode());
}

TEST_F(GameWorldStepsTest, WithoutTheFilesBothAreMadeAfterABoxEach)
{
    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(2u, m_kBoxes.Count()) << "one for the damage motion, one for the arrow";
    // The arrow object is there but holds no node, so a non-null g_pQuestArrow does not promise a
    // model to draw.
    EXPECT_EQ(nullptr, g_pQuestArrow->GetNode());
}

TEST_F(GameWorldStepsTest, ReleaseTakesBothAway)
{
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));
    ASSERT_TRUE(CreateBoth());

    // TearDown makes the same two calls again, so this test also runs both of them with nothing
    // left to free.
    CDamageNumberMng::Destroy();
    DestroyQuestArrow();

    EXPECT_EQ(nullptr, g_pDamageNumberMng);
    EXPECT_EQ(nullptr, g_pQuestArrow);
    // The pool has no release of its own here: it must go with the manager's Destroy.
    EXPECT_EQ(nullptr, g_pDamageNumberPool);
}

TEST_F(GameWorldStepsTest, TheTalkSceneAndTheHatchRevealAreMadeOnceAndTakeTheHatchFlagFromTheWindowsPort)
{
    CreateTalkScene();
    cTacticsAni::Create();
    // The first addresses are kept because a second request is judged by identity: had it made a
    // new object, the global would hold another pointer.
    cTalkScene* pScene = g_pTalkScene;
    cTacticsAni* pReveal = g_pTacticsAni;
    ASSERT_NE(pScene, nullptr);
    ASSERT_NE(pReveal, nullptr);
    CreateTalkScene();
    cTacticsAni::Create();
    EXPECT_EQ(g_pTalkScene, pScene) << "a second request makes nothing again";
    EXPECT_EQ(g_pTacticsAni, pReveal);

    // The server's hatch handlers set the skip-camera flag through the windows port.
    app_test::InstallGameWindowsPort();
    // The port passes the mode on to the existing g_pTacticsAni, which is why the object is made
    // before this call. Mode 1 arrives as m_bSkipCamera equal to 1.
    net::GetGameWindows().SetTacticsAniMode(1);
    EXPECT_EQ(pReveal->m_bSkipCamera, 1);
    app_test::RemoveGameWindowsPort();

    // Neither plays: their frame parts change nothing.
    UpdateTalkScene(0.1f);
    UpdateCapture(0.1f);
    RenderCapture();
    EXPECT_FALSE(pScene->IsPlaying());
    EXPECT_FALSE(pReveal->IsPlaying());

    ReleaseTalkScene();
    cTacticsAni::Destroy();
    ReleaseTalkScene();  // gone: nothing
    EXPECT_EQ(g_pTalkScene, nullptr);
    EXPECT_EQ(g_pTacticsAni, nullptr);
}

TEST_F(GameWorldStepsTest, TheEnchantCardSceneIsMadeOnceAnsweredThroughTheAppAndEndedByItsRelease)
{
    // The interface host answers through the app's windows, so they are installed before the first
    // question and removed only after the scene has been released.
    app_test::InstallGameWindows();
    EXPECT_EQ(UI::GetInterfaceHost().GetCardSceneState(), 0) << "no scene";
    CreateKestCenter();
    CKestCenter* pScene = g_pKestCenter;
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(g_nSceneMode, CKestCenter::kSceneMode) << "its set-up ran";
    // The missing room model costs one box but does not stop the scene from being made; the rest
    // of the test runs without a room.
    EXPECT_EQ(m_kBoxes.Count(), 1u) << "this folder holds no room model";
    CreateKestCenter();
    EXPECT_EQ(g_pKestCenter, pScene) << "a second request makes nothing again";
    EXPECT_EQ(UI::GetInterfaceHost().GetCardSceneState(), CKestCenter::STATE_ROOM);

    // The protocol's enchant answers turn its cards; the stats answer only plays the fail effect.
    app_test::InstallGameWindowsPort();
    // A success moves the scene from the room to its result with result 1. The fail answer that
    // follows arrives while the result is still showing and turns it to 0, so a new answer needs
    // no return to the room in between.
    net::GetGameWindows().PlayEnchant(net::IGameWindows::ENCHANT_SUCCESS, 2);
    EXPECT_EQ(pScene->GetState(), CKestCenter::STATE_RESULT);
    EXPECT_EQ(pScene->GetResult(), 1);
    EXPECT_EQ(UI::GetInterfaceHost().GetCardSceneState(), CKestCenter::STATE_RESULT);
    net::GetGameWindows().PlayEnchant(net::IGameWindows::ENCHANT_FAIL, 2);
    EXPECT_EQ(pScene->GetResult(), 0);
    // Back to the room first, so that the state check after the cancel answer shows that this
    // answer leaves the scene where it is.
    pScene->ReturnToRoom();
    net::GetGameWindows().PlayEnchant(net::IGameWindows::ENCHANT_CANCEL, 0);
    EXPECT_EQ(pScene->GetState(), CKestCenter::STATE_ROOM);
    app_test::RemoveGameWindowsPort();

    // Its frame parts run it (the room view without a room changes nothing).
    UpdateKestCenter(0.1f, 3);
    RenderKestCenter();
    EXPECT_EQ(pScene->GetState(), CKestCenter::STATE_ROOM);

    ReleaseKestCenter();
    EXPECT_EQ(g_pKestCenter, nullptr);
    EXPECT_EQ(g_nSceneMode, 0) << "its exit ran";
    app_test::RemoveGameWindows();
}

TEST_F(GameWorldStepsTest, TheNpcAndDroppedItemTablesAreMadeOnceServeTheMapStepsAndGoWithTheirRelease)
{
    CreateNpcMng();
    CreateDropItemMng();
    CNpcMng* pNpcs = g_pNpcObjMng;
    ASSERT_NE(pNpcs, nullptr);
    ASSERT_NE(g_pDropItemMng, nullptr);
    EXPECT_EQ(pNpcs->GetCapacity(), 4096);
    EXPECT_EQ(g_pDropItemMng->GetCapacity(), 4096);
    CreateNpcMng();
    EXPECT_EQ(g_pNpcObjMng, pNpcs) << "a second request makes nothing again";

    test::FakeClientClock kClock(1000);
    // The controller is a local object, yet its map step works on the global NPC table: the map id
    // 7 given here is read back from g_pNpcObjMng.
    CInGameMng kController;
    kController.LoadMapNpcs(7);
    EXPECT_EQ(pNpcs->GetMapID(), 7);
    // The value only has to differ from kNoWindow, so that the reset made by ReleaseNpcObjects can
    // be seen.
    pNpcs->SetWindowType(132);
    // Empties the table's state but keeps the manager itself, which the picks below still use;
    // ReleaseNpcMng is the call that frees it.
    ReleaseNpcObjects();
    EXPECT_EQ(pNpcs->GetWindowType(), CNpcMng::kNoWindow);
    UpdateNpcs(0.1f);
    RenderDropItems();
    cType kType;
    // Passed to both picks as the nearest distance so far. With empty tables neither finds
    // anything, and the value must come back as 50, or a later pick in the same chain would
    // compare against a wrong distance.
    float fNearest = 50.0f;
    EXPECT_EQ(pNpcs->Pick(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), kType, fNearest), nullptr);
    EXPECT_EQ(g_pDropItemMng->Pick(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), kType, fNearest), nullptr);
    EXPECT_FLOAT_EQ(fNearest, 50.0f);

    ReleaseDropItemMng();
    ReleaseNpcMng();
    EXPECT_EQ(g_pNpcObjMng, nullptr);
    EXPECT_EQ(g_pDropItemMng, nullptr);
}

TEST_F(GameWorldStepsTest, TheWorldViewFindsAnNpcByItsIdThroughTheNpcTable)
{
    CreateNpcMng();
    CNpc* pNpc = new CNpc; // the table's removal hands it to its free list
    // Three different coordinates, so the y of 2 checked below cannot come from a mixed-up axis or
    // from a zeroed result.
    pNpc->m_vPos = NiPoint3(1.0f, 2.0f, 3.0f);
    // The NPC goes in at index 5 and is asked for below as 90005; 90006 leads to a slot that holds
    // nothing.
    ASSERT_TRUE(g_pNpcObjMng->Insert(5, pNpc));
    app_test::InstallWorldView();

    UI::sWORLD_OBJECT kFound;
    const bool bFound = UI::GetWorldView().FindObject(UI::OBJECT_NPC, 90005, kFound);
    UI::sWORLD_OBJECT kNone;
    const bool bEmpty = UI::GetWorldView().FindObject(UI::OBJECT_NPC, 90006, kNone);
    // The answers are already in locals, so everything is taken down before the first check on
    // them. A failing ASSERT_TRUE(bFound) would otherwise return early and leave the free list
    // holding memory of an allocator that ends with this test.
    app_test::RemoveWorldView();
    ReleaseNpcMng();
    DestroyCharacterPools(); // the NPC recycled into the free list goes with this test's allocator

    ASSERT_TRUE(bFound);
    EXPECT_EQ(kFound.nClassID, 16);
    EXPECT_FLOAT_EQ(kFound.kPos.y, 2.0f);
    EXPECT_FALSE(bEmpty) << "an empty slot";
}

TEST_F(GameWorldStepsTest, TheTerrainManagerStartsTheWorldEngineOnceAndLeavesNothingBehind)
{
    // The globals outlive a single test, so this makes sure that what is found below was made by
    // this call.
    ASSERT_EQ(g_pTerrainMng, nullptr);
    CreateTerrainMng();
    CsGBTerrainMng* pMng = g_pTerrainMng;
    CsPathEngine* pPaths = g_pPathEngine;
    ASSERT_NE(pMng, nullptr);
    ASSERT_NE(pPaths, nullptr);
    EXPECT_NE(g_pShadowMap, nullptr);
    EXPECT_EQ(g_SortList.GetKeyCapacity(), 100) << "the sort list is initialised";
    // A stream can build only classes whose create function is registered. Finding this one shows
    // that the world engine's start made its own node class loadable.
    EXPECT_NE(NifStream::FindCreateFunction("CsNiNode"), nullptr);

    CreateTerrainMng();
    EXPECT_EQ(g_pTerrainMng, pMng) << "a second request starts nothing again";
    EXPECT_EQ(g_pPathEngine, pPaths);

    ReleaseTerrainMng();
    EXPECT_EQ(g_pTerrainMng, nullptr);
    EXPECT_EQ(g_pPathEngine, nullptr);
    EXPECT_EQ(g_pShadowMap, nullptr);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    // Counted at the very end, so the start, the second request and the teardown are all covered.
    EXPECT_EQ(m_kBoxes.Count(), 0u) << "the path finder's library beside the program loaded without a box";
}

TEST_F(GameWorldStepsTest, WithoutAMapTheTerrainStepsDoNothing)
{
    CreateTerrainMng();
    // The manager exists but no map root does, so each step below gets past the manager and has to
    // stop at the missing map.
    ASSERT_NE(g_pTerrainMng, nullptr);
    LoadTerrainMap(7); // no map list: nothing loads
    ScaleTerrainFog(0.5f);
    UpdateTerrain(0.1f);
    RenderTerrain(1);
    // The pick takes this as the nearest hit so far; without a map it must be left at 7.
    float fNearest = 7.0f;
    PickTerrainObstacles(NiPoint3(0, 0, 100), NiPoint3(0, 0, -1), fNearest);
    EXPECT_FLOAT_EQ(fNearest, 7.0f);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

TEST_F(GameWorldStepsTest, ScaleFogScalesTheLoadedDistancesAndRecomputesTheFog)
{
    CreateTerrainMng();
    ASSERT_NE(g_pTerrainMng, nullptr);
    auto* pRoot = new CsGBTerrainRoot; // g_pTerrainRoot; the manager's shutdown deletes it
    pRoot->Reset();
    test::TestMapBuilder kMap(1);
    kMap.SetPathExtra(test::PathExtraBytes({}, {}));
    kMap.Info().fObjectViewDistance = 8000.0f;
    kMap.Info().fFogStart = 1000.0f;
    kMap.Info().fFogEnd = 3000.0f;
    // The map is a node tree built in memory and handed over together with a path. The test writes
    // no file at that path.
    NiPointer<CsNiNode> spMapRoot = kMap.Build();
    ASSERT_TRUE(pRoot->ReadRootInfo(spMapRoot, "Data\\Map\\A.nif"));
    pRoot->CreateFog();

    // The far distance enters the expected fog value below, so it is read from the camera set-up
    // and not written out as a number.
    const float fFar = sCAMERA_SETUP().s_fFar;
    // The expected distances are the loaded 8000, 1000 and 3000 times the ratio: 0.5 gives 4000,
    // 500 and 1500.
    const struct {
        float fRatio;
        float fObjectView, fStart, fEnd;
    } kCases[] = {{0.5f, 4000.0f, 500.0f, 1500.0f},
                  {1.0f, 8000.0f, 1000.0f, 3000.0f},
                  {0.25f, 2000.0f, 250.0f, 750.0f}};
    // The order of the cases matters. After 0.5 the object view is 4000; the ratio 1 must bring
    // back 8000, which works only if each call scales the loaded value and not the current one.
    // Scaling step by step would stay at 4000 and then fall to 1000 instead of 2000.
    for (const auto& kCase : kCases) {
        ScaleTerrainFog(kCase.fRatio);
        const CsGBTerrainRoot::sINFO& kInfo = pRoot->GetInfo();
        EXPECT_FLOAT_EQ(kInfo.fObjectViewDistance, kCase.fObjectView) << kCase.fRatio;
        EXPECT_FLOAT_EQ(kInfo.fFogStart, kCase.fStart) << kCase.fRatio;
        EXPECT_FLOAT_EQ(kInfo.fFogEnd, kCase.fEnd) << kCase.fRatio;
        // The fog at the far distance on a line that is 0 at the start and 1 at the end. For ratio
        // 0.5 this is (fFar - 500) / 1000, for 0.25 it is (fFar - 250) / 500.
        const float fSceneFog = (fFar - kCase.fStart) / (kCase.fEnd - kCase.fStart);
        // The tolerance is a ten-thousandth of the expected value, because the value itself grows
        // as the span between start and end shrinks.
        EXPECT_NEAR(pRoot->GetSceneFog(), fSceneFog, fSceneFog * 1e-4f) << "the fog is recomputed";
    }
}

TEST_F(GameWorldStepsTest, TheWeatherIsEmptiedSteppedOnTheClientClockAndDrawn)
{
    ResetTerrainWeather(); // no weather yet: nothing
    Flow::UpdateSkyAndWeather(0.1f);
    RenderTerrainWeather();

    test::FakeClientClock kClock(1000);
    NiPointer<test::TestRenderer> spRenderer = new test::TestRenderer; // current
    spRenderer->SetDefaultMaterial(spRenderer->GetInitialDefaultMaterial());
    CreateTerrainMng();
    ASSERT_NE(g_pWeather, nullptr) << "made with the world engine";
    CsGBWeather::Create(); // again, its step clock on the fake one
    // The rain's first model: its near layer, a triangle.
    const char* szPath = "Data\\EtcObject\\Weather\\Rain\\RainSphere0001.nif";
    // SaveFile needs the folder to exist. The path is relative, so the model lands in the test's
    // temporary folder.
    std::filesystem::create_directories(std::filesystem::path(szPath).parent_path());
    // The shape takes over both arrays and frees them through the engine, so they come from the
    // engine's allocator and are not freed here.
    auto* pVertices = static_cast<NiPoint3*>(NiMemAlloc(3 * sizeof(NiPoint3)));
    const NiPoint3 akCorners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::memcpy(static_cast<void*>(pVertices), akCorners, sizeof(akCorners));
    auto* pIndices = static_cast<uint16_t*>(NiMemAlloc(3 * sizeof(uint16_t)));
    pIndices[0] = 0;
    pIndices[1] = 1;
    pIndices[2] = 2;
    NiPointer<NiNode> spModel = new NiNode;
    spModel->AttachChild(new NiTriShape(3, pVertices, nullptr, nullptr, nullptr, 0, 0, 1, pIndices));
    NifStream kOut;
    kOut.InsertTopObject(spModel);
    // Saved before the kind is set, so the rain finds its model when it needs it.
    ASSERT_TRUE(kOut.SaveFile(szPath));

    g_pWeather->SetKind(CsGBWeather::RAIN);
    g_pWeather->SetLevel(2);
    // The weather steps by the client clock and not by the 0.1 passed below, so the clock has to
    // move on. The one update that follows takes the level from 2 to 1.
    kClock.uNow += 7000;
    Flow::UpdateSkyAndWeather(0.1f);
    EXPECT_EQ(g_pWeather->GetLevel(), 1) << "one step";
    // Cleared right before the draw, so the count holds only what RenderTerrainWeather itself
    // draws.
    spRenderer->m_kDrawn.clear();
    RenderTerrainWeather();
    EXPECT_EQ(spRenderer->m_kDrawn.size(), 1u) << "the near layer";

    // Ends the weather but keeps the object: level and activity are read from the same g_pWeather,
    // and the next draw adds nothing.
    ResetTerrainWeather();
    EXPECT_EQ(g_pWeather->GetLevel(), 0);
    EXPECT_FALSE(g_pWeather->IsActive());
    spRenderer->m_kDrawn.clear();
    RenderTerrainWeather();
    EXPECT_TRUE(spRenderer->m_kDrawn.empty());
    // Released here and not left to TearDown, so that the weather's end can be checked and the
    // renderer, a local, is still alive meanwhile.
    ReleaseTerrainMng();
    EXPECT_EQ(g_pWeather, nullptr) << "gone with the world engine";
}

TEST_F(GameWorldStepsTest, ReleasingTheTerrainDropsTheLoadedMapAndKeepsTheManager)
{
    ReleaseTerrainMap(); // no manager: nothing to release
    CreateTerrainMng();
    ASSERT_NE(g_pTerrainMng, nullptr);
    auto* pRoot = new CsGBTerrainRoot; // g_pTerrainRoot
    pRoot->Reset();
    // Nothing assigns the global here: constructing the root is what registers it as the loaded
    // map.
    ASSERT_EQ(g_pTerrainRoot, pRoot);

    // Deletes the root made above, so pRoot must not be used from here on.
    ReleaseTerrainMap();
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_NE(g_pTerrainMng, nullptr);
    ReleaseTerrainMap(); // without a map: nothing
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

TEST_F(GameWorldStepsTest, TheCameraGoesOnTheCurrentRendererWhenBothExist)
{
    NiPointer<test::TestRenderer> spRenderer = new test::TestRenderer;
    // The state is set directly, without beginning a frame. It is set back at the end, so the
    // renderer is not destroyed while it counts as inside one.
    spRenderer->SetFrameState(NiRenderer::FRAMESTATE_INTERNAL_FRAME);
    Flow::SetCameraOnRenderer(); // no camera yet
    EXPECT_FALSE(spRenderer->WasCalled("Do_SetCameraData"));

    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    kCamera.SetCurrentDistance(500.0f);
    // Carries the distance into the engine camera, whose world location and direction are compared
    // below.
    kCamera.Update(0.0f);
    NiCamera* pActive = kCamera.GetActiveNiCamera();
    ASSERT_NE(pActive, nullptr);
    Flow::SetCameraOnRenderer();
    // Exactly one call in all: the earlier attempt without a camera added none.
    EXPECT_EQ(spRenderer->CallCount("Do_SetCameraData"), 1u);
    EXPECT_EQ(spRenderer->m_kCamera.location, pActive->GetWorldLocation());
    EXPECT_EQ(spRenderer->m_kCamera.direction, pActive->GetWorldDirection());
    EXPECT_EQ(spRenderer->m_kCamera.frustum.m_fFar, pActive->GetViewFrustum().m_fFar);
    spRenderer->SetFrameState(NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

// The map refresh marks the next opened-maps update as the first and tells the two contents that show the
// opened maps, through the game-event bus.
TEST_F(GameWorldStepsTest, ThePlayerDataRefreshesItsMapDataWhenItExists)
{
    // A listener that notes its own event id. Both probes write to one list, so the list also
    // keeps the order in which the events fired.
    struct sPROBE
    {
        int nID;
        std::vector<int>* pFired;
        void OnEvent(void* /*pData*/) { pFired->push_back(nID); }
    };
    GameEventMng kBus;
    std::vector<int> kFired;
    sPROBE akProbes[] = {{304, &kFired}, {160, &kFired}};
    for (sPROBE& kProbe : akProbes)
        kBus.AddEvent(kProbe.nID, &kProbe, &sPROBE::OnEvent);

    Flow::RefreshPlayerMapData(); // no player data: nothing
    EXPECT_TRUE(kFired.empty());
    CreateDataMng();
    // Drops whatever making the player data may have fired, so only the refresh's own events
    // remain.
    kFired.clear();
    Flow::RefreshPlayerMapData();
    // Compares the whole list: each event fires once, 304 before 160.
    EXPECT_EQ(kFired, (std::vector<int>{304, 160}));
    DestroyDataMng();
}

// The PC-room alarm of a map entry asks the player data's flag, which the game server's initial data set.
TEST_F(GameWorldStepsTest, ThePlayerPlaysFromAPcRoomOnlyWhileThePlayerDataFlagIsOne)
{
    EXPECT_FALSE(IsPcRoom()) << "no player data";
    CreateDataMng();
    // The 2 is the telling case: the flag must equal 1, being non-zero is not enough.
    for (const auto& [nFlag, bPcRoom] : {std::pair<uint8_t, bool>{0, false}, {1, true}, {2, false}}) {
        g_pDataMng->GetPcRoom().nFlag = nFlag;
        EXPECT_EQ(IsPcRoom(), bPcRoom) << "flag " << int{nFlag};
    }
    DestroyDataMng();
}

// Leaving the world: the player data drops its world state, the character manager lets the player's own
// characters go and the NPC manager its target; each only while it exists.
TEST_F(GameWorldStepsTest, LeavingTheWorldDropsThePlayersWorldStateCharactersAndNpcTarget)
{
    Flow::DropPlayerWorldState(); // nothing exists yet: nothing happens
    Flow::ClearPlayerCharacter();
    Flow::ClearNpcTarget();
    Flow::ClearLoaderQueues();

    CreateDataMng();
    // Puts an entry in the lock list, so the size of 0 below is the drop's work and not the
    // starting state.
    g_pDataMng->LockPos(5);
    Flow::DropPlayerWorldState();
    EXPECT_EQ(g_pDataMng->GetLockList().GetSize(), 0);
    DestroyDataMng();

    // Both live on the stack, so the manager may only forget its pointers and must not delete
    // them; kTamer is used again below as the NPC target.
    CsC_AvObject kTamer;
    CsC_AvObject kPelko;
    auto pCharMng = std::make_unique<CCharMng>();
    g_pCharMng = pCharMng.get();
    pCharMng->SetMyTamer(&kTamer);
    pCharMng->SetMyPelko(0, &kPelko);
    // The first and the last slot are filled, so a loop that misses either end of the range is
    // caught.
    pCharMng->SetMyPelko(CCharMng::kMyPelkoSlots - 1, &kPelko);
    Flow::ClearPlayerCharacter();
    EXPECT_EQ(pCharMng->GetMyTamer(), nullptr);
    for (int32_t nSlot = 0; nSlot < CCharMng::kMyPelkoSlots; ++nSlot)
        EXPECT_EQ(pCharMng->GetMyPelko(nSlot), nullptr) << nSlot;
    // Cleared by hand before pCharMng frees the manager at the end of the scope, so the global
    // does not outlive its object.
    g_pCharMng = nullptr;

    CNpcMng kNpcs;
    // A local stands in as the global table, so the pointer has to be reset before the test ends.
    g_pNpcObjMng = &kNpcs;
    kNpcs.SetTarget(&kTamer);
    ASSERT_EQ(kNpcs.GetTarget(), &kTamer);
    Flow::ClearNpcTarget();
    EXPECT_EQ(kNpcs.GetTarget(), nullptr);
    g_pNpcObjMng = nullptr;
}

} // namespace

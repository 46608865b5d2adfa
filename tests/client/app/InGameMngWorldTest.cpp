// The in-game controller driving the world through the game services: the map steps, the frame's
// update and drawing per scene mode, the shadow pass, the pick and the look-ups.
#include "client/app/CInGameMng.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/cType.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TempDir.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/client/FakeCharacterSeam.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeGameServices.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class InGameMngWorldTest : public testing::Test
{
protected:
    void TearDown() override { g_nSceneMode = 0; }

    // The log of what one call asked, from an empty log.
    template <class FN> Log Run(FN&& fn)
    {
        m_kServices.kLog.clear();
        fn();
        return m_kServices.kLog;
    }

    test::FakeClientClock m_kClock{1000};
    test::FakeGameServices m_kServices;
    CInGameMng m_kMng;
};

// A listener of the map-load event that writes each progress value into the services' log.
class ProgressListener
{
public:
    explicit ProgressListener(Log& kLog) : m_kLog(kLog)
    {
        g_pGameEventMng->AddEvent(CInGameMng::kMapLoadEvent, this, &ProgressListener::OnProgress);
    }
    ~ProgressListener() { g_pGameEventMng->RemoveOwnerEvents(this); }
    void OnProgress(void* pPayload) { m_kLog.push_back("Progress " + std::to_string(*static_cast<int32_t*>(pPayload))); }

private:
    Log& m_kLog;
};

TEST_F(InGameMngWorldTest, EnterMapFiresEachProgressBeforeItsStepAndScalesTheFogByTheViewRatio)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    cResist kResist;
    kResist.m_Global.fViewDistance = 0.5f;
    GameEventMng kEvents;
    ProgressListener kListener(m_kServices.kLog);
    const Log kExpected = {"Progress 62", "ResetEventScenes", "Progress 64",   "Progress 66", "SetTalkSceneMap 7",
                           "Progress 68", "LoadMap 7",        "Progress 70",   "ScaleFog 0.500000"};
    EXPECT_EQ(Run([&] { m_kMng.EnterMap(7); }), kExpected);
}

TEST_F(InGameMngWorldTest, ClearMapLeavesTheMapInTheOrderItWasBuilt)
{
    const Log kExpected = {"ResetWeather",      "ClearPlayerMapState", "RemoveCharacters",
                           "ReleaseNpcObjects", "RemoveDropItems",     "ClearNoticeLines"};
    EXPECT_EQ(Run([&] { m_kMng.ClearMap(); }), kExpected);
}

TEST_F(InGameMngWorldTest, NpcsAndShadersGoToTheirManagersInOrder)
{
    EXPECT_EQ(Run([&] { m_kMng.LoadMapNpcs(12); }), (Log{"LoadMapNpcs 12"}));
    EXPECT_EQ(Run([&] { m_kMng.RefreshObjectShaders(); }),
              (Log{"RefreshShaders CharMng", "RefreshShaders NpcMng", "RefreshShaders DropItemMng"}));
}

// The controller with the engine and a shader registry running.
class InGameMngEngineTest : public InGameMngWorldTest
{
protected:
    void SetUp() override
    {
        EngineStartup(&m_kHolder);
        m_pRegistry = std::make_unique<test::ScopedRegistry>();
    }
    void TearDown() override
    {
        m_pRegistry.reset();
        EngineShutdown();
        InGameMngWorldTest::TearDown();
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    std::unique_ptr<test::ScopedRegistry> m_pRegistry;
};

TEST_F(InGameMngEngineTest, AMapWithAnAreaRecordSendsItsBlurValuesWithTheParametersFourth)
{
    const NiSharedString kName("g_GaussianVal");
    const float afInitial[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(kName, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4,
                                                    sizeof(afInitial), afInitial));
    m_kServices.kAreaBlur = NiPoint3(0.25f, 0.5f, 0.75f);
    EXPECT_EQ(Run([&] { m_kMng.OnMapLoaded(3); }), Log{}) << "no PC-room alarm for a player at home";
    uint32_t uSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(kName, uSize, pvData));
    ASSERT_EQ(uSize, 16u);
    const float* pfValue = static_cast<const float*>(pvData);
    EXPECT_EQ(std::vector<float>(pfValue, pfValue + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));

    m_kServices.kAreaBlur.reset();
    m_kServices.bPcRoom = true;
    EXPECT_EQ(Run([&] { m_kMng.OnMapLoaded(4); }), (Log{"ShowAlarm 2 310"}));
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(kName, uSize, pvData));
    EXPECT_EQ(static_cast<const float*>(pvData)[0], 0.25f) << "a map without an area record keeps the values";
    NiShaderRegistry::ReleaseGlobalConstant(kName);
}

TEST_F(InGameMngWorldTest, EachSceneModeUpdatesItsOwnWorld)
{
    const Log kHead = {"UpdatePlayerData", "UpdateShaderEffects"};
    struct sCASE
    {
        int32_t nMode;
        Log kParts;
    };
    const sCASE akCases[] = {
        {0, {"Update Terrain", "Update Characters", "Update Npcs", "Update DropItems", "Update QuestArrow",
             "Update Billboards"}},
        {1, {"Update Terrain", "Update Characters", "Update Npcs", "Update Talk"}},
        {2, {"Update Terrain", "Update Capture", "Update Npcs", "Update Effects"}},
        {3, {"Update Kest", "Update MyTamer", "Update MyPelko"}},
        {4, {"Update Terrain", "Update Characters", "Update Npcs", "Update DropItems", "Update QuestArrow",
             "Update Billboards"}},
    };
    for (const sCASE& kCase : akCases) {
        CInGameMng::SetSceneMode(kCase.nMode);
        Log kExpected = kHead;
        kExpected.insert(kExpected.end(), kCase.kParts.begin(), kCase.kParts.end());
        EXPECT_EQ(Run([&] { m_kMng.Update(0.016f, 1); }), kExpected) << "scene mode " << kCase.nMode;
    }
}

TEST_F(InGameMngWorldTest, EachSceneModeDrawsItsOwnWorldThenTheSortList)
{
    struct sCASE
    {
        int32_t nMode;
        bool bEventScene;
        Log kExpected;
    };
    const Log kWorld = {"Render Terrain",    "Render Characters", "Render Npcs",
                        "Render DropItems",  "Render QuestArrow", "Render NpcsSecond",
                        "Render CharactersSecond", "Render Billboards", "Render Weather", "Render SortList"};
    const sCASE akCases[] = {
        {0, false, kWorld},
        {1, false, kWorld},
        {0, true, {"Render Terrain", "Render SortList"}},
        {2, false, {"Render Terrain", "Render Npcs", "Render Effects", "Render SortList"}},
        {3, false, {"Render Kest", "Render SortList"}},
    };
    for (const sCASE& kCase : akCases) {
        CInGameMng::SetSceneMode(kCase.nMode);
        m_kServices.bEventScene = kCase.bEventScene;
        EXPECT_EQ(Run([&] { m_kMng.Render(1); }), kCase.kExpected)
            << "scene mode " << kCase.nMode << (kCase.bEventScene ? " with an event scene" : "");
    }
}

TEST_F(InGameMngWorldTest, TheShadowPassComesFirstOnlyInTheWorldAndTheTalkScene)
{
    m_kServices.kShadowCentre = NiPoint3(1.0f, 2.0f, 3.0f);
    for (int32_t nMode : {0, 1}) {
        CInGameMng::SetSceneMode(nMode);
        const Log kLog = Run([&] { m_kMng.RenderWithShadow(1); });
        ASSERT_GE(kLog.size(), 4u);
        EXPECT_EQ(Log(kLog.begin(), kLog.begin() + 4),
                  (Log{"BeginShadow", "RenderNpcShadows", "EndShadow", "Render Terrain"}))
            << "scene mode " << nMode;
    }
    m_kServices.nBeginShadow = 0;
    CInGameMng::SetSceneMode(0);
    EXPECT_EQ(Run([&] { m_kMng.RenderWithShadow(1); }).at(1), "Render Terrain") << "a pass that did not begin";
    m_kServices.nBeginShadow = 1;
    CInGameMng::SetSceneMode(3);
    EXPECT_EQ(Run([&] { m_kMng.RenderWithShadow(1); }), (Log{"Render Kest", "Render SortList"}));
}

TEST_F(InGameMngWorldTest, TheScreenPassDrawsTheCaptureOnlyInItsSceneMode)
{
    CInGameMng::SetSceneMode(2);
    EXPECT_EQ(Run([&] { m_kMng.RenderPost(); }), (Log{"Render Capture", "Render SortList"}));
    CInGameMng::SetSceneMode(0);
    EXPECT_EQ(Run([&] { m_kMng.RenderPost(); }), (Log{"Render SortList"}));
}

// An object whose load state the test sets.
class LoadingObject final : public CsC_AvObject
{
public:
    void SetLoadState(int32_t nState) { m_nLoadState = nState; }
};

TEST_F(InGameMngWorldTest, OnlyFullyLoadedObjectsCastShadows)
{
    LoadingObject kObject;
    for (int32_t nState : {0, 15, 62}) {
        kObject.SetLoadState(nState);
        m_kMng.RenderShadowCaster(&kObject);
    }
    EXPECT_TRUE(m_kServices.kShadowCasters.empty());
    kObject.SetLoadState(CInGameMng::kLoadedState);
    m_kMng.RenderShadowCaster(&kObject);
    m_kMng.RenderShadowCaster(nullptr);
    EXPECT_EQ(m_kServices.kShadowCasters, (std::vector<CsC_AvObject*>{&kObject}));
}

class PickTest : public InGameMngWorldTest
{
protected:
    void Answer(CGameServices::ePICK_LIST eList, CsC_AvObject* pObject, float fDistance, uint32_t uClass)
    {
        m_kServices.kPicks[eList] = {pObject, fDistance, 9, uClass};
    }
    CsC_AvObject m_kMonster;
    CsC_AvObject m_kNpc;
};

TEST_F(PickTest, AMonsterWinsOverANearerNpcAndWritesItsKindAndIndex)
{
    Answer(CGameServices::PICK_MONSTERS, &m_kMonster, 200.0f, cType::MONSTER);
    Answer(CGameServices::PICK_NPCS, &m_kNpc, 100.0f, cType::NPC);
    uint32_t uWord = 0xABCD0000u | 0x1234u;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, false), &m_kMonster);
    EXPECT_EQ(uWord, (0xABCD0000u & ~0x7FFFu) | (cType::MONSTER << 12) | 9u);
}

TEST_F(PickTest, WallsAndClosedDoorsHideWhatStandsBehindThem)
{
    Answer(CGameServices::PICK_MONSTERS, &m_kMonster, 200.0f, cType::MONSTER);
    m_kServices.fDoor = 150.0f;
    uint32_t uWord = 0;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, false), nullptr) << "behind a closed door";
    m_kServices.fDoor.reset();
    m_kServices.fObstacle = 199.0f;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, false), nullptr) << "behind a root obstacle";
    m_kServices.fObstacle = 201.0f;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, false), &m_kMonster) << "in front of the obstacle";
}

TEST_F(PickTest, NoHitKeepsTheTypeIdAndClearsKindAndIndex)
{
    const Log kExpected = {"PickIn 0", "PickIn 1", "PickIn 2", "PickIn 3", "PickIn 4", "PickIn 5"};
    uint32_t uWord = 0xFFFFFFFFu;
    EXPECT_EQ(Run([&] { EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, true), nullptr); }), kExpected);
    EXPECT_EQ(uWord, 0xFFFF8000u);
    m_kServices.bRay = false;
    uWord = 0x00018005u;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, true), nullptr);
    EXPECT_EQ(uWord, 0x00018000u) << "without a camera nothing is hit";
}

TEST_F(InGameMngWorldTest, ThePackedKeyFindsTheObjectOfItsClassAndIndex)
{
    test::FakeCharacterSeam kSeam; // the character tables: one object per (class, index) put in
    CsC_AvObject akObjects[8];
    for (uint32_t uClass = 0; uClass < 8; ++uClass)
        kSeam.kTable[{uClass, 5}] = &akObjects[uClass];
    struct sCASE
    {
        uint32_t uClass;
        CsC_AvObject* pExpected;
    };
    const sCASE akCases[] = {
        {0, nullptr},          {cType::PELKO, &akObjects[1]}, {cType::TAMER, &akObjects[2]},
        {cType::ITEM, nullptr}, {cType::MONSTER, &akObjects[4]}, {cType::NPC, nullptr},
        {6, nullptr},          {cType::EMPLOYMENT, &akObjects[7]},
    };
    for (const sCASE& kCase : akCases) {
        const uint32_t uKey = (77u << 15) | (kCase.uClass << 12) | 5u;
        EXPECT_EQ(m_kMng.FindCharacterByUID(uKey), kCase.pExpected) << "class " << kCase.uClass;
    }
    EXPECT_EQ(m_kMng.FindCharacterByUID((cType::TAMER << 12) | 6u), nullptr) << "an empty slot";
    EXPECT_EQ(m_kMng.FindCharacterByUID((cType::TAMER << 12) | 0xFFFu), nullptr) << "beyond the table";
}

TEST_F(InGameMngWorldTest, TheNameSearchOfOtherKindsFindsNothing)
{
    EXPECT_EQ(m_kMng.FindCharacterByName(13, L"Me"), nullptr);
    EXPECT_EQ(m_kMng.FindCharacterByName(14, L"Me"), nullptr) << "no character manager";
}

} // namespace

// The in-game controller driving the world's real managers: the map steps (each map-enter step between
// the progress events around it), the frame's update and drawing per scene mode, the shadow pass (without
// a shadow map or a character under control the world draws without one), the pick and the look-ups.
#include "client/app/game/CInGameMng.h"

#include "client/app/startup/GameManagers.h"
#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/app/game/ShadowPass.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWeather.h"
#include "client/map/CsGBWorld.h"
#include "client/map/sLIGHT_INFO.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CEventScene.h"
#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsSceneDataMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/ICharacters.h"
#include "client/world/scenes/cTalkScene.h"
#include "client/world/characters/cType.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeWorld.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/engine/TestRenderer.h"
#include "support/map/TestMapBuilder.h"

#include "WorldPartProbe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

Log* s_pLog = nullptr; // the probes write into the running test's log

template <class BASE> using PartProbe = WorldPartProbe<BASE>;

constexpr uint32_t kProbeIDX = 5;

// The world's managers as the set-up makes them, each holding one probe: the monster table of the
// character manager ("Characters"), the NPC table ("Npcs") and the dropped items ("DropItems").
class InGameMngWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EngineStartup(&m_kHolder);
        s_pLog = &m_kLog;
        CreateCharMng();
        CreateNpcMng();
        CreateDropItemMng();
        ASSERT_TRUE(g_pCharMng->AddMonster(kProbeIDX, &m_kCharacters));
        m_pNpcs = new PartProbe<CNpc>("Npcs", s_pLog); // the NPC table's release recycles it
        ASSERT_TRUE(g_pNpcObjMng->Insert(kProbeIDX, m_pNpcs));
        m_pItems = new PartProbe<CItem>("DropItems", s_pLog);
        ASSERT_TRUE(g_pDropItemMng->Insert(kProbeIDX, m_pItems));
        g_pEventSceneMng = &m_kEventScenes;
    }
    void TearDown() override
    {
        g_pEventSceneMng = nullptr;
        if (g_pCharMng->GetMonster(kProbeIDX) == &m_kCharacters)
            g_pCharMng->Monsters().Remove(kProbeIDX);
        ReleaseDropItemMng();
        ReleaseNpcMng();
        ReleaseCharMng();
        g_nSceneMode = 0;
        s_pLog = nullptr;
        // The tables' removals recycled the probes into the object pools: they go with this engine.
        DestroyCharacterPools();
        CsC_DestroyObjectPools();
        EngineShutdown();
    }

    // The log of what one call did, from an empty log.
    template <class FN> Log Run(FN&& fn)
    {
        m_kLog.clear();
        fn();
        return m_kLog;
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    Log m_kLog;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{1000};
    PartProbe<CsC_AvObject> m_kCharacters{"Characters", s_pLog};
    PartProbe<CNpc>* m_pNpcs = nullptr;
    PartProbe<CItem>* m_pItems = nullptr;
    CEventSceneMng m_kEventScenes;
    CInGameMng m_kMng;
};

TEST_F(InGameMngWorldTest, EachSceneModeUpdatesItsOwnWorld)
{
    struct sCASE
    {
        int32_t nMode;
        Log kParts;
    };
    // Terrain, quest arrow, world marks and billboards (mode 0), the talk scene (1), the capture (2) and
    // the enchant-card scene (3) update between these parts; the parts shown are those that hold objects.
    const sCASE akCases[] = {
        {0, {"Update Characters", "Update Npcs", "Update DropItems"}},
        {1, {"Update Characters", "Update Npcs"}},
        {2, {"Update Npcs"}},
        {3, {}},
        {4, {"Update Characters", "Update Npcs", "Update DropItems"}},
    };
    for (const sCASE& kCase : akCases) {
        CInGameMng::SetSceneMode(kCase.nMode);
        EXPECT_EQ(Run([&] { m_kMng.Update(0.016f, 1); }), kCase.kParts) << "scene mode " << kCase.nMode;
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
    const Log kWorld = {"Render Characters", "Render Npcs", "Render DropItems", "Render NpcsSecond",
                        "Render CharactersSecond"};
    const sCASE akCases[] = {
        {0, false, kWorld},
        {1, false, kWorld},
        {0, true, {}}, // the running event scene draws its own actors
        {2, false, {"Render Npcs"}},
        {3, false, {}},
    };
    for (const sCASE& kCase : akCases) {
        CInGameMng::SetSceneMode(kCase.nMode);
        m_kEventScenes.m_nSceneState = kCase.bEventScene ? 1 : 0;
        EXPECT_EQ(Run([&] { m_kMng.Render(1); }), kCase.kExpected)
            << "scene mode " << kCase.nMode << (kCase.bEventScene ? " with an event scene" : "");
    }
}

TEST_F(InGameMngWorldTest, WithoutAShadowMapTheWorldDrawsWithoutAShadowPass)
{
    NiPoint3 kCentre;
    EXPECT_FALSE(GetShadowCentre(kCentre)) << "no character under the movement control";
    for (int32_t nMode : {0, 1, 2, 3}) {
        CInGameMng::SetSceneMode(nMode);
        const Log kPlain = Run([&] { m_kMng.Render(1); });
        EXPECT_EQ(Run([&] { m_kMng.RenderWithShadow(1); }), kPlain) << "scene mode " << nMode;
    }
}

TEST_F(InGameMngWorldTest, ClearMapEmptiesTheMapsCharactersNpcInteractionAndWeather)
{
    g_pCharMng->Monsters().Remove(kProbeIDX); // the leaving characters are recycled: not this one
    CsC_AvObject kTamer;
    g_pCharMng->SetMyTamer(&kTamer);
    g_pNpcObjMng->SetWindowType(132);
    m_kMng.ClearMap();
    EXPECT_EQ(g_pCharMng->GetMyTamer(), nullptr) << "the characters left the world";
    EXPECT_EQ(g_pNpcObjMng->GetWindowType(), CNpcMng::kNoWindow) << "the NPC interaction ended";
    EXPECT_EQ(g_pDropItemMng->GetCount(), 0) << "the dropped items left the world";
    m_pItems = nullptr; // recycled by the removal
}

TEST_F(InGameMngWorldTest, NpcsOfAMapGoToTheNpcManager)
{
    m_kMng.LoadMapNpcs(12);
    EXPECT_EQ(g_pNpcObjMng->GetMapID(), 12);
    m_kMng.RefreshObjectShaders(); // no object is loaded: nothing to refresh
    ReleaseNpcMng();
    m_kMng.LoadMapNpcs(13); // no NPC manager: nothing
    m_kMng.RefreshObjectShaders();
}

// A world whose ray hits each registered pick node at a set distance.
class PickWorld final : public test::FakeWorld
{
public:
    bool PickNode(NiAVObject* pNode, const NiPoint3&, const NiPoint3&, float& fDistance) override
    {
        const auto it = kDistances.find(pNode);
        if (it == kDistances.end())
            return false;
        fDistance = it->second;
        return true;
    }
    void Place(CsC_AvObject& kObject, float fDistance)
    {
        kObject.m_pPickNode = reinterpret_cast<NiAVObject*>(&kObject);
        kObject.m_bVisible = 1;
        kDistances[kObject.m_pPickNode] = fDistance;
    }

    std::map<NiAVObject*, float> kDistances;
};

// Picks through the active camera of a camera set up at a distance, over the managers' objects.
class PickTest : public InGameMngWorldTest
{
protected:
    void SetUp() override
    {
        InGameMngWorldTest::SetUp();
        m_spRenderer = new test::TestRenderer;
        m_pCamera = std::make_unique<CsGBCamera>(); // g_pCamera
        m_pCamera->Init(nullptr, nullptr);
        m_pCamera->SetCurrentDistance(500.0f);
        m_pCamera->Update(0.0f);
        m_kMonster.m_nIDX = 9;
        ASSERT_TRUE(g_pCharMng->AddMonster(9, &m_kMonster));
    }
    void TearDown() override
    {
        g_pCharMng->Monsters().Remove(9);
        m_pCamera.reset();
        m_spRenderer = nullptr;
        InGameMngWorldTest::TearDown();
    }

    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<CsGBCamera> m_pCamera;
    PickWorld m_kPicks;
    CsC_AvObject m_kMonster;
};

TEST_F(PickTest, AMonsterWinsOverANearerNpcAndWritesItsKindAndIndex)
{
    m_kPicks.Place(m_kMonster, 200.0f);
    m_kPicks.Place(*m_pNpcs, 100.0f);
    uint32_t uWord = 0xABCD0000u | 0x1234u;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, false), &m_kMonster);
    EXPECT_EQ(uWord, (0xABCD0000u & ~0x7FFFu) | (cType::MONSTER << 12) | 9u);
}

TEST_F(PickTest, NoHitKeepsTheTypeIdAndClearsKindAndIndex)
{
    uint32_t uWord = 0xFFFFFFFFu;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, true), nullptr) << "no list holds a pickable object";
    EXPECT_EQ(uWord, 0xFFFF8000u);
    m_kPicks.Place(m_kMonster, 200.0f);
    uWord = 0x00018005u;
    EXPECT_EQ(m_kMng.PickObject(&uWord, -1, 20, true), nullptr) << "a point left of the screen makes no ray";
    EXPECT_EQ(uWord, 0x00018000u);
    m_pCamera.reset();
    uWord = 0x00018005u;
    EXPECT_EQ(m_kMng.PickObject(&uWord, 10, 20, true), nullptr);
    EXPECT_EQ(uWord, 0x00018000u) << "without a camera nothing is hit";
}

TEST(InGameMngLookUp, ThePackedKeyFindsTheObjectOfItsClassAndIndex)
{
    test::FakeClientClock kClock{1000};
    CInGameMng kMng;
    test::FakeCharacters kSeam; // the character tables: one object per (class, index) put in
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
        EXPECT_EQ(kMng.FindCharacterByUID(uKey), kCase.pExpected) << "class " << kCase.uClass;
    }
    EXPECT_EQ(kMng.FindCharacterByUID((cType::TAMER << 12) | 6u), nullptr) << "an empty slot";
    EXPECT_EQ(kMng.FindCharacterByUID((cType::TAMER << 12) | 0xFFFu), nullptr) << "beyond the table";
}

TEST(InGameMngLookUp, TheNameSearchOfOtherKindsFindsNothing)
{
    test::FakeClientClock kClock{1000};
    CInGameMng kMng;
    EXPECT_EQ(kMng.FindCharacterByName(13, L"Me"), nullptr);
    EXPECT_EQ(kMng.FindCharacterByName(14, L"Me"), nullptr) << "no character manager";
}

// --- the map steps, with the engine, the world engine and the tables they read ---

constexpr uint32_t kMapID = 7;
// The terrain root's region index before any look-up (the map entry resets it to this) and outside every
// named region.
constexpr int32_t kRegionUnknown = -2;
constexpr int32_t kRegionOutside = -1;
constexpr int32_t kRegionScene = 55; // the talk scene of the map's region 3

std::string MapListFile()
{
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = static_cast<int32_t>(kMapID);
    std::strncpy(kMap.szMapPath, "Data\\Map\\Harbour.nif", sizeof(kMap.szMapPath) - 1);
    std::wcsncpy(kMap.szName, L"Harbour", std::size(kMap.szName) - 1);
    return test::TableFileWriter().PlainSection(std::vector<CsMapListMng::sMAP>{kMap}).Str();
}

std::string SceneFile()
{
    CsSceneDataMng::sSCENE_INFO kInfo{};
    kInfo.nSceneID = kRegionScene;
    kInfo.nGroup = static_cast<int32_t>(kMapID);
    kInfo.nNumber = 3;
    test::TableFileWriter kFile;
    kFile.Count(1).Record(kInfo).PlainSection(std::vector<CsSceneDataMng::sSCENE_LINE>{});
    kFile.PlainSection(std::vector<CsSceneDataMng::sTARGET>{});
    return kFile.Str();
}

std::string WorldMapFile(uint16_t nAreaId, float fFirst, float fSecond, float fThird)
{
    CsWorldMapMng::sAREA kArea{};
    kArea.nAreaId = nAreaId;
    kArea.afScale[0] = fFirst;
    kArea.afScale[1] = fSecond;
    kArea.afScale[2] = fThird;
    test::TableFileWriter kFile;
    kFile.Count(0).PlainSection(std::vector<CsWorldMapMng::sAREA>{kArea});
    return kFile.Str();
}

// The controller with the engine, a shader registry, the world engine holding the loaded map 7 (its fog
// distances 8000, 1000 and 3000; its region outside every named one), the map list, the talk scenes with
// a scene for the map's region 3, the world-map table with area 3's blur, and an event scene.
class InGameMngEngineTest : public testing::Test
{
public:
    // What the map steps have changed so far.
    std::string State() const
    {
        std::ostringstream kOut;
        const auto& kIndex = g_pTalkScene->GetRegionIndex();
        kOut << (m_kEventScenes.GetScene() != nullptr ? "scene" : "no scene") << ", talk "
             << (kIndex.count(static_cast<int32_t>(kMapID) * 100 + 3) != 0 ? "indexed" : "empty") << ", region "
             << (m_pRoot->GetRegionIndex() == kRegionUnknown ? "reset" : "kept") << ", fog start "
             << m_pRoot->GetInfo().fFogStart;
        return kOut.str();
    }

protected:
    void SetUp() override
    {
        EngineStartup(&m_kHolder);
        m_pRegistry = std::make_unique<test::ScopedRegistry>();
        test::TableFileSet kFiles;
        kFiles.Add("Bin\\MapList.bin", MapListFile());
        kFiles.Add("Bin\\Scene.bin", SceneFile());
        kFiles.Add("Bin\\WorldMap.bin", WorldMapFile(3, 0.25f, 0.5f, 0.75f));
        kFiles.WriteLoose(m_kDir.Path());
        const std::string strBin = m_kDir.Narrow() + "\\Bin";
        ASSERT_TRUE(m_kMapList.Load(strBin.c_str(), FT_FILE));
        ASSERT_TRUE(m_kScenes.Load(strBin.c_str(), FT_FILE));
        ASSERT_TRUE(m_kWorldMap.Load(strBin.c_str(), FT_FILE));
        m_pSavedMapList = std::exchange(g_pMapListMng, &m_kMapList);
        m_pSavedScenes = std::exchange(g_pSceneDataMng, &m_kScenes);
        m_pSavedWorldMap = std::exchange(g_pWorldMapMng, &m_kWorldMap);

        CreateTerrainMng();
        ASSERT_NE(g_pTerrainMng, nullptr);
        m_pRoot = new CsGBTerrainRoot; // g_pTerrainRoot; the manager's shutdown deletes it
        m_pRoot->Reset();
        test::TestMapBuilder kMap(1);
        kMap.SetPathExtra(test::PathExtraBytes({}, {}));
        kMap.Info().dwMapID = kMapID;
        kMap.Info().fObjectViewDistance = 8000.0f;
        kMap.Info().fFogStart = 1000.0f;
        kMap.Info().fFogEnd = 3000.0f;
        NiPointer<CsNiNode> spMapRoot = kMap.Build();
        ASSERT_TRUE(m_pRoot->ReadRootInfo(spMapRoot, "Data\\Map\\Harbour.nif"));
        m_pRoot->GetInfo().dwMapID = kMapID;
        m_pRoot->CreateFog();
        std::wstring strName, strText;
        m_pRoot->GetRegion(0.0f, 0.0f, strName, strText);
        ASSERT_EQ(m_pRoot->GetRegionIndex(), kRegionOutside);
        g_bMapChanged = false;

        CreateTalkScene();
        m_kEventScenes.SetScene(new CEventScene);
        g_pEventSceneMng = &m_kEventScenes;
    }
    void TearDown() override
    {
        g_pEventSceneMng = nullptr;
        ReleaseTalkScene();
        ReleaseTerrainMng();
        g_pMapListMng = m_pSavedMapList;
        g_pSceneDataMng = m_pSavedScenes;
        g_pWorldMapMng = m_pSavedWorldMap;
        m_kMapList.Delete();
        m_kScenes.Delete();
        m_kWorldMap.Delete();
        m_pRegistry.reset();
        EngineShutdown();
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    std::unique_ptr<test::ScopedRegistry> m_pRegistry;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes;
    test::FakeClientClock m_kClock{1000};
    CsMapListMng m_kMapList;
    CsSceneDataMng m_kScenes;
    CsWorldMapMng m_kWorldMap;
    CsMapListMng* m_pSavedMapList = nullptr;
    CsSceneDataMng* m_pSavedScenes = nullptr;
    CsWorldMapMng* m_pSavedWorldMap = nullptr;
    CsGBTerrainRoot* m_pRoot = nullptr;
    CEventSceneMng m_kEventScenes;
    CInGameMng m_kMng;
};

// A listener of the map-load event that writes each progress value with the state the map steps have
// reached.
class ProgressListener
{
public:
    ProgressListener(Log& kLog, const InGameMngEngineTest& kTest) : m_kLog(kLog), m_kTest(kTest)
    {
        g_pGameEventMng->AddEvent(CInGameMng::kMapLoadEvent, this, &ProgressListener::OnProgress);
    }
    ~ProgressListener() { g_pGameEventMng->RemoveOwnerEvents(this); }
    void OnProgress(void* pPayload)
    {
        m_kLog.push_back("Progress " + std::to_string(*static_cast<int32_t*>(pPayload)) + ": " + m_kTest.State());
    }

private:
    Log& m_kLog;
    const InGameMngEngineTest& m_kTest;
};

using EnterMapTest = InGameMngEngineTest;

TEST_F(EnterMapTest, EnterMapFiresEachProgressBeforeItsStepAndScalesTheFogByTheViewRatio)
{
    cResist kResist;
    kResist.m_Global.fViewDistance = 0.5f;
    GameEventMng kEvents;
    Log kLog;
    ProgressListener kListener(kLog, *this);
    m_kMng.EnterMap(kMapID);
    kLog.push_back("After: " + State());
    const Log kExpected = {
        "Progress 62: scene, talk empty, region kept, fog start 1000",
        "Progress 64: no scene, talk empty, region kept, fog start 1000",    // the event scene went
        "Progress 66: no scene, talk empty, region kept, fog start 1000",
        "Progress 68: no scene, talk indexed, region kept, fog start 1000",  // the talk scenes of the map
        "Progress 70: no scene, talk indexed, region reset, fog start 1000", // the map (already loaded)
        "After: no scene, talk indexed, region reset, fog start 500",        // the fog at the view ratio
    };
    EXPECT_EQ(kLog, kExpected);
}

TEST_F(EnterMapTest, TheMapsCharacterLightsGoToTheCharacterLoaderWithTheMapAndLeaveWithIt)
{
    // The map's lights: one on the characters, one only on the map's objects.
    sLIGHT_INFO kCharacterLight;
    kCharacterLight.s_bAffectsCharacters = 1;
    sLIGHT_INFO kObjectLight;
    kObjectLight.s_bAffectsObjects = 1;
    m_pRoot->GetLightMng().AddDirLight(kCharacterLight, sLIGHT_DIR_INFO{}, false);
    m_pRoot->GetLightMng().AddDirLight(kObjectLight, sLIGHT_DIR_INFO{}, false);
    CsGBWorld kWorld; // the world engine answers for the map
    CsC_World* pPreviousWorld = CsC_SetWorld(&kWorld);
    CsC_LoadMng kLoader; // its cache alone: no threads
    CsC_LoadMng* pPreviousLoader = std::exchange(g_pCsCLoadMng, &kLoader);

    m_kMng.EnterMap(kMapID);
    EXPECT_EQ(1u, kLoader.GetCache().GetMapLightCount()) << "the characters loaded on the map are lit by its light";
    m_kMng.EnterMap(kMapID);
    EXPECT_EQ(1u, kLoader.GetCache().GetMapLightCount()) << "the map entered again: its lights once";
    ReleaseTerrainMap();
    EXPECT_EQ(0u, kLoader.GetCache().GetMapLightCount()) << "the map left";

    g_pCsCLoadMng = pPreviousLoader;
    CsC_SetWorld(pPreviousWorld);
}

TEST_F(EnterMapTest, AMapWithAnAreaRecordSendsItsBlurValuesWithTheParametersFourth)
{
    const NiSharedString kName("g_GaussianVal");
    const float afInitial[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(kName, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4,
                                                    sizeof(afInitial), afInitial));
    EXPECT_FALSE(IsPcRoom()) << "no player data: no PC-room alarm";
    m_kMng.OnMapLoaded(3);
    uint32_t uSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(kName, uSize, pvData));
    ASSERT_EQ(uSize, 16u);
    const float* pfValue = static_cast<const float*>(pvData);
    EXPECT_EQ(std::vector<float>(pfValue, pfValue + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));

    m_kMng.OnMapLoaded(4);
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(kName, uSize, pvData));
    EXPECT_EQ(static_cast<const float*>(pvData)[0], 0.25f) << "a map without an area record keeps the values";
    NiShaderRegistry::ReleaseGlobalConstant(kName);
}

} // namespace

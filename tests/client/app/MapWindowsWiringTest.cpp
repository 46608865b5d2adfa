// The map windows as the running game wires them: the window manager makes the mark pool as its part
// and the mini map as a fixed window, the contents factory makes the map model (content 13), and the
// world's calls reach the maps through the application's world hooks and world view: a map load, the
// organisation centre's card scene, a region entered, the quest arrow's new target and its release.
#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cText.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/ui/IWorldView.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "AppSeams.h"
#include "ProgramRegistries.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs the mini map, the small map and the zone map inside the real window manager and drives them
// through the world host, the world view and the quest arrow. Setup goes from the engine and fonts
// through the installed seams, the map model and the tables to the window manager, and teardown
// releases them with the engine last. A test usually fills the terrain with LoadMap and then calls
// RefreshMapWindows, since loading alone does not tell the windows. Table pointers and the quest
// arrow are globals, so the fixture swaps its own in and puts the old ones back.
class MapWindowsWiring : public test::FontTest
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        // The font fixture starts after the engine and is torn down before it, so its whole life
        // lies within the engine's.
        FontTest::SetUp();
        SetScreen(1024, 768);
        app_test::InstallGameWindows();
        app_test::InstallWorldHost();
        app_test::InstallWorldView();
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        // Only the map model is made, as the tests ask for no other content.
        m_pRegistry->CreateContents(CONTENTS_MAP);
        m_pRegistry->ConnectAll();
        LoadTables();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        // Comes after the windows, the map model and the tables, because the manager makes the
        // mini map at once as a fixed window.
        ASSERT_NE(cGameInterface::Create(), nullptr);
        m_pSavedArrow = std::exchange(g_pQuestArrow, new cQuestArrow);
    }
    void TearDown() override
    {
        // The exchange puts the old arrow back before the delete runs, so the global never points
        // to a freed arrow.
        delete std::exchange(g_pQuestArrow, m_pSavedArrow);
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        m_pResist.reset();
        // A test that never called LoadMap leaves this null, and deleting null does nothing.
        delete m_pTerrain;
        // The globals go back before the tables are emptied, so nothing can reach an emptied table
        // through them.
        g_pMapListMng = m_pSavedMapList;
        g_pWorldMapMng = m_pSavedWorldMap;
        g_pMapRegionMng = m_pSavedRegions;
        m_kMapList.Delete();
        m_kWorldMap.Delete();
        m_kRegions.Delete();
        m_pRegistry.reset();
        m_pProgramContents.reset();
        // The card scene test changes this global, and the next test must start from 0.
        g_nSceneMode = 0;
        app_test::RemoveWorldView();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindows();
        FontTest::TearDown();
        EngineShutdown();
    }
    // Maps 1 and 2 in the map list and the world-map table, both with a zone image; map 1 has two
    // regions, "Lake Shore" and one without a name of its own.
    void LoadTables()
    {
        std::vector<CsMapListMng::sMAP> kMaps;
        std::vector<CsWorldMapMng::sAREA> kAreas;
        for (uint16_t nMap : {uint16_t{1}, uint16_t{2}}) {
            CsMapListMng::sMAP kMap{};
            kMap.nMapId = nMap;
            kMap.nCol3 = 2000;
            kMap.nCol4 = 2000;
            std::snprintf(kMap.szMapPath, sizeof(kMap.szMapPath), "Data\\Map\\Test\\Map%u.nif", unsigned{nMap});
            // Gives "Map 1" and "Map 2", the names the tests later expect from the mini map.
            std::swprintf(kMap.szName, 64, L"Map %u", unsigned{nMap});
            kMaps.push_back(kMap);
            CsWorldMapMng::sAREA kArea{};
            kArea.nAreaId = nMap;
            kArea.nWorldId = 1;
            kAreas.push_back(kArea);
        }
        CsWorldMapMng::sWORLD_INFO kWorld{};
        // Both area rows name world 1, so this one record serves the two of them.
        kWorld.nWorldId = 1;
        test::TableFileWriter kRegionFile;
        // The 2 is the number of region records the loop below writes, and it must be raised when
        // a region is added.
        kRegionFile.Count(1).Count(2);
        // The position in this list is the index the tests use: 0 is "Lake Shore" and 1 is the
        // region with the empty name.
        for (const wchar_t* szName : {L"Lake Shore", L""}) {
            CsMapRegionMng::sREGION kRegion{};
            kRegion.nMapId = 1;
            kRegion.nRadius = 100;
            std::wcsncpy(kRegion.szName, szName, 127);
            kRegionFile.Record(kRegion);
        }
        kRegionFile.Count(0).Count(0);
        test::TableFileSet()
            .Add("MapList.bin", test::TableFileWriter().PlainSection(kMaps).Str())
            .Add("WorldMap.bin", test::TableFileWriter().PlainSection(std::vector{kWorld}).PlainSection(kAreas).Str())
            .Add("MapRegion.bin", kRegionFile.Str())
            .WriteLoose(m_kDir.Path());
        // Load is given only the directory, so the files above must carry the names the managers
        // look for.
        ASSERT_TRUE(m_kMapList.Load(m_kDir.Narrow().c_str(), FT_FILE));
        ASSERT_TRUE(m_kWorldMap.Load(m_kDir.Narrow().c_str(), FT_FILE));
        ASSERT_TRUE(m_kRegions.Load(m_kDir.Narrow().c_str(), FT_FILE));
        m_pSavedMapList = std::exchange(g_pMapListMng, &m_kMapList);
        m_pSavedWorldMap = std::exchange(g_pWorldMapMng, &m_kWorldMap);
        m_pSavedRegions = std::exchange(g_pMapRegionMng, &m_kRegions);
    }
    // The loaded map of the id, 2000 x 2000.
    void LoadMap(uint32_t nMapID)
    {
        // Made once and then reused, so a second call changes the map in the same terrain object,
        // and TearDown has one object to free.
        if (m_pTerrain == nullptr)
            m_pTerrain = new CsGBTerrainRoot; // g_pTerrainRoot
        CsGBTerrainRoot::sINFO& kInfo = m_pTerrain->GetInfo();
        kInfo.dwMapID = nMapID;
        kInfo.nCellSize = 100;
        // Twenty-one points to a side leave 20 gaps, and 20 * 100 gives the 2000 that the map list
        // rows also hold.
        kInfo.nGridX = 21;
        kInfo.nGridY = 21;
        kInfo.nLeafVertexX = 21;
        kInfo.nLeafVertexY = 21;
        // Has to follow the sizes set above, because the scales are worked out from them.
        m_pTerrain->UpdateScales();
        // The paths are those of the map list rows. Any id other than 1 gets the path of map 2, so
        // the helper is good for ids 1 and 2 only.
        m_pTerrain->SetMapPath(nMapID == 1 ? "Data\\Map\\Test\\Map1.nif" : "Data\\Map\\Test\\Map2.nif");
    }
    // Looked up at each call, so no test holds a pointer to the mini map across the end of the
    // manager.
    static cMiniMap* Mini() { return cGameInterface::GetWindowSafe<cMiniMap>(); }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    test::FakeMessageBoxes m_kMessages;
    test::TempDir m_kDir;
    CsMapListMng m_kMapList;
    CsWorldMapMng m_kWorldMap;
    CsMapRegionMng m_kRegions;
    CsMapListMng* m_pSavedMapList = nullptr;
    CsWorldMapMng* m_pSavedWorldMap = nullptr;
    CsMapRegionMng* m_pSavedRegions = nullptr;
    // Owned by the fixture through a plain pointer and freed in TearDown.
    CsGBTerrainRoot* m_pTerrain = nullptr;
    cQuestArrow* m_pSavedArrow = nullptr;
};

TEST_F(MapWindowsWiring, TheManagerMakesThePoolAndTheMiniMapBoundToContentThirteen)
{
    EXPECT_NE(g_pMapNpcMarkPool, nullptr) << "the window manager's map pool part";
    ASSERT_NE(Mini(), nullptr) << "a fixed window";
    EXPECT_NE(dynamic_cast<CMapContents*>(m_pRegistry->GetContents(CONTENTS_MAP)), nullptr);
    EXPECT_TRUE(Mini()->BindContents());
    // TearDown makes the same call again, so it must also work when the manager is already gone.
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pMapNpcMarkPool, nullptr) << "freed with the manager";
}

TEST_F(MapWindowsWiring, AMapLoadRebuildsTheMiniMapAndAShownSmallMap)
{
    LoadMap(1);
    GetWorldHost().RefreshMapWindows();
    ASSERT_NE(Mini(), nullptr);
    EXPECT_EQ(Mini()->GetLoadedMapID(), 1u);
    EXPECT_EQ(Mini()->GetMapName(), L"Map 1");
    auto* pSmall = dynamic_cast<cSmallMap*>(g_pGameIF->OpenWindow(cSmallMap::kWindowType));
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pSmall->GetMapID(), 1u);
    // Opening the window may have built it already, so the test compares with this count and not
    // with a fixed number.
    const int nBuilds = pSmall->GetBuildCount();
    LoadMap(2);
    GetWorldHost().RefreshMapWindows();
    EXPECT_EQ(Mini()->GetLoadedMapID(), 2u);
    EXPECT_EQ(pSmall->GetMapID(), 2u);
    // Exactly one more build: the refresh must neither skip the shown map nor build it twice.
    EXPECT_EQ(pSmall->GetBuildCount(), nBuilds + 1);
    // The window is hidden and not destroyed, which is why pSmall can still be read afterwards.
    pSmall->Close(false);
    GetWorldHost().RefreshMapWindows();
    EXPECT_EQ(pSmall->GetBuildCount(), nBuilds + 1) << "a hidden small map is not rebuilt";
}

TEST_F(MapWindowsWiring, TheCardSceneTakesThePlayerArrowAndGivesItBack)
{
    LoadMap(1);
    GetWorldHost().RefreshMapWindows();
    // Without this check, a mini map that never had an arrow would pass the null test below.
    ASSERT_NE(Mini()->GetArrow(), nullptr);
    g_nSceneMode = 3; // as the card scene sets it before telling the maps
    GetWorldHost().SetMiniMapArrow(false);
    EXPECT_EQ(Mini()->GetArrow(), nullptr);
    // The mode changes before the call on the way out as well, so the maps already see the normal
    // scene when they make the arrow again.
    g_nSceneMode = 0;
    GetWorldHost().SetMiniMapArrow(true);
    EXPECT_NE(Mini()->GetArrow(), nullptr);
}

// The tamer's region checks as it makes them: the region (the zone map's call), then the banner's name,
// which on the first check after entering a map is the map's own even inside a named region.
TEST_F(MapWindowsWiring, TheRegionTheTamerStandsInReachesTheMiniMapsRegionLine)
{
    LoadMap(1);
    GetWorldHost().RefreshMapWindows();
    IWorldHost& kHost = GetWorldHost();
    // Index 0 is "Lake Shore". This call decides what the region line shows, so the banner's "Map
    // 1" in the next call must not replace it.
    kHost.SetZoneMapRegion(1, 0);
    kHost.SetRegionName(L"Map 1", 0);
    EXPECT_EQ(Mini()->GetRegionName(), L"Lake Shore") << "the region the tamer entered the map in";
    EXPECT_TRUE(Mini()->IsRegionLineShown());
    EXPECT_EQ(Mini()->GetRegionText()->GetInfo().szText, L"Lake Shore");

    // The index -1 stands for no region, and the line is hidden instead of keeping the last name.
    kHost.SetZoneMapRegion(1, -1);
    EXPECT_FALSE(Mini()->IsRegionLineShown()) << "outside every region the map's name alone";
    kHost.SetZoneMapRegion(1, 0);
    kHost.SetRegionName(L"Lake Shore", 1);
    EXPECT_TRUE(Mini()->IsRegionLineShown());
    EXPECT_EQ(Mini()->GetRegionText()->GetInfo().szText, L"Lake Shore");
    // Index 1 exists but has an empty name, so the line is hidden just as it is outside the
    // regions.
    kHost.SetZoneMapRegion(1, 1);
    EXPECT_FALSE(Mini()->IsRegionLineShown()) << "a region without a name of its own goes by the map's";
    // Map 1 has the indices 0 and 1 only, so 7 must be turned away before it is used to look up a
    // name.
    kHost.SetZoneMapRegion(1, 7);
    EXPECT_FALSE(Mini()->IsRegionLineShown()) << "an index past the map's regions";
}

TEST_F(MapWindowsWiring, TheQuestArrowsNewTargetShowsOnTheMiniMap)
{
    LoadMap(1);
    GetWorldHost().RefreshMapWindows();
    // No target is set yet, so the button found below can only come from SetArrow.
    ASSERT_EQ(Mini()->GetCurrentCancel(), nullptr);
    // The target is map 2 while the player is on map 1, so the arrow tracks a map other than the
    // loaded one.
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, 2, cQuestArrow::TARGET_MAP, L"Map 2"));
    EXPECT_EQ(Mini()->GetCurrentCancel(), Mini()->GetCancelButton(1)) << "a map target's cancel button";
}

TEST_F(MapWindowsWiring, TheArrowsReleaseClosesTheZoneMapAndForgetsItsFindMode)
{
    LoadMap(1);
    GetWorldHost().RefreshMapWindows();
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, 2, cQuestArrow::TARGET_MAP, L"Map 2"));
    auto* pZone = dynamic_cast<cZoneMap*>(g_pGameIF->OpenWindow(cZoneMap::kWindowType));
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_POSITION) << "opened on the tracked map";
    EXPECT_EQ(pZone->GetShownMapID(), 2);
    // The test does not touch the zone map here; closing it and resetting its mode both follow
    // from the arrow's release.
    g_pQuestArrow->ReleaseArrow();
    EXPECT_FALSE(pZone->IsShowWindow());
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_GENERAL);

    // The world view's answer itself, on a shown zone map in another find mode.
    g_pGameIF->OpenWindow(cZoneMap::kWindowType);
    // Shows that opening the type again brings back the window pZone points to, so the pointer is
    // still good.
    ASSERT_TRUE(pZone->IsShowWindow());
    // Moves away from the general mode first; otherwise the last check would pass on the value
    // left by the release above.
    pZone->ChangeTab(cZoneMap::FIND_NPC);
    // Calls the seam directly, so the result does not depend on the state of the quest arrow.
    UI::GetWorldView().ArrowReleased();
    EXPECT_FALSE(pZone->IsShowWindow());
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_GENERAL);
}

TEST_F(MapWindowsWiring, TheTamersRegionReachesTheZoneMap)
{
    LoadMap(1);
    auto* pZone = dynamic_cast<cZoneMap*>(g_pGameIF->OpenWindow(cZoneMap::kWindowType));
    ASSERT_NE(pZone, nullptr);
    // The zone map keeps the index as it was given: 3 is past the two regions of map 1, yet it is
    // stored. The mini map's line, in contrast, is hidden for such an index.
    GetWorldHost().SetZoneMapRegion(1, 3);
    EXPECT_EQ(pZone->GetTamerRegionMap(), 1u);
    EXPECT_EQ(pZone->GetTamerRegion(), 3);
}

} // namespace

/*
 * Builds the world the map windows' tests run in and puts the previous one back afterwards. SetUp
 * swaps the fixture's own managers into the global pointers, keeps the old pointers for TearDown,
 * and creates the map model before the mini map binds to it. The loaders then fill those managers:
 * LoadMaps goes through real table files in a temporary folder, while LoadTerrain sets the loaded
 * map's fields directly. The window getters ask the window manager on each call, so they still
 * work after a test has created it anew.
 */
#include "MapWindowsTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"

#include "support/ImageFileWriters.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <utility>

namespace test {

namespace {

// Answers the map id alone; for another id the registry gets null.
IUIContentBase* MakeMapContents(int nID)
{
    return nID == CONTENTS_MAP ? new CMapContents : nullptr;
}

} // namespace

void MapWindowsTest::SetUp()
{
    QuestWindowsTest::SetUp();
    InitInterfaceResources(); // the sound table, so the windows' sounds reach the host's record
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    // The old pointer is kept by the same call that installs the fixture's manager, and TearDown
    // assigns it back. The same holds for the four globals below.
    m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);
    m_kNpcs.Init();
    m_pSavedMapList = std::exchange(g_pMapListMng, &m_kMapList);
    m_pSavedWorldMap = std::exchange(g_pWorldMapMng, &m_kWorldMap);
    m_pSavedRegions = std::exchange(g_pMapRegionMng, &m_kRegions);
    // Unlike the managers, which are members, the arrow is on the heap and TearDown has to delete
    // it.
    m_pSavedArrow = std::exchange(g_pQuestArrow, new cQuestArrow);
    CreateMapNpcMarkPool();
    {
        // The fake factory lives in this block only, so the registry must have created the map
        // contents before the block ends.
        FakeContentsFactory kFactory(&MakeMapContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_MAP);
        m_pRegistry->ConnectAll();
    }
    // Borrowed from the registry: TearDown resets the registry and never deletes the model.
    m_pModel = dynamic_cast<CMapContents*>(m_pRegistry->GetContents(CONTENTS_MAP));
    ASSERT_NE(m_pModel, nullptr);
    ASSERT_NE(Mini(), nullptr) << "the mini map is a fixed window";
    // Binding comes after the registry is filled, because the window itself was already made by
    // the base fixture.
    ASSERT_TRUE(Mini()->BindContents());
    // Three portraits stand for all models, chosen by the remainder: model 31 gives slot 1, and so
    // does model 40.
    m_kHooks.kPortraitOf = [this](uint32_t nModelID) { return &m_akPortraits[nModelID % 3]; };
}

// Undoes SetUp with the windows first, while the model, the quest arrow and the NPC manager they
// may refer to still exist. The globals are restored before the base fixture's own teardown.
void MapWindowsTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    for (int nType : {cMiniMap::kWindowType, cSmallMap::kWindowType})
        UI::RegisterWindowCreator(nType, nullptr);
    m_pRegistry.reset();
    DestroyMapNpcMarkPool();
    // The global holds the saved arrow again before the fixture's arrow is deleted.
    delete std::exchange(g_pQuestArrow, m_pSavedArrow);
    delete m_pTerrain; // clears g_pTerrainRoot
    m_pTerrain = nullptr;
    // The NPCs are destroyed while the global still names their manager and their table is still
    // loaded.
    m_kNpcs.Destroy();
    g_pNpcObjMng = m_pSavedNpcs;
    m_pNpcTable.reset();
    g_pMapListMng = m_pSavedMapList;
    g_pWorldMapMng = m_pSavedWorldMap;
    g_pMapRegionMng = m_pSavedRegions;
    m_kMapList.Delete();
    m_kWorldMap.Delete();
    m_kRegions.Delete();
    QuestWindowsTest::TearDown();
}

// Turns the rows into the three binary tables and loads them with the real managers. One row gives
// a map record, an area record unless its kind is negative, and a region list if it has regions.
void MapWindowsTest::LoadMaps(const std::vector<sMAP_ROW>& kMaps)
{
    std::vector<CsMapListMng::sMAP> kMapRecords;
    std::vector<CsWorldMapMng::sAREA> kAreas;
    std::vector<std::vector<CsMapRegionMng::sREGION>> kRegionLists;
    for (const sMAP_ROW& kRow : kMaps) {
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = static_cast<int32_t>(kRow.nMapID);
        kMap.nCol3 = kRow.nWidth;
        kMap.nCol4 = kRow.nHeight;
        kMap.nOpenIndex = static_cast<uint16_t>(kRow.nMapID);  // each map its own opened flag
        std::snprintf(kMap.szMapPath, sizeof(kMap.szMapPath), "%s", kRow.szPath);
        // wcsncpy writes no terminator for a name of 63 characters or more, so the zeroed record
        // has to supply it.
        std::wcsncpy(kMap.szName, kRow.szName, 63);
        kMapRecords.push_back(kMap);
        if (kRow.nAreaKind >= 0) {
            CsWorldMapMng::sAREA kArea{};
            kArea.nAreaId = static_cast<uint16_t>(kRow.nMapID);
            kArea.nWorldId = 1;
            kArea.nMiniMapMode = static_cast<uint8_t>(kRow.nAreaKind);
            kAreas.push_back(kArea);
        }
        std::vector<CsMapRegionMng::sREGION> kList;
        for (const sREGION_ROW& kRegionRow : kRow.kRegions) {
            CsMapRegionMng::sREGION kRegion{};
            kRegion.nMapId = static_cast<int32_t>(kRow.nMapID);
            kRegion.nCenterX = kRegionRow.x;
            kRegion.nCenterY = kRegionRow.y;
            kRegion.nRadius = 100;
            std::wcsncpy(kRegion.szName, kRegionRow.szName, 127);
            kList.push_back(kRegion);
        }
        // A map without regions gets no list at all, so the count at the head of the region file
        // can be smaller than the number of maps.
        if (!kList.empty())
            kRegionLists.push_back(std::move(kList));
    }
    // The single world record carries id 1, the world the areas above name.
    CsWorldMapMng::sWORLD_INFO kWorld{};
    kWorld.nWorldId = 1;
    TableFileWriter kRegionFile;
    kRegionFile.Count(static_cast<int32_t>(kRegionLists.size()));
    for (const auto& kList : kRegionLists) {
        kRegionFile.Count(static_cast<int32_t>(kList.size()));
        for (const CsMapRegionMng::sREGION& kRegion : kList)
            kRegionFile.Record(kRegion);
    }
    // Two zero counts follow the region lists and end the file.
    kRegionFile.Count(0).Count(0);
    TableFileSet()
        .Add("MapList.bin", TableFileWriter().PlainSection(kMapRecords).Str())
        .Add("WorldMap.bin", TableFileWriter().PlainSection(std::vector{kWorld}).PlainSection(kAreas).Str())
        .Add("MapRegion.bin", kRegionFile.Str())
        .WriteLoose(m_kTables.Path());
    const std::string strFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kMapList.Load(strFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kWorldMap.Load(strFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kRegions.Load(strFolder.c_str(), FT_FILE));
}

// Rows and places are parallel: place i belongs to row i, hence the size check. The placement is
// made before the NPC is created.
void MapWindowsTest::LoadNpcs(const std::vector<npc_test::sNPC_ROW>& kRows, uint32_t nMapID,
                              const std::vector<std::pair<int, int>>& kPlaces)
{
    ASSERT_EQ(kRows.size(), kPlaces.size());
    m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    ASSERT_TRUE(m_pNpcTable->bLoaded);
    for (size_t i = 0; i < kRows.size(); ++i) {
        const auto nNpcID = static_cast<uint32_t>(kRows[i].kRecord.nNpcID);
        m_kPlacements.Place(nNpcID, nMapID, kPlaces[i].first, kPlaces[i].second);
        // The first argument is the remainder, so NPC 90001 passes 1; ids 90000 apart would pass
        // the same number.
        m_kNpcs.CreateNpc(nNpcID % 90000, nNpcID);
        ASSERT_NE(m_kNpcs.GetNpc(nNpcID), nullptr);
    }
}

// The first call makes the terrain root and later calls change that same object, which is how a
// test moves to another map.
void MapWindowsTest::LoadTerrain(uint32_t nMapID, int32_t nWidth, int32_t nHeight, const char* szPath)
{
    if (m_pTerrain == nullptr)
        m_pTerrain = new CsGBTerrainRoot;
    constexpr int32_t kCell = 100;
    CsGBTerrainRoot::sINFO& kInfo = m_pTerrain->GetInfo();
    kInfo.dwMapID = nMapID;
    kInfo.nCellSize = kCell;
    // Grid points, one more than cells: 2000 / 100 + 1 = 21. The division drops a remainder, so
    // extents should be multiples of 100.
    kInfo.nGridX = nWidth / kCell + 1;
    kInfo.nGridY = nHeight / kCell + 1;
    kInfo.nLeafVertexX = kInfo.nGridX;
    kInfo.nLeafVertexY = kInfo.nGridY;
    m_pTerrain->UpdateScales();
    m_pTerrain->SetMapPath(szPath);
    m_kView.nMapID = nMapID;
}

// With the default column and row of -1 no texel matches, and the picture has one colour
// throughout.
void MapWindowsTest::WritePicture(const std::string& kName, uint32_t uColour, int nColumn, int nRow, uint32_t uMark)
{
    TgaFile kTga;
    kTga.width = 4;
    kTga.height = 4;
    kTga.depth = 32;
    kTga.descriptor = 0x28; // top-down, 8 alpha bits
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The bytes go out lowest first: 0xFF204060 is written as 60, 40, 20, FF.
            const uint32_t uTexel = x == nColumn && y == nRow ? uMark : uColour;
            // B, G, R, A
            for (int nShift : {0, 8, 16, 24})
                kTga.pixels.push_back(static_cast<uint8_t>(uTexel >> nShift));
        }
    const std::vector<uint8_t> kBytes = kTga.Bytes();
    m_kFolder.WriteFile(std::filesystem::path("Map") / "__Map_Eng" / kName, kBytes.data(), kBytes.size());
}

// Sets column 0 of the camera's rotation, the direction it looks along, and leaves the others as
// in the identity. The vector is not normalised, so a test can pass any length.
void MapWindowsTest::LookAlong(float x, float y)
{
    NiMat3 kRotation = NiMat3::IDENTITY;
    kRotation.SetCol(0, NiPoint3(x, y, 0.0f));
    m_kCamera.kCameraRotation = kRotation;
}

cMiniMap* MapWindowsTest::Mini() const
{
    return cGameInterface::GetWindowSafe<cMiniMap>();
}

// A failed opening is recorded but does not stop the test, and null is returned, so the caller
// checks the result before using it.
cSmallMap* MapWindowsTest::OpenSmall()
{
    auto* pSmall = dynamic_cast<cSmallMap*>(g_pGameIF->OpenWindow(cSmallMap::kWindowType));
    EXPECT_NE(pSmall, nullptr);
    return pSmall;
}

cSmallMap* MapWindowsTest::Small() const
{
    return cGameInterface::GetWindowSafe<cSmallMap>();
}

} // namespace test

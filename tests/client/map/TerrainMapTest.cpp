/*
 * Sets up and takes down the world the map-loading tests run in. The constructor writes both
 * tables as loose files, loads them through their managers, saves the two global manager pointers,
 * points them at the fixture's own members and starts the engine last. The destructor shuts the
 * engine down first and then puts the globals back.
 */
#include "TerrainMapTest.h"

#include "client/map/MapGlobals.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace map_test {

namespace {

CsMapListMng::sMAP MapRecord(int32_t nID, const char* szPath, const wchar_t* szName, const wchar_t* szText)
{
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = nID;
    std::strcpy(kMap.szMapPath, szPath);
    std::wcscpy(kMap.szName, szName);
    std::wcscpy(kMap.szName2, szText);
    return kMap;
}

CsMapRegionMng::sREGION Region(int32_t nX, int32_t nY, int32_t nRadius, const wchar_t* szName)
{
    CsMapRegionMng::sREGION kRegion{};
    kRegion.nMapId = 1;
    kRegion.nCenterX = nX;
    kRegion.nCenterY = nY;
    kRegion.nRadius = nRadius;
    std::wcscpy(kRegion.szName, szName);
    return kRegion;
}

} // namespace

TerrainMapTest::TerrainMapTest()
{
    std::vector<CsMapListMng::sMAP> kMaps = {MapRecord(1, MAP_A, L"Town", L"Town text"),
                                             MapRecord(2, MAP_B, L"Field", L"Field text")};
    // The two circles lie apart: their centres are about 1414 from each other while the radii add
    // up to 400. The second region has neither a name nor a BGM.
    std::vector<CsMapRegionMng::sREGION> kRegions = {Region(500, 500, 200, L"Harbor"), Region(1500, 1500, 200, L"")};
    std::strcpy(kMaps[0].szBGM, "Town.mp3");
    std::strcpy(kRegions[0].szBGM, "Harbor.mp3");
    test::TableFileWriter kRegionFile;
    kRegionFile.Count(1).Count(static_cast<int32_t>(kRegions.size()));
    for (const auto& kRegion : kRegions)
        kRegionFile.Record(kRegion);
    kRegionFile.Count(0).Count(0);
    test::TableFileSet()
        .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(kMaps).Str())
        .Add("Data\\Bin\\MapRegion.bin", kRegionFile.Str())
        .WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kList.Load("Data\\Bin", FT_FILE));
    EXPECT_TRUE(m_kRegions.Load("Data\\Bin", FT_FILE));
    m_pSavedList = g_pMapListMng;
    m_pSavedRegions = g_pMapRegionMng;
    g_pMapListMng = &m_kList;
    g_pMapRegionMng = &m_kRegions;
    m_kMng.Init(m_pRenderer, 8, false, true);
}

TerrainMapTest::~TerrainMapTest()
{
    m_kMng.Shutdown();
    // The globals point at members of this fixture, so they go back to the saved values before
    // those members are destroyed.
    g_pMapListMng = m_pSavedList;
    g_pMapRegionMng = m_pSavedRegions;
    g_bMapChanged = false;
    g_nLoadMode = 0;
}

test::TestMapBuilder TerrainMapTest::LoadableMap(int32_t nDepth)
{
    test::TestMapBuilder kMap(nDepth);
    kMap.SetPathExtra(test::PathExtraBytes({}, {}));
    return kMap;
}

} // namespace map_test

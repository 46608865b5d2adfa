#pragma once
// The map windows' tests: the quest windows' fixture (the window manager with the quest group, the mini
// map among its fixed windows) plus the map model in a contents registry, the NPC mark pool, the map
// tables (map list with extents, world-map areas, regions), NPCs placed on a map, the loaded map
// (g_pTerrainRoot with its id, extents and path), the player's tamer and partner through the character
// seam, the camera through the camera seam, the world hooks' portraits, the quest arrow, and 4 x 4 map
// pictures written into the interface folder (the UI fixture's folder).

#include "QuestWindowsTestSupport.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/cCharImage.h"

#include "support/TempDir.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/FakeWorldView.h"
#include "support/client/NpcTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMapContents;
class cMiniMap;
class cSmallMap;

namespace test {

struct sREGION_ROW
{
    int32_t x = 0;
    int32_t y = 0;
    const wchar_t* szName = L"";
};

// A map of the tables: its extents (the map list's), file (its pictures' name), name, area kind (-1: no
// area record) and regions.
struct sMAP_ROW
{
    uint32_t nMapID = 1;
    int32_t nWidth = 2000;
    int32_t nHeight = 2000;
    const char* szPath = "Data\\Map\\Test\\Field.nif";
    const wchar_t* szName = L"Field";
    int nAreaKind = 0;
    std::vector<sREGION_ROW> kRegions;
};

inline sMAP_ROW MapRow(uint32_t nMapID, int32_t nWidth, int32_t nHeight,
                      const char* szPath = "Data\\Map\\Test\\Field.nif", const wchar_t* szName = L"Field",
                      int nAreaKind = 0, std::vector<sREGION_ROW> kRegions = {})
{
    return sMAP_ROW{nMapID, nWidth, nHeight, szPath, szName, nAreaKind, std::move(kRegions)};
}

class MapWindowsTest : public QuestWindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The map list, the world-map table (areas of world 1) and the region table of the rows.
    void LoadMaps(const std::vector<sMAP_ROW>& kMaps);
    // The NPC table of the rows, each placed at its point on the map and created in the NPC manager.
    void LoadNpcs(const std::vector<npc_test::sNPC_ROW>& kRows, uint32_t nMapID,
                  const std::vector<std::pair<int, int>>& kPlaces);
    // The loaded map: id, world extents (a whole number of 100-unit cells) and path.
    void LoadTerrain(uint32_t nMapID, int32_t nWidth, int32_t nHeight, const char* szPath);
    // A 4 x 4 picture below the interface folder's map pictures, every texel the colour but the one at
    // (column, row), which is kMark.
    void WritePicture(const std::string& kName, uint32_t uColour = 0xFF204060u, int nColumn = -1, int nRow = -1,
                      uint32_t uMark = 0xFFFFFFFFu);
    void SetTamer(float x, float y) { m_kCharacters.kMyTamerPos = NiPoint3(x, y, 0.0f); }
    // The camera looks along (x, y).
    void LookAlong(float x, float y);
    cMiniMap* Mini() const;
    cSmallMap* OpenSmall();
    cSmallMap* Small() const;

    std::unique_ptr<ContentsSystem> m_pRegistry;
    CMapContents* m_pModel = nullptr;
    FakeCharacters m_kCharacters;
    FakeCameraView m_kCamera;
    FakeWorldHost m_kHooks{npc_test::QueuesNpcsAndItems};
    FakeWorldView m_kView;
    cCharImage m_akPortraits[3];
    npc_test::ScopedMapNpcs m_kPlacements;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcTable;
    CNpcMng m_kNpcs;
    CsMapListMng m_kMapList;
    CsWorldMapMng m_kWorldMap;
    CsMapRegionMng m_kRegions;
    CsGBTerrainRoot* m_pTerrain = nullptr;

private:
    TempDir m_kTables;
    CNpcMng* m_pSavedNpcs = nullptr;
    CsMapListMng* m_pSavedMapList = nullptr;
    CsWorldMapMng* m_pSavedWorldMap = nullptr;
    CsMapRegionMng* m_pSavedRegions = nullptr;
    cQuestArrow* m_pSavedArrow = nullptr;
};

} // namespace test

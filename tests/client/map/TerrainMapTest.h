#pragma once
// The fixture of the map-loading tests: a started world engine over the test renderer, a temporary
// current folder holding a map list ("Data\Bin\MapList.bin": map 1 is "Data\Map\A.nif", map 2
// "Data\Map\B.nif") and a region table for map 1, and maps saved there by the test map builder.

#include "MapTestSupport.h"

#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"

#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"

#include "support/TempDir.h"
#include "support/map/TestMapBuilder.h"

#include <string>

namespace map_test {

class TerrainMapTest : public MapTest
{
protected:
    static constexpr const char* MAP_A = "Data\\Map\\A.nif";
    static constexpr const char* MAP_B = "Data\\Map\\B.nif";

    TerrainMapTest();
    ~TerrainMapTest() override;

    // A depth-1 map whose path-obstacle block is empty (a loadable map).
    static test::TestMapBuilder LoadableMap(int32_t nDepth = 1);

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsMapListMng m_kList;
    CsMapRegionMng m_kRegions;
    CsGBTerrainMng m_kMng;

private:
    CsMapListMng* m_pSavedList = nullptr;
    CsMapRegionMng* m_pSavedRegions = nullptr;
};

} // namespace map_test

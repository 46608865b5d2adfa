// The demo installation's two maps through the real map loader: map 2 covers the square the demo servers
// use, its ground is textured by layers, the tamer's start is walkable ground for the movement grid and
// the path finder, the rock blocks both, the map has its light, and a portal on each map leads to the
// other.
#include "MapTestSupport.h"

#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainNode.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapPortalMng.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include "support/CriticalLogCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/install/DemoContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Writes the demo maps and tables into a temporary installation, loads the map list and portal
// tables from there, and publishes both through globals before the terrain manager starts. The
// tests load maps through ChangeMap and then inspect what the load left in g_pTerrainRoot and
// g_pPathEngine. Those globals describe the map loaded last, so the order of loads decides which
// map a check looks at. The destructor shuts the manager down while the tables are still
// published, then puts the earlier pointers back.
class DemoMapsTest : public map_test::MapTest
{
protected:
    DemoMapsTest()
    {
        // The files must exist before the two Load calls below, which read them by a path relative
        // to the installation folder.
        EXPECT_TRUE(demo::WriteDemoMaps(m_kDir.Path()));
        test::TableFileSet kTables;
        demo::AddDemoTables(kTables, "Data\\Bin\\English");
        kTables.WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kList.Load("Data\\Bin\\English", FT_FILE));
        EXPECT_TRUE(m_kPortals.Load("Data\\Bin\\English", FT_FILE));
        g_pMapListMng = &m_kList;
        g_pMapPortalMng = &m_kPortals;
        m_kMng.Init(m_pRenderer, 8, /*bShaderSupport=*/true, true);
    }
    ~DemoMapsTest() override
    {
        m_kMng.Shutdown();
        g_pMapListMng = m_pSavedList;
        g_pMapPortalMng = m_pSavedPortals;
        // These globals are set to fixed values, not restored, so a later test in the same process
        // starts from them whatever this one left behind.
        g_bMapChanged = false;
        g_nLoadMode = 0;
        g_bShaderSupport = false;
    }

    // Loads the map as the loading screen does, with the critical log it wrote on the way (the log's
    // capture works in a folder of its own; the map is read from the installation).
    bool ChangeMap(uint32_t nMap, std::string& strLog)
    {
        test::CriticalLogCapture kLog;
        // Has to follow the log capture: the scope entered last decides the current directory, and
        // the map's relative paths must resolve in the installation.
        test::ScopedCurrentDirectory kInstall(m_kDir.Path());
        const bool bLoaded = m_kMng.ChangeMap(static_cast<int32_t>(nMap));
        // The text is copied out while the capture still exists, and on failure too, so callers
        // can print it with the failed assertion.
        strLog = kLog.Text();
        return bLoaded;
    }

    // The portal object of the loaded map.
    static const CsGBObj_Portal* Portal(int32_t nObject)
    {
        const CsGBObject* pObject = g_pTerrainRoot->FindObject(nObject);
        // The type check guards the static_cast. A missing object and an object of another type
        // both give nullptr; a map must be loaded before the call, as g_pTerrainRoot is used
        // unchecked.
        return pObject != nullptr && pObject->GetType() == CsGBObject::PORTAL
                   ? static_cast<const CsGBObj_Portal*>(pObject)
                   : nullptr;
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes;
    CsMapListMng m_kList;
    CsMapPortalMng m_kPortals;
    // Declared after the two tables, so it is destroyed before them.
    CsGBTerrainMng m_kMng;

private:
    // The member initialisers run before the constructor's body, so these two hold the earlier
    // pointers, not the addresses of this fixture's own tables.
    CsMapListMng* m_pSavedList = g_pMapListMng;
    CsMapPortalMng* m_pSavedPortals = g_pMapPortalMng;
};

TEST_F(DemoMapsTest, MapTwoCoversTheServersSquareWithTheStartOnWalkableGround)
{
    std::string strLog;
    ASSERT_TRUE(ChangeMap(demo::kMapID, strLog)) << strLog;
    EXPECT_EQ(strLog, "") << "no missing side file, no damaged block";
    EXPECT_EQ(m_kBoxes.Count(), 0u);
    ASSERT_NE(g_pTerrainRoot, nullptr);
    EXPECT_EQ(g_pTerrainRoot->GetMapID(), static_cast<int32_t>(demo::kMapID));
    EXPECT_GE(g_pTerrainRoot->GetMapWidth(), static_cast<float>(demo::kAreaSize));
    EXPECT_GE(g_pTerrainRoot->GetMapHeight(), static_cast<float>(demo::kAreaSize));
    EXPECT_GT(g_pTerrainRoot->GetLightMng().GetLightCount(), 0) << "the map's own light";
    EXPECT_EQ(g_pTerrainRoot->GetLightMng().GetCharacterLights().size(), 1u) << "it shines on the characters too";
    // Two neighbouring leaves of row 0 are checked, columns 0 and 1, so texturing that reached
    // just the first leaf would fail.
    for (const auto& [nColumn, nRow] : {std::pair{0, 0}, std::pair{1, 0}}) {
        const CsGBTerrainLeaf* pLeaf = g_pTerrainRoot->GetRootNode().GetLeaf(nColumn, nRow);
        ASSERT_NE(pLeaf, nullptr);
        const auto* pTexturing = pLeaf->GetGeometry() != nullptr
                                     ? static_cast<const NiTexturingProperty*>(
                                           pLeaf->GetGeometry()->GetPropertyByType(NiProperty::TYPE_TEXTURING))
                                     : nullptr;
        ASSERT_NE(pTexturing, nullptr) << nColumn << "," << nRow;
        // The ground texture is looked up in shader map slot 0, not among the property's ordinary
        // maps.
        const NiTexturingProperty::ShaderMap* pLayer = pTexturing->GetShaderMap(0);
        ASSERT_NE(pLayer, nullptr) << "the ground layer";
        const auto* pTexture = NiTypeCastTo<NiSourceTexture>(pLayer->GetTexture());
        ASSERT_NE(pTexture, nullptr);
        // CStr can be null for an unset name, and building a std::string from null is undefined;
        // the empty text makes the next check fail cleanly instead.
        const std::string strFile = pTexture->GetFilename().CStr() != nullptr ? pTexture->GetFilename().CStr() : "";
        EXPECT_NE(strFile.find("Ground_"), std::string::npos) << strFile;
        // The name stored in the texture is relative to the installation, so it is joined to the
        // folder before the disk is asked.
        EXPECT_TRUE(std::filesystem::is_regular_file(m_kDir.Path() / strFile)) << strFile << " is in the installation";
    }

    const float fStart =
        g_pTerrainRoot->GetHeight(static_cast<float>(demo::kStartX), static_cast<float>(demo::kStartY));
    EXPECT_TRUE(std::isfinite(fStart));
    EXPECT_LT(std::fabs(fStart), 100.0f) << "gentle ground";
    // The movement grid and the path finder hold separate data about the same ground. Start and
    // rock are therefore asked of both, here and through g_pPathEngine below; a map blocked in
    // just one of them would fail.
    EXPECT_TRUE(g_pTerrainRoot->IsMovable(demo::kStartX, demo::kStartY)) << "the movement grid";
    for (const demo::Placed& kMonster : demo::kMonsters)
        EXPECT_TRUE(g_pTerrainRoot->IsMovable(static_cast<uint32_t>(kMonster.x), static_cast<uint32_t>(kMonster.y)));
    EXPECT_TRUE(g_pTerrainRoot->IsMovable(static_cast<uint32_t>(demo::kNpc.x), static_cast<uint32_t>(demo::kNpc.y)));
    EXPECT_FALSE(g_pTerrainRoot->IsMovable(demo::kRockX, demo::kRockY)) << "the rock's cells are blocked";

    ASSERT_NE(g_pPathEngine, nullptr);
    ASSERT_TRUE(g_pPathEngine->HasGround()) << "the map's ground file";
    // PlaceAgent comes first, because both position queries below are asked with the record it was
    // given.
    CsPath kRecord;
    ASSERT_NE(g_pPathEngine->PlaceAgent(kRecord, static_cast<float>(demo::kStartX), static_cast<float>(demo::kStartY)),
              nullptr);
    EXPECT_TRUE(g_pPathEngine->IsMovablePosition(kRecord, static_cast<float>(demo::kStartX),
                                                 static_cast<float>(demo::kStartY)));
    EXPECT_FALSE(
        g_pPathEngine->IsMovablePosition(kRecord, static_cast<float>(demo::kRockX), static_cast<float>(demo::kRockY)))
        << "the rock is a path obstacle";
    // The rock's object number is the one right after the portal's.
    EXPECT_NE(g_pTerrainRoot->FindObject(demo::kPortalObject + 1), nullptr) << "the rock";
}

TEST_F(DemoMapsTest, APortalOnEachMapLeadsToTheOther)
{
    // One direction of travel: the map to load, the portal object expected in it with its
    // position, and the map and point it should lead to.
    struct Case
    {
        uint32_t nMap;
        int32_t nObject;
        int32_t nX, nY;
        uint32_t nDestination;
        int32_t nToX, nToY;
    };
    // The second row mirrors the first: out from the first map to the second map's arrival point,
    // and back from there to the first map's start.
    for (const Case& c : {Case{demo::kMapID, demo::kPortalObject, demo::kPortalX, demo::kPortalY, demo::kSecondMapID,
                               demo::kSecondMapArrivalX, demo::kSecondMapArrivalY},
                          Case{demo::kSecondMapID, demo::kSecondPortalObject, demo::kSecondPortalX,
                               demo::kSecondPortalY, demo::kMapID, demo::kStartX, demo::kStartY}}) {
        std::string strLog;
        ASSERT_TRUE(ChangeMap(c.nMap, strLog)) << c.nMap << strLog;
        EXPECT_EQ(strLog, "") << c.nMap;
        const CsGBObj_Portal* pPortal = Portal(c.nObject);
        ASSERT_NE(pPortal, nullptr) << c.nMap;
        EXPECT_EQ(pPortal->m_nDestMapID, static_cast<int32_t>(c.nDestination));
        EXPECT_EQ(pPortal->m_nPortalID, demo::kPortalID);
        EXPECT_FLOAT_EQ(pPortal->m_vSrc.x, static_cast<float>(c.nX));
        EXPECT_FLOAT_EQ(pPortal->m_vSrc.y, static_cast<float>(c.nY));
        // The arrival point is kept in the portal's two general value fields, x in the first and y
        // in the second.
        EXPECT_FLOAT_EQ(pPortal->m_fValue1, static_cast<float>(c.nToX));
        EXPECT_FLOAT_EQ(pPortal->m_fValue2, static_cast<float>(c.nToY));
    }
    // Depends on the order of the cases: the loop ends with the second map loaded, so
    // g_pTerrainRoot answers for that map here.
    EXPECT_TRUE(g_pTerrainRoot->IsMovable(static_cast<uint32_t>(demo::kSecondMapArrivalX),
                                          static_cast<uint32_t>(demo::kSecondMapArrivalY)))
        << "the second map's arrival point";
    EXPECT_EQ(m_kBoxes.Count(), 0u) << "every portal object found its table row";
}

} // namespace

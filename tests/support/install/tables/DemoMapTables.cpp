// The demo world's map tables: the two maps of the map list joined by a portal each way, the NPC placed
// on map 2 (the world creates NPCs from this table, not from the server), the monsters' spawn points,
// a named region around the start, a light for the characters on each map and map 2's area of the world
// map (what the mini map and the small map show of it).
#include "support/install/DemoContent.h"
#include "support/install/tables/DemoTableFiles.h"

#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsWorldMapMng.h"

#include <vector>

namespace demo {

namespace {

using test::TableFileWriter;

CsMapListMng::sMAP Map(uint32_t id, const char* path, const wchar_t* name, uint16_t openIndex)
{
    CsMapListMng::sMAP map{};
    map.nMapId = static_cast<int32_t>(id);
    SetText(map.szCol2, "Demo");
    SetText(map.szMapPath, path);
    SetText(map.szName, name);
    SetText(map.szName2, name);
    map.nCol3 = kMapSide; // the ground's extents, across and up
    map.nCol4 = kMapSide;
    SetText(map.szBGM, "Demo.wav");
    map.nOpenIndex = openIndex;
    return map;
}

// A portal of the table: found by the map's portal object, it stands at (x, y) and leads to the
// destination map at (toX, toY).
CsMapPortalMng::sPORTAL Portal(uint32_t map, int32_t object, int32_t x, int32_t y, uint32_t destination, int32_t toX,
                               int32_t toY)
{
    CsMapPortalMng::sPORTAL portal{};
    portal.nPortalId = kPortalID;
    portal.nMapId = static_cast<int32_t>(map);
    portal.nCol3 = x; // the portal object's place
    portal.nCol4 = y;
    portal.nTriggerKey = static_cast<int32_t>(destination);
    portal.nCenterX = toX; // the destination the object shows
    portal.nCenterY = toY;
    portal.nRadius = kPortalRadius;
    portal.nObjectKey = object;
    portal.nPosX = toX; // where the move puts the player
    portal.nPosY = toY;
    return portal;
}

std::string PortalFile()
{
    TableFileWriter file;
    file.Count(2);
    file.Count(1).Record(
        Portal(kMapID, kPortalObject, kPortalX, kPortalY, kSecondMapID, kSecondMapArrivalX, kSecondMapArrivalY));
    file.Count(1).Record(
        Portal(kSecondMapID, kSecondPortalObject, kSecondPortalX, kSecondPortalY, kMapID, kStartX, kStartY));
    return file.Str();
}

CsMapMonsterMng::sINFO SpawnPoint(uint32_t map, uint32_t monster, int32_t x, int32_t y)
{
    CsMapMonsterMng::sINFO spawn{};
    spawn.nMapId = static_cast<int32_t>(map);
    spawn.nMonsterId = static_cast<int32_t>(monster);
    spawn.nX = x;
    spawn.nY = y;
    spawn.aCol4[0] = kSpawnRadius;
    spawn.aCol4[1] = 1;           // how many
    spawn.nSpawnKind = CsMapMonsterMng::kFixedSpawnKind;
    return spawn;
}

// "MapMonsterList.bin": the first kind at the two places the servers show on map 2, the second kind on
// the second map.
std::string MonsterListFile()
{
    TableFileWriter file;
    file.Count(2);
    file.U32(kMonsters[0].tableID).Count(1).U32(kMapID).Count(static_cast<int32_t>(std::size(kMonsters)));
    for (const Placed& monster : kMonsters)
        file.Record(SpawnPoint(kMapID, monster.tableID, monster.x, monster.y));
    file.U32(kSecondMonsterType).Count(1).U32(kSecondMapID).Count(1);
    file.Record(SpawnPoint(kSecondMapID, kSecondMonsterType, 2000, 2000));
    return file.Str();
}

// "MapRegion.bin": one named region on map 2, around the start, with the map's music; no zones that
// limit evolution, no buff regions.
std::string RegionFile()
{
    CsMapRegionMng::sREGION region{};
    region.nMapId = static_cast<int32_t>(kMapID);
    region.nCenterX = kStartX;
    region.nCenterY = kStartY;
    region.nRadius = kRegionRadius;
    SetText(region.szName, kRegionName);
    SetText(region.szName2, L"Where every tamer of the demo starts.");
    TableFileWriter file;
    file.Count(1).Count(1).Record(region);
    file.Count(0).Count(0);
    return file.Str();
}

// "MapCharLight.bin": one directional light for the characters of each map.
std::string CharLightFile()
{
    TableFileWriter file;
    file.Count(1).Count(2);
    for (uint32_t map : {kMapID, kSecondMapID}) {
        CsMapCharLightMng::sLIGHT light{};
        light.nMapId = static_cast<int32_t>(map);
        light.nSwitch1 = 1; // shines on characters
        light.nSwitch2 = 1; // the main light
        light.nType = CsMapCharLightMng::LIGHT_DIRECTIONAL;
        light.nSwitch3 = 1; // enabled
        const float common[CsMapCharLightMng::sLIGHT::kCommonCount] = {0.8f, 0.8f, 0.8f, 0.5f, 0.5f,
                                                                       0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
        std::copy(std::begin(common), std::end(common), light.afCommon);
        // Row major: from above and a little to the side.
        const float rotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 0.6f, -0.8f, 0.0f, 0.8f, 0.6f};
        std::copy(std::begin(rotation), std::end(rotation), light.afType);
        file.I32(light.nType).Record(light);
    }
    return file.Str();
}

// "WorldMap.bin": one world holding map 2's area, of the kind that shows the map's own mini image.
std::string WorldMapFile()
{
    constexpr uint16_t kWorldID = 1;
    CsWorldMapMng::sWORLD_INFO world{};
    world.nWorldId = kWorldID;
    SetText(world.szName, L"Demo");
    CsWorldMapMng::sAREA area{};
    area.nAreaId = static_cast<uint16_t>(kMapID);
    SetText(area.szName, L"Demo Meadow");
    area.nWorldId = kWorldID;
    area.nMiniMapMode = kMiniMapOrdinaryArea;
    std::copy(std::begin(kAreaBlur), std::end(kAreaBlur), area.afScale);
    return TableFileWriter().PlainSection(std::vector{world}).PlainSection(std::vector{area}).Str();
}

} // namespace

void AddDemoMapTables(test::TableFileSet& files, const std::string& bin)
{
    files.Add(bin + "\\MapList.bin", TableFileWriter()
                                         .PlainSection(std::vector{Map(kMapID, kMapPath, L"Demo Meadow", 1),
                                                                   Map(kSecondMapID, kSecondMapPath, L"Demo Hill", 2)})
                                         .Str());
    files.Add(bin + "\\MapPortal.bin", PortalFile());
    files.Add(bin + "\\MapNpc.bin",
              TableFileWriter()
                  .PlainSection(std::vector{CsMapNpcMng::sMAP_NPC{kNpc.tableID, kMapID, kNpc.x, kNpc.y, 0.0f}})
                  .Str());
    files.Add(bin + "\\MapMonsterList.bin", MonsterListFile());
    files.Add(bin + "\\MapRegion.bin", RegionFile());
    files.Add(bin + "\\MapCharLight.bin", CharLightFile());
    files.Add(bin + "\\WorldMap.bin", WorldMapFile());
}

} // namespace demo

#pragma once
// The map table group: the table-system entry that creates, loads and frees the eleven map sub-tables,
// each behind its own global. In creation order: map list, start points, portals, map monsters, map NPCs,
// regions, resurrection points, character lights, weather, table objects, map objects.
//
// Each sub-table has a use flag (1: create and load); the map monsters have a selector instead (0 off,
// 1 the workbook under load mode 2, 2 "MapMonsterList.bin" under load mode 2). Start-up sets them with
// SetStartUpUseFlags before the table system loads: the start-point and resurrection tables (workbook
// only) are then never created. A sub-table whose global is already set is left as it is.
//
// A failed load of any sub-table but the start points and resurrection points ends the group's load
// with false; the sub-tables created so far stay (Delete frees them).

#include <cstdint>

enum eMAP_TABLE : int {
    MAP_TABLE_LIST,          // CsMapListMng (g_pMapListMng)
    MAP_TABLE_START,         // CsMapStartMng (g_pMapStartMng)
    MAP_TABLE_PORTAL,        // CsMapPortalMng (g_pMapPortalMng)
    MAP_TABLE_MONSTER,       // CsMapMonsterMng (g_pMapMonsterMng): a selector, not a flag
    MAP_TABLE_NPC,           // CsMapNpcMng (g_pMapNpcMng)
    MAP_TABLE_REGION,        // CsMapRegionMng (g_pMapRegionMng)
    MAP_TABLE_RESURRECTION,  // CsMapResurrectionMng (g_pMapResurrectionMng)
    MAP_TABLE_CHAR_LIGHT,    // CsMapCharLightMng (g_pMapCharLightMng)
    MAP_TABLE_WEATHER,       // CsWeatherMng (g_pWeatherMng)
    MAP_TABLE_TABLE_OBJ,     // CsTableObjMng (g_pTableObjMng)
    MAP_TABLE_OBJECT,        // CsMapObjectMng (g_pMapObjectMng)
    MAP_TABLE_COUNT
};

class CsMapMng {
public:
    CsMapMng() = default;
    CsMapMng(const CsMapMng&) = delete;
    CsMapMng& operator=(const CsMapMng&) = delete;

    // Creates and loads the enabled sub-tables in order, in the load mode g_nFileTableType.
    bool Load(const char* szBinDir);
    bool Load(const char* szBinDir, int nMode);
    // For each sub-table in creation order whose global is set: Delete, destroy, global to null.
    void Delete();

    // The flag (or the monster selector) of a sub-table; 0 for an unknown one.
    static int32_t GetUseFlag(eMAP_TABLE eTable);
    static void SetUseFlag(eMAP_TABLE eTable, int32_t nValue);
    // What the application's start-up sets: start points and resurrection points 0, monster selector 2,
    // the others 1.
    static void SetStartUpUseFlags();
    // Every flag back to its value at program start (all 1, the selector too).
    static void ResetUseFlags();
};

extern CsMapMng* g_pMapMng;

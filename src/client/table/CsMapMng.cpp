#include "client/table/CsMapMng.h"

#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapObjectMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsMapResurrectionMng.h"
#include "client/table/CsMapStartMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTableObjMng.h"
#include "client/table/CsWeatherMng.h"

#include <array>
#include <iterator>

CsMapMng* g_pMapMng = nullptr;

namespace {

constexpr std::array<int32_t, MAP_TABLE_COUNT> kInitialFlags = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
constexpr std::array<int32_t, MAP_TABLE_COUNT> kStartUpFlags = {
    1, // map list
    0, // start points
    1, // portals
    CsMapMonsterMng::kSourceFile,
    1, // NPCs
    1, // regions
    0, // resurrection points
    1, // character lights
    1, // weather
    1, // table objects
    1, // map objects
};

std::array<int32_t, MAP_TABLE_COUNT> g_aMapUseFlag = kInitialFlags;

bool IsValidMapTable(eMAP_TABLE eTable)
{
    return eTable >= 0 && eTable < MAP_TABLE_COUNT;
}

// How the group creates, loads and frees one sub-table.
struct sMAP_TABLE_ROW {
    eMAP_TABLE eTable;
    bool bMustLoad;                                          // a failed load fails the group
    bool (*pfnExists)();
    bool (*pfnCreateAndLoad)(const char* szBinDir, int nMode);
    void (*pfnRelease)();
};

template <typename T, T*& Global> bool Exists()
{
    return Global != nullptr;
}

template <typename T, T*& Global> void Release()
{
    T* pManager = Global;
    Global = nullptr;
    pManager->Delete();
    delete pManager;
}

// Each manager is stored in its global before its load, so a failed one is still freed by Delete.
template <typename T, T*& Global> T& Create()
{
    Global = new T();
    return *Global;
}

bool LoadMapList(const char* szBinDir, int nMode) { return Create<CsMapListMng, g_pMapListMng>().Load(szBinDir, nMode); }
bool LoadStart(const char*, int nMode) { return Create<CsMapStartMng, g_pMapStartMng>().Load(nMode); }
bool LoadPortal(const char* szBinDir, int nMode) { return Create<CsMapPortalMng, g_pMapPortalMng>().Load(szBinDir, nMode); }
bool LoadMonster(const char* szBinDir, int nMode)
{
    return Create<CsMapMonsterMng, g_pMapMonsterMng>().Load(szBinDir, nMode, g_aMapUseFlag[MAP_TABLE_MONSTER]);
}
bool LoadNpc(const char* szBinDir, int nMode) { return Create<CsMapNpcMng, g_pMapNpcMng>().Load(szBinDir, nMode); }
bool LoadRegion(const char* szBinDir, int nMode) { return Create<CsMapRegionMng, g_pMapRegionMng>().Load(szBinDir, nMode); }
bool LoadResurrection(const char*, int nMode) { return Create<CsMapResurrectionMng, g_pMapResurrectionMng>().Load(nMode); }
bool LoadCharLight(const char* szBinDir, int nMode)
{
    return Create<CsMapCharLightMng, g_pMapCharLightMng>().Load(szBinDir, nMode);
}
bool LoadWeather(const char* szBinDir, int nMode) { return Create<CsWeatherMng, g_pWeatherMng>().Load(szBinDir, nMode); }
bool LoadTableObj(const char*, int nMode) { return Create<CsTableObjMng, g_pTableObjMng>().Load(nMode); }
bool LoadMapObject(const char* szBinDir, int nMode)
{
    return Create<CsMapObjectMng, g_pMapObjectMng>().Load(szBinDir, nMode);
}

template <typename T, T*& Global>
constexpr sMAP_TABLE_ROW Row(eMAP_TABLE eTable, bool bMustLoad, bool (*pfnLoad)(const char*, int))
{
    return { eTable, bMustLoad, &Exists<T, Global>, pfnLoad, &Release<T, Global> };
}

// The sub-tables in creation (and release) order.
constexpr sMAP_TABLE_ROW kMapTableRows[] = {
    Row<CsMapListMng, g_pMapListMng>(MAP_TABLE_LIST, true, &LoadMapList),
    Row<CsMapStartMng, g_pMapStartMng>(MAP_TABLE_START, false, &LoadStart),
    Row<CsMapPortalMng, g_pMapPortalMng>(MAP_TABLE_PORTAL, true, &LoadPortal),
    Row<CsMapMonsterMng, g_pMapMonsterMng>(MAP_TABLE_MONSTER, true, &LoadMonster),
    Row<CsMapNpcMng, g_pMapNpcMng>(MAP_TABLE_NPC, true, &LoadNpc),
    Row<CsMapRegionMng, g_pMapRegionMng>(MAP_TABLE_REGION, true, &LoadRegion),
    Row<CsMapResurrectionMng, g_pMapResurrectionMng>(MAP_TABLE_RESURRECTION, false, &LoadResurrection),
    Row<CsMapCharLightMng, g_pMapCharLightMng>(MAP_TABLE_CHAR_LIGHT, true, &LoadCharLight),
    Row<CsWeatherMng, g_pWeatherMng>(MAP_TABLE_WEATHER, true, &LoadWeather),
    Row<CsTableObjMng, g_pTableObjMng>(MAP_TABLE_TABLE_OBJ, true, &LoadTableObj),
    Row<CsMapObjectMng, g_pMapObjectMng>(MAP_TABLE_OBJECT, true, &LoadMapObject),
};
static_assert(std::size(kMapTableRows) == MAP_TABLE_COUNT);

constexpr bool RowsFollowEnum()
{
    for (size_t i = 0; i < std::size(kMapTableRows); ++i)
        if (kMapTableRows[i].eTable != static_cast<eMAP_TABLE>(i))
            return false;
    return true;
}
static_assert(RowsFollowEnum(), "kMapTableRows must list eMAP_TABLE in order");

} // namespace

bool CsMapMng::Load(const char* szBinDir)
{
    return Load(szBinDir, g_nFileTableType);
}

bool CsMapMng::Load(const char* szBinDir, int nMode)
{
    for (const sMAP_TABLE_ROW& kRow : kMapTableRows) {
        if (g_aMapUseFlag[kRow.eTable] == 0 || (kRow.eTable != MAP_TABLE_MONSTER && g_aMapUseFlag[kRow.eTable] != 1))
            continue;
        if (kRow.pfnExists()) // never replaced: that would leak the live one
            continue;
        if (!kRow.pfnCreateAndLoad(szBinDir, nMode) && kRow.bMustLoad)
            return false;
    }
    return true;
}

void CsMapMng::Delete()
{
    for (const sMAP_TABLE_ROW& kRow : kMapTableRows)
        if (kRow.pfnExists())
            kRow.pfnRelease();
}

int32_t CsMapMng::GetUseFlag(eMAP_TABLE eTable)
{
    return IsValidMapTable(eTable) ? g_aMapUseFlag[eTable] : 0;
}

void CsMapMng::SetUseFlag(eMAP_TABLE eTable, int32_t nValue)
{
    if (IsValidMapTable(eTable))
        g_aMapUseFlag[eTable] = nValue;
}

void CsMapMng::SetStartUpUseFlags()
{
    g_aMapUseFlag = kStartUpFlags;
}

void CsMapMng::ResetUseFlags()
{
    g_aMapUseFlag = kInitialFlags;
}

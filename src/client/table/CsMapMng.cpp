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

// A flag enables its table at 1; the monster selector at any value but 0.
bool IsEnabled(eMAP_TABLE eTable)
{
    return eTable == MAP_TABLE_MONSTER ? g_aMapUseFlag[eTable] != 0 : g_aMapUseFlag[eTable] == 1;
}

// How the group creates, loads and frees one sub-table.
struct sMAP_TABLE_ROW {
    eMAP_TABLE eTable;
    bool bMustLoad;                                          // a failed load fails the group
    bool (*pfnExists)();
    bool (*pfnCreateAndLoad)(const char* szBinDir, int nMode);
    void (*pfnRelease)();
};

// What a sub-table's Load takes: the folder and the mode, the mode alone (tables without a bin file),
// or the folder, the mode and the monster selector.
enum class eLOAD { FolderAndMode, Mode, MonsterSelector };

template <typename T, T*& Global> bool Exists()
{
    return Global != nullptr;
}

// The manager is stored in its global before its load, so a failed one is still freed by Delete.
template <typename T, T*& Global, eLOAD Load> bool CreateAndLoad(const char* szBinDir, int nMode)
{
    Global = new T();
    if constexpr (Load == eLOAD::FolderAndMode)
        return Global->Load(szBinDir, nMode);
    else if constexpr (Load == eLOAD::Mode)
        return Global->Load(nMode);
    else
        return Global->Load(szBinDir, nMode, g_aMapUseFlag[MAP_TABLE_MONSTER]);
}

template <typename T, T*& Global> void Release()
{
    T* pManager = Global;
    Global = nullptr;
    pManager->Delete();
    delete pManager;
}

template <typename T, T*& Global, eLOAD Load = eLOAD::FolderAndMode>
constexpr sMAP_TABLE_ROW Row(eMAP_TABLE eTable, bool bMustLoad)
{
    return { eTable, bMustLoad, &Exists<T, Global>, &CreateAndLoad<T, Global, Load>, &Release<T, Global> };
}

// The sub-tables in creation (and release) order.
constexpr sMAP_TABLE_ROW kMapTableRows[] = {
    Row<CsMapListMng, g_pMapListMng>(MAP_TABLE_LIST, true),
    Row<CsMapStartMng, g_pMapStartMng, eLOAD::Mode>(MAP_TABLE_START, false),
    Row<CsMapPortalMng, g_pMapPortalMng>(MAP_TABLE_PORTAL, true),
    Row<CsMapMonsterMng, g_pMapMonsterMng, eLOAD::MonsterSelector>(MAP_TABLE_MONSTER, true),
    Row<CsMapNpcMng, g_pMapNpcMng>(MAP_TABLE_NPC, true),
    Row<CsMapRegionMng, g_pMapRegionMng>(MAP_TABLE_REGION, true),
    Row<CsMapResurrectionMng, g_pMapResurrectionMng, eLOAD::Mode>(MAP_TABLE_RESURRECTION, false),
    Row<CsMapCharLightMng, g_pMapCharLightMng>(MAP_TABLE_CHAR_LIGHT, true),
    Row<CsWeatherMng, g_pWeatherMng>(MAP_TABLE_WEATHER, true),
    Row<CsTableObjMng, g_pTableObjMng, eLOAD::Mode>(MAP_TABLE_TABLE_OBJ, true),
    Row<CsMapObjectMng, g_pMapObjectMng>(MAP_TABLE_OBJECT, true),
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
        if (!IsEnabled(kRow.eTable) || kRow.pfnExists()) // a live manager is never replaced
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

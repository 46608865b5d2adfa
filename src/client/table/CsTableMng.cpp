/*
 * Decides which table managers are created, from which folder, and in what order they come and go.
 * Init and Delete pass the program's rows to InitTableRows and DeleteTableRows, which work on
 * whatever row list they are given. For each row, IsWanted combines the fixed flag kind in
 * kTableInfo with the current value in g_aUseFlag. Flags are consulted only at creation, so they
 * must be set before Init, and clearing one later does not release a manager.
 */
#include "client/table/CsTableMng.h"

#include "client/table/CsMapMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/TableMessage.h"
#include "client/table/TableRow.h"

#include <array>
#include <cstring>
#include <iterator>

int g_nFileTableType = FT_FILEPACK;
int g_nCountryCode = 0; // none until Init

namespace {

// The kind is fixed per table and says where the flag starts and who changes it; the changing
// value itself lives in g_aUseFlag.
enum class eUSE_FLAG : uint8_t {
    None,      // no flag: always created
    Off,       // starts at 0 and nothing sets it
    On,        // starts at 1
    StartUp,   // starts at 0; the application's start-up sets it to 1
    OnStartUp, // starts at 1; the start-up sets it to 1 again
};

struct sTABLE_INFO {
    eTABLE eTable;
    const char* szName;
    eUSE_FLAG eFlag;
};

constexpr sTABLE_INFO kTableInfo[] = {
    { TABLE_TRANSLATE, "CsTranslateMng", eUSE_FLAG::Off },
    { TABLE_PELKO, "CsPelkoMng", eUSE_FLAG::On },
    { TABLE_MONSTER, "CsMonsterMng", eUSE_FLAG::On },
    { TABLE_MAP, "CsMapMng", eUSE_FLAG::On },
    { TABLE_NPC, "CsNpcMng", eUSE_FLAG::On },
    { TABLE_QUEST, "CsQuestMng", eUSE_FLAG::On },
    { TABLE_ITEM, "CsItemMng", eUSE_FLAG::On },
    { TABLE_BASE, "CsBaseMng", eUSE_FLAG::On },
    { TABLE_SKILL, "CsSkillMng", eUSE_FLAG::On },
    { TABLE_NATURE, "CsNatureMng", eUSE_FLAG::On },
    { TABLE_CUID, "CsCuidMng", eUSE_FLAG::On },
    { TABLE_EVENT, "CsEventTableMng", eUSE_FLAG::On },
    { TABLE_ADD_EXP, "CsAddExpMng", eUSE_FLAG::StartUp },
    { TABLE_CASH_SHOP, "CsCashShopMng", eUSE_FLAG::StartUp },
    { TABLE_ACHIEVE, "CsAchieveMng", eUSE_FLAG::StartUp },
    { TABLE_SCENE_DATA, "CsSceneDataMng", eUSE_FLAG::StartUp },
    { TABLE_BUFF, "CsBuffMng", eUSE_FLAG::OnStartUp },
    { TABLE_SERVER_LINEUP, "CsServerLineUpMng", eUSE_FLAG::OnStartUp },
    { TABLE_GOTCHA, "CsGotchaMng", eUSE_FLAG::OnStartUp },
    { TABLE_EVOLUTION, "CsEvolutionMng", eUSE_FLAG::None },
    { TABLE_TALK, "CsTalkMng", eUSE_FLAG::None },
    { TABLE_TACTICS, "CsTacticsMng", eUSE_FLAG::None },
    { TABLE_WORLD_MAP, "CsWorldMapMng", eUSE_FLAG::None },
    { TABLE_TAMER, "CsTamerMng", eUSE_FLAG::None },
    { TABLE_HELP, "CsHelp", eUSE_FLAG::StartUp },
    { TABLE_MOVE_OBJECT, "CsMoveObjectMng", eUSE_FLAG::StartUp },
    { TABLE_REWARD, "CsRewardMng", eUSE_FLAG::On },
    { TABLE_ZAVO_VIRUZI, "CsZavoViruziMng", eUSE_FLAG::On },
    { TABLE_BATTLE, "CsBattleTableMng", eUSE_FLAG::On },
    { TABLE_SERVER_TRANSFER, "CsServerTransferMng", eUSE_FLAG::On },
    { TABLE_CHAR_CREATE, "CsCharCreateMng", eUSE_FLAG::On },
    { TABLE_UI_TEXT, "CsUITextMng", eUSE_FLAG::On },
    { TABLE_INFINITE_WAR, "CsInfiniteWarMng", eUSE_FLAG::On },
    { TABLE_PARCEL, "CsParcelMng", eUSE_FLAG::On },
    { TABLE_EXTRA_EVOLUTION, "CsExtraEvolutionMng", eUSE_FLAG::On },
};
// An eTABLE entry added without a row here stops the build.
static_assert(std::size(kTableInfo) == TABLE_COUNT);

// Compares each row's id with its position. The lookups below index kTableInfo directly by eTABLE,
// so a swapped pair of rows would give both tables the wrong name and flag kind.
constexpr bool InfoFollowsEnum()
{
    for (size_t i = 0; i < std::size(kTableInfo); ++i)
        if (kTableInfo[i].eTable != static_cast<eTABLE>(i))
            return false;
    return true;
}
static_assert(InfoFollowsEnum(), "kTableInfo must list eTABLE in order");

constexpr uint8_t InitialFlag(eUSE_FLAG eFlag)
{
    return (eFlag == eUSE_FLAG::Off || eFlag == eUSE_FLAG::StartUp) ? 0 : 1;
}

constexpr std::array<uint8_t, TABLE_COUNT> InitialFlags()
{
    std::array<uint8_t, TABLE_COUNT> aFlags{};
    for (const sTABLE_INFO& kInfo : kTableInfo)
        aFlags[kInfo.eTable] = InitialFlag(kInfo.eFlag);
    return aFlags;
}

// Constant-initialised: valid before any code runs.
std::array<uint8_t, TABLE_COUNT> g_aUseFlag = InitialFlags();

bool IsValidTable(eTABLE eTable)
{
    // The enum has int as its base, so a cast can carry in a negative number or TABLE_COUNT
    // itself; both are refused before they reach an array index.
    return eTable >= 0 && eTable < TABLE_COUNT;
}

// Whether Init creates the manager now: its flag is 1 (or it has none) and, for the server line-up,
// the country is one of the two that have it.
bool IsWanted(eTABLE eTable, int nCountryCode)
{
    // The flag must be exactly 1; a value of 2 counts as off. The table id must already be valid,
    // because it indexes kTableInfo here without a check.
    if (kTableInfo[eTable].eFlag != eUSE_FLAG::None && CsTableMng::GetUseFlag(eTable) != 1)
        return false;
    if (eTable == TABLE_SERVER_LINEUP && nCountryCode != 102 && nCountryCode != 104)
        return false;
    return true;
}

constexpr const char* kBinDirs[] = {
    "Data\\Bin\\Korea_Tr",  // 100
    "Data\\Bin\\Korea_Tr",  // 101 (the skill table alone reads Data\Bin\Korea_Org)
    "Data\\Bin\\English",   // 102
    "Data\\Bin\\Thailand",  // 103
    "Data\\Bin\\English_A", // 104
    "Data\\Bin\\Taiwan",    // 105
    "Data\\Bin\\HongKong",  // 106
};
constexpr int kFirstCountryCode = 100;

} // namespace

bool CsTableMng::Init(int nMode, int nCountryCode)
{
    return InitTableRows(GetTableRows(), nMode, nCountryCode);
}

void CsTableMng::Delete()
{
    DeleteTableRows(GetTableRows());
}

char* CsTableMng::GetBinDir(int nCountryCode, char* szDir)
{
    // Code 105 gives index 5, the Taiwan folder. The index is signed, so code 0 gives -100 and
    // fails the range test instead of wrapping to a large number.
    const int nIndex = nCountryCode - kFirstCountryCode;
    if (szDir != nullptr && nIndex >= 0 && nIndex < static_cast<int>(std::size(kBinDirs)))
        std::strcpy(szDir, kBinDirs[nIndex]); // each fits a 260-character buffer
    return szDir;
}

uint8_t CsTableMng::GetUseFlag(eTABLE eTable)
{
    if (!IsValidTable(eTable))
        return 0;
    // Tables without a flag answer before the array is looked at, so SetUseFlag(TABLE_TALK, 0)
    // stores a 0 that has no effect here.
    if (kTableInfo[eTable].eFlag == eUSE_FLAG::None)
        return 1;
    return g_aUseFlag[eTable];
}

void CsTableMng::SetUseFlag(eTABLE eTable, uint8_t nValue)
{
    if (!IsValidTable(eTable))
        return;
    g_aUseFlag[eTable] = nValue;
}

void CsTableMng::SetStartUpUseFlags()
{
    // Tables of kind Off and On are passed over, so a value set on them by hand survives this
    // call.
    for (const sTABLE_INFO& kInfo : kTableInfo)
        if (kInfo.eFlag == eUSE_FLAG::StartUp || kInfo.eFlag == eUSE_FLAG::OnStartUp)
            SetUseFlag(kInfo.eTable, 1);
    // The map group keeps its own flags for its sub-tables.
    CsMapMng::SetStartUpUseFlags();
}

void CsTableMng::ResetUseFlags()
{
    g_aUseFlag = InitialFlags();
    CsMapMng::ResetUseFlags();
}

const char* CsTableMng::GetTableName(eTABLE eTable)
{
    return IsValidTable(eTable) ? kTableInfo[eTable].szName : "";
}

bool InitTableRows(std::span<const sTABLE_ROW> kRows, int nMode, int nCountryCode)
{
    // Set before the loads below, because the one-argument CsTableBase::Load takes its mode from
    // g_nFileTableType. Both globals keep the new values even when this function then returns
    // false.
    g_nFileTableType = nMode;
    g_nCountryCode = nCountryCode;

    // This only informs the user; the load goes on in the mode that was asked for.
    if (nMode != FT_FILEPACK)
        ShowFileTableTypeNotPack();

    // The buffer starts zeroed because GetBinDir leaves it alone for an unknown country: an empty
    // string afterwards is the sign that no folder was found.
    char szBinDir[260] = {};
    CsTableMng::GetBinDir(nCountryCode, szBinDir);
    if (szBinDir[0] == '\0')
        return false; // no folder for this country: loading anything would read from the drive's root

    for (const sTABLE_ROW& kRow : kRows) {
        // The validity test has to come first, since IsWanted indexes arrays with the id. An
        // unwanted table is skipped and does not count as a failure.
        if (!IsValidTable(kRow.eTable) || !IsWanted(kRow.eTable, nCountryCode))
            continue;
        // This also lets a second Init continue after one that stopped early: managers that
        // already exist are passed over and creation resumes with those still absent.
        if (kRow.pfnExists()) // created before; never replaced (that would leak the live manager)
            continue;
        if (!kRow.pfnCreateAndLoad(szBinDir))
            return false;
    }
    return true;
}

void DeleteTableRows(std::span<const sTABLE_ROW> kRows)
{
    // The outer loop follows the release order, so the order of kRows does not matter here. Ids
    // with no row and managers that were not created are passed over, which makes this usable
    // after an Init that stopped halfway.
    for (eTABLE eTable : GetTableReleaseOrder())
        for (const sTABLE_ROW& kRow : kRows)
            if (kRow.eTable == eTable && kRow.pfnExists())
                kRow.pfnRelease();
}

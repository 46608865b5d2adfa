#pragma once
// The table system: creates and loads every game data table once at start-up (on the loader thread) and
// releases them at shutdown. The tables are read-only in between, so they are read without locks.
//
// Each table is one manager behind its own global pointer (null until created). `Init` walks the managers
// in a fixed order (eTABLE) and `Delete` in another; both orders live in CsTableMng_order.cpp, with one row
// per manager that this program has.

#include <cstdint>

// The load mode of every table (eFILE_TABLE_TYPE, CsTableBase.h) and the country code, set by Init.
extern int g_nFileTableType;
extern int g_nCountryCode;

// The managers in the order in which Init creates them.
enum eTABLE : int {
    TABLE_TRANSLATE,         // CsTranslateMng
    TABLE_PELKO,             // CsPelkoMng (creatures)
    TABLE_MONSTER,           // CsMonsterMng
    TABLE_MAP,               // CsMapMng (creates the map sub-tables)
    TABLE_NPC,               // CsNpcMng
    TABLE_QUEST,             // CsQuestMng
    TABLE_ITEM,              // CsItemMng
    TABLE_BASE,              // CsBaseMng
    TABLE_SKILL,             // CsSkillMng
    TABLE_NATURE,            // CsNatureMng
    TABLE_CUID,              // CsCuidMng (forbidden words)
    TABLE_EVENT,             // CsEventTableMng
    TABLE_ADD_EXP,           // CsAddExpMng
    TABLE_CASH_SHOP,         // CsCashShopMng
    TABLE_ACHIEVE,           // CsAchieveMng
    TABLE_SCENE_DATA,        // CsSceneDataMng
    TABLE_BUFF,              // CsBuffMng
    TABLE_SERVER_LINEUP,     // CsServerLineUpMng (only for country codes 102 and 104)
    TABLE_GOTCHA,            // CsGotchaMng
    TABLE_EVOLUTION,         // CsEvolutionMng
    TABLE_TALK,              // CsTalkMng
    TABLE_TACTICS,           // CsTacticsMng
    TABLE_WORLD_MAP,         // CsWorldMapMng
    TABLE_TAMER,             // CsTamerMng
    TABLE_HELP,              // CsHelp
    TABLE_MOVE_OBJECT,       // CsMoveObjectMng
    TABLE_REWARD,            // CsRewardMng
    TABLE_ZAVO_VIRUZI,       // CsZavoViruziMng (seal master)
    TABLE_BATTLE,            // CsBattleTableMng
    TABLE_SERVER_TRANSFER,   // CsServerTransferMng
    TABLE_CHAR_CREATE,       // CsCharCreateMng
    TABLE_UI_TEXT,           // CsUITextMng
    TABLE_INFINITE_WAR,      // CsInfiniteWarMng
    TABLE_PARCEL,            // CsParcelMng
    TABLE_EXTRA_EVOLUTION,   // CsExtraEvolutionMng
    TABLE_COUNT
};

class CsTableMng {
public:
    // Stores the mode and the country code, shows "FileTable Type not FT_FILEPACK" when the mode is not
    // FT_FILEPACK, then creates and loads each manager whose use flag is 1 and whose global is still null.
    // The first Load that fails makes Init return false at once: later managers are not created, the
    // ones already created stay. A country code outside 100-106 has no bin folder: false, nothing created.
    static bool Init(int nMode, int nCountryCode);

    // Releases every created manager (Delete, destroy, global to null) in the release order.
    static void Delete();

    // Copies the bin folder of the country code ("Data\Bin\Korea_Tr" ...) into the 260-character buffer
    // and returns it; a code outside 100-106 leaves the buffer as it was.
    static char* GetBinDir(int nCountryCode, char* szDir);

    // Use flags: a manager with a flag is created only while its flag is 1. Five managers have none and
    // are always created (evolution, talk, tactics, world map, tamer); their flag reads 1.
    static uint8_t GetUseFlag(eTABLE eTable);
    static void SetUseFlag(eTABLE eTable, uint8_t nValue);
    // Sets to 1 the flags that the application's start-up turns on before Init (added experience, cash
    // shop, achievements, scene data, buff, server line-up, gotcha, help, move objects).
    static void SetStartUpUseFlags();
    // Puts every flag back to its value at program start.
    static void ResetUseFlags();

    // The manager's class name, for messages and logs.
    static const char* GetTableName(eTABLE eTable);
};

#pragma once
// The records the game client's entry messages hand on: to the player-data port (the start records of
// the player's characters and the start lists) and to the UI contents as game-event payloads. An event
// payload lives on the firing handler's stack and is valid only while GameEventMng::FireEvent runs: a
// subscriber copies what it keeps.

#include "client/table/cItemData.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace net {

// The game events of the entry messages that the shell does not name (eGameEvent.h names 7 and 35).
enum eEnterEvent : int {
    GE_PORTAL_LOADING = 23,      // a portal move to another game server begins
    GE_WAREHOUSE_SLOTS = 50,     // WarehouseSlots
    GE_SHARE_STASH_SLOTS = 51,   // WarehouseSlots
    GE_WAREHOUSE_VALUE = 55,     // uint32_t
    GE_SHARE_STASH_VALUE = 56,   // uint32_t
    GE_CHANNEL_STATES = 114,     // sCHANNEL_STATES
    GE_CHANNEL = 115,            // uint32_t
    GE_CHANNEL_CHANGED = 121,    // none
    GE_ENCYCLOPEDIA_VALUE = 150, // sENCYCLOPEDIA_VALUE
    GE_PARTY_INFO = 170,         // sPARTY_INFO
    GE_HATCH_VALUES = 209,       // sHATCH_VALUES
    GE_TACTICS_FLAG = 220,       // sTACTICS_FLAG
    GE_MAP_CHANGED = 248,        // uint32_t, the current map id
    GE_MAIL_NOTICE = 283,        // sMAIL_NOTICE
    GE_UNION_STORE = 300,        // sUNION_STORE_INFO
    GE_NO_UNION_STORE = 302,     // none
    GE_TITLE = 308,              // the title id: uint32_t from 1003, int32_t from 15
    GE_ACHIEVE_VALUE = 310,      // uint32_t
    GE_QUEST_INFO = 338,         // none
    GE_PCBANG_END = 396,         // none
};

// The game events of the tamer and partner messages.
enum eTamerEvent : int {
    GE_HATCH_DONE = 33,          // none
    GE_ENCHANT_SUCCESS = 34,     // none
    GE_FLAG_INFO = 95,           // uint32_t[5]
    GE_FLAG_INFO_NONE = 96,      // none
    GE_KILL_NOTICE = 118,        // sSTATE_QUERY: the event fills the first word
    GE_QUEST_TEXTS = 127,        // sTEXT_PAIR
    GE_ENCHANT_VALUES = 154,     // sENCHANT_VALUES
    GE_HIT_ATTACHED = 156,       // int32_t[2]: model id, hit kind
    GE_HATCH_OUT = 157,          // sHATCH_OUT
    GE_HATCH_RESULT = 210,       // int32_t
    GE_TACTICS_GRADE = 211,      // int32_t: the grade, or -1
    GE_CARD = 228,               // sCARD_VALUE
    GE_RIDE_LISTS = 227,         // sRIDE_LISTS
    GE_RIDE_VALUE = 229,         // sSEAL_CHANGED {0, the seal leader's card id}
    GE_COMMAND_TEXT = 283,       // sMAIL_NOTICE (text a, b, text c, 1)
    GE_CONDITION_TEXT = 295,     // std::wstring
    GE_ACHIEVE_CHECK = 311,      // uint32_t[3]
    GE_VALUE_315 = 315,          // uint32_t[3]
    GE_VALUE_316 = 316,          // uint32_t
    GE_VALUE_317 = 317,          // uint32_t
    GE_ARCHIVE_POSITION = 372,   // float[2]: the own tamer's x, y
    GE_PARTNER_DELETED = 374,    // none
    GE_INFINITE_WAR_STATE = 351, // sINFINITE_WAR_STATE
    GE_INFINITE_WAR_TIME = 352,  // sINFINITE_WAR_TIME
    GE_INFINITE_WAR_VALUE = 353, // sINFINITE_WAR_VALUE
    GE_INFINITE_WAR_END = 354,   // uint8_t (carries nothing)
    GE_INFINITE_WAR_RANK = 355,  // sINFINITE_WAR_RESULT
    GE_INFINITE_WAR_REWARD = 356, // sINFINITE_WAR_REWARD
    GE_INFINITE_WAR_RANK_END = 357, // sINFINITE_WAR_RESULT
};

} // namespace net

// The partner's enchant-stat record (CPelko::GetEnchantStat), in the enchant block's order without its
// two fillers.
struct sENCHANT_STAT
{
    uint16_t nKind = 0;
    uint16_t nAttack = 0;
    uint16_t nBlock = 0;
    uint16_t nCritical = 0;
    uint16_t nValue5 = 0;
    uint16_t nEvasion = 0;
    uint16_t nValue7 = 0;
    uint16_t nValue8 = 0;
    uint16_t nValue9 = 0;
    uint16_t nValue10 = 0;
    uint16_t nValue12 = 0;

    bool operator==(const sENCHANT_STAT&) const = default;
};

// Event 154: the partner's model and four enchant values after an enchant.
struct sENCHANT_VALUES
{
    uint32_t nModelID = 0;
    uint16_t nValue8 = 0;
    uint16_t nValue9 = 0;
    uint16_t nValue10 = 0;
    uint16_t nValue12 = 0;
};

// Event 157: a hatched partner's evolution data (the slots in their 14-byte form).
struct sHATCH_OUT
{
    uint32_t nBaseEvoUnit = 0;
    uint16_t nScale = 0;
    uint8_t aEvoSlot[17][14] = {};
    int32_t nAllForms = 0; // not 0: every form of the tree counts as opened (a hatched partner: 0)
};

// Event 228.
struct sCARD_VALUE
{
    uint16_t nValue = 0;
    uint8_t nValue2 = 0;
};

// Event 127.
struct sTEXT_PAIR
{
    std::wstring strFirst;
    std::wstring strSecond;
};

// Event 227: the two ride lists.
struct sRIDE_LISTS
{
    struct sFIRST
    {
        int16_t nA = 0;
        uint32_t nB = 0;
        int16_t nC = 0;
    };
    struct sSECOND
    {
        int16_t nA = 0;
        uint8_t nB = 0;
    };
    std::list<sFIRST> listFirst;
    std::list<sSECOND> listSecond;
};

// One row of the raid-rank window.
struct sRAID_RANK_ROW
{
    uint32_t nRank = 0;
    char szTamerName[32] = {}; // code page 949, cut on a whole character
    char szGuildName[32] = {};
    uint32_t nValue = 0;
    bool bDefaultColor = true; // the window's own colour; else aColor (RGB)
    float aColor[3] = {};
};

// One of the player's own characters as the initial game data carries it, in the start record's order.
// The player's tamer fills only the type key, the name, experience, level and eight stats; a partner
// and a mercenary fill every field but the extra byte, which only a partner in entry mode 2 has.
struct sStartCharacterEntry
{
    static constexpr int kNameUnits = 32;  // the record holds 32 units and a zero
    static constexpr int kStatCount = 18;  // int32 values; a stat's position is its byte offset (index × 4)
    static constexpr int kEnchantCount = 12; // enchant block positions 2 to 13
    static constexpr int kEvoSlotCount = 17; // slot 0 is never written; slots 1 to 16 are
    static constexpr int kEvoSlotSize = 14;
    static constexpr int kEntryCount = 17;

    struct sENTRY
    {
        uint8_t nKey = 0;
        uint32_t aValue[4] = {};
    };

    uint32_t nType = 0; // the cType key
    std::wstring strName;
    uint8_t nExtraByte = 0;
    uint8_t nByteC = 0;
    float fScale = 0.0f;
    uint64_t nExp = 0; // already scaled (ScaleExperience)
    uint16_t nLevel = 0;
    int32_t aStat[kStatCount] = {};
    uint32_t nBaseEvoUnitIDX = 0;
    uint8_t nEvoSlotCount = 0; // slots 1 to count hold data
    uint8_t aEvoSlot[kEvoSlotCount][kEvoSlotSize] = {};
    uint16_t nEnchantKind = 0;
    uint16_t aEnchant[kEnchantCount] = {};
    uint16_t aThreeWords[3] = {};
    uint16_t aTenWords[10] = {}; // the first ten 16-bit values of the record's thirty words
    uint16_t nWordF = 0;
    uint32_t aGroupA[3] = {}; // the partner record's two optional 12-byte groups (1038, 3955)
    uint32_t aGroupB[3] = {};
    uint8_t nEntryCount = 0;
    sENTRY aEntry[kEntryCount] = {};
};

// One entry of the start lists 1 and 2.
struct sSTART_LIST_ENTRY
{
    uint16_t nValue1 = 0;
    uint16_t nValue2 = 0;
    uint32_t nValue3 = 0;
    uint32_t nValue4 = 0;
};

// Slot index to slot record of a warehouse (events 50 and 51).
using WarehouseSlots = std::map<int32_t, cItemData>;

// The channel states (event 114): index 0 to 31, 255 where the server named none.
struct sCHANNEL_STATES
{
    static constexpr int kCount = 32;
    uint32_t nValue = 0;
    uint8_t aState[kCount];
};

// A member of the player's party (the party contents' member record).
struct sPARTY_MEMBER
{
    uint8_t nKey = 0; // the slot
    uint32_t nValueD = 0;
    uint32_t nValueE = 0;
    uint16_t nValueF = 0;
    uint32_t nTamerType = 0;
    uint16_t nTamerValue = 0;
    std::wstring strTamerName;
    uint16_t nValueG = 0;
    uint32_t nSecondType = 0;
    uint16_t nSecondValue = 0;
    std::wstring strSecondName;
};

// The party as the initial game data carries it (event 170).
struct sPARTY_INFO
{
    static constexpr int32_t kNoOwnKey = -1;

    uint32_t nPartyID = 0; // 0: no party
    uint8_t nValue1 = 0;
    uint8_t nValue2 = 0;
    uint8_t nValue3 = 0;
    uint32_t nValue4 = 0;
    std::list<sPARTY_MEMBER> listMember; // in the order received
    int32_t nOwnKey = kNoOwnKey;         // the key of the member whose name is the player's tamer's
};

// Event 209: the five hatching values of the initial game data, second and third swapped.
struct sHATCH_VALUES
{
    uint32_t aValue[5] = {};
};

// Event 220.
struct sTACTICS_FLAG
{
    uint32_t nFlag = 0; // 1 when the received flag byte was 1, else 0
    uint32_t nValue = 0;
};

// Event 150.
struct sENCYCLOPEDIA_VALUE
{
    uint32_t nValue = 0;
    uint32_t nSet = 0; // 1 when the value is not 0
};

// Event 300: the player's consignment store.
struct sUNION_STORE_INFO
{
    uint32_t nPresent = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    uint32_t nValueA = 0;
    uint32_t nValueB = 0;
};

// Event 283: a mail arrived.
struct sMAIL_NOTICE
{
    std::wstring strSender;
    uint32_t nValue = 0;
    std::wstring strText;
    uint32_t nFlag = 0;
};

// One boss of the boss-gate warning list.
struct sBOSS_ENTRY
{
    uint32_t nBossID = 0;
    uint8_t nFlag = 0;
    uint32_t nValue = 0;
    uint8_t nCount = 0; // 0: the boss is out
};

// ---- the infinite war (events 351 to 357), in the wire fields' order ----
struct sINFINITE_WAR_STATE
{
    uint32_t nValue1 = 0;
    uint8_t nFlag = 0;
    uint32_t nValue2 = 0;
    uint16_t nValue3 = 0;
    uint16_t nValue4 = 0;
    uint32_t nWarID = 0;
};

struct sINFINITE_WAR_TIME
{
    uint8_t nValue = 0;
    uint32_t nWarID = 0;
    uint32_t nTimeMs = 0;
};

struct sINFINITE_WAR_VALUE
{
    uint8_t nValue = 0;
    uint32_t nValue2 = 0;
};

struct sINFINITE_WAR_RESULT
{
    uint8_t nResult = 0;
    uint64_t nTime = 0; // a server time
    uint32_t nValue = 0;
};

// A reward entry the rank reward takes out of an inventory slot (also sent with 4131).
struct sINFINITE_WAR_TAKEN
{
    uint16_t nSlot = 0;
    uint16_t nCount = 0;
    uint32_t nItemID = 0;
};

// An item the rank reward puts into an inventory slot.
struct sINFINITE_WAR_GIVEN
{
    uint16_t nSlot = 0;
    uint32_t nItemID = 0;
};

struct sINFINITE_WAR_REWARD
{
    uint8_t nResult = 0;
    uint32_t nValue = 0;
    std::vector<sINFINITE_WAR_TAKEN> listTaken;
    std::vector<sINFINITE_WAR_GIVEN> listGiven;
};

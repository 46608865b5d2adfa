#pragma once
// The game events and payload records of the partner care, seal, encyclopedia, evolution store, data
// trade, new cash shop, card event and hatch mini-game messages. Payloads live on the firing handler's
// stack and are valid only while GameEventMng::FireEvent runs, with one exception: the partner records
// of the care slot list (events 376 and 377) are shared with the archive content, which keeps the ones
// it takes; the handler drops only its own hold on them.

#include "client/network/GamePayloads.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {

enum eCareEvent : int {
    GE_CARD_EVENT_REWARD = 68,      // sCARD_EVENT_REWARD
    GE_CARD_EVENT_RESULT = 69,      // int32_t
    GE_DATA_TRADE_SIZE = 72,        // ContentsStream
    GE_DATA_TRADE_ENCHANT = 73,     // ContentsStream
    GE_DATA_TRADE_EVOLUTION = 74,   // ContentsStream
    GE_ITEM_REWARD = 145,           // sITEM_REWARD_NOTE
    GE_ENCYCLOPEDIA_ENTRY = 149,    // sENCYCLOPEDIA_ENTRY
    GE_ENCYCLOPEDIA_OPENED = 153,   // none
    GE_ENCYCLOPEDIA_OPTION = 155,   // uint32_t option index
    GE_ENCYCLOPEDIA_REWARD = 158,   // uint32_t entry id
    GE_ENCYCLOPEDIA_ASK = 163,      // uint8_t: 0 when fired; a content that sets it stops the handler
    GE_INCUBATOR_START = 215,       // sINCUBATOR_START
    GE_INCUBATOR_STEP = 216,        // sINCUBATOR_STEP
    GE_INCUBATOR_TIMEOUT = 217,     // uint16_t
    GE_INCUBATOR_RESULT = 218,      // sINCUBATOR_RESULT
    GE_INCUBATOR_END = 219,         // uint8_t
    GE_SEAL_CHANGED = 229,          // sSEAL_CHANGED
    GE_CARE_SLOT_LIST = 376,        // sCARE_SLOT_LIST
    GE_CARE_SLOT_LIST_DONE = 377,   // sCARE_SLOT_LIST (the same list, after request 3 completed)
    GE_CARE_SLOT_COUNT = 379,       // uint32_t open slot count
    GE_STORAGE_ORDERS = 380,        // StorageOrders
    GE_STORAGE_COST = 381,          // uint32_t[3]: first, second, cost
    GE_STORAGE_SWAP = 382,          // sSTORAGE_SWAP
    GE_TACTICS_3231 = 383,          // sTACTICS_PAIR
    GE_TACTICS_3227 = 384,          // uint32_t[2]: the byte widened, the value
    GE_TACTICS_3229 = 385,          // uint32_t: the byte widened
    GE_CASHSHOP_3403 = 401,         // sCASHSHOP_ANSWER
    GE_CASHSHOP_3401 = 404,         // sCASHSHOP_RESULT
    GE_CASHSHOP_3413 = 406,         // sCASHSHOP_LISTS
    GE_CASHSHOP_3404 = 407,         // uint32_t[3]
    GE_CASHSHOP_3412 = 408,         // sCASHSHOP_LIST
    GE_EVOLUTION_STORE = 414,       // none
    GE_SPIRIT = 415,                // none
};

} // namespace net

// Events 376 and 377: the care slot list.
struct sCARE_SLOT_LIST
{
    static constexpr uint32_t kFullList = 0;

    uint32_t nOpenSlots = 0; // a full list only
    int32_t nSlotCount = 0;  // the base table's care slot count
    std::map<uint32_t, int32_t> mapPositions; // position key (1000 + slot) to its order 0 to 2 (a full list only)
    uint32_t nListKind = 0;
    // Slot to partner record (the first record of a slot). The content keeps what it takes.
    std::map<uint32_t, std::shared_ptr<sStartCharacterEntry>> mapRecords;
};

// Event 380: order (0 to 2) to its entry.
struct sSTORAGE_ORDER
{
    int32_t nOrder = 0;
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    uint32_t nThird = 0;
};
using StorageOrders = std::map<int32_t, sSTORAGE_ORDER>;

// Event 382.
struct sSTORAGE_SWAP
{
    uint16_t nType = 3243;
    uint32_t nFirstPosition = 0;
    uint32_t nSecondPosition = 0;
};

// Event 383.
struct sTACTICS_PAIR
{
    int32_t nFirst = 0;
    uint32_t nSecond = 0;
};

// Event 68.
struct sCARD_EVENT_REWARD
{
    uint32_t nItemID = 0;
    uint32_t nCount = 0;
};

// Event 145: what the item reward window asked for.
struct sITEM_REWARD_NOTE
{
    int32_t nKind = 3;
    int32_t nSecond = 0;
    int32_t nFirst = 0;
    uint8_t nAll = 0; // 1: every marked reward
};

// Event 149: one encyclopedia entry.
struct sENCYCLOPEDIA_ENTRY
{
    uint32_t nEntryID = 0;
    uint16_t nValue = 0;
    uint8_t nZero = 0;
    uint8_t aFlag[8] = {};
    uint16_t aValue[4] = {};
    uint16_t nValue2 = 0;
    uint8_t nValue3 = 0;
};

// Event 229.
struct sSEAL_CHANGED
{
    uint32_t nFirst = 0;
    uint16_t nSecond = 0;
};

// Events 215, 216 and 218.
struct sINCUBATOR_START
{
    uint16_t nValue = 0;
    uint8_t nFirst = 0;
};
struct sINCUBATOR_STEP
{
    uint8_t nFlag = 0;
    uint16_t nStep = 0;
    uint16_t nValue = 0;
};
struct sINCUBATOR_RESULT
{
    uint8_t nResult = 0;
    uint16_t nValue = 0;
};

// Event 401.
struct sCASHSHOP_ANSWER
{
    uint16_t nType = 3403;
    uint16_t nResult = 0; // 0 success, else a message-table code
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    std::wstring strText;
    uint32_t nThird = 0;
};

// Event 404.
struct sCASHSHOP_RESULT
{
    int32_t nResult = 0;
    uint32_t nSecond = 0;
};

// Event 406.
struct sCASHSHOP_LISTS
{
    uint16_t nType = 3413;
    uint16_t nResult = 0;
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    int8_t nFirstCount = 0;
    std::vector<uint32_t> listFirst;
    int8_t nSecondCount = 0;
    std::vector<uint32_t> listSecond;
};

// Event 408.
struct sCASHSHOP_LIST
{
    int16_t nValue = 0;
    std::vector<uint32_t> listValue;
};

#pragma once
// The game events and payload records of the player-to-player trade messages, for the trade content.
// Payloads live on the firing handler's stack and are valid only while GameEventMng::FireEvent runs.

#include "client/table/cItemData.h"

#include <cstdint>

namespace net {

enum eTradeEvent : int {
    GE_TRADE_RESULT = 106,   // sTRADE_RESULT (code 0: the trade started)
    GE_TRADE_REQUEST = 107,  // sTRADE_RESULT with code 0: the requester
    GE_TRADE_ITEM = 108,     // sTRADE_ITEM
    GE_TRADE_REMOVED = 109,  // sTRADE_REMOVED
    GE_TRADE_MONEY = 110,    // sTRADE_MONEY
    GE_TRADE_LOCK = 111,     // sTRADE_LOCK
    GE_TRADE_ACCEPTED = 112, // sTRADE_RESULT with code 0
    GE_TRADE_DONE = 113,     // int32_t 0
};

struct sTRADE_RESULT
{
    int32_t nCode = 0;
    uint16_t nTamerID = 0;
};

struct sTRADE_ITEM
{
    int32_t nCode = 0;
    uint16_t nTamerID = 0;
    cItemData kItem{};
    uint8_t nSlot = 0;
    uint16_t nCount = 0;
};

struct sTRADE_REMOVED
{
    int32_t nCode = 0;
    uint16_t nTamerID = 0;
    uint8_t nSlot = 0;
};

struct sTRADE_MONEY
{
    int32_t nCode = 0;
    uint16_t nTamerID = 0;
    uint32_t nMoney = 0;
};

struct sTRADE_LOCK
{
    int32_t nCode = 0;
    uint16_t nTamerID = 0;
    uint8_t nLocked = 0; // 1 locked, 0 unlocked
};

} // namespace net

#pragma once
// The game events and payload records of the item, money, NPC store and cash storage messages. Payloads
// live on the firing handler's stack and are valid only while GameEventMng::FireEvent runs: a subscriber
// copies what it keeps.

#include "client/table/cItemData.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A capsule machine's draw as the server answers it (3957): the capsule window keeps the values.
struct sGOTCHA_RESULT
{
    uint32_t nMode = 0;       // 0 the prize is played, 1 shown at once, other modes carry no prize
    uint32_t nItemIndex = 0;  // the prize (modes 0 and 1)
    float fValue = 0.0f;      // modes 0 and 1
    uint32_t nValue2 = 0;     // modes 0 and 1
    uint32_t nCountSum = 0;   // the sum of the prize counts the answer listed
    float fValue3 = 0.0f;
    uint32_t nLast = 0;       // the answer's last value
};

namespace net {

enum eItemEvent : int {
    GE_ITEM_LETTER = 196,        // sITEM_LETTER
    GE_STORE_INFO = 29,          // sSTORE_INFO
    GE_EGG_SELL_OPENED = 32,     // none
    GE_SLOT_TIME_OUT = 62,       // uint32_t[2]: 0 the warehouse, 1 the shared warehouse; the index
    GE_STORE_BUY = 87,           // sSTORE_BUY
    GE_STORE_SELL = 88,          // sSTORE_SELL
    GE_STORE_ITEMS = 90,         // std::vector<cItemData>
    GE_CONSIGN_RESULT = 92,      // sCONSIGN_RESULT
    GE_CONSIGN_VALUE = 93,       // uint32_t
    GE_EGG_SCAN_ENTRY = 146,     // sEGG_SCAN_ENTRY
    GE_EGG_SCAN_BEGIN = 147,     // none
    GE_EGG_SOLD = 148,           // sEGG_SOLD
    GE_RELOCATE_RESULT = 336,    // uint32_t
    GE_EGG_HATCHED = 386,        // uint32_t (0)
    GE_CASH_STORAGE = 397,       // std::vector<cItemData>
    GE_CASH_SHOP_VALUES = 399,   // sCASH_SHOP_VALUES
};

// A slot the server describes field by field: all 60 bytes cleared, the item word from the id and the
// count, byte 4 the rate, byte 5 the flag, and the time in the remaining-time word (byte 52) or, with
// bExpiry, in the expiry word (byte 56).
inline cItemData MakeItemSlot(uint32_t nItemID, uint32_t nCount, uint8_t nRate, uint8_t nFlag, uint32_t nTime,
                              bool bExpiry)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nRate = nRate;
    kItem.m_nRenewal = nFlag;
    (bExpiry ? kItem.m_nEndTime : kItem.m_nUsePeriod) = static_cast<int32_t>(nTime);
    return kItem;
}

// A money amount as messages print it ("[money]"): its tera, mega and bit parts, in that order.
using MoneyParts = std::array<int32_t, 3>;
inline MoneyParts SplitMoney(uint64_t nAmount)
{
    return {static_cast<int32_t>(nAmount / 1000000), static_cast<int32_t>(nAmount % 1000000 / 1000),
            static_cast<int32_t>(nAmount % 1000)};
}

// Event 87: the money after an NPC store purchase and the slots the purchase filled.
struct sSTORE_BUY
{
    struct sENTRY
    {
        uint8_t nIndex = 0;
        uint32_t nItemID = 0;
        int16_t nCount = 0;
        uint8_t nA = 0;
        uint8_t nB = 0;
    };
    uint64_t nMoney = 0;
    std::vector<sENTRY> kEntries;
};

// Event 88: the money after an NPC store sale and the slots the sale changed.
struct sSTORE_SELL
{
    struct sENTRY
    {
        uint8_t nIndex = 0;
        uint32_t nItemID = 0;
        int16_t nCount = 0;
    };
    uint64_t nMoney = 0;
    std::vector<sENTRY> kEntries;
};

// Event 92: a consigned store's result: the money and the slots it changed.
struct sCONSIGN_RESULT
{
    struct sENTRY
    {
        uint8_t nFirst = 0;
        uint32_t nItemID = 0;
        int16_t nCount = 0;
        uint8_t aBytes[3] = {};
        std::array<uint16_t, 8> aOptionKinds{};
        std::array<uint16_t, 8> aOptionValues{};
        uint32_t nLast = 0;
    };
    uint64_t nMoney = 0;
    std::vector<sENTRY> kEntries;
};

// Event 29: a store's values in the order its content reads them, and its pairs.
struct sSTORE_INFO
{
    uint32_t nA = 0;
    uint32_t nE = 0;
    uint32_t nB = 0;
    uint32_t nC = 0;
    uint64_t nD = 0;
    uint32_t nF = 0;
    std::vector<std::pair<uint32_t, uint32_t>> kPairs;
};

// Event 399: the cash shop's values in their wire order.
struct sCASH_SHOP_VALUES
{
    uint32_t nA = 0;
    uint32_t nB = 0;
    uint16_t nC = 0;
    uint8_t nD = 0;
    uint8_t nE = 0;
    uint32_t nF = 0;
    uint32_t nG = 0;
    uint8_t nH = 0;
    uint32_t nI = 0;
    uint32_t nJ = 0;
};

// Event 146: one egg the scan found.
struct sEGG_SCAN_ENTRY
{
    uint32_t nItemID = 0;
    uint8_t nRate = 0;
    int16_t nCount = 0;
    uint32_t nOne = 1;
    uint32_t nTime = 0;
};

// Event 148: an egg sale's value and the money after it.
struct sEGG_SOLD
{
    uint32_t nA = 0;
    uint64_t nMoney = 0;
};

// Event 196: an item letter: a value, the item, a text and its lines.
struct sITEM_LETTER
{
    uint16_t nValue = 0;
    uint32_t nItemWord = 0; // the item word (id and count)
    uint8_t nRate = 0;
    std::wstring strText;
    std::vector<std::pair<uint8_t, std::wstring>> kLines; // (kind, text)
};

} // namespace net

// What the accessory window (type 136) keeps of an accessory: the kept word (3969 only), the inventory
// position, the rate and flag bytes and the option kinds and values.
struct sACCESSORY_VALUES
{
    uint32_t nKept = 0;
    uint16_t nPosition = 0;
    uint8_t nRate = 0;
    uint8_t nFlag = 0;
    std::array<uint16_t, 8> aOptionKinds{};
    std::array<uint16_t, 8> aOptionValues{};
};

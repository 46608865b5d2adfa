#pragma once
// The personal shop and consignment shop messages: one entry of a shop offer as it travels, and the
// game events and payload records for the two shop contents. Payloads live on the firing handler's
// stack and are valid only while GameEventMng::FireEvent runs.

#include "client/table/cItemData.h"

#include <cstddef>
#include <cstdint>

namespace net {

enum eShopEvent : int {
    GE_SHOP_ITEM = 288,        // sSHOP_LISTED
    GE_SHOP_SLOT = 289,        // sSHOP_SLOT
    GE_SHOP_DONE = 290,        // int32_t 1
    GE_SHOP_OPENED = 292,      // int32_t owner (0 for the own shop)
    GE_SHOP_OWNER_NAME = 293,  // std::wstring
    GE_SHOP_TITLE = 294,       // std::wstring
    GE_UNION_ITEM = 298,       // cItemData
    GE_UNION_MONEY = 299,      // int32_t[2]
    GE_UNION_OPENED = 301,     // int32_t owner
    GE_UNION_ENDED = 302,      // none
    GE_UNION_REFRESH = 304,    // none
};

// An item shown in a shop with its price.
struct sSHOP_LISTED
{
    cItemData kItem{};
    int64_t nPrice = 0;
};

// A shop slot changed: zero-based slot and the count left.
struct sSHOP_SLOT
{
    int32_t nSlot = 0;
    int32_t nCount = 0;
};

} // namespace net

// One entry of a shop offer, sent raw (little-endian) as a block of entries.
struct sSHOP_ITEM
{
    cItemData kItem;      // 0
    uint8_t aZero60[4];   // 60
    int64_t nPrice;       // 64: as the shop window computes it
    uint8_t nOne;         // 72: always 1
    uint8_t aZero73[7];   // 73

    // An entry of an item and its price with the fixed bytes set.
    static sSHOP_ITEM Make(const cItemData& kItem, int64_t nPrice)
    {
        sSHOP_ITEM kEntry{};
        kEntry.kItem = kItem;
        kEntry.nPrice = nPrice;
        kEntry.nOne = 1;
        return kEntry;
    }
};
static_assert(sizeof(sSHOP_ITEM) == 80);
static_assert(offsetof(sSHOP_ITEM, kItem) == 0);
static_assert(offsetof(sSHOP_ITEM, aZero60) == 60);
static_assert(offsetof(sSHOP_ITEM, nPrice) == 64);
static_assert(offsetof(sSHOP_ITEM, nOne) == 72);
static_assert(offsetof(sSHOP_ITEM, aZero73) == 73);

#pragma once
// What the commerce windows read of a table record, by meaning, in one place. The item record keeps the
// names of the workbook columns that fill it; each meaning here names the column that holds it.

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include <cstdint>

namespace CommerceRecords {

// The store tab a goods item is listed under (column 35, the 16-bit field before the money price).
inline uint32_t StoreTab(const CsItemMng::sINFO& kItem) { return kItem.nCol35; }
// What one unit costs in money at an NPC store (column 38).
inline uint32_t MoneyPrice(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(kItem.nCol38); }
// What the store pays for one unit; 0 the item cannot be sold (column 39).
inline uint32_t SalePrice(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(ItemUse::MoneyValue(kItem)); }
// The currency item a goods item costs at an event store, and how many of it (columns 36 and 37).
inline uint32_t CurrencyItem(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(kItem.nCol36); }
inline uint32_t CurrencyCount(const CsItemMng::sINFO& kItem) { return kItem.nCol37; }
// How many Tollix units one costs at a Tollix store (column 44).
inline uint32_t TollixPrice(const CsItemMng::sINFO& kItem) { return kItem.nCol44; }
// 1: the item never expires (column 42).
inline bool IsPermanent(const CsItemMng::sINFO& kItem) { return kItem.nCol42Flag == 1; }
inline uint8_t TimeKind(const CsItemMng::sINFO& kItem) { return kItem.nTimeKind; }
inline int32_t DurationMinutes(const CsItemMng::sINFO& kItem) { return kItem.nUsePeriodMinutes; }

// An exchange record (found by NPC id and the item given): the workbook lists its requirements as pairs
// (item id, count) in columns 3-4, 5-6, 7-8 and 9-10; its key (column 1) is the exchange id the store's
// request names.
constexpr int kExchangeRequirements = 4;
inline uint16_t ExchangeID(const CsItemMng::sEXCHANGE& kExchange) { return kExchange.nCol1; }
inline uint32_t RequiredItem(const CsItemMng::sEXCHANGE& kExchange, int i)
{
    return static_cast<uint32_t>(kExchange.aCount[i]);
}
inline uint32_t RequiredCount(const CsItemMng::sEXCHANGE& kExchange, int i)
{
    return i < kExchangeRequirements - 1 ? kExchange.aValue[i] : kExchange.nCol10;
}

// Items of type 12 are for PC-room players only: they are not handed over outside a PC room.
constexpr uint16_t kPcRoomOnlyType = 12;
inline bool IsPcRoomOnly(const CsItemMng::sINFO& kItem) { return ItemUse::Type(kItem) == kPcRoomOnlyType; }
// Not 0: receiving the item from the gift storage asks with the warning confirmation (column 50).
inline int32_t ReceiptWarning(const CsItemMng::sINFO& kItem) { return kItem.nCol50; }

// The Tollix currency is the item of type 161, subtype 0.
constexpr int32_t kTollixType = 161;
constexpr int32_t kTollixSubType = 0;

// A shop kind's record (the base settings' hired-shop table, keyed by shop kind): the most entries a
// shop of that kind lists (column 5).
inline int ShopEntryLimit(const CsBaseMng::sEMPLOYMENT& kKind) { return kKind.nCol5; }

} // namespace CommerceRecords

#pragma once
// What the cash shop reads of a product record of the cash shop table, by meaning. The table keeps the
// record's eight 32-bit values in file order: a word the shop does not read, the list price, the sale
// price, the discount value, the icon number, the mark value, the period kind (1 pieces, 2 days, 3
// long-term) and the period value. A product id encodes its place in the catalogue.

#include "client/table/CsCashShopMng.h"

#include <cstdint>

namespace CashShopRecords {

inline uint32_t ListPrice(const CsCashShopMng::sITEM& kProduct) { return static_cast<uint32_t>(kProduct.aValue[1]); }
inline uint32_t SalePrice(const CsCashShopMng::sITEM& kProduct) { return static_cast<uint32_t>(kProduct.aValue[2]); }
inline int32_t DiscountValue(const CsCashShopMng::sITEM& kProduct) { return kProduct.aValue[3]; }
inline uint32_t IconNumber(const CsCashShopMng::sITEM& kProduct) { return static_cast<uint32_t>(kProduct.aValue[4]); }
inline uint32_t MarkValue(const CsCashShopMng::sITEM& kProduct) { return static_cast<uint32_t>(kProduct.aValue[5]); }
inline int32_t PeriodKind(const CsCashShopMng::sITEM& kProduct) { return kProduct.aValue[6]; }
inline int32_t PeriodValue(const CsCashShopMng::sITEM& kProduct) { return kProduct.aValue[7]; }
inline uint32_t ProductID(const CsCashShopMng::sITEM& kProduct) { return static_cast<uint32_t>(kProduct.nShopItemId); }
inline bool IsShown(const CsCashShopMng::sITEM& kProduct) { return kProduct.nDisplay != 0; }

// The ribbon cell of a discount value: value / 5 + 4.
inline uint32_t DiscountCell(int32_t nDiscount) { return static_cast<uint32_t>(nDiscount / 5 + 4); }

// The catalogue place of a product id.
inline int MainCategoryOf(uint32_t nProductID) { return static_cast<int>(nProductID / 10000000u); }
inline int SubCategoryOf(uint32_t nProductID) { return static_cast<int>(nProductID / 10000u % 100u); }

} // namespace CashShopRecords

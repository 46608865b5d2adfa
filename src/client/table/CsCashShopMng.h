#pragma once
// The cash shop catalogue: per shop a tree of categories, sub-categories, products and the item variants
// of each product, and per shop a list of web links. Shop 0 is the standard shop; the English service
// also has shop 1.
//
// File "CashShop.bin" in the bin folder (wide texts: int32 unit count + UTF-16 units; narrow texts: int32
// byte count + bytes; at most 2047 either way):
//   int32 shop count; per shop: int32 key, int32 category count;
//     per category: int32 id, wide name, int32 sub-category count;
//       per sub-category: int32 id, wide name, int32 product count;
//         per product: int32 id, int32 item count; per item: wide name, wide extra text, uint8 display
//           flag, int32 shop item id, 64-byte start time, 64-byte end time, 8 × int32 values, int32 pair
//           count, pairs of (uint32, int32)
//   int32 web-link shop count; per shop: int32 key, int32 link count; per link: two narrow texts
// A shop, category or sub-category met again is reused and takes the later name; products, items, pairs
// and links are always appended in file order (a repeated product id gives a second product).
//
// A missing file fails the load without a box (in either bin mode), and so does a table archive that is
// not open or a load mode other than the three known ones.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CsCashShopMng : public CsTableBase {
public:
    static constexpr int kValueCount = 8;

    // One variant of a product. Its shop item id places it in the tree: category = id / 10,000,000,
    // sub-category = (id / 10,000) % 100.
    struct sITEM {
        std::wstring kName;       // empty when the country has no name column
        std::wstring kExtraText;
        uint8_t nDisplay = 0;     // the windows list the items that carry it
        int32_t nShopItemId = 0;
        char szStartTime[64] = {}; // "YYYY-MM-DD hh:mm:ss", UTC
        char szEndTime[64] = {};
        int32_t aValue[kValueCount] = {}; // kept in source order; the windows read them by position
        std::vector<std::pair<uint32_t, int32_t>> vContents;
    };
    struct sPRODUCT {
        int32_t nProductId = 0;
        std::vector<sITEM> vItem;
    };
    struct sSUB_CATEGORY {
        std::wstring kName;
        std::vector<sPRODUCT> vProduct; // in load order
    };
    struct sCATEGORY {
        std::wstring kName;
        std::map<int32_t, sSUB_CATEGORY> mapSubCategory;
    };
    struct sWEB_LINK {
        std::string kFirst;
        std::string kSecond;
    };

    using SHOP = std::map<int32_t, sCATEGORY>;

    // The category map of a shop; null when the table has no such shop.
    const SHOP* GetShop(int32_t nShopKey) const;
    // The web links of a shop; null when the table has none for it.
    const std::vector<sWEB_LINK>* GetWebLinks(int32_t nShopKey) const;

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "CashShop.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    bool _OnMissingFile(const char* szPath) override;
    // The country's cash shop workbook into shop 0; for country 102 also the second English workbook
    // into shop 1. True whatever the workbooks held.
    bool _LoadExcel() override;

private:
    // One workbook into a shop: "Category", "Main" and "Best" (a sheet of these three that does not open
    // ends the workbook's reading), the product sheets, then "Weblink". Two heading rows in every sheet.
    bool _LoadExcel(const char* szPath, int32_t nShopKey);
    // A product sheet: every item goes to the product of its sub-category, placed by its shop item id;
    // an item whose category or sub-category the shop lacks is dropped.
    static void ReadProductSheet(const char* szPath, const char* szSheet, SHOP& kShop);
    static void ReadWebLinkSheet(const char* szPath, const char* szSheet, std::vector<sWEB_LINK>& vLink);

    std::map<int32_t, SHOP> m_mapShop;
    std::map<int32_t, std::vector<sWEB_LINK>> m_mapWebLink;
};

extern CsCashShopMng* g_pCashShopMng;

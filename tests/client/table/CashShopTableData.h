/*
 * Builds one small shop twice, as binary bytes and as workbook sheets, so that a test can load
 * both and compare the results. ExpectedShop is the common source: ShopFile serialises it through
 * WriteTree, and ShopWorkbook takes its valid item rows from it and mixes in rows a loader has to
 * drop. ExpectSameShop then walks two loaded trees side by side. A change to ExpectedShop has to
 * be matched by hand in the Category, Main and Best sheets, whose cells are literals.
 */
#pragma once
// The cash shop's catalogue and web links written both as "CashShop.bin" and as the cash shop workbook, for
// the cash shop table's tests and the start-up's.

#include "client/table/CsCashShopMng.h"

#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace cash_shop_data {

inline void WriteLinks(test::TableFileWriter& kFile, int32_t nKey,
                       const std::vector<std::pair<std::string, std::string>>& vLinks)
{
    kFile.I32(nKey).Count(static_cast<int32_t>(vLinks.size()));
    for (const auto& [kFirst, kSecond] : vLinks)
        kFile.Text(kFirst).Text(kSecond);
}

using SHOP = CsCashShopMng::SHOP;
using sITEM = CsCashShopMng::sITEM;
using sWEB_LINK = CsCashShopMng::sWEB_LINK;

// Writes the tree depth first, each level as a count followed by its entries. The order of the
// calls is the file layout, so moving one shifts everything after it.
inline void WriteTree(test::TableFileWriter& kFile, int32_t nKey, const SHOP& kShop)
{
    kFile.I32(nKey).Count(static_cast<int32_t>(kShop.size()));
    for (const auto& [nCategory, kCategory] : kShop) {
        kFile.I32(nCategory).WideText(kCategory.kName).Count(static_cast<int32_t>(kCategory.mapSubCategory.size()));
        for (const auto& [nSub, kSub] : kCategory.mapSubCategory) {
            kFile.I32(nSub).WideText(kSub.kName).Count(static_cast<int32_t>(kSub.vProduct.size()));
            for (const CsCashShopMng::sPRODUCT& kProduct : kSub.vProduct) {
                kFile.I32(kProduct.nProductId).Count(static_cast<int32_t>(kProduct.vItem.size()));
                for (const sITEM& i : kProduct.vItem) {
                    kFile.WideText(i.kName).WideText(i.kExtraText).U8(i.nDisplay).I32(i.nShopItemId);
                    kFile.Bytes().FixedText(i.szStartTime, 64).FixedText(i.szEndTime, 64);
                    for (int32_t v : i.aValue)
                        kFile.I32(v);
                    kFile.Count(static_cast<int32_t>(i.vContents.size()));
                    for (const auto& [nFirst, nSecond] : i.vContents)
                        kFile.U32(nFirst).I32(nSecond);
                }
            }
        }
    }
}

// Sizes and keys use ASSERT, plain fields EXPECT. A failed ASSERT returns from this function
// alone, so the calling test goes on.
inline void ExpectSameShop(const SHOP& kFile, const SHOP& kWorkbook)
{
    // b advances in step with a and has no end test of its own, so unequal sizes have to stop here
    // before b runs past its end.
    ASSERT_EQ(kFile.size(), kWorkbook.size());
    for (auto a = kFile.begin(), b = kWorkbook.begin(); a != kFile.end(); ++a, ++b) {
        SCOPED_TRACE(a->first);
        ASSERT_EQ(a->first, b->first);
        EXPECT_EQ(a->second.kName, b->second.kName);
        const auto& kSubA = a->second.mapSubCategory;
        const auto& kSubB = b->second.mapSubCategory;
        ASSERT_EQ(kSubA.size(), kSubB.size());
        for (auto x = kSubA.begin(), y = kSubB.begin(); x != kSubA.end(); ++x, ++y) {
            SCOPED_TRACE(x->first);
            ASSERT_EQ(x->first, y->first);
            EXPECT_EQ(x->second.kName, y->second.kName);
            ASSERT_EQ(x->second.vProduct.size(), y->second.vProduct.size());
            for (size_t p = 0; p < x->second.vProduct.size(); ++p) {
                const auto& kA = x->second.vProduct[p];
                const auto& kB = y->second.vProduct[p];
                EXPECT_EQ(kA.nProductId, kB.nProductId);
                ASSERT_EQ(kA.vItem.size(), kB.vItem.size());
                for (size_t i = 0; i < kA.vItem.size(); ++i) {
                    const sITEM& u = kA.vItem[i];
                    const sITEM& v = kB.vItem[i];
                    EXPECT_EQ(u.kName, v.kName);
                    EXPECT_EQ(u.kExtraText, v.kExtraText);
                    EXPECT_EQ(u.nDisplay, v.nDisplay);
                    EXPECT_EQ(u.nShopItemId, v.nShopItemId);
                    // All 64 bytes count, so equal strings with different bytes after the
                    // terminator fail here.
                    EXPECT_EQ(std::memcmp(u.szStartTime, v.szStartTime, 64), 0);
                    EXPECT_EQ(std::memcmp(u.szEndTime, v.szEndTime, 64), 0);
                    EXPECT_EQ(std::memcmp(u.aValue, v.aValue, sizeof(u.aValue)), 0);
                    EXPECT_EQ(u.vContents, v.vContents);
                }
            }
        }
    }
}

inline sITEM ShopItem(const std::wstring& kName, int32_t nShopItemId,
                      std::vector<std::pair<uint32_t, int32_t>> vContents = {})
{
    sITEM k;
    k.kName = kName;
    k.kExtraText = L"설명 " + kName;
    k.nDisplay = 1;
    k.nShopItemId = nShopItemId;
    std::strcpy(k.szStartTime, "2024-01-01 00:00:00");
    std::strcpy(k.szEndTime, "2024-12-31 23:59:59");
    // The values start at the last two digits of the id and fall by one per index: id 20530002
    // gives 2, then 1, then 0. Swapped columns therefore show up as a difference.
    for (int v = 0; v < CsCashShopMng::kValueCount; ++v)
        k.aValue[v] = nShopItemId % 100 - v;
    k.vContents = std::move(vContents);
    return k;
}

// A product-sheet row of the item, its name in the country's column.
inline std::vector<test::Cell> ItemRow(const sITEM& k, int32_t nProductId, int nCountry)
{
    std::vector<test::Cell> kRow(44);
    kRow[1] = k.aValue[0];
    kRow[2] = k.nShopItemId;
    kRow[3] = nProductId;
    // Country 100 has the name in column 4, every other country in column 5; the cell not chosen
    // stays empty.
    kRow[nCountry == 100 ? 4 : 5] = k.kName;
    // The sheet holds 7 where the item holds 1, so the loader has to turn a nonzero cell into 1
    // for the two forms to agree.
    kRow[6] = k.nDisplay ? 7 : 0;
    kRow[7] = std::wstring(k.szStartTime, k.szStartTime + std::strlen(k.szStartTime));
    kRow[8] = std::wstring(k.szEndTime, k.szEndTime + std::strlen(k.szEndTime));
    for (int v = 1; v < CsCashShopMng::kValueCount; ++v)
        kRow[static_cast<size_t>(8 + v)] = k.aValue[v];
    // Each pair takes three columns from 19 on: pair 0 uses 19 to 21, pair 1 uses 22 to 24. Eight
    // pairs end at column 42; a ninth would collide with the text in column 43 and run past the
    // row.
    for (size_t i = 0; i < k.vContents.size(); ++i) {
        kRow[19 + 3 * i] = k.vContents[i].first;
        kRow[20 + 3 * i] = 999; // never read
        kRow[21 + 3 * i] = k.vContents[i].second;
    }
    kRow[43] = k.kExtraText;
    return kRow;
}

// The tree the workbook of ShopWorkbook gives.
inline SHOP ExpectedShop()
{
    SHOP kShop;
    CsCashShopMng::sCATEGORY& kFirst = kShop[1];
    kFirst.kName = L"추천";
    kFirst.mapSubCategory[4] = { L"Best", { { 3003, {} } } };
    kFirst.mapSubCategory[5] = { L"Hot", { { 3001, { ShopItem(L"Avatar", 10050001) } } } };
    // Sub-category 7 occurs in the Main sheet but not in the Category sheet, so it has a product
    // and an empty name.
    kFirst.mapSubCategory[7] = { L"", { { 3002, {} } } };
    CsCashShopMng::sCATEGORY& kSecond = kShop[2];
    kSecond.kName = L"아이템";
    // The item ids carry their place in the tree: 20530001 / 10000 is 2053, category 2 and
    // sub-category 53, just as 10050001 gives category 1 and sub-category 5.
    kSecond.mapSubCategory[53].kName = L"포션";
    kSecond.mapSubCategory[53].vProduct = {
        { 1001, { ShopItem(L"Potion", 20530001, { { 7, -1 }, { 8, 2 } }), ShopItem(L"我们 x5", 20530002) } },
        { 1003, { ShopItem(L"Elixir", 20530003) } },
    };
    return kShop;
}

inline test::WorkbookWriter ShopWorkbook(int nCountry)
{
    const test::Cell _;
    test::WorkbookWriter kBook;
    // Pass 1 ends at row 4 (id 0); category 1 takes columns 4 and 5, category 2 columns 7 and 8.
    kBook.Sheet(L"Category")
        .Row(2, { 1, _, L"추천", _, 4, L"Best", _, 53, L"포션" })
        .Row(3, { 2, _, L"아이템", _, 5, L"Hot", _, 0, L"ends category 2" })
        .Row(4, { 0, _, L"ends the categories", _, 0 })
        .Row(5, { 3, _, L"never read", _, 6, L"never read" })
        .Row(6, { 1, _, L"a later row of category 1" });
    // Column 2 is the product and column 4 its sub-category. Product 3001 is listed twice and has
    // to appear once in the tree.
    kBook.Sheet(L"Main")
        .Row(2, { _, _, 3001, _, 5 })
        .Row(3, { _, _, 0, _, 5 }) // product 0: skipped
        .Row(4, { _, _, 3001, _, 5 })
        .Row(5, { _, _, 3002, _, 7 })
        .Row(6, { _, _, 3009, _, 0 }) // sub-category 0 ends the sheet
        .Row(7, { _, _, 3010, _, 5 });
    kBook.Sheet(L"Best").Row(2, { _, _, 3003 }).Row(3, { _, _, 3003 }).Row(4, { _, _, 0 }).Row(5, { _, _, 3004 });
    const SHOP kShop = ExpectedShop();
    const auto& vPotions = kShop.at(2).mapSubCategory.at(53).vProduct;
    kBook.Sheet(L"Tamer");
    kBook.Row(2, ItemRow(vPotions[0].vItem[0], 1001, nCountry));
    // This row and the next name places the tree lacks, category 3 and sub-category 99, so product
    // 1002 must not appear. They also separate the two items of product 1001, which still have to
    // land in one product.
    kBook.Row(3, ItemRow(ShopItem(L"no category 3", 30530001), 1002, nCountry));
    kBook.Row(4, ItemRow(ShopItem(L"no sub-category 99", 20990001), 1002, nCountry));
    kBook.Row(5, ItemRow(vPotions[0].vItem[1], 1001, nCountry));
    // Elixir has no contents, so its first group, at column 19, is empty. The values put into the
    // third group, columns 25 and 27, must be ignored.
    std::vector<test::Cell> kElixir = ItemRow(vPotions[1].vItem[0], 1003, nCountry);
    kElixir[25] = 9; // a group after the first 0 is not read
    kElixir[27] = 9;
    kBook.Row(6, kElixir);
    kBook.Row(7, ItemRow(ShopItem(L"product 0 ends the sheet", 20530009), 0, nCountry));
    kBook.Row(8, ItemRow(ShopItem(L"after the end", 20530010), 1001, nCountry));
    kBook.Sheet(L"Avatar").Row(2, ItemRow(kShop.at(1).mapSubCategory.at(5).vProduct[0].vItem[0], 3001, nCountry));
    kBook.Sheet(L"Weblink")
        .Row(2, { 1, L"http://a", L"A" })
        .Row(3, { 0, L"http://skipped", L"x" })
        .Row(4, { 1, L"http://b" })
        .Row(5, { 1, _, L"an empty first text ends the sheet" })
        .Row(6, { 1, L"http://c", L"C" });
    return kBook;
}

// "CashShop.bin" holding, as shop 0, the catalogue and the web links that ShopWorkbook gives.
inline std::string ShopFile()
{
    test::TableFileWriter kFile;
    kFile.Count(1);
    WriteTree(kFile, 0, ExpectedShop());
    kFile.Count(1);
    WriteLinks(kFile, 0, { { "http://a", "A" }, { "http://b", "" } });
    return kFile.Str();
}

} // namespace cash_shop_data

#include "client/table/CsCashShopMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "CashShop.bin";

struct Item {
    std::wstring kName;
    int32_t nShopItemId;
    std::string kStart = "2024-01-01 00:00:00";
    std::vector<std::pair<uint32_t, int32_t>> vContents = {};
};

void WriteItem(test::TableFileWriter& kFile, const Item& kItem)
{
    kFile.WideText(kItem.kName).WideText(L"extra " + kItem.kName).U8(1).I32(kItem.nShopItemId);
    kFile.Bytes().FixedText(kItem.kStart, 64).FixedText("2024-12-31 23:59:59", 64);
    for (int32_t v = 0; v < CsCashShopMng::kValueCount; ++v)
        kFile.I32(kItem.nShopItemId % 100 + v);
    kFile.Count(static_cast<int32_t>(kItem.vContents.size()));
    for (const auto& [nFirst, nSecond] : kItem.vContents)
        kFile.U32(nFirst).I32(nSecond);
}

struct Product {
    int32_t nId;
    std::vector<Item> vItems;
};

// One shop block holding one category with one sub-category.
void WriteShop(test::TableFileWriter& kFile, int32_t nKey, int32_t nCategory, const std::wstring& kCategoryName,
               int32_t nSub, const std::wstring& kSubName, const std::vector<Product>& vProducts)
{
    kFile.I32(nKey).Count(1).I32(nCategory).WideText(kCategoryName).Count(1);
    kFile.I32(nSub).WideText(kSubName).Count(static_cast<int32_t>(vProducts.size()));
    for (const Product& p : vProducts) {
        kFile.I32(p.nId).Count(static_cast<int32_t>(p.vItems.size()));
        for (const Item& i : p.vItems)
            WriteItem(kFile, i);
    }
}

void WriteLinks(test::TableFileWriter& kFile, int32_t nKey, const std::vector<std::pair<std::string, std::string>>& vLinks)
{
    kFile.I32(nKey).Count(static_cast<int32_t>(vLinks.size()));
    for (const auto& [kFirst, kSecond] : vLinks)
        kFile.Text(kFirst).Text(kSecond);
}

std::string MergingFile()
{
    test::TableFileWriter kFile;
    kFile.Count(3);
    WriteShop(kFile, 0, 2, L"옛 이름", 53, L"Sub", { { 1001, { { L"Potion", 20530001, "2024-01-01 00:00:00", { { 7, -1 }, { 8, 2 } } } } } });
    WriteShop(kFile, 0, 2, L"새 이름", 53, L"Sub 2", { { 1001, { { L"Potion x5", 20530002 } } }, { 1002, {} } });
    WriteShop(kFile, 1, 1, L"Steam", 4, L"Best", {});
    kFile.Count(2);
    WriteLinks(kFile, 0, { { "http://a", "A" }, { "http://b", "B" } });
    WriteLinks(kFile, 0, { { "http://c", "" } });
    return kFile.Str();
}

class CashShopTableTest : public table_test::ManagerTest<CsCashShopMng> {
protected:
    CashShopTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(CashShopTableTest, RepeatedKeysMergeTakeTheLaterNameAndAppendProducts)
{
    ASSERT_TRUE(LoadLoose(MergingFile()));
    const CsCashShopMng::SHOP* pShop = m_kTable.GetShop(0);
    ASSERT_NE(pShop, nullptr);
    ASSERT_EQ(pShop->size(), 1u) << "shop 0 and category 2 are reused";
    const CsCashShopMng::sCATEGORY& kCategory = pShop->at(2);
    EXPECT_EQ(kCategory.kName, L"새 이름") << "the later name replaces the stored one";
    ASSERT_EQ(kCategory.mapSubCategory.size(), 1u);
    const CsCashShopMng::sSUB_CATEGORY& kSub = kCategory.mapSubCategory.at(53);
    EXPECT_EQ(kSub.kName, L"Sub 2");

    ASSERT_EQ(kSub.vProduct.size(), 3u) << "products are always appended";
    EXPECT_EQ(kSub.vProduct[0].nProductId, 1001);
    EXPECT_EQ(kSub.vProduct[1].nProductId, 1001) << "a repeated product id gives a second product";
    EXPECT_EQ(kSub.vProduct[2].nProductId, 1002);
    EXPECT_TRUE(kSub.vProduct[2].vItem.empty());

    ASSERT_EQ(kSub.vProduct[0].vItem.size(), 1u);
    const CsCashShopMng::sITEM& kItem = kSub.vProduct[0].vItem[0];
    EXPECT_EQ(kItem.kName, L"Potion");
    EXPECT_EQ(kItem.kExtraText, L"extra Potion");
    EXPECT_EQ(kItem.nDisplay, 1);
    EXPECT_EQ(kItem.nShopItemId, 20530001);
    EXPECT_EQ(kItem.nShopItemId / 10000000, 2) << "the id's category";
    EXPECT_EQ(kItem.nShopItemId / 10000 % 100, 53) << "the id's sub-category";
    EXPECT_STREQ(kItem.szStartTime, "2024-01-01 00:00:00");
    EXPECT_STREQ(kItem.szEndTime, "2024-12-31 23:59:59");
    for (int v = 0; v < CsCashShopMng::kValueCount; ++v)
        EXPECT_EQ(kItem.aValue[v], 1 + v) << "values in file order";
    const std::vector<std::pair<uint32_t, int32_t>> kContents = { { 7, -1 }, { 8, 2 } };
    EXPECT_EQ(kItem.vContents, kContents);
    EXPECT_EQ(kSub.vProduct[1].vItem[0].kName, L"Potion x5");

    ASSERT_NE(m_kTable.GetShop(1), nullptr);
    EXPECT_EQ(m_kTable.GetShop(1)->at(1).mapSubCategory.at(4).kName, L"Best");
    EXPECT_EQ(m_kTable.GetShop(2), nullptr);

    const std::vector<CsCashShopMng::sWEB_LINK>* pLinks = m_kTable.GetWebLinks(0);
    ASSERT_NE(pLinks, nullptr);
    ASSERT_EQ(pLinks->size(), 3u) << "links of a repeated key are appended";
    EXPECT_EQ((*pLinks)[1].kFirst, "http://b");
    EXPECT_EQ((*pLinks)[1].kSecond, "B");
    EXPECT_EQ((*pLinks)[2].kFirst, "http://c");
    EXPECT_EQ(m_kTable.GetWebLinks(1), nullptr);
}

TEST_F(CashShopTableTest, ZeroCountsLoadAnEmptyTableAndAFullTimeTextIsCut)
{
    EXPECT_TRUE(LoadLoose(std::string(8, '\0')));
    EXPECT_EQ(m_kTable.GetShop(0), nullptr);
    EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr);

    test::TableFileWriter kFile;
    kFile.Count(1);
    WriteShop(kFile, 0, 1, L"c", 1, L"s", { { 5, { { L"n", 10010001, std::string(70, '7') } } } });
    kFile.Count(0);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    const CsCashShopMng::sITEM& kItem = m_kTable.GetShop(0)->at(1).mapSubCategory.at(1).vProduct[0].vItem[0];
    EXPECT_EQ(std::string(kItem.szStartTime), std::string(63, '7')) << "at most 63 characters";
    EXPECT_EQ(kItem.nShopItemId, 10010001) << "the field after the time texts is read in its place";
}

TEST_F(CashShopTableTest, AMissingFileOrClosedArchiveFailsWithoutABox)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\CashShop.bin", MergingFile()));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no such entry";
    EXPECT_EQ(kBoxes.Count(), 0u);
    EXPECT_EQ(m_kTable.GetShop(0), nullptr);

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetWebLinks(0)->size(), 3u);
}

TEST_F(CashShopTableTest, UnknownModesFail)
{
    WriteTableFile(kKoreaBin, MergingFile());
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_EQ(m_kTable.GetShop(0), nullptr) << nMode;
    }
}

TEST_F(CashShopTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = MergingFile();
    using Case = table_test::FileCase;
    const Case kCases[] = {
        { "empty file", "" },
        { "no web-link count", std::string(4, '\0') },
        { "shop count beyond the file", BuildFile([](auto& f) { f.Count(0x7FFFFFFF).Count(0); }) },
        { "category count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(0).Count(1000).Count(0); }) },
        { "category name longer than 2047 units",
          BuildFile([](auto& f) { f.Count(1).I32(0).Count(1).I32(1).WideText(std::wstring(2048, L'x')).Count(0).Count(0); }) },
        { "item count beyond the file",
          BuildFile([](auto& f) { f.Count(1).I32(0).Count(1).I32(1).WideText(L"c").Count(1).I32(1).WideText(L"s").Count(1).I32(5).Count(3).Count(0); }) },
        { "link text cut short", BuildFile([](auto& f) { f.Count(0).Count(1).I32(0).Count(1).Text("abc").I32(5).U8('x'); }) },
        { "web-link count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(2).I32(0).Count(0); }) },
        { "cut in the middle", kGood.substr(0, kGood.size() / 2) },
        { "bytes after the web links", kGood + std::string(4, '\0') },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_EQ(m_kTable.GetShop(0), nullptr) << c.szName << ": a failed load leaves the table empty";
        EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

namespace {

using SHOP = CsCashShopMng::SHOP;
using sITEM = CsCashShopMng::sITEM;
using sWEB_LINK = CsCashShopMng::sWEB_LINK;

void WriteTree(test::TableFileWriter& kFile, int32_t nKey, const SHOP& kShop)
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

void ExpectSameShop(const SHOP& kFile, const SHOP& kWorkbook)
{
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
                    EXPECT_EQ(std::memcmp(u.szStartTime, v.szStartTime, 64), 0);
                    EXPECT_EQ(std::memcmp(u.szEndTime, v.szEndTime, 64), 0);
                    EXPECT_EQ(std::memcmp(u.aValue, v.aValue, sizeof(u.aValue)), 0);
                    EXPECT_EQ(u.vContents, v.vContents);
                }
            }
        }
    }
}

sITEM ShopItem(const std::wstring& kName, int32_t nShopItemId, std::vector<std::pair<uint32_t, int32_t>> vContents = {})
{
    sITEM k;
    k.kName = kName;
    k.kExtraText = L"설명 " + kName;
    k.nDisplay = 1;
    k.nShopItemId = nShopItemId;
    std::strcpy(k.szStartTime, "2024-01-01 00:00:00");
    std::strcpy(k.szEndTime, "2024-12-31 23:59:59");
    for (int v = 0; v < CsCashShopMng::kValueCount; ++v)
        k.aValue[v] = nShopItemId % 100 - v;
    k.vContents = std::move(vContents);
    return k;
}

// A product-sheet row of the item, its name in the country's column.
std::vector<test::Cell> ItemRow(const sITEM& k, int32_t nProductId, int nCountry)
{
    std::vector<test::Cell> kRow(44);
    kRow[1] = k.aValue[0];
    kRow[2] = k.nShopItemId;
    kRow[3] = nProductId;
    kRow[nCountry == 100 ? 4 : 5] = k.kName;
    kRow[6] = k.nDisplay ? 7 : 0;
    kRow[7] = std::wstring(k.szStartTime, k.szStartTime + std::strlen(k.szStartTime));
    kRow[8] = std::wstring(k.szEndTime, k.szEndTime + std::strlen(k.szEndTime));
    for (int v = 1; v < CsCashShopMng::kValueCount; ++v)
        kRow[static_cast<size_t>(8 + v)] = k.aValue[v];
    for (size_t i = 0; i < k.vContents.size(); ++i) {
        kRow[19 + 3 * i] = k.vContents[i].first;
        kRow[20 + 3 * i] = 999;  // never read
        kRow[21 + 3 * i] = k.vContents[i].second;
    }
    kRow[43] = k.kExtraText;
    return kRow;
}

// The tree the workbook of ShopWorkbook gives.
SHOP ExpectedShop()
{
    SHOP kShop;
    CsCashShopMng::sCATEGORY& kFirst = kShop[1];
    kFirst.kName = L"추천";
    kFirst.mapSubCategory[4] = { L"Best", { { 3003, {} } } };
    kFirst.mapSubCategory[5] = { L"Hot", { { 3001, { ShopItem(L"Avatar", 10050001) } } } };
    kFirst.mapSubCategory[7] = { L"", { { 3002, {} } } };
    CsCashShopMng::sCATEGORY& kSecond = kShop[2];
    kSecond.kName = L"아이템";
    kSecond.mapSubCategory[53].kName = L"포션";
    kSecond.mapSubCategory[53].vProduct = {
        { 1001, { ShopItem(L"Potion", 20530001, { { 7, -1 }, { 8, 2 } }), ShopItem(L"我们 x5", 20530002) } },
        { 1003, { ShopItem(L"Elixir", 20530003) } },
    };
    return kShop;
}

test::WorkbookWriter ShopWorkbook(int nCountry)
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
    kBook.Sheet(L"Main")
        .Row(2, { _, _, 3001, _, 5 })
        .Row(3, { _, _, 0, _, 5 })  // product 0: skipped
        .Row(4, { _, _, 3001, _, 5 })
        .Row(5, { _, _, 3002, _, 7 })
        .Row(6, { _, _, 3009, _, 0 })  // sub-category 0 ends the sheet
        .Row(7, { _, _, 3010, _, 5 });
    kBook.Sheet(L"Best").Row(2, { _, _, 3003 }).Row(3, { _, _, 3003 }).Row(4, { _, _, 0 }).Row(5, { _, _, 3004 });
    const SHOP kShop = ExpectedShop();
    const auto& vPotions = kShop.at(2).mapSubCategory.at(53).vProduct;
    kBook.Sheet(L"Tamer");
    kBook.Row(2, ItemRow(vPotions[0].vItem[0], 1001, nCountry));
    kBook.Row(3, ItemRow(ShopItem(L"no category 3", 30530001), 1002, nCountry));
    kBook.Row(4, ItemRow(ShopItem(L"no sub-category 99", 20990001), 1002, nCountry));
    kBook.Row(5, ItemRow(vPotions[0].vItem[1], 1001, nCountry));
    std::vector<test::Cell> kElixir = ItemRow(vPotions[1].vItem[0], 1003, nCountry);
    kElixir[25] = 9;  // a group after the first 0 is not read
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

} // namespace

TEST_F(CashShopTableTest, TheWorkbookLoadsTheSameCatalogue)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, kKoreaBin }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        test::TableFileWriter kFile;
        kFile.Count(1);
        WriteTree(kFile, 0, ExpectedShop());
        kFile.Count(1);
        WriteLinks(kFile, 0, { { "http://a", "A" }, { "http://b", "" } });
        WriteTableFile(szBin, kFile.Str());
        ASSERT_TRUE(table_test::SaveWorkbook(ShopWorkbook(nCountry), GetCashShopWorkbookPath()));

        CsCashShopMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        ASSERT_NE(kWorkbook.GetShop(0), nullptr);
        ExpectSameShop(*kFileTable.GetShop(0), *kWorkbook.GetShop(0));
        EXPECT_EQ(kWorkbook.GetShop(1), nullptr) << "shop 1 is the English service's only";
        ASSERT_NE(kWorkbook.GetWebLinks(0), nullptr);
        ASSERT_EQ(kWorkbook.GetWebLinks(0)->size(), 2u);
        EXPECT_EQ((*kWorkbook.GetWebLinks(0))[1].kFirst, "http://b");
        EXPECT_EQ((*kWorkbook.GetWebLinks(0))[1].kSecond, "");
    }
}

TEST_F(CashShopTableTest, TheEnglishServiceReadsTheSecondWorkbookIntoShopOne)
{
    g_nCountryCode = 102;
    ASSERT_TRUE(table_test::SaveWorkbook(ShopWorkbook(102), GetCashShopWorkbookPath()));
    test::WorkbookWriter kSecond;
    kSecond.Sheet(L"Category").Row(2, { 9, test::Cell(), L"Steam", test::Cell(), 4, L"Best" });
    kSecond.Sheet(L"Main").Row(1, { L"heading" });
    kSecond.Sheet(L"Best").Row(2, { test::Cell(), test::Cell(), 77 });
    ASSERT_TRUE(table_test::SaveWorkbook(kSecond, GetSecondCashShopWorkbookPath()));

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    ASSERT_NE(m_kTable.GetShop(0), nullptr);
    EXPECT_EQ(m_kTable.GetShop(0)->at(2).mapSubCategory.at(53).vProduct.at(0).vItem.at(1).kName, L"我们 x5")
        << "the name column of 102 to 106 is column 5";
    const CsCashShopMng::SHOP* pSecond = m_kTable.GetShop(1);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(pSecond->at(9).mapSubCategory.at(4).vProduct.size(), 1u);
    EXPECT_EQ(pSecond->at(9).mapSubCategory.at(4).vProduct[0].nProductId, 77);
    ASSERT_NE(m_kTable.GetWebLinks(1), nullptr) << "the list of a shop exists once its product sheets are read";
    EXPECT_TRUE(m_kTable.GetWebLinks(1)->empty());
}

TEST_F(CashShopTableTest, AWorkbookWithoutBestLeavesTheProductSheetsUnreadAndStillLoads)
{
    g_nCountryCode = 100;
    test::WorkbookWriter kNoBest;
    kNoBest.Sheet(L"Category").Row(2, { 2, test::Cell(), L"아이템", test::Cell(), 53, L"포션" });
    kNoBest.Sheet(L"Main").Row(1, { L"heading" });
    kNoBest.Sheet(L"Tamer").Row(2, ItemRow(ShopItem(L"Potion", 20530001), 1001, 100));
    kNoBest.Sheet(L"Weblink").Row(2, { 1, L"http://a", L"A" });
    ASSERT_TRUE(table_test::SaveWorkbook(kNoBest, GetCashShopWorkbookPath()));

    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    ASSERT_NE(m_kTable.GetShop(0), nullptr);
    EXPECT_TRUE(m_kTable.GetShop(0)->at(2).mapSubCategory.at(53).vProduct.empty());
    EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr);
}

/*
 * Tests the cash shop catalogue, a tree of shops, categories, sub-categories, products and items,
 * plus a list of web links for each shop. WriteShop and WriteItem produce the nested binary form,
 * and MergingFile repeats keys on purpose to show what is merged and what is appended. Failure
 * tests expect a false result, an empty table and no message box. The workbook tests set the
 * country code before loading, because it decides the name column and whether a second workbook
 * fills shop 1.
 */
#include "client/table/CsCashShopMng.h"

#include "CashShopTableData.h"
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

using namespace cash_shop_data;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "CashShop.bin";

// The digits of the shop item id carry its place in the catalogue: 20530001 is category 2,
// sub-category 53, number 1. An item has no contents unless a test gives some.
struct Item {
    std::wstring kName;
    int32_t nShopItemId;
    std::string kStart = "2024-01-01 00:00:00";
    std::vector<std::pair<uint32_t, int32_t>> vContents = {};
};

void WriteItem(test::TableFileWriter& kFile, const Item& kItem)
{
    // Writes the fields in the order the loader takes them: two wide texts, the display byte, the
    // id, two 64-byte times, the values and at last the counted contents. A change of order here
    // must be matched in the loader.
    kFile.WideText(kItem.kName).WideText(L"extra " + kItem.kName).U8(1).I32(kItem.nShopItemId);
    kFile.Bytes().FixedText(kItem.kStart, 64).FixedText("2024-12-31 23:59:59", 64);
    // The values follow from the last two digits of the id, so 20530001 gives 1, 2, 3 and so on,
    // and a shifted read is noticed.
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
    // Both the category and the sub-category count are fixed at 1, so a shop with more of either
    // is made by calling this again with the same key and relying on the merge.
    kFile.I32(nKey).Count(1).I32(nCategory).WideText(kCategoryName).Count(1);
    kFile.I32(nSub).WideText(kSubName).Count(static_cast<int32_t>(vProducts.size()));
    for (const Product& p : vProducts) {
        kFile.I32(p.nId).Count(static_cast<int32_t>(p.vItems.size()));
        for (const Item& i : p.vItems)
            WriteItem(kFile, i);
    }
}

std::string MergingFile()
{
    test::TableFileWriter kFile;
    // Three blocks but only two shops, as key 0 comes twice.
    kFile.Count(3);
    WriteShop(kFile, 0, 2, L"옛 이름", 53, L"Sub", { { 1001, { { L"Potion", 20530001, "2024-01-01 00:00:00", { { 7, -1 }, { 8, 2 } } } } } });
    // Repeats shop 0, category 2 and sub-category 53 under new names, with product 1001 again and
    // product 1002, which has no items.
    WriteShop(kFile, 0, 2, L"새 이름", 53, L"Sub 2", { { 1001, { { L"Potion x5", 20530002 } } }, { 1002, {} } });
    // A sub-category without products is still stored, together with its name.
    WriteShop(kFile, 1, 1, L"Steam", 4, L"Best", {});
    // Two link blocks with the same key: 2 links and then 1 must give one list of 3.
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

    // One product from the first block and two from the second. Products are kept in a list in
    // file order, so their ids are not unique keys as those of shops and categories are.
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
    // 20530001 / 10000 is 2053, and its remainder by 100 is 53, the sub-category under which the
    // item is stored.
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
    // An unknown shop gives a null pointer, so callers have to test the result before using it.
    // GetWebLinks answers the same way for a key that had no block.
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
    // Eight zero bytes are two 4-byte counts, no shops and no link blocks. The load succeeds, yet
    // both lookups give null.
    EXPECT_TRUE(LoadLoose(std::string(8, '\0')));
    EXPECT_EQ(m_kTable.GetShop(0), nullptr);
    EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr);

    test::TableFileWriter kFile;
    kFile.Count(1);
    // Seventy characters do not fit the 64-byte time field, and the terminator takes its last
    // byte, which leaves 63.
    WriteShop(kFile, 0, 1, L"c", 1, L"s", { { 5, { { L"n", 10010001, std::string(70, '7') } } } });
    kFile.Count(0);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    const CsCashShopMng::sITEM& kItem = m_kTable.GetShop(0)->at(1).mapSubCategory.at(1).vProduct[0].vItem[0];
    EXPECT_EQ(std::string(kItem.szStartTime), std::string(63, '7')) << "at most 63 characters";
    EXPECT_EQ(kItem.nShopItemId, 10010001) << "the field after the time texts is read in its place";
}

TEST_F(CashShopTableTest, AMissingFileOrClosedArchiveFailsWithoutABox)
{
    // One recorder spans all three failures, so the count of 0 holds for the loose file, the
    // closed archive and the missing entry alike. The battle table and the buff table do show a
    // box for a missing file.
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\CashShop.bin", MergingFile()));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no such entry";
    EXPECT_EQ(kBoxes.Count(), 0u);
    EXPECT_EQ(m_kTable.GetShop(0), nullptr);

    // The same open archive serves this folder, which shows that the failure before it came from
    // the path and not from the archive.
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetWebLinks(0)->size(), 3u);
}

TEST_F(CashShopTableTest, UnknownModesFail)
{
    // The file is present and valid, so the mode alone makes the load fail. CsBattleTableMng
    // differs here: it returns true for these modes and stays empty.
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
    // The cases damage each level of the nesting in turn. A shop count of 0x7FFFFFFF with 4 bytes
    // left has to be refused. The category name has 2048 units, one over the limit, while the
    // bytes around it are well formed. The cut link text announces 5 bytes and supplies 1, and the
    // web-link case announces two blocks and supplies one.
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
        // The cut link text and the trailing bytes are met only after the shop section has been
        // read, so shops already built must be dropped as well.
        EXPECT_EQ(m_kTable.GetShop(0), nullptr) << c.szName << ": a failed load leaves the table empty";
        EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

TEST_F(CashShopTableTest, TheWorkbookLoadsTheSameCatalogue)
{
    // Both pairs deduce to an int and a const char*, which the braced list needs, as its elements
    // must share one type. Country 105 reads item names from column 5, while 100 lies outside that
    // rule.
    for (const auto& [nCountry, szBin] : { std::pair{ 100, kKoreaBin }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        WriteTableFile(szBin, ShopFile());
        // The workbook is saved where the loader looks for it; Load is given only the folder of
        // the binary files.
        ASSERT_TRUE(table_test::SaveWorkbook(ShopWorkbook(nCountry), GetCashShopWorkbookPath()));

        CsCashShopMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        // The shop pointer is checked before it is dereferenced in the comparison, so a failed
        // lookup ends the test instead of crashing it.
        ASSERT_NE(kWorkbook.GetShop(0), nullptr);
        ExpectSameShop(*kFileTable.GetShop(0), *kWorkbook.GetShop(0));
        EXPECT_EQ(kWorkbook.GetShop(1), nullptr) << "shop 1 is the English service's only";
        ASSERT_NE(kWorkbook.GetWebLinks(0), nullptr);
        ASSERT_EQ(kWorkbook.GetWebLinks(0)->size(), 2u);
        EXPECT_EQ((*kWorkbook.GetWebLinks(0))[1].kFirst, "http://b");
        // A link without a second text is kept, with that text empty.
        EXPECT_EQ((*kWorkbook.GetWebLinks(0))[1].kSecond, "");
    }
}

TEST_F(CashShopTableTest, TheEnglishServiceReadsTheSecondWorkbookIntoShopOne)
{
    // Under this country one workbook load reads two books: the first fills shop 0 and the second
    // fills shop 1.
    g_nCountryCode = 102;
    ASSERT_TRUE(table_test::SaveWorkbook(ShopWorkbook(102), GetCashShopWorkbookPath()));
    test::WorkbookWriter kSecond;
    // Category 9 and its name are in columns 0 and 2, sub-category 4 and its name in columns 4 and
    // 5.
    kSecond.Sheet(L"Category").Row(2, { 9, test::Cell(), L"Steam", test::Cell(), 4, L"Best" });
    kSecond.Sheet(L"Main").Row(1, { L"heading" });
    // Just the product id is given, in column 2, and this row alone is enough to add product 77 to
    // sub-category 4.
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
    // An empty list is not the same as null: this book has no link rows, but its product sheets
    // were read.
    EXPECT_TRUE(m_kTable.GetWebLinks(1)->empty());
}

TEST_F(CashShopTableTest, AWorkbookWithoutBestLeavesTheProductSheetsUnreadAndStillLoads)
{
    g_nCountryCode = 100;
    test::WorkbookWriter kNoBest;
    kNoBest.Sheet(L"Category").Row(2, { 2, test::Cell(), L"아이템", test::Cell(), 53, L"포션" });
    kNoBest.Sheet(L"Main").Row(1, { L"heading" });
    // A complete item row that would add product 1001 if this sheet were read, so the empty
    // product list below proves that it was passed over.
    kNoBest.Sheet(L"Tamer").Row(2, ItemRow(ShopItem(L"Potion", 20530001), 1001, 100));
    kNoBest.Sheet(L"Weblink").Row(2, { 1, L"http://a", L"A" });
    ASSERT_TRUE(table_test::SaveWorkbook(kNoBest, GetCashShopWorkbookPath()));

    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    ASSERT_NE(m_kTable.GetShop(0), nullptr);
    // The categories come from their own sheet, so sub-category 53 exists although no product
    // reached it.
    EXPECT_TRUE(m_kTable.GetShop(0)->at(2).mapSubCategory.at(53).vProduct.empty());
    // The link row is left unread too, and the result is null instead of an empty list, even
    // though the load reports success.
    EXPECT_EQ(m_kTable.GetWebLinks(0), nullptr);
}

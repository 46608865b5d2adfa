// The cash shop's home page: the three strips of on-sale packages with their ribbons and names, the
// best-items column in the shuffled order, and the clicks that show a package's product.
#include "CashshopViewerTestSupport.h"

#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/NewCashshopBestViewer.h"
#include "client/windows/commerce/NewCashshopMainViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "support/client/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using Main = NewCashshopMainViewer;
using Best = NewCashshopBestViewer;
constexpr int kShowPackage = NewCashshopContents::NOTIFY_SHOW_PACKAGE;

// Fixture that builds a small catalogue with Home, opens the shop on it with Open, and reads the
// result back from the grid cells: their ids, the product stored as user data, and the picture and
// text elements drawn in them. Clicks are judged by the notifications the observer recorded.
class NewCashshopHomeTest : public CashshopViewerTest
{
protected:
    // The home page's strips 1 and 2 (no sub category 3) and the best packages of sub category 4.
    static std::vector<MainRow> Home(std::vector<GroupRow> kBest)
    {
        // The fourth argument of HomeProduct is the mark value the strip tests look for, and the
        // fifth set to false takes a product off sale. Packages 11 to 14 hold positions 0 to 3 of
        // strip 1, and two of them must not appear: 12 is off sale and 14 names an icon page that
        // is missing.
        return {
            {1,
             L"Home",
             {{1,
               L"Top",
               {{11, {HomeProduct(L"First", 10010001, 210101, 2)}},
                {12, {HomeProduct(L"Old", 10010002, 210102, 0, false)}},
                {13, {HomeProduct(L"Third", 10010003, 210103, 3)}},
                {14, {HomeProduct(L"No picture", 10010004, kMissingPageIcon)}}}},
              {2, L"New", {{21, {HomeProduct(L"Marked", 10020001, 210104, 3)}}}},
              {4, L"Best", std::move(kBest)}}},
            {2, L"Avatar", {{1, L"Hats", {{201, {{L"Red Hat", 20010001, 1, 600, 500}}}}}}},
        };
    }
    // n on-sale best packages (groups 41 ...; products 10040001 ...), the third without an icon page when
    // asked.
    static std::vector<GroupRow> BestRows(int nCount)
    {
        // Row i gets group 41 + i, product 10040001 + i and icon 210110 + i, so BestRows(3) gives
        // packages 41 to 43 with products 10040001 to 10040003. A test that needs a missing icon
        // changes the returned rows before it opens the shop.
        std::vector<GroupRow> kRows;
        for (int i = 0; i < nCount; ++i)
            kRows.push_back({41 + i, {HomeProduct(L"Best", 10040001 + i, 210110 + i)}});
        return kRows;
    }
    NewCashshopViewer& Open(std::vector<GroupRow> kBest)
    {
        // The catalogue has to be in place before the window opens, because the tests read the
        // strips and the column straight after this call without any refresh.
        UseCatalogue(Home(std::move(kBest)), std::nullopt);
        NewCashshopViewer* pShop = OpenShopWindow();
        EXPECT_NE(pShop, nullptr);
        return *pShop;
    }
    static std::vector<int> CellIds(const cGridListBox* pGrid)
    {
        std::vector<int> kIds;
        for (const cGridListBoxItem* pCell : pGrid->GetItemList())
            kIds.push_back(pCell->m_nID);
        return kIds;
    }
    // TInfo is the type the viewer stores with its cells. A cell with no user data, or with data
    // of another type, yields -1, so it shows up as a mismatch in the compared list.
    template <class TInfo> static std::vector<int> CellProducts(const cGridListBox* pGrid)
    {
        std::vector<int> kProducts;
        for (const cGridListBoxItem* pCell : pGrid->GetItemList()) {
            const auto* pInfo = dynamic_cast<const TInfo*>(pCell->GetUserData());
            kProducts.push_back(pInfo != nullptr ? pInfo->nProductID : -1);
        }
        return kProducts;
    }
    // The cell's pictures cut into cells (the mark ribbon, the discount ribbon, the mark strip) in order.
    static std::vector<const cString::sIMAGE*> Images(const cGridListBoxItem* pCell)
    {
        // The type test is what makes the static_cast below valid. Element order is kept, so
        // callers can tell the pictures apart by position.
        std::vector<const cString::sIMAGE*> kImages;
        for (const cString::sELEMENT* pElement : pCell->GetItem()->GetElements()) {
            if (pElement->GetType() == cString::IMAGE)
                kImages.push_back(static_cast<const cString::sIMAGE*>(pElement));
        }
        return kImages;
    }
    // Null when the cell holds no text, so the caller checks the result before reading it.
    static const cString::sTEXT* FirstText(const cGridListBoxItem* pCell)
    {
        for (const cString::sELEMENT* pElement : pCell->GetItem()->GetElements()) {
            if (pElement->GetType() == cString::TEXT)
                return static_cast<const cString::sTEXT*>(pElement);
        }
        return nullptr;
    }
    // Value lists of the show-package notifications, in the order they were sent. Notifications
    // with other ids are passed over, so a test can count clicks without knowing what else was
    // sent.
    std::vector<std::vector<int32_t>> Shown() const
    {
        std::vector<std::vector<int32_t>> kShown;
        for (const auto& [nID, kValues] : m_pObserver->kNotes) {
            if (nID == kShowPackage)
                kShown.push_back(kValues);
        }
        return kShown;
    }
};

TEST_F(NewCashshopHomeTest, StripsShowTheOnSalePackagesWithIdsCountingEveryPackage)
{
    NewCashshopViewer& kShop = Open(BestRows(3));
    auto* pHome = dynamic_cast<Main*>(kShop.GetHomeViewer());
    ASSERT_NE(pHome, nullptr);
    EXPECT_TRUE(pHome->IsVisible());
    const cGridListBox* pTop = pHome->GetStrip(1);
    ASSERT_NE(pTop, nullptr);
    // A cell id is the package's position among all packages of the sub category, not among the
    // cells shown. Package 11 is 0, 12 uses up 1 though it is hidden, and 13 therefore gets 2.
    EXPECT_EQ(CellIds(pTop), (std::vector<int>{0, 2})) << "1 is off sale, 3 has no icon page";
    EXPECT_EQ(CellProducts<Main::MainItemInfo>(pTop), (std::vector<int>{10010001, 10010003}));
    EXPECT_EQ(pTop->GetItemFromID(0)->m_nWidth, 136);
    const cString::sTEXT* pName = FirstText(pTop->GetItemFromID(0));
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(std::wstring(pName->m_kText.GetInfo().GetText()), L"First");
    // 68 is half the cell width of 136 checked above.
    EXPECT_EQ(pName->m_nOffsetX, 68);
    EXPECT_EQ(pName->m_nOffsetY, 105);

    // The mark ribbon shows the strip's number, the mark strip under the name the package's mark value.
    const struct
    {
        int nStrip;
        int nCellID;
        int nMarkStripRow;
    } kCases[] = {{1, 0, 2}, {1, 2, 3}, {2, 0, 3}};
    // The expected mark strip rows 2, 3 and 3 are the mark values Home gives to First, Third and
    // Marked. They differ from the strip numbers 1, 1 and 2, so mixing up the two pictures would
    // fail.
    for (const auto& kCase : kCases) {
        const cGridListBox* pStrip = pHome->GetStrip(kCase.nStrip);
        ASSERT_NE(pStrip, nullptr) << kCase.nStrip;
        const cGridListBoxItem* pCell = pStrip->GetItemFromID(kCase.nCellID);
        ASSERT_NE(pCell, nullptr) << kCase.nStrip << " " << kCase.nCellID;
        const std::vector<const cString::sIMAGE*> kImages = Images(pCell);
        ASSERT_EQ(kImages.size(), 3u);
        EXPECT_EQ(kImages[0]->m_nCell, kCase.nStrip) << "the mark ribbon, strip " << kCase.nStrip;
        EXPECT_EQ(kImages.back()->m_nCell, kCase.nMarkStripRow) << "the mark strip, strip " << kCase.nStrip;
    }
    EXPECT_EQ(pHome->GetStrip(3), nullptr) << "sub category 3 has no list";
}

TEST_F(NewCashshopHomeTest, MousePassesSkipAMissingStripAndAClickShowsTheProduct)
{
    NewCashshopViewer& kShop = Open(BestRows(3));
    auto* pHome = dynamic_cast<Main*>(kShop.GetHomeViewer());
    ASSERT_NE(pHome, nullptr);
    // The x value is the middle of a 136 pixel cell that starts at 16. Going down 380 pixels from
    // strip 1 lands where no grid exists, and the mouse pass has to get over the null strip and
    // report 0.
    Mouse({16 + 68, 106 + 380 + 95}, CCursor::NONE); // where strip 3 would lie
    EXPECT_EQ(pHome->Update_ForMouse(), 0);
    Mouse({16 + 68, 106 + 95}, CCursor::NONE);
    EXPECT_EQ(pHome->Update_ForMouse(), 1) << "over strip 1's first cell";
    Mouse({16 + 136 * 3 + 68, 106 + 95}, CCursor::NONE);
    EXPECT_EQ(pHome->Update_ForMouse(), 0) << "strip 1 has two cells";

    m_pObserver->Clear();
    // The second visible cell carries id 2, because hidden package 12 still took id 1. The click
    // must therefore lead to package 13 and not to package 12.
    ShopClick({16 + 136 + 68, 106 + 95}); // the second cell of strip 1: package 13
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0][0], 1);
    EXPECT_EQ(Shown()[0][1], 1);
    EXPECT_EQ(Shown()[0][3], 13) << "the package of product 10010003";
}

TEST_F(NewCashshopHomeTest, TheBestColumnTakesTheFirstFiveOfTheShuffledOrder)
{
    // Every draw 0: each package in turn swaps with the first, so the last comes first and the others
    // keep their order behind it.
    ScriptedRandom kRandom({0});
    // With three packages the order goes 1 2 3, then 2 1 3, then 3 1 2. Seven packages end as 7 1
    // 2 3 4 5 6, of which five are shown; three packages simply give a shorter column.
    const struct
    {
        int nPackages;
        std::vector<int> kProducts;
    } kCases[] = {{7, {10040007, 10040001, 10040002, 10040003, 10040004}}, {3, {10040003, 10040001, 10040002}}};
    for (const auto& kCase : kCases) {
        NewCashshopViewer& kShop = Open(BestRows(kCase.nPackages));
        auto* pBest = dynamic_cast<Best*>(kShop.GetBestViewer());
        ASSERT_NE(pBest, nullptr);
        EXPECT_TRUE(pBest->IsVisible());
        EXPECT_EQ(CellProducts<Best::BestItemInfo>(pBest->GetColumn()), kCase.kProducts) << kCase.nPackages;
        // Ids in this column count the shown cells from 0, unlike those of the strips.
        std::vector<int> kIds(kCase.kProducts.size());
        for (size_t i = 0; i < kIds.size(); ++i)
            kIds[i] = static_cast<int>(i);
        EXPECT_EQ(CellIds(pBest->GetColumn()), kIds) << kCase.nPackages;
        // Takes the window down so that the next case opens a new one on its own catalogue.
        g_pGameIF->Destroy();
    }
}

TEST_F(NewCashshopHomeTest, ABestPackageWithoutIconPageIsLeftOutAndAClickShowsTheStoredProduct)
{
    ScriptedRandom kRandom({0});
    std::vector<GroupRow> kRows = BestRows(3);
    kRows[1].kProducts[0].nIcon = kMissingPageIcon; // product 10040002
    NewCashshopViewer& kShop = Open(kRows);
    auto* pBest = dynamic_cast<Best*>(kShop.GetBestViewer());
    ASSERT_NE(pBest, nullptr);
    // The shuffled order is 43, 41, 42. Package 42 drops out for its missing icon and the other
    // two close up.
    ASSERT_EQ(CellProducts<Best::BestItemInfo>(pBest->GetColumn()), (std::vector<int>{10040003, 10040001}));

    m_pObserver->Clear();
    ShopClick({572 + 17 + 42, 110 + 43 + 84 + 20 + 42}); // the second cell
    ASSERT_EQ(Shown().size(), 1u);
    // The second cell shows package 41, although the second package of the catalogue is 42.
    // Comparing the whole list proves that the click uses what the cell stores and not the cell's
    // position.
    EXPECT_EQ(Shown()[0], (std::vector<int32_t>{1, 4, 1, 41})) << "package 41 offers product 10040001";
    EXPECT_EQ(kShop.GetSelectedMainID(), 1) << "the home page stays";
}

} // namespace
} // namespace test

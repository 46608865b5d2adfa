// The cash shop's catalogue grid: paging over the packages that match the search, the cells' prices,
// ribbons and sale state, the buttons that start a purchase and the second click that previews.
#include "CashshopWindowTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using Grid = NewCashshopSeliingItemViewer;

// Drives the grid inside an opened shop window and reads the results from its slots, from the
// model and from the observer's notes.
class NewCashshopGridTest : public CashshopWindowTest
{
protected:
    // The shop opened on main 2 of the catalogue; its grid.
    Grid& OpenGrid(std::vector<GroupRow> kPackages)
    {
        // The catalogue has to be in place before the window opens. Tab indices count from 0, so
        // index 1 is main 2.
        UseCatalogue(GridCatalogue(std::move(kPackages)), std::nullopt);
        NewCashshopViewer* pShop = OpenShopWindow();
        EXPECT_NE(pShop, nullptr);
        pShop->GetMainTabs()->SetCheckIndex(1, true);
        return *pShop->GetGrid();
    }
    static std::wstring Text(const cText& kText) { return kText.GetInfo().GetText(); }
    static std::wstring PageText(const Grid& kGrid) { return Text(*kGrid.GetPageText()); }
    // A slot counts as shown when its name text is visible; ShownSlots relies on this for its
    // count.
    static bool SlotShown(const Grid& kGrid, int nSlot) { return kGrid.GetSlot(nSlot)->pName->m_kText.IsVisible(); }
    static int ShownSlots(const Grid& kGrid)
    {
        int nCount = 0;
        for (int i = 0; i < Grid::kSlotCount; ++i)
            nCount += SlotShown(kGrid, i) ? 1 : 0;
        return nCount;
    }
    static std::wstring Name(const Grid& kGrid, int nSlot) { return Text(kGrid.GetSlot(nSlot)->pName->m_kText); }
    // Finds the string element that wraps a button, because the grid's button event carries the
    // element and not the button. The type is checked before the cast, as a cell also holds other
    // kinds of element. Null if the button is not in this cell.
    static const cString::sELEMENT* ElementOf(const Grid::sItemSlot& kSlot, const cButton* pButton)
    {
        for (const cString::sELEMENT* pElement : kSlot.pCell->GetItem()->GetElements()) {
            if (pElement->GetType() == cString::BUTTON &&
                static_cast<const cString::sBUTTON*>(pElement)->m_pButton == pButton)
                return pElement;
        }
        return nullptr;
    }
};

TEST_F(NewCashshopGridTest, PagesCountTheMatchingPackagesNineToAPage)
{
    const struct
    {
        int nPackages;
        const wchar_t* szFirstPage;
        int nFirstPageCells;
        const wchar_t* szLastPage;
        int nLastPageCells;
    } kCases[] = {{0, L"1 / 1", 0, L"1 / 1", 0}, {9, L"1 / 1", 9, L"1 / 1", 9}, {10, L"1 / 2", 9, L"2 / 2", 1}};
    // The cases sit on the page boundary: no package still gives one empty page, 9 fill a page
    // exactly, and 10 need a second page with 10 - 9 = 1 cell.
    for (const auto& kCase : kCases) {
        Grid& kGrid = OpenGrid(Caps(kCase.nPackages));
        EXPECT_EQ(PageText(kGrid), kCase.szFirstPage) << kCase.nPackages;
        EXPECT_EQ(ShownSlots(kGrid), kCase.nFirstPageCells) << kCase.nPackages;
        kGrid.OnPrevPage();
        EXPECT_EQ(kGrid.GetPage(), 1) << "nothing before the first page";
        kGrid.OnNextPage();
        EXPECT_EQ(PageText(kGrid), kCase.szLastPage) << kCase.nPackages;
        EXPECT_EQ(ShownSlots(kGrid), kCase.nLastPageCells) << kCase.nPackages;
        kGrid.OnNextPage();
        EXPECT_EQ(PageText(kGrid), kCase.szLastPage) << "nothing after the last page";
        // Closes the shop so that the next case opens a new one with its own catalogue; kGrid must
        // not be used after this.
        g_pGameIF->Destroy();
    }
}

TEST_F(NewCashshopGridTest, ASearchThatHidesAPackageMovesTheLaterOnesForward)
{
    std::vector<GroupRow> kRows = Caps(9);
    // Cap names count from 0, so this replaces Cap 3, the fourth package.
    kRows[3].kProducts[0].strName = L"Hood";
    Grid& kGrid = OpenGrid(kRows);
    kGrid.OnNextPage(); // one page: stays
    EXPECT_EQ(Name(kGrid, 3), L"Hood");
    m_pModel->SetSearchText(L"Cap");
    // The search drops Hood, so Cap 4 moves from slot 4 to slot 3, and the ninth slot is left
    // over.
    EXPECT_EQ(Name(kGrid, 3), L"Cap 4");
    EXPECT_EQ(ShownSlots(kGrid), 8);
    EXPECT_FALSE(SlotShown(kGrid, 8));
    // Hiding the slot is not enough: its buttons carry the product a purchase would start with, so
    // that id has to be reset as well.
    const auto* pEmptied = dynamic_cast<const Grid::ItemButtonType*>(kGrid.GetSlot(8)->pGift->GetUserData());
    ASSERT_NE(pEmptied, nullptr);
    EXPECT_EQ(pEmptied->nProductID, 0) << "an emptied slot carries no product";
}

TEST_F(NewCashshopGridTest, ThePageOfAShownProductIsKeptWithinThePagesOfTheSearch)
{
    Grid& kGrid = OpenGrid(Caps(12));
    m_pModel->SetSearchText(L"Cap 1"); // Cap 1, Cap 10, Cap 11: one page
    m_pModel->ShowProduct(20010001 + 11);  // the model counts every package: page 2
    // Product index 11 lies on page 11 / 9 + 1 = 2 of the whole catalogue, but the search leaves
    // one page, so the grid has to stay on page 1.
    EXPECT_EQ(PageText(kGrid), L"1 / 1");
    EXPECT_EQ(ShownSlots(kGrid), 3);
    EXPECT_TRUE(kGrid.GetSlot(2)->pCell->m_bSelected) << "Cap 11 is the third match";
}

TEST_F(NewCashshopGridTest, CellsShowPricesRibbonsAndTheSaleState)
{
    Grid& kGrid = OpenGrid({
        {2001, {{L"Even", 20010001, 1, 100, 100, {}, "2026-01-01 00:00:00", "2026-12-31 23:59:59", 0, 0, 2}}},
        {2002, {{L"Cheaper", 20010002, 1, 5000, 4000, {}, "2026-01-01 00:00:00", "2026-12-31 23:59:59", 20, 0, 7}}},
        {2003, {{L"Old", 20010003, 1, 50, 50, {}, "2020-01-01 00:00:00", "2020-12-31 00:00:00"}}},
    });
    const Grid::sItemSlot& kEven = *kGrid.GetSlot(0);
    EXPECT_EQ(Text(kEven.pPrice->m_kText), L"100");
    // A price standing alone sits at 91; next to a sale price it moves to 80, as the second cell
    // shows.
    EXPECT_EQ(kEven.pPrice->m_nOffsetX, 91);
    EXPECT_FLOAT_EQ(kEven.pPrice->m_kText.GetInfo().fBlue, 0.0f) << "yellow";
    EXPECT_FALSE(kEven.pStrike->m_pControl->IsVisible());
    EXPECT_FALSE(kEven.pSalePrice->m_kText.IsVisible());
    // The text is emptied as well as hidden, so no earlier sale price stays behind in the slot.
    EXPECT_EQ(Text(kEven.pSalePrice->m_kText), L"");
    EXPECT_TRUE(kEven.pMark->m_pImage->IsVisible());
    EXPECT_EQ(kEven.pMark->m_nCell, 2);

    const Grid::sItemSlot& kCheaper = *kGrid.GetSlot(1);
    EXPECT_EQ(Text(kCheaper.pPrice->m_kText), L"5,000");
    EXPECT_EQ(kCheaper.pPrice->m_nOffsetX, 80);
    EXPECT_FLOAT_EQ(kCheaper.pPrice->m_kText.GetInfo().fRed, 0.5f) << "grey";
    ASSERT_TRUE(kCheaper.pStrike->m_pControl->IsVisible());
    // The width depends on the font, so it is measured. The strike line is as wide as the price
    // and centred on its offset: a width of 30 would put it at 80 - 15 = 65.
    const int nWidth = kCheaper.pPrice->m_kText.GetWidth();
    EXPECT_GT(nWidth, 0);
    EXPECT_EQ(kCheaper.pStrike->m_pControl->GetSize(), (CsPoint{nWidth, 2}));
    EXPECT_EQ(kCheaper.pStrike->m_nOffsetX, 80 - nWidth / 2);
    EXPECT_TRUE(kCheaper.pSalePrice->m_kText.IsVisible());
    EXPECT_EQ(Text(kCheaper.pSalePrice->m_kText), L"4,000");
    EXPECT_FALSE(kCheaper.pMark->m_pImage->IsVisible()) << "mark cell 7 is not a ribbon";
    // The ribbon's cell follows from the discount in steps of five: 20 percent gives 20 / 5 + 4 =
    // 8.
    EXPECT_EQ(kCheaper.pDiscount->m_nCell, 20 / 5 + 4);

    const Grid::sItemSlot& kOld = *kGrid.GetSlot(2);
    EXPECT_TRUE(kOld.pSaleEnded->m_kText.IsVisible());
    // A package whose sale period is over shows the notice in place of its three purchase buttons;
    // the running sale below shows the reverse.
    for (const cButton* pButton : {kOld.pGift, kOld.pCart, kOld.pBuy})
        EXPECT_FALSE(pButton->IsVisible());
    EXPECT_FALSE(kCheaper.pSaleEnded->m_kText.IsVisible());
    for (const cButton* pButton : {kCheaper.pGift, kCheaper.pCart, kCheaper.pBuy})
        EXPECT_TRUE(pButton->IsVisible());
}

TEST_F(NewCashshopGridTest, TheButtonsStartAPurchaseOfTheShownProduct)
{
    Grid& kGrid = OpenGrid(Caps(2));
    const Grid::sItemSlot& kSlot = *kGrid.GetSlot(1);
    const struct
    {
        const cButton* pButton;
        int nOrigin;
    } kCases[] = {{kSlot.pGift, 1}, {kSlot.pCart, 2}, {kSlot.pBuy, 3}};
    for (const auto& kCase : kCases) {
        // Drops the purchase of the previous round, so the list and the count below belong to this
        // button alone.
        m_pModel->CancelPurchase();
        ClearRecords();
        const cString::sELEMENT* pElement = ElementOf(kSlot, kCase.pButton);
        ASSERT_NE(pElement, nullptr);
        // Raises the event directly on the grid control, with the element as its argument, so no
        // mouse position is needed.
        kGrid.GetGrid()->FireUIEvent(cGridListBox::EVENT_BUTTON, const_cast<cString::sELEMENT*>(pElement));
        EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{20010002})) << kCase.nOrigin;
        ASSERT_EQ(m_pObserver->Count(Model::NOTIFY_PURCHASE_READY), 1);
        // The notification tells which button was used: 1 for gift, 2 for cart, 3 for buy. The
        // product is the same for all three.
        EXPECT_EQ(m_pObserver->kNotes.back().second, (std::vector<int32_t>{kCase.nOrigin}));
    }
}

TEST_F(NewCashshopGridTest, ASecondClickOnTheSelectedCellPreviewsIt)
{
    Grid& kGrid = OpenGrid({{2001, {{L"Red Hat", 20010001, 1, 10, 10, {{kHatItem, 1}}}}}});
    ClearRecords();
    kGrid.GetGrid()->SetSelectIndex(0, true);
    EXPECT_EQ(m_pObserver->Count(Model::NOTIFY_PREVIEW_PART), 0) << "the first click only selects";
    // Selecting the index that is already selected is what counts as the second click.
    kGrid.GetGrid()->SetSelectIndex(0, true);
    EXPECT_GT(m_pObserver->Count(Model::NOTIFY_PREVIEW_PART), 0);
    EXPECT_FALSE(m_pModel->GetPreviewEquip().empty());
}

TEST_F(NewCashshopGridTest, TheHistoryNotificationTurnsOnlyTheHistoryBack)
{
    Grid& kGrid = OpenGrid(Caps(10));
    // Leaves the first page beforehand; on page 1 an unwanted turn back would go unnoticed.
    kGrid.OnNextPage();
    sCASHSHOP_LIST kEmpty;
    Fire(Model::EVENT_HISTORY, &kEmpty); // notification 17
    EXPECT_EQ(kGrid.GetPage(), 2) << "main 2 is not the purchase history";
}

} // namespace
} // namespace test

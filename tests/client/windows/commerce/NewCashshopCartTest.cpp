// The cash shop's cart strip: its twelve slot cells, the model's cart notifications, a product the
// catalogue does not know, the same product in two slots, and the second click that buys and the right
// click that takes a product out.
#include "CashshopViewerTestSupport.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/NewCashshopCartViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {
namespace {

using Cart = NewCashshopCartViewer;
// SetUp gives the cap and the scarf a catalogue row each. kUnknown gets none, which makes it the
// product the cart cannot look up.
constexpr int kCap = 20010001;
constexpr int kScarf = 20010002;
constexpr int kUnknown = 20019999;

// Opens the shop on a two-product catalogue and keeps its cart viewer. Tests reach the viewer in
// two ways: Notify hands it a hand-made notification, while PutInCart and the clicks go through
// the model, whose own notifications the observer records.
class NewCashshopCartTest : public CashshopViewerTest
{
protected:
    void SetUp() override
    {
        CashshopViewerTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before the fixture is used further.
        if (HasFatalFailure())
            return;
        ProductRow kCapRow{L"Cap", kCap, 1, 10, 10};
        kCapRow.nIcon = 210105;
        ProductRow kScarfRow{L"Scarf", kScarf, 1, 10, 10};
        kScarfRow.nIcon = 210106;
        UseCatalogue(GridCatalogue({{2001, {kCapRow}}, {2002, {kScarfRow}}}), std::nullopt);
        m_pShop = OpenShopWindow();
        ASSERT_NE(m_pShop, nullptr);
        m_pCart = dynamic_cast<Cart*>(m_pShop->GetCartViewer());
        ASSERT_NE(m_pCart, nullptr);
        // Drops what was recorded while the shop opened, so a test sees only the notes it causes.
        m_pObserver->Clear();
    }
    // Cells are 50 pixels apart, six to a row, and 25 more hits the middle. Slot 7 is column 1 of
    // row 1: x = 710 + 50 + 25 = 785 and y = 573 + 50 + 25 = 648.
    static CsPoint CellPoint(int nSlot) { return {710 + 50 * (nSlot % 6) + 25, 573 + 50 * (nSlot / 6) + 25}; }
    bool IconShown(int nSlot) const { return m_pCart->GetSlot(nSlot)->pIcon->IsVisible(); }
    // Writes the values in order and calls the viewer directly, so the model's cart stays as it is
    // and the observer hears nothing.
    void Notify(int nNotifyID, std::vector<int32_t> kValues)
    {
        ContentsStream kStream;
        for (const int32_t nValue : kValues)
            kStream.WriteInt(nValue);
        m_pCart->Notify(nNotifyID, kStream);
    }
    // Products reach the cart by way of the purchase list, as the model's interface has it. On an
    // empty cart the first call fills slot 0 and the next slot 1.
    void PutInCart(int nProductID)
    {
        m_pModel->AddToPurchase(NewCashshopContents::ORIGIN_CART, nProductID);
        m_pModel->MovePurchaseToCart();
    }

    NewCashshopViewer* m_pShop = nullptr;
    Cart* m_pCart = nullptr;
};

TEST_F(NewCashshopCartTest, TwelveEmptySlotCellsFollowTheCartNotifications)
{
    EXPECT_TRUE(m_pCart->IsVisible()) << "the home page of an edition without banners";
    std::vector<int> kIds;
    for (const cGridListBoxItem* pCell : m_pCart->GetStrip()->GetItemList())
        kIds.push_back(pCell->m_nID);
    EXPECT_EQ(kIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int nSlot = 0; nSlot < 12; ++nSlot) {
        EXPECT_EQ(m_pCart->GetSlotProduct(nSlot), 0) << nSlot;
        EXPECT_FALSE(IconShown(nSlot)) << nSlot;
    }

    // An addition carries the slot and then the product, a removal the slot alone.
    Notify(NewCashshopContents::NOTIFY_CART_ADD, {4, kCap});
    EXPECT_EQ(m_pCart->GetSlotProduct(4), kCap);
    EXPECT_TRUE(IconShown(4));
    Notify(NewCashshopContents::NOTIFY_CART_REMOVE, {4});
    EXPECT_EQ(m_pCart->GetSlotProduct(4), 0);
    EXPECT_FALSE(IconShown(4));

    // The slots run from 0 to 11, so 12 is the first one past the end and must be ignored.
    Notify(NewCashshopContents::NOTIFY_CART_ADD, {12, kCap});
    EXPECT_EQ(m_pCart->GetSlot(12), nullptr) << "no slot 12";
}

TEST_F(NewCashshopCartTest, AnUnknownProductShowsAnEmptyCellThatNeitherBuysNorRemoves)
{
    // The viewer keeps 0 in place of a product it cannot find, so the cell behaves like an empty
    // one: the second left click has nothing to buy and the right click nothing to remove.
    Notify(NewCashshopContents::NOTIFY_CART_ADD, {5, kUnknown});
    EXPECT_EQ(m_pCart->GetSlotProduct(5), 0);
    EXPECT_FALSE(IconShown(5));
    ShopClick(CellPoint(5));
    ShopClick(CellPoint(5)); // the selected cell again
    ShopClick(CellPoint(5), true);
    EXPECT_TRUE(m_pObserver->kNotes.empty());
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
    ShopClick(CellPoint(7), true);
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "an empty cell";
}

TEST_F(NewCashshopCartTest, OneProductInTwoSlotsShowsTwiceAndARightClickRemovesOne)
{
    PutInCart(kCap);
    PutInCart(kCap);
    EXPECT_EQ(m_pCart->GetSlotProduct(0), kCap);
    EXPECT_EQ(m_pCart->GetSlotProduct(1), kCap);
    EXPECT_TRUE(IconShown(0));
    EXPECT_TRUE(IconShown(1));

    m_pObserver->Clear();
    // The removal names slot 0 and not the product, which is why the second cap stays. The slots
    // do not close up either: slot 0 becomes 0 and slot 1 keeps its cap.
    ShopClick(CellPoint(0), true);
    ASSERT_EQ(m_pObserver->kNotes.size(), 1u);
    EXPECT_EQ(m_pObserver->kNotes[0],
              (std::pair<int, std::vector<int32_t>>{NewCashshopContents::NOTIFY_CART_REMOVE, {0}}));
    EXPECT_EQ(m_pModel->GetCart().at(0), 0);
    EXPECT_EQ(m_pModel->GetCart().at(1), kCap);
    EXPECT_FALSE(IconShown(0));
    EXPECT_EQ(m_pCart->GetSlotProduct(0), 0);
    EXPECT_TRUE(IconShown(1));
    EXPECT_EQ(m_pCart->GetSlotProduct(1), kCap);
}

TEST_F(NewCashshopCartTest, TheSecondClickOnTheSelectedCellBuysItsProduct)
{
    PutInCart(kScarf);
    m_pObserver->Clear();
    ShopClick(CellPoint(0));
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "the first click only selects";
    EXPECT_TRUE(m_pCart->GetSlot(0)->pCell->m_bSelected);
    // Buying needs the cell to be selected already, so the same click means something else the
    // second time. The purchase list then holds the scarf alone.
    ShopClick(CellPoint(0));
    ASSERT_EQ(m_pObserver->kNotes.size(), 1u);
    EXPECT_EQ(m_pObserver->kNotes[0],
              (std::pair<int, std::vector<int32_t>>{NewCashshopContents::NOTIFY_PURCHASE_READY,
                                                     {NewCashshopContents::ORIGIN_BUY_ONE}}));
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kScarf}));
    EXPECT_EQ(m_pModel->GetCart().at(0), kScarf) << "buying leaves the cart as it is";
}

} // namespace
} // namespace test

// The cash shop's purchase dialog inside the shop window: its modes, the totals, the buttons and Esc, and
// its three item views (the package with its options, the gift with its friends, the cart's products).
#include "CashshopWindowTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cIcon.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/NewCashshopPresentViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseMultiViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseSingleViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/social/cFriendListContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using Dialog = NewCashshopPurchaseViewer;
using SubView = NewCashshopPurchaseSubViewer;

// Products of the views' catalogue (main 2, sub 1): a package of three options, and three single ones.
constexpr int kOptionA = 20010001;
constexpr int kOptionB = 20010002;
constexpr int kOptionC = 20010003;
constexpr int kPieces = 20010011; // five pieces, no discount
constexpr int kLong = 20010012;   // long-term (30), discount 20
constexpr int kNoSheet = 20010013; // icon 0: sheet 0 does not exist

// Fixture for the dialog as the shop window hosts it. Tests put products on the model's purchase
// list, which opens the dialog, then read its texts and views or press its buttons through the
// interface's own update pass. The observer and the printed messages show what reached the model.
class NewCashshopPurchaseDialogTest : public CashshopWindowTest
{
protected:
    void SetUp() override
    {
        CashshopWindowTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves just that function, so without this check
        // the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        CreateIcon(); // the icon sheets the cells' icon numbers name (pictures missing: empty icons)
        m_pTexts.reset();
        // Every title and button text is different, so the text shown tells which mode the dialog
        // is in.
        m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PRESENT", L"T-gift"},
            {"CASHSHOP_PURCHASEVIEWER_PRESENT_WINDOW_OKBTN", L"OK-gift"},
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CART", L"T-cart"},
            {"CASHSHOP_PURCHASEVIEWER_CART_WINDOW_OKBTN", L"OK-cart"},
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PURCHASE", L"T-buy"},
            {"CASHSHOP_PURCHASEVIEWER_PURCHASE_WINDOW_OKBTN", L"OK-buy"},
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CARTPURCHASE", L"T-buy-cart"},
            {"CASHSHOP_PURCHASEVIEWER_CARTPURCHASE_WINDOW_OKBTN", L"OK-buy-cart"},
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_REPURCHASE", L"T-rest"},
            {"CASHSHOP_PURCHASEVIEWER_REPURCHASE_WINDOW_OKBTN", L"OK-rest"},
            {"CASHSHOP_PURCHASEVIEWER_WINDOW_BTN_CANCEL", L"Cancel"}});
    }
    void TearDown() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->Destroy(); // the cells hold the sheets' textures
        // Comes after the interface is destroyed, because cells still alive would hold textures of
        // sheets that are gone. The base class is torn down last.
        DestroyIcon();
        CashshopWindowTest::TearDown();
    }

    // The shop opened (past its opening delay); its purchase dialog.
    Dialog& OpenDialog()
    {
        m_pShop = OpenShopWindow();
        EXPECT_NE(m_pShop, nullptr);
        // Without the jump in time the shop would still be within its opening delay when the first
        // click arrives.
        m_kClock.uNow += 5000;
        return *m_pShop->GetPurchaseDialog();
    }
    // One interface update with no time passed. Click takes it as the step to run, which is why it
    // returns an int that carries no information.
    static int Frame()
    {
        float fElapsed = 0.0f;
        g_pGameIF->Update(&fElapsed);
        return 0;
    }
    void GiveFriends(const std::vector<std::wstring>& kNames)
    {
        std::vector<net::sFRIEND_ENTRY> kList;
        // The number is worked out from the size before the entry is added, so friends count from
        // 1.
        for (const std::wstring& strName : kNames)
            kList.push_back({static_cast<uint8_t>(kList.size() + 1), strName, L""});
        // The handlers get a pointer to a local list that ends with this function.
        Fire(cFriendListContents::EVENT_FRIEND_LIST, &kList);
    }
    // A missing text object gives "-", which differs from an existing but empty text.
    static std::wstring Text(const cText* pText) { return pText != nullptr ? pText->GetInfo().GetText() : L"-"; }
    static void ExpectColour(const cText& kText, float r, float g, float b)
    {
        EXPECT_FLOAT_EQ(kText.GetInfo().fRed, r);
        EXPECT_FLOAT_EQ(kText.GetInfo().fGreen, g);
        EXPECT_FLOAT_EQ(kText.GetInfo().fBlue, b);
    }
    // The views' catalogue: package 2001 (options A, B, C; icon 1203), and 2011-2013 of one product each.
    static std::vector<MainRow> ViewCatalogue()
    {
        const char* szStart = "2026-01-01 00:00:00";
        const char* szEnd = "2026-12-31 23:59:59";
        // The last five values of a product are discount, icon, mark, period kind and period
        // value. For Long they read 20, 1205, 0, 3 and 30. Kind 1 counts pieces, 2 days and 3 is
        // long-term, which the icon names in the tests below confirm.
        return GridCatalogue({
            {2001,
             {{L"Option A", kOptionA, 1, 100, 100, {}, szStart, szEnd, 0, 1203, 2, 1, 5},
              {L"Option B", kOptionB, 1, 200, 200, {}, szStart, szEnd, 0, 1203, 0, 2, 30},
              {L"Option C", kOptionC, 1, 300, 300, {}, szStart, szEnd, 0, 1203, 0, 3, 1}}},
            {2011, {{L"Pieces", kPieces, 1, 100, 100, {}, szStart, szEnd, 0, 1204, 0, 1, 5}}},
            {2012, {{L"Long", kLong, 1, 1200, 1200, {}, szStart, szEnd, 20, 1205, 0, 3, 30}}},
            {2013, {{L"No sheet", kNoSheet, 1, 10, 10, {}, szStart, szEnd, 0, 0, 0, 1, 1}}},
        });
    }
    // The left edge of an element's slot in its line (the slots before it side by side).
    static int SlotLeft(const cString& kLine, const cString::sELEMENT* pElement)
    {
        // Adds up the widths of the slots before the element. An offset inside the element's own
        // slot is not included, so callers add m_nOffsetX when they need the drawn position. An
        // element that is not in the line gives -1.
        int x = 0;
        for (const cString::sELEMENT* pEach : kLine.GetElements()) {
            if (pEach == pElement)
                return x;
            x += pEach->m_nWidth;
        }
        return -1;
    }
    static std::wstring Name(const SubView::sProductCell& kCell)
    {
        // First name line only; a name that wraps has more lines in the cell.
        return kCell.kNameLines.empty() ? L"-" : kCell.kNameLines.front()->m_kText.GetInfo().GetText();
    }

    // Null until OpenDialog sets it, so a test calls that before it uses the shop.
    NewCashshopViewer* m_pShop = nullptr;
};

// ---------------------------------------------------------------- modes

TEST_F(NewCashshopPurchaseDialogTest, EachModeShowsItsTextsAndViewAndItsOkButtonCallsItsModelOperation)
{
    GiveFriends({L"Ann"});
    SetCash(50000, 0);
    Dialog& kDialog = OpenDialog();
    // Two products in the cart for the modes that buy it (each put in through mode 2 and its OK).
    for (const int nProduct : {kCoat, kPotion}) {
        m_pModel->AddToPurchase(Model::ORIGIN_CART, nProduct);
        m_pModel->MovePurchaseToCart();
    }
    // The order of the cases matters. The cart starts with the coat and the potion, and case 2
    // adds the hat, which makes the three products that cases 4 and 5 buy. Those two stop at the
    // question, so the cart is not used up in between.
    const struct
    {
        int nMode;
        const wchar_t* szTitle;
        const wchar_t* szOk;
        SubView* pView;
        int nPrinted; // the model's question; 0: none (the product went into the cart)
    } kCases[] = {
        {1, L"T-gift", L"OK-gift", kDialog.GetGiftView(), Model::MSG_CONFIRM_GIFT},
        {2, L"T-cart", L"OK-cart", kDialog.GetSingleView(), 0},
        {3, L"T-buy", L"OK-buy", kDialog.GetSingleView(), Model::MSG_CONFIRM_PURCHASE},
        {4, L"T-buy-cart", L"OK-buy-cart", kDialog.GetMultiView(), Model::MSG_CONFIRM_PURCHASE},
        {5, L"T-rest", L"OK-rest", kDialog.GetMultiView(), Model::MSG_CONFIRM_PURCHASE},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.nMode);
        // Modes 1 to 3 start from one product, and the origin passed in is the mode expected in
        // the dialog. The two cart modes take their list from the cart.
        if (kCase.nMode <= Model::ORIGIN_BUY_ONE)
            m_pModel->AddToPurchase(kCase.nMode, kHat);
        else
            m_pModel->PurchaseCart(); // three products: a single confirmation would refuse them
        // PurchaseCart has opened the dialog in mode 4; opening it again over the same list
        // switches it to mode 5.
        if (kCase.nMode == Model::ORIGIN_REST)
            m_pShop->OpenPurchase(Model::ORIGIN_REST);
        ASSERT_TRUE(kDialog.IsShowWindow());
        // The shop stays disabled for as long as the dialog is up, and cancelling enables it
        // again.
        EXPECT_FALSE(m_pShop->IsEnableWindow());
        EXPECT_EQ(kDialog.GetMode(), kCase.nMode);
        EXPECT_EQ(Text(kDialog.GetTitleText()), kCase.szTitle);
        EXPECT_EQ(Text(kDialog.GetOkButton()->GetLabel()), kCase.szOk);
        EXPECT_EQ(kDialog.GetCurrentView(), kCase.pView);
        // Besides the expected view, this proves that the views of earlier cases were hidden
        // again.
        for (SubView* pView : {static_cast<SubView*>(kDialog.GetSingleView()), static_cast<SubView*>(kDialog.GetGiftView()),
                               static_cast<SubView*>(kDialog.GetMultiView())})
            EXPECT_EQ(pView->IsVisible(), pView == kCase.pView);
        // Without a chosen friend, the OK button would print the missing recipient message instead
        // of the question.
        if (kCase.nMode == Model::ORIGIN_GIFT)
            kDialog.GetGiftView()->GetFriendCombo()->SetCurSel(0, false);

        // Opening the dialog has already sent notifications, and only those of the click should be
        // counted.
        ClearRecords();
        Click(*kDialog.GetOkButton(), &Frame); // the manager's pass of the disabled shop reaches the dialog
        if (kCase.nPrinted != 0) {
            EXPECT_EQ(Printed(), std::vector<int>{kCase.nPrinted});
        } else {
            EXPECT_TRUE(Printed().empty());
            EXPECT_EQ(m_pObserver->Count(Model::NOTIFY_CART_ADD), 1);
            EXPECT_FALSE(kDialog.IsShowWindow()) << "the list moved to the cart: cleared";
        }
        if (kCase.nMode == Model::ORIGIN_GIFT) {
            ASSERT_EQ(m_kTexts.size(), 1u);
            EXPECT_EQ(m_kTexts[0], std::vector<std::wstring>{L"Ann"}) << "the friend combo's name";
        }
        // After case 2 the list is already empty and the dialog closed; for the other modes this
        // is what closes it.
        m_pModel->CancelPurchase();
        EXPECT_FALSE(kDialog.IsShowWindow());
        EXPECT_TRUE(m_pShop->IsEnableWindow());
        g_MessageBoxList.CloseAll(false); // the question would take the next case's mouse
    }
}

TEST_F(NewCashshopPurchaseDialogTest, TheTotalsShowTheCashThePriceAndWhatRemains)
{
    Dialog& kDialog = OpenDialog();
    // Owned cash is real plus bonus: 600 + 400 = 1,000 leaves 0 after a price of 1,000, while 500
    // + 400 = 900 leaves -100. Exactly 0 is still shown in yellow, and the text turns red below
    // that.
    const struct
    {
        int nReal;
        int nBonus;
        const wchar_t* szOwned;
        const wchar_t* szRemaining;
        float afColour[3];
    } kCases[] = {{600, 400, L"1,000", L"0", {0.98f, 0.98f, 0.0f}}, {500, 400, L"900", L"-100", {0.98f, 0.1f, 0.1f}}};
    for (const auto& kCase : kCases) {
        SetCash(kCase.nReal, kCase.nBonus);
        m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kGiftBox); // 1,000
        EXPECT_EQ(Text(kDialog.GetOwnedText()), kCase.szOwned);
        EXPECT_EQ(Text(kDialog.GetPayText()), L"-1,000");
        EXPECT_EQ(Text(kDialog.GetRemainingText()), kCase.szRemaining);
        ExpectColour(*kDialog.GetRemainingText(), kCase.afColour[0], kCase.afColour[1], kCase.afColour[2]);
        m_pModel->CancelPurchase();
    }

    // Another option (notification 16) changes the price and what remains at once.
    SetCash(600, 400);
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat); // options: the hat (500), the hat for 30 days (900)
    EXPECT_EQ(Text(kDialog.GetPayText()), L"-500");
    EXPECT_EQ(Text(kDialog.GetRemainingText()), L"500");
    // Passing true makes the combo send its event, which replaces the product on the purchase
    // list. With 1,000 owned, the remainder goes from 1,000 - 500 = 500 to 1,000 - 900 = 100.
    kDialog.GetSingleView()->GetOptionCombo()->SetCurSel(1, true);
    EXPECT_EQ(m_pModel->GetPurchaseList(), std::list<int>{kHatMonth});
    EXPECT_EQ(m_pObserver->Count(Model::NOTIFY_OPTION_CHANGED), 1);
    EXPECT_EQ(Text(kDialog.GetPayText()), L"-900");
    EXPECT_EQ(Text(kDialog.GetRemainingText()), L"100");
}

TEST_F(NewCashshopPurchaseDialogTest, AGiftWithoutAFriendIsRefusedAndTheDialogStays)
{
    GiveFriends({L"Ann"});
    Dialog& kDialog = OpenDialog();
    // Ann is in the friend list, but nobody has been chosen in the combo, so having friends is not
    // enough.
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kHat);
    ClearRecords();
    Click(*kDialog.GetOkButton(), &Frame);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_RECIPIENT});
    EXPECT_TRUE(kDialog.IsShowWindow());
    EXPECT_FALSE(m_pShop->IsEnableWindow());
    // The refusal keeps the product on the list, so the buyer can choose a friend and press OK
    // again.
    EXPECT_EQ(m_pModel->GetPurchaseList(), std::list<int>{kHat});
}

TEST_F(NewCashshopPurchaseDialogTest, EscapeAndTheCancelButtonsCancelThePurchaseAndKeepTheShop)
{
    Dialog& kDialog = OpenDialog();
    // The null entry stands for the Esc key; the other two are clicked. All three must end in the
    // same state.
    const std::vector<cButton*> kButtons = {nullptr, kDialog.GetCancelButton(), kDialog.GetCloseButton()};
    for (cButton* pButton : kButtons) {
        m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
        ASSERT_TRUE(kDialog.IsShowWindow());
        ClearRecords();
        if (pButton == nullptr)
            EXPECT_TRUE(m_pShop->OnEscape());
        else
            Click(*pButton, &Frame);
        EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
        // Comparing the whole list shows that a cancel sends exactly one notification and nothing
        // besides it.
        EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_PURCHASE_CLEARED});
        EXPECT_FALSE(kDialog.IsShowWindow());
        EXPECT_TRUE(m_pShop->IsEnableWindow());
        EXPECT_TRUE(ShopShown()) << "only the purchase ends";
    }
}

TEST_F(NewCashshopPurchaseDialogTest, AnEmptyListLeavesTheViewHidden)
{
    Dialog& kDialog = OpenDialog();
    // Calls the window directly, because AddToPurchase would put a product on the list first. The
    // dialog still opens and picks the view for its mode, but that view has nothing to show and
    // stays hidden.
    m_pShop->OpenPurchase(Model::ORIGIN_BUY_ONE);
    EXPECT_TRUE(kDialog.IsShowWindow());
    EXPECT_EQ(kDialog.GetCurrentView(), kDialog.GetSingleView());
    EXPECT_FALSE(kDialog.GetSingleView()->IsVisible());
    EXPECT_EQ(kDialog.GetSingleView()->GetGrid()->GetItemCount(), 0);
}

// ---------------------------------------------------------------- the package views

TEST_F(NewCashshopPurchaseDialogTest, TheSingleViewShowsThePackageWithTheListsOptionChosenQuietly)
{
    UseCatalogue(ViewCatalogue(), std::nullopt);
    Dialog& kDialog = OpenDialog();
    for (const int nProduct : {kPieces, kLong}) { // the cart for the list of two below
        m_pModel->AddToPurchase(Model::ORIGIN_CART, nProduct);
        m_pModel->MovePurchaseToCart();
    }
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kOptionB);
    NewCashshopPurchaseSingleViewer& kView = *kDialog.GetSingleView();
    ASSERT_EQ(kView.GetCells().size(), 1u);
    const SubView::sProductCell& kCell = kView.GetCells()[0];
    // The list holds option B, yet name and mark come from the package's first option: the mark is
    // A's 2 and not B's 0. The choice of B shows in the combo alone.
    EXPECT_EQ(Name(kCell), L"Option A") << "the package's name (its first option's)";
    EXPECT_EQ(kCell.kNameLines.front()->m_nOffsetX, 220);
    EXPECT_EQ(kCell.kNameLines.front()->m_nOffsetY, 20);
    ASSERT_NE(kCell.pMark, nullptr);
    EXPECT_EQ(kCell.pMark->m_nCell, 2);
    ASSERT_NE(kCell.pDiscount, nullptr) << "the package views always show the discount ribbon";
    // The cell number is the discount divided by 5, plus 4, so no discount gives 4.
    EXPECT_EQ(kCell.pDiscount->m_nCell, 0 / 5 + 4) << "the package's ribbon cell, even without a discount";
    EXPECT_EQ(kView.GetOptionCombo()->GetItemCount(), 3);
    // B is the second of the options A, B and C, which makes it index 1.
    EXPECT_EQ(kView.GetOptionCombo()->GetCurSel(), 1);
    // An event here would count as a choice by the user and change the purchase list while the
    // view is still being filled.
    EXPECT_EQ(m_pObserver->Count(Model::NOTIFY_OPTION_CHANGED), 0) << "chosen without the combo's event";
    EXPECT_EQ(m_pModel->GetPurchaseList(), std::list<int>{kOptionB});
    EXPECT_GT(kView.GetDescription()->GetItemCount(), 0) << "about Option A";

    // A list of two ids leaves the view as it was.
    m_pModel->CancelPurchase();
    m_pModel->PurchaseCart();
    // PurchaseCart has put Pieces and Long on the list. A single view can show one package only,
    // so it ignores such a list and keeps the cell and the combo choice of the earlier purchase.
    m_pShop->OpenPurchase(Model::ORIGIN_BUY_ONE);
    EXPECT_TRUE(kView.IsVisible());
    ASSERT_EQ(kView.GetCells().size(), 1u);
    EXPECT_EQ(Name(kView.GetCells()[0]), L"Option A");
    EXPECT_EQ(kView.GetOptionCombo()->GetCurSel(), 1);
}

TEST_F(NewCashshopPurchaseDialogTest, TheOptionOfTheListIsFoundByItsProductIdOrElseTheFirst)
{
    // Only the id is set, since the search compares nothing else. The package stores pointers to
    // these three objects, so they have to outlive it.
    const sCashProduct kA = [] { sCashProduct k; k.nShopItemId = kOptionA; return k; }();
    const sCashProduct kB = [] { sCashProduct k; k.nShopItemId = kOptionB; return k; }();
    const sCashProduct kC = [] { sCashProduct k; k.nShopItemId = kOptionC; return k; }();
    sCashPackage kPackage;
    kPackage.kOptions = {&kA, &kB, &kC};
    EXPECT_EQ(NewCashshopPurchaseSingleViewer::SelectedOption(kPackage, kOptionB), 1);
    EXPECT_EQ(NewCashshopPurchaseSingleViewer::SelectedOption(kPackage, kOptionC), 2);
    EXPECT_EQ(NewCashshopPurchaseSingleViewer::SelectedOption(kPackage, kPieces), 0) << "all options have other ids";
    // A package without options also gives 0, so the result alone does not prove that an option
    // exists at that index.
    EXPECT_EQ(NewCashshopPurchaseSingleViewer::SelectedOption(sCashPackage{}, kOptionA), 0);
}

TEST_F(NewCashshopPurchaseDialogTest, TheGiftViewShowsTheListsOptionAndTheFriendsWithNoneChosen)
{
    UseCatalogue(ViewCatalogue(), std::nullopt);
    const struct
    {
        std::vector<std::wstring> kFriends;
    } kCases[] = {{{}}, {{L"Ann", L"Bob"}}}; // no friends first: a friend list is not emptied by a later one
    for (const auto& kCase : kCases) {
        GiveFriends(kCase.kFriends);
        Dialog& kDialog = OpenDialog();
        // Option C is the third option, so a view that fell back to the first one would show 0 and
        // fail.
        m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kOptionC);
        NewCashshopPresentViewer& kView = *kDialog.GetGiftView();
        EXPECT_EQ(kView.GetOptionCombo()->GetCurSel(), 2) << "the option bought is the option shown";
        EXPECT_EQ(m_pObserver->Count(Model::NOTIFY_OPTION_CHANGED), 0);
        cComboBox& kFriends = *kView.GetFriendCombo();
        ASSERT_EQ(kFriends.GetItemCount(), static_cast<int>(kCase.kFriends.size()));
        for (int i = 0; i < kFriends.GetItemCount(); ++i) {
            // The combo keeps each name as a line of elements, and the friend's name is the first
            // of them.
            const auto* pText = dynamic_cast<const cString::sTEXT*>(kFriends.GetItems().GetString(i)->GetElement(0));
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(pText->m_kText.GetInfo().GetText(), kCase.kFriends[static_cast<size_t>(i)]);
        }
        // -1 means that no friend is chosen, and the name read from the view is then empty. This
        // is the state in which the model refuses a gift.
        EXPECT_EQ(kFriends.GetCurSel(), -1);
        EXPECT_EQ(kView.GetFriendName(), L"");
        if (!kCase.kFriends.empty()) {
            kFriends.SetCurSel(1, false);
            EXPECT_EQ(kView.GetFriendName(), L"Bob");
        }
        m_pModel->CancelPurchase();
        // The next case needs a new window, so that its combo is filled from the new friend list.
        // The references taken in this pass must not be used afterwards.
        g_pGameIF->Destroy();
    }
}

// ---------------------------------------------------------------- the multiple view and the option lines

TEST_F(NewCashshopPurchaseDialogTest, TheMultipleViewShowsEachKnownProductWithItsPeriodAndDiscount)
{
    UseCatalogue(ViewCatalogue(), std::nullopt);
    Dialog& kDialog = OpenDialog();
    NewCashshopPurchaseMultiViewer& kView = *kDialog.GetMultiView();
    // Goes straight to the view, past the model, so the list can hold an id that the catalogue
    // lacks. Such an id is skipped and the filling goes on with the next one.
    kView.SetData({20019999, kPieces, kLong}); // the first one the catalogue no longer has
    ASSERT_EQ(kView.GetCells().size(), 2u);
    EXPECT_EQ(kView.GetGrid()->GetItemCount(), 2);

    // Both icon heights fit y = 82 - height / 2 in whole numbers: 82 - 5 = 77 for a height of 10
    // and 82 - 4 = 78 for 9. A discount of 20 gives ribbon cell 20 / 5 + 4 = 8.
    const struct
    {
        const char* szIcon;
        CsPoint kSize;
        int nIconY;
        const wchar_t* szValue;
        const wchar_t* szPrice;
        int nDiscountCell; // -1: no ribbon
    } kCases[] = {{"Cash\\Shop\\Each.tga", {16, 10}, 77, L"5", L"100", -1},
                  {"Cash\\Shop\\Long.tga", {17, 9}, 78, L"30", L"1,200", 20 / 5 + 4}};
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        const auto& kCase = kCases[i];
        const SubView::sProductCell& kCell = kView.GetCells()[i];
        ASSERT_NE(kCell.pPeriodIcon, nullptr);
        EXPECT_STREQ(kCell.pPeriodIcon->m_pControl->GetFileName(), kCase.szIcon);
        EXPECT_EQ(kCell.pPeriodIcon->m_pControl->GetSize(), kCase.kSize);
        EXPECT_EQ(kCell.pPeriodIcon->m_nOffsetX, 120);
        EXPECT_EQ(kCell.pPeriodIcon->m_nOffsetY, kCase.nIconY);
        ASSERT_NE(kCell.pPeriodValue, nullptr);
        EXPECT_EQ(std::wstring(kCell.pPeriodValue->m_kText.GetInfo().GetText()), kCase.szValue);
        EXPECT_EQ(kCell.pPeriodValue->m_nOffsetX, 140);
        EXPECT_EQ(kCell.pPeriodValue->m_nOffsetY, 75);
        EXPECT_EQ(std::wstring(kCell.pPrice->m_kText.GetInfo().GetText()), kCase.szPrice);
        // Here a product without a discount gets no ribbon at all, unlike in the package views,
        // where cell 4 is shown.
        if (kCase.nDiscountCell < 0) {
            EXPECT_EQ(kCell.pDiscount, nullptr);
        } else {
            ASSERT_NE(kCell.pDiscount, nullptr);
            EXPECT_EQ(kCell.pDiscount->m_nCell, kCase.nDiscountCell);
        }
    }

    // A product whose icon sheet is missing ends the filling.
    kView.SetData({kPieces, kNoSheet, kLong});
    // A missing sheet stops the filling, whereas an unknown id is merely skipped. Pieces is kept,
    // and Long is lost although its own sheet exists.
    EXPECT_EQ(kView.GetCells().size(), 1u);
    EXPECT_EQ(kView.GetGrid()->GetItemCount(), 1);
}

TEST_F(NewCashshopPurchaseDialogTest, AnOptionLineHasAFortyPixelPeriodColumnBeforeTheYellowPrice)
{
    UseCatalogue(ViewCatalogue(), std::nullopt);
    Dialog& kDialog = OpenDialog();
    // Long has a period value of 30, but a long-term product shows its icon without a count, so
    // the line must not contain that number.
    const struct
    {
        int nProduct;
        const wchar_t* szNumber; // null: the line shows no count
        const char* szIcon;
        int nIconY;
        const wchar_t* szPrice;
    } kCases[] = {{kPieces, L"5", "Cash\\Shop\\Each.tga", 3, L"100"},
                  {kOptionB, L"30", "Cash\\Shop\\Day.tga", 0, L"200"},
                  {kLong, nullptr, "Cash\\Shop\\Long.tga", 4, L"1,200"}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.nProduct);
        const sCashProduct* pProduct = m_pModel->FindProduct(kCase.nProduct);
        ASSERT_NE(pProduct, nullptr);
        cString kLine;
        kDialog.GetSingleView()->MakeOptionText(*pProduct, kLine);
        std::vector<const cString::sTEXT*> kTexts;
        const cString::sSPRITE* pIcon = nullptr;
        for (const cString::sELEMENT* pElement : kLine.GetElements()) {
            if (pElement->GetType() == cString::TEXT)
                kTexts.push_back(static_cast<const cString::sTEXT*>(pElement));
            // The line holds two sprites. The first is the period icon kept here; the last is the
            // cash icon checked at the end.
            if (pElement->GetType() == cString::SPRITE && pIcon == nullptr)
                pIcon = static_cast<const cString::sSPRITE*>(pElement);
        }
        ASSERT_EQ(kTexts.size(), kCase.szNumber != nullptr ? 2u : 1u);
        if (kCase.szNumber != nullptr) {
            EXPECT_EQ(std::wstring(kTexts[0]->m_kText.GetInfo().GetText()), kCase.szNumber);
            // The left edges are compared instead of the element order, since the slots' widths
            // decide what the player sees first.
            EXPECT_LT(SlotLeft(kLine, kTexts[0]), SlotLeft(kLine, pIcon)) << "the count before the icon";
        }
        ASSERT_NE(pIcon, nullptr);
        EXPECT_STREQ(pIcon->m_pControl->GetFileName(), kCase.szIcon);
        EXPECT_EQ(pIcon->m_nOffsetY, kCase.nIconY);
        // The price is the last text whether or not a count comes before it.
        const cString::sTEXT& kPrice = *kTexts.back();
        EXPECT_EQ(std::wstring(kPrice.m_kText.GetInfo().GetText()), kCase.szPrice);
        EXPECT_FLOAT_EQ(kPrice.m_kText.GetInfo().fBlue, 0.0f) << "yellow";
        // The slots before the price have to add up to 40 with and without a count, so that the
        // prices of all option lines start in the same column.
        EXPECT_EQ(SlotLeft(kLine, &kPrice), 40) << "after the period column";
        // The slot starts at 40 and the offset pushes the text to the right. A price 30 wide needs
        // an offset of 10, because 40 + 10 + 30 = 80; one 50 wide has no room to move and ends at
        // 90.
        EXPECT_EQ(SlotLeft(kLine, &kPrice) + kPrice.m_nOffsetX + kPrice.m_kText.GetWidth(),
                  std::max(80, 40 + kPrice.m_kText.GetWidth()))
            << "the price ends 40 pixels after the column (a wider one starts there)";
        const cString::sELEMENT* pCash = kLine.GetElements().back();
        ASSERT_EQ(pCash->GetType(), cString::SPRITE);
        // The cash icon follows the price slot directly, so it moves to the right along with a
        // wide price and does not cover it.
        EXPECT_EQ(SlotLeft(kLine, pCash), SlotLeft(kLine, &kPrice) + kPrice.m_nWidth);
        EXPECT_EQ(static_cast<const cString::sSPRITE*>(pCash)->m_pControl->GetSize(), (CsPoint{18, 18}));
    }
}

} // namespace
} // namespace test

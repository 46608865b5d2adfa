// The cash shop window: its tabs found by their category ids, the home page with and without banners, the
// history notice, the cash texts, the search box, and the purchase dialog's hold on the window.
#include "CashshopWindowTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/NewCashshopWebViewer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using Viewer = NewCashshopViewer;

// The helpers keep two numbers apart that are easily confused: a tab's position in its row and the
// category id held in its user data. Tests choose by position and check by id.
class NewCashshopViewerTest : public CashshopWindowTest
{
protected:
    // Ids in tab order, main or sub as bSub says. A tab without category data gives -1, and a
    // missing tab row gives an empty list, so neither case breaks the comparison.
    static std::vector<int> TabIds(const cRadioButton* pTabs, bool bSub)
    {
        std::vector<int> kIds;
        for (int i = 0; pTabs != nullptr && i < pTabs->GetNodeCount(); ++i) {
            const auto* pType = dynamic_cast<const Viewer::sCategoryType*>(pTabs->GetNode(i)->GetUserData());
            kIds.push_back(pType == nullptr ? -1 : bSub ? pType->nSubID : pType->nMainID);
        }
        return kIds;
    }
    // Takes the position and not the id: with the mains 1, 2, 5 and the history, index 1 is main 2
    // and index 3 the history.
    static void ChooseMain(Viewer& kShop, int nIndex) { kShop.GetMainTabs()->SetCheckIndex(nIndex, true); }
    // A missing control reads as a dash, which a failed comparison shows as different from a
    // control with empty text.
    static std::wstring Text(const cText* pText) { return pText != nullptr ? pText->GetInfo().GetText() : L"-"; }
    // A control that was not created counts as not shown, so the home page cases need no null
    // checks of their own.
    static bool Shown(const cWindow* pControl) { return pControl != nullptr && pControl->IsVisible(); }
};

TEST_F(NewCashshopViewerTest, TabsFollowTheCategoryIdsAndAPackageNotificationSelectsByThem)
{
    UseCatalogue(TabCatalogue(), std::vector<BannerRow>{{"banner.tga", "https://shop.example/a"}});
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    // The ids have a gap after 2. That gap is what makes position and id differ, and the package
    // notification below relies on it.
    EXPECT_EQ(TabIds(pShop->GetMainTabs(), false), (std::vector<int>{1, 2, 5, kHistory}));
    EXPECT_EQ(pShop->GetMainTabs()->GetCheckIndex(), 0);
    EXPECT_EQ(pShop->GetSubTabs(), nullptr) << "the home page has no sub categories";
    EXPECT_FALSE(pShop->GetGrid()->IsVisible()) << "the first tab fired: the home page shows";
    EXPECT_TRUE(pShop->GetBannerList()->IsVisible());

    // Package 77 (product 50030010) is the tenth of main 5, sub 3: page 2. By position the tabs would be
    // main index 4 (none) and sub index 2 (none): main 5 is the third tab, sub 3 the second.
    m_pModel->ShowProduct(50030010);
    EXPECT_EQ(pShop->GetMainTabs()->GetCheckIndex(), 2);
    EXPECT_EQ(pShop->GetSelectedMainID(), 5);
    EXPECT_EQ(TabIds(pShop->GetSubTabs(), true), (std::vector<int>{1, 3}));
    EXPECT_EQ(pShop->GetSubTabs()->GetCheckIndex(), 1);
    EXPECT_EQ(pShop->GetSelectedSubID(), 3);
    NewCashshopSeliingItemViewer& kGrid = *pShop->GetGrid();
    EXPECT_TRUE(kGrid.IsVisible());
    // The tenth package is the first cell of page 2, so a page holds nine. The page must follow
    // from the package, as nothing here turns it by hand.
    EXPECT_EQ(kGrid.GetPage(), 2);
    EXPECT_EQ(Text(kGrid.GetPageText()), L"2 / 2");
    ASSERT_NE(kGrid.GetSlot(0), nullptr);
    EXPECT_TRUE(kGrid.GetSlot(0)->pCell->m_bSelected) << "package 77 is the first cell of page 2";
    EXPECT_FALSE(kGrid.GetSlot(1)->pCell->m_bSelected);
}

TEST_F(NewCashshopViewerTest, AMainTabWithoutSubCategoryOneStartsAtItsFirstSubTab)
{
    // Main 2 has the sub categories 2 and 3 but no 1. A shop that took 1 as the starting sub
    // category would find no tab for it and show an empty grid.
    UseCatalogue({{1, L"Home", {{1, L"Best", {{20010001, {{L"Home entry", 10010001, 1, 1, 1}}}}}}},
                  {2,
                   L"Avatar",
                   {{2, L"Coats", {{221, {{L"Coat", 20020001, 1, 10, 10}}}}},
                    {3, L"Boots", {{231, {{L"Boot", 20030001, 1, 10, 10}}}}}}}},
                 std::nullopt);
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    ChooseMain(*pShop, 1);
    EXPECT_EQ(pShop->GetSubTabs()->GetCheckIndex(), 0);
    EXPECT_EQ(pShop->GetSelectedSubID(), 2);
    // The shop's selection and the grid's filter are separate values; checking both shows that the
    // choice was passed on to the grid and not just marked on the tab.
    EXPECT_EQ(pShop->GetGrid()->GetSubID(), 2) << "the first sub tab fired";
    EXPECT_EQ(Text(pShop->GetGrid()->GetPageText()), L"1 / 1");

    // A package notification for a main category without a tab leaves the tabs alone.
    ContentsStream kStream;
    // The first value is the main category, and no tab has id 9. The stream is given to the window
    // directly, because the model would only announce categories from its catalogue.
    for (const int32_t nValue : {9, 1, 1, 0})
        kStream.WriteInt(nValue);
    pShop->Notify(NewCashshopContents::NOTIFY_SHOW_PACKAGE, kStream);
    EXPECT_EQ(pShop->GetSelectedMainID(), 2);
    EXPECT_EQ(pShop->GetSelectedSubID(), 2);
}

TEST_F(NewCashshopViewerTest, TheHomePageShowsTheBannersOrElseTheCartControls)
{
    const struct
    {
        // An empty list and no value at all are different inputs with the same outcome: the home
        // page falls back to the cart controls.
        std::optional<std::vector<BannerRow>> kBanners;
        bool bBannerList;
    } kCases[] = {{std::vector<BannerRow>{{"banner.tga", "https://shop.example/a"}}, true},
                  {std::vector<BannerRow>{}, false},
                  {std::nullopt, false}};
    for (const auto& kCase : kCases) {
        UseCatalogue(TabCatalogue(), kCase.kBanners);
        Viewer* pShop = OpenShopWindow();
        ASSERT_NE(pShop, nullptr);
        // Without banners the list is not even created, so the pointer itself is the check, and
        // code using it has to test for null.
        EXPECT_EQ(pShop->GetBannerList() != nullptr, kCase.bBannerList);
        EXPECT_EQ(Shown(pShop->GetStorageButton()), !kCase.bBannerList);
        EXPECT_EQ(Shown(pShop->GetCartTab()), !kCase.bBannerList);
        EXPECT_FALSE(pShop->GetGrid()->IsVisible());
        EXPECT_FALSE(pShop->GetHistoryNotice()->IsVisible());

        ChooseMain(*pShop, 1); // main 2: the grid, the cart controls; no banners
        EXPECT_TRUE(pShop->GetGrid()->IsVisible());
        EXPECT_EQ(pShop->GetCurrentViewer(), pShop->GetGrid());
        EXPECT_TRUE(Shown(pShop->GetStorageButton()));
        EXPECT_TRUE(Shown(pShop->GetCartTab()));
        // Only the first case has a list to look at; there it must be hidden once another main tab
        // is chosen.
        if (pShop->GetBannerList() != nullptr) {
            EXPECT_FALSE(pShop->GetBannerList()->IsVisible());
        }
        EXPECT_FALSE(pShop->GetHistoryNotice()->IsVisible());
        // Removes the shop so that the next case builds a new one from its own catalogue and
        // banners.
        g_pGameIF->Destroy();
    }
}

TEST_F(NewCashshopViewerTest, TheHistoryCategoryShowsItsNotice)
{
    UseCatalogue(TabCatalogue(), std::nullopt);
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    // Position 3 is the history tab, the last of the four. Going back to position 1 afterwards
    // shows that the notice is hidden again and not merely left alone.
    ChooseMain(*pShop, 3);
    EXPECT_EQ(pShop->GetSelectedMainID(), kHistory);
    EXPECT_TRUE(pShop->GetHistoryNotice()->IsVisible());
    EXPECT_EQ(Text(pShop->GetHistoryNotice()), L"Only recent purchases");
    EXPECT_EQ(pShop->GetGrid()->GetMainID(), kHistory) << "the sub tab fired: the grid shows the history";
    ChooseMain(*pShop, 1);
    EXPECT_FALSE(pShop->GetHistoryNotice()->IsVisible());
}

TEST_F(NewCashshopViewerTest, TheCashTextsGroupTheBalance)
{
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    // 1234567 needs two separators and 8900 one, so the grouping is checked beyond the first
    // thousand.
    SetCash(1234567, 8900);
    EXPECT_EQ(Text(pShop->GetRealCashText()), L"Cash 1,234,567");
    EXPECT_EQ(Text(pShop->GetBonusCashText()), L"Bonus 8,900");
}

TEST_F(NewCashshopViewerTest, TypingSearchesAndTheClearButtonFollowsTheText)
{
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    cEditBox& kBox = *pShop->GetSearchBox();
    EXPECT_EQ(kBox.m_nMaxLength, 20);
    EXPECT_FALSE(pShop->GetSearchClearButton()->IsVisible());
    // Setting the text is enough to search: the model and the clear button follow each change,
    // with no key or button to confirm it.
    kBox.SetText(L"Hat");
    EXPECT_TRUE(pShop->GetSearchClearButton()->IsVisible());
    EXPECT_EQ(m_pModel->GetSearchText(), L"Hat");
    kBox.SetText(L"");
    EXPECT_FALSE(pShop->GetSearchClearButton()->IsVisible());
    EXPECT_EQ(m_pModel->GetSearchText(), L"");

    kBox.SetText(L"Coat");
    // The clear button has three effects that must agree: the model's search text, the box and the
    // button's own visibility. Emptying the box alone would leave the grid filtered if the model
    // did not follow.
    pShop->OnSearchClear();
    EXPECT_EQ(m_pModel->GetSearchText(), L"");
    EXPECT_EQ(std::wstring(kBox.GetText()), L"");
    EXPECT_FALSE(pShop->GetSearchClearButton()->IsVisible());
}

TEST_F(NewCashshopViewerTest, EscapeInTheSearchBoxEmptiesItAndKeepsTheShop)
{
    // Holds the key message until the shop's pass looks at it, so it has to exist before the
    // message is given and through that pass.
    cGameInput kInput;
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    cEditBox& kBox = *pShop->GetSearchBox();
    kBox.SetFocus();
    kBox.SetText(L"Hat");
    cGameInput::sKEY_MESSAGE kEscape;
    // The message is the release of the key, which is the one the pass reacts to here.
    kEscape.uMessage = WM_KEYUP;
    kEscape.wParam = VK_ESCAPE;
    kInput.OnMessage(kEscape);
    // No button is down and the cursor is away from the box, so losing the focus is owed to the
    // key and not to a press outside.
    Mouse({300, 400}, CCursor::NONE);
    EXPECT_EQ(pShop->Update_ForMouse(), 1);
    EXPECT_FALSE(kBox.HasFocus());
    EXPECT_EQ(std::wstring(kBox.GetText()), L"");
    EXPECT_EQ(m_pModel->GetSearchText(), L"");
    EXPECT_TRUE(ShopShown());

    // The window's Esc with the box typing does the same; without the box it closes the shop.
    m_kClock.uNow += 5000;
    kBox.SetFocus();
    kBox.SetText(L"Cap");
    // Both calls return true, as the key is used up either way. Only ShopShown tells them apart:
    // the first empties the box and keeps the shop, the second finds no box typing and closes it.
    EXPECT_TRUE(pShop->OnEscape());
    EXPECT_TRUE(ShopShown());
    EXPECT_EQ(m_pModel->GetSearchText(), L"");
    EXPECT_TRUE(pShop->OnEscape());
    EXPECT_FALSE(ShopShown());
}

TEST_F(NewCashshopViewerTest, APressOutsideTheSearchBoxTakesItsFocus)
{
    UseCatalogue(TabCatalogue(), std::nullopt); // the banner list lies over the search box
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    cEditBox& kBox = *pShop->GetSearchBox();
    // Ten pixels inside the box's corner, taken from its client position, so the point stays right
    // if the box is moved.
    const CsPoint kAt{kBox.GetClient().x + 10, kBox.GetClient().y + 10};
    Mouse(kAt, CCursor::PRIMARY_DOWN);
    pShop->Update_ForMouse();
    ASSERT_TRUE(kBox.HasFocus()) << "a press in the box gives it the keyboard";
    kBox.SetText(L"Hat");
    Mouse({300, 400}, CCursor::PRIMARY_DOWN);
    pShop->Update_ForMouse();
    EXPECT_FALSE(kBox.HasFocus());
    // This differs from Esc, which also empties the box: after a press elsewhere the search stays
    // in force.
    EXPECT_EQ(std::wstring(kBox.GetText()), L"Hat") << "let go without clearing";
}

TEST_F(NewCashshopViewerTest, APurchaseHoldsTheWindowUntilItIsCleared)
{
    Viewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    m_kClock.uNow += 5000; // past the opening delay: the close button would close
    // Clicks run through the whole interface update here and not through the window's own pass,
    // because the interface is what picks the disabled pass for a held window.
    const auto Frame = [] {
        float fElapsed = 0.0f;
        return g_pGameIF->Update(&fElapsed);
    };

    m_pModel->AddToPurchase(7, kHat);
    EXPECT_TRUE(pShop->IsEnableWindow()) << "origin 7 opens nothing";
    // Origin 7 opens no dialog, but the purchase was still handed to the model; it is cancelled so
    // that the next one starts from nothing.
    m_pModel->CancelPurchase();

    m_pModel->AddToPurchase(NewCashshopContents::ORIGIN_BUY_ONE, kHat);
    EXPECT_FALSE(pShop->IsEnableWindow());
    EXPECT_FALSE(pShop->Close(false)) << "Close is refused while the dialog is up";
    Click(*pShop->GetCloseButton(), Frame);
    EXPECT_TRUE(ShopShown()) << "only the disabled pass runs: the close button is not asked";

    m_pModel->CancelPurchase(); // notification 14
    EXPECT_TRUE(pShop->IsEnableWindow());
    // The same click that did nothing above now closes the shop, which shows that the purchase
    // alone was holding it.
    Click(*pShop->GetCloseButton(), Frame);
    EXPECT_FALSE(ShopShown());
}

} // namespace
} // namespace test

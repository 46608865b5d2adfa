// The seal master window (138) over its model: opening and closing through event 226 with its refusals,
// the count text, the tabs, the map buttons and the stat filter, the card's name cut, dimming and count,
// the totals, the favourite mark without a connection, the seal menu, the reseal picker and the blocked
// window. Events go over the bus; printed codes are recorded.
#include "SealWindowSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/system/cSeparate.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/PlainWindows.h"
#include "support/windows/WindowsTestSupport.h"

#include "client/network/GamePayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Runs the window over four seals on three maps in two groups and checks what it shows after
// events, tab clicks and filter changes. Most tests first fire counts, favourites or a leader at
// the contents, then open the window and read its grid, tree and texts through the helpers of the
// fixture. Other windows it reacts to are replaced by plain ones through the window creator
// registry, which is global and therefore restored in teardown. Tests that click on a card draw a
// frame first, so that the card has a place on the screen.
constexpr int32_t kWolf = 9001;
constexpr int32_t kBear = 9002;
constexpr int32_t kHawk = 9003;
constexpr int32_t kFox = 9004;
constexpr uint16_t kWolfCard = 11;
constexpr uint16_t kBearCard = 12;
constexpr uint16_t kHawkCard = 13;

cBaseWindow* MakeReseal() { return new PlainWindow(WT_CARD_RESEAL); }
cBaseWindow* MakeStore() { return new PlainWindow(WT_STORE); }
cBaseWindow* MakePartnerFrame() { return new cMainPelkoWindow; }

// Gives the seal one kind in all its slots and the values 1 to 6, so a total tells which value was
// picked. The stat filter tests rely on the kind: 1 for the wolf, 6 for the bear, 5 for the hawk
// and 9 for the fox.
SealKind Seal(int32_t nSealID, uint16_t nCardID, const wchar_t* pName, uint16_t nKind)
{
    SealKind kSeal;
    kSeal.nSealID = nSealID;
    kSeal.nCardID = nCardID;
    kSeal.strName = pName;
    kSeal.nModelID = nSealID + 100;
    kSeal.anKind.fill(nKind);
    kSeal.anValue = {{1, 2, 3, 4, 5, 6}};
    return kSeal;
}

class cZavoViruziTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        // The creators in force are saved before they are replaced, so that teardown can hand them
        // back to later tests.
        for (int nType : {int{WT_CARD_RESEAL}, int{WT_STORE}, int{cMainPelkoWindow::kWindowType}})
            m_kSaved.emplace_back(nType, UI::GetWindowCreator(nType));
        UI::RegisterWindowCreator(WT_CARD_RESEAL, &MakeReseal);
        UI::RegisterWindowCreator(WT_STORE, &MakeStore);
        UI::RegisterWindowCreator(cMainPelkoWindow::kWindowType, &MakePartnerFrame);
        m_kFixture.Start();
        // Wolf and Bear in the forest, Hawk and Fox by the lake, Fox also in the south's dune.
        m_kFixture.Tables({Seal(kWolf, kWolfCard, L"Wolf", 1), Seal(kBear, kBearCard, L"Bear", 6),
                           Seal(kHawk, kHawkCard, L"Hawk", 5), Seal(kFox, 14, L"Fox", 9)},
                          {{1, 101, kWolf}, {1, 101, kBear}, {1, 102, kHawk}, {1, 102, kFox}, {2, 201, kFox}});
    }
    void TearDown() override
    {
        // The picker is a global instance owned by the window, so it goes before the window is
        // stopped.
        cSeparate::DeleteInstance();
        m_kFixture.Stop();
        for (const auto& [nType, pfnCreator] : m_kSaved)
            UI::RegisterWindowCreator(nType, pfnCreator);
        FontTest::TearDown();
    }

    cZavoViruzi& W() { return *m_kFixture.Window(); }
    // Passes the address of the parameter, which is valid only until FireEvent returns.
    void Fire226(int32_t nMode) { g_pGameEventMng->FireEvent(GE_SEAL_MASTER_WINDOW, &nMode); }
    bool Shown() { return cGameInterface::IsShowWindowSafe(cZavoViruzi::kWindowType); }
    // The shown cards' seal ids, in grid order.
    std::vector<int32_t> ShownCards()
    {
        std::vector<int32_t> kShown;
        // A card that is filtered out stays in the grid as a disabled item, so only enabled items
        // count as shown.
        for (cGridListBoxItem* pItem : W().GetGrid()->GetItemList())
            if (pItem->IsEnable())
                kShown.push_back(dynamic_cast<const cZavoViruzi::sSealGridData*>(pItem->GetUserData())->nSealID);
        return kShown;
    }
    // Takes the first text element of the first line and gives an empty string when there is no
    // list, line or text.
    std::wstring CountText()
    {
        cStringList* pList = W().GetCountText();
        if (pList == nullptr || pList->GetSize() == 0)
            return L"";
        const auto* pText = static_cast<cString::sTEXT*>(pList->GetString(0)->FindElementByType(cString::TEXT));
        return pText != nullptr ? pText->m_kText.GetInfo().GetText() : L"";
    }
    // The label of a tree entry's button.
    static std::wstring Label(const cTreeBoxItem* pEntry)
    {
        // Relies on the entry's first element being a button; the cast does not check it.
        const cButton* pButton = static_cast<cString::sBUTTON*>(pEntry->GetItem()->GetElement(0))->m_pButton;
        return pButton->GetLabel() != nullptr ? pButton->GetLabel()->GetInfo().GetText() : L"";
    }
    // Roots 0 to 2 are the tabs for all, favourite and owned cards, and the groups follow from 3.
    // The index is not checked, so it must be below the number of roots.
    cTreeBoxItem* Root(int nIndex)
    {
        auto it = W().GetTree()->GetRoots().begin();
        std::advance(it, nIndex);
        return *it;
    }

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    // The first placeholder receives the number of owned seals among the shown cards, the second
    // the number of shown cards.
    UITextTable m_kTexts{{{"ZAVOVIRUZI_SEAL_COUNT", L"#sealcount# / #viewcount#"}}};
    SealWindowFixture m_kFixture;
    std::vector<std::pair<int, UI::WindowCreator>> m_kSaved;
};

TEST_F(cZavoViruziTest, TheRequestOpensClosesAndTogglesTheWindow)
{
    // Mode 3 toggles, 1 opens and 0 closes. The steps run from one state into the next, so their
    // order matters.
    Fire226(3);
    ASSERT_TRUE(Shown()) << "3 while hidden opens";
    EXPECT_EQ(W().GetRootClient(), (CsPoint{102, 64}));
    Fire226(1);
    EXPECT_TRUE(Shown()) << "1 while shown opens again";
    Fire226(3);
    EXPECT_FALSE(Shown()) << "3 while shown closes";
    Fire226(3);
    ASSERT_TRUE(Shown());
    Fire226(0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    // Fired while the window is hidden, so a missing payload taken for an opening mode would be
    // noticed.
    g_pGameEventMng->FireEvent(GE_SEAL_MASTER_WINDOW, nullptr);
    EXPECT_FALSE(Shown()) << "no payload: nothing";
}

TEST_F(cZavoViruziTest, TheWindowIsRefusedInBattleAndWithAnNpc)
{
    auto* pFrame = dynamic_cast<cMainPelkoWindow*>(g_pGameIF->OpenWindow(cMainPelkoWindow::kWindowType));
    ASSERT_NE(pFrame, nullptr);
    pFrame->SetBattle(true);
    Fire226(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{16002});
    // The battle is ended first, so that the second refusal can come only from the open store.
    pFrame->SetBattle(false);

    ASSERT_NE(g_pGameIF->OpenWindow(WT_STORE), nullptr);
    Fire226(3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{16002, 10004}));
}

TEST_F(cZavoViruziTest, TheCountTextAndTheOwnedTabSortByCountStably)
{
    // The bear has no count, which gives 3 owned. The fox is listed under two maps but has one
    // card, so the total is 4 and not 5.
    FireSealData({{kWolf, 5}, {kHawk, 50}, {kFox, 50}}, {});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    EXPECT_EQ(CountText(), L"3 / 4") << "owned / all";
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kWolf, kBear, kHawk, kFox})) << "by seal id";

    W().GetStatList()->SetCurSel(1, true);  // HP: only the wolf's kinds
    EXPECT_EQ(ShownCards(), std::vector<int32_t>{kWolf});
    // The HP filter stays set on purpose: the owned tab has to ignore it. The counts 50, 50 and 5
    // put the hawk and the fox ahead of the wolf, and the hawk stays before the fox because equal
    // counts keep their order.
    W().GetTree()->Click(Root(2));
    EXPECT_TRUE(W().IsOwnedMode());
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kHawk, kFox, kWolf}))
        << "every owned card whatever the filter, highest count first, ties in their order";
    EXPECT_EQ(CountText(), L"3 / 3");

    // Going back to the first tab has to bring back both the filter left in force and the order by
    // seal id.
    W().GetTree()->Click(Root(0));
    EXPECT_TRUE(W().IsAllMode());
    EXPECT_EQ(ShownCards(), std::vector<int32_t>{kWolf}) << "the stat filter applies again";
    W().GetStatList()->SetCurSel(0, true);
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kWolf, kBear, kHawk, kFox})) << "sorted by seal id again";
}

TEST_F(cZavoViruziTest, TheFavouriteTabShowsFavouritesThroughTheStatFilter)
{
    // Favourites are keyed by card id, not by seal id. No counts are sent, so a favourite need not
    // be owned to be shown.
    FireSealData({}, {{kWolfCard, 1}, {kHawkCard, 1}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    W().GetTree()->Click(Root(1));
    EXPECT_TRUE(W().IsFavoriteMode());
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kWolf, kHawk}));
    // The wolf drops out because its kind is 1. The bear's kind 6 would pass the filter, but it is
    // no favourite, so the hawk is left: 0 owned out of 1 shown.
    W().GetStatList()->SetCurSel(3, true);  // AT: kinds 5 and 6
    EXPECT_EQ(ShownCards(), std::vector<int32_t>{kHawk});
    EXPECT_EQ(CountText(), L"0 / 1");
}

TEST_F(cZavoViruziTest, AGroupsMapButtonShowsThatMapsSeals)
{
    ASSERT_NE(m_kFixture.Open(), nullptr);
    ASSERT_EQ(W().GetTree()->GetRoots().size(), 5u) << "three tabs and two groups";
    cTreeBoxItem* pNorth = Root(3);
    EXPECT_EQ(Label(pNorth), L"North");
    // An entry's id equals its place among the roots, so the first group gets 3 and the second 4.
    EXPECT_EQ(pNorth->m_nID, 3);
    EXPECT_EQ(Root(4)->m_nID, 4);
    W().GetTree()->Click(pNorth);
    EXPECT_FALSE(W().IsAllMode()) << "a group entry leaves every mode off";
    ASSERT_EQ(pNorth->GetChildren().size(), 2u);
    // The children are the group's maps in order: 101 first, 102 last.
    cTreeBoxItem* pLake = pNorth->GetChildren().back();
    EXPECT_EQ(Label(pLake), L"Lake");
    W().GetTree()->Click(pLake);
    EXPECT_EQ(W().GetChosenGroup(), 1);
    EXPECT_EQ(W().GetChosenMap(), 102);
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kHawk, kFox}));
    ASSERT_NE(W().GetChosenMapButton(), nullptr);
    EXPECT_TRUE(W().GetChosenMapButton()->IsLocked()) << "shown pressed";

    // Choosing the other map must unlock the earlier button. The old entry pointer is read again
    // afterwards, so this click must not rebuild the tree.
    W().GetTree()->Click(pNorth->GetChildren().front());
    EXPECT_EQ(ShownCards(), (std::vector<int32_t>{kWolf, kBear}));
    EXPECT_FALSE(static_cast<cString::sBUTTON*>(pLake->GetItem()->GetElement(0))->m_pButton->IsLocked())
        << "the map chosen before is released";
}

TEST_F(cZavoViruziTest, ANameIsCutFrom99PixelsOn)
{
    // Names of a's and i's measured with the test face at the card's point size.
    std::wstring strAt98, strAt99;
    // Tries up to 39 wide and 59 narrow letters and stops once both widths are found. Measuring
    // with the real font keeps the test free of fixed strings that would fit a single face only.
    for (int nWide = 0; nWide < 40 && (strAt98.empty() || strAt99.empty()); ++nWide) {
        for (int nNarrow = 0; nNarrow < 60; ++nNarrow) {
            const std::wstring strName = std::wstring(static_cast<size_t>(nWide), L'a') + std::wstring(static_cast<size_t>(nNarrow), L'i');
            cText::sTEXTINFO kInfo;
            kInfo.InitDefaultFont(11, 1.0f, 1.0f, 1.0f);
            kInfo.SetText(strName);
            const int nWidth = kInfo.GetTextWidth();
            if (nWidth == 98 && strAt98.empty())
                strAt98 = strName;
            if (nWidth == 99 && strAt99.empty())
                strAt99 = strName;
        }
    }
    ASSERT_FALSE(strAt98.empty());
    ASSERT_FALSE(strAt99.empty());
    // Filled by CutName with the width of the text it returns, whether or not that text was cut.
    int nWidth = 0;
    EXPECT_EQ(cZavoViruzi::CutName(strAt98, nWidth), strAt98);
    EXPECT_EQ(nWidth, 98);
    const std::wstring strCut = cZavoViruzi::CutName(strAt99, nWidth);
    ASSERT_GE(strCut.size(), 3u);
    EXPECT_EQ(strCut.substr(strCut.size() - 3), L"...");
    // Three dots are added, so a result shorter than the old length plus 3 proves that at least
    // one letter was removed.
    EXPECT_LT(strCut.size(), strAt99.size() + 3);
    EXPECT_LE(nWidth, 86 + 12 + 12);
}

TEST_F(cZavoViruziTest, ACardShowsItsCountDimmedAtZero)
{
    FireSealData({{kWolf, 5}}, {});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    // The same reference is read again after the count changes, so the window has to update a cell
    // in place and not replace it.
    const cZavoViruzi::sCell& kBear_ = W().GetCells().at(kBear);
    EXPECT_FLOAT_EQ(kBear_.pPlate->m_pControl->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(kBear_.pPicture->m_pControl->GetColor().g, 0.2f);
    EXPECT_FLOAT_EQ(kBear_.pCount->m_kText.GetInfo().fRed, 0.5f);
    const cZavoViruzi::sCell& kWolf_ = W().GetCells().at(kWolf);
    EXPECT_FLOAT_EQ(kWolf_.pPlate->m_pControl->GetColor().r, 1.0f);
    EXPECT_STREQ(kWolf_.pCount->m_kText.GetInfo().GetText(), L"5");
    EXPECT_TRUE(kWolf_.pFavoriteOff->IsVisible());
    EXPECT_FALSE(kWolf_.pFavoriteOn->IsVisible());

    // Set on the window directly, without an event: the count gets its thousands separators and
    // the text returns to full brightness.
    W().UpdateCount(kBear, 1200000);
    EXPECT_STREQ(kBear_.pCount->m_kText.GetInfo().GetText(), L"1,200,000");
    EXPECT_FLOAT_EQ(kBear_.pCount->m_kText.GetInfo().fRed, 1.0f);

    // An unseal reaching grade 1 changes the count, the plate and the totals.
    FireSealCount(GE_SEAL_UNSEALED, kWolf, 5);
    EXPECT_STREQ(kWolf_.pCount->m_kText.GetInfo().GetText(), L"10");
    EXPECT_EQ(dynamic_cast<const cZavoViruzi::sSealGridData*>(kWolf_.pItem->GetUserData())->nGrade, 1);
    EXPECT_STREQ(W().GetTotalText(0)->GetInfo().GetText(), L"+2");

    // The favourite answer turns the mark.
    sCARD_VALUE kAnswer;
    // The answer names the card, not the seal; a second value of 1 switches the mark on.
    kAnswer.nValue = kWolfCard;
    kAnswer.nValue2 = 1;
    g_pGameEventMng->FireEvent(GE_SEAL_FAVORITE_RESULT, &kAnswer);
    EXPECT_TRUE(kWolf_.pFavoriteOn->IsVisible());
    EXPECT_FALSE(kWolf_.pFavoriteOff->IsVisible());
}

TEST_F(cZavoViruziTest, TotalsShowHundredthsOfAPercentCutToTwoPlaces)
{
    // The first argument selects the stat and so the format: 4, 7 and 8 are percentages, 0 and 2
    // plain numbers. 1234 is divided by 100 to give 12.34, and 5 keeps its leading zero as 0.05.
    EXPECT_EQ(cZavoViruzi::TotalText(4, 1234), L"+12.34%");
    EXPECT_EQ(cZavoViruzi::TotalText(7, 5), L"+0.05%");
    EXPECT_EQ(cZavoViruzi::TotalText(8, 1239), L"+12.39%");
    EXPECT_EQ(cZavoViruzi::TotalText(0, 150), L"+150");
    EXPECT_EQ(cZavoViruzi::TotalText(2, 0), L"+0");
}

TEST_F(cZavoViruziTest, TheSealMenuOpensOnOwnedCardsWithTheLeaderState)
{
    FireSealData({{kWolf, 3000}, {kBear, 3000}}, {});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    m_kFixture.Click(m_kFixture.CardPoint(kHawk, {40, 60}), true);
    EXPECT_FALSE(g_pPopUpWindow->IsShown()) << "a card without seals has no menu";

    const struct
    {
        uint16_t nLeader;
        int nState;
    } kCases[] = {{kWolfCard, 0}, {0, 1}, {kBearCard, 2}};
    for (const auto& kCase : kCases) {
        FireSealLeader(kCase.nLeader);
        // Closes the menu of the previous pass; otherwise the check below could pass on a menu
        // that was still open.
        g_pPopUpWindow->CloseIfKind(cPopUpWindow::KIND_SEAL);
        m_kFixture.Click(m_kFixture.CardPoint(kWolf, {40, 60}), true);
        ASSERT_TRUE(g_pPopUpWindow->IsShown()) << "leader " << kCase.nLeader;
        EXPECT_EQ(g_pPopUpWindow->GetKind(), cPopUpWindow::KIND_SEAL);
        EXPECT_EQ(g_pPopUpWindow->GetTarget(), kCase.nState) << "leader " << kCase.nLeader;
        // The right click also selects the seal, which is what the menu's entries then work on.
        EXPECT_EQ(m_kFixture.Contents()->GetSelectedSeal(), kWolf);
    }
}

TEST_F(cZavoViruziTest, TheResealEntryOpensThePickerThatHoldsTheWindow)
{
    FireSealData({{kWolf, 30}, {kBear, 7}}, {});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    FireSealLeader(kWolfCard);
    // Selects the seal as the menu would. The wolf is the leader, so its reseal is refused with a
    // code and no picker appears.
    m_kFixture.Contents()->SetSelectedSeal(kWolf);
    g_pGameEventMng->FireEvent(GE_SEAL_RESEAL_MENU, nullptr);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30658});
    ASSERT_EQ(m_kEvents.kChatLines.size(), 1u) << "the chat line comes first";
    EXPECT_EQ(g_pSeparate, nullptr);

    // The picker is placed from the cursor: 500 - 150 = 350 and 400 - 40 = 360. Its upper limit is
    // the bear's count, 7.
    m_kFixture.Cursor().SetPos({500, 400});
    m_kFixture.Contents()->SetSelectedSeal(kBear);
    g_pGameEventMng->FireEvent(GE_SEAL_RESEAL_MENU, nullptr);
    ASSERT_NE(g_pSeparate, nullptr);
    EXPECT_TRUE(g_pSeparate->IsOwner(cZavoViruzi::kWindowType, 0));
    EXPECT_EQ(g_pSeparate->GetMinimum(), 1);
    EXPECT_EQ(g_pSeparate->GetMaximum(), 7);
    EXPECT_EQ(g_pSeparate->GetRootClient(), cSeparate::SplitPlacement(350, 360));

    // Held: every mouse pass answers 1 and nothing reacts.
    m_kFixture.Draw();
    // The point lies on the wolf's card. The wolf is owned, so a right click there would open the
    // menu if the window were not held.
    const CsPoint kHawkCard_ = m_kFixture.CardPoint(kWolf, {40, 60});
    EXPECT_EQ(m_kFixture.Click(kHawkCard_, true), 1);
    EXPECT_FALSE(g_pPopUpWindow->IsShown());
    // Removed before the popup opens, so that the second hold can come from the popup alone.
    cSeparate::DeleteInstance();

    ASSERT_NE(g_pGameIF->OpenWindow(WT_CARD_RESEAL), nullptr);
    EXPECT_EQ(m_kFixture.Click(kHawkCard_, true), 1);
    EXPECT_FALSE(g_pPopUpWindow->IsShown()) << "the reseal popup holds the window too";
}

TEST_F(cZavoViruziTest, TheFavouriteMarkSendsNothingWithoutAConnectionAndEscCloses)
{
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    const cZavoViruzi::sCell& kWolf_ = W().GetCells().at(kWolf);
    // The mark starts at (-5, 17) in the card; 10 further in each direction gives (5, 27), a point
    // inside it.
    const CsPoint kMark = m_kFixture.CardPoint(kWolf, {-5 + 10, 17 + 10});
    m_kFixture.Click(kMark);
    EXPECT_TRUE(kWolf_.pFavoriteOff->IsVisible()) << "the card changes only with the answer";
    // Escape is answered with true, meaning it was used up, and the window is hidden by the time
    // the call returns.
    EXPECT_TRUE(W().OnEscape());
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace test

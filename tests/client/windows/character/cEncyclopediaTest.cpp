// The encyclopedia window (141) over its model: the frame and tabs, the family rows (backgrounds, icon
// places, name buttons, stars), the scroll range, the reward claim, the detail panel with its delay, the
// notifications, the statistics button and Esc. Events go over the bus; printed codes are recorded; the
// game clock is set by the tests.
#include "EncyclopediaWindowSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/PlainWindows.h"
#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Drives the encyclopedia window through its real inputs, which are bus events, mouse clicks and
// the game clock, and checks the rows, texts and states that result. Tests fill the tables and
// entries, open the window, then inspect the row lines through Lines, Elements and ButtonOf.
// Window creators and g_dGameTime are shared by the whole program, so SetUp saves them and
// TearDown puts them back. Rows are rebuilt on refreshes, so elements are fetched again after an
// event.
constexpr int kStatistics = 142;

// A plain window under number 142 is enough here, since these tests just ask whether that window
// is shown.
cBaseWindow* MakeStatistics() { return new PlainWindow(kStatistics); }

class cEncyclopediaTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        // The current creator is saved before it is overwritten, so that tests running later get
        // the window they expect under 142.
        m_pfnSavedStatistics = UI::GetWindowCreator(kStatistics);
        UI::RegisterWindowCreator(kStatistics, &MakeStatistics);
        m_kFixture.Start();
        m_dSavedTime = g_dGameTime;
        // A fixed clock makes the detail panel's delay exact: it moves on only when a test assigns
        // a new time.
        g_dGameTime = 100.0;
    }
    void TearDown() override
    {
        g_dGameTime = m_dSavedTime;
        m_kFixture.Stop();
        UI::RegisterWindowCreator(kStatistics, m_pfnSavedStatistics);
        FontTest::TearDown();
    }

    // Valid just after a successful Open, since the pointer is dereferenced unchecked; the tests
    // assert on Open first.
    cEncyclopedia& W() { return *m_kFixture.Window(); }
    // The rows' lines, in list order.
    std::vector<cString*> Lines()
    {
        // The pointers belong to the list's items and are good until the list is rebuilt.
        std::vector<cString*> kLines;
        for (cListBoxItem* pItem : W().GetList()->GetItems())
            kLines.push_back(pItem->GetItem());
        return kLines;
    }
    static std::vector<cString::sELEMENT*> Elements(const cString& kLine, int nType)
    {
        // CollectElements fills a list; it is copied into a vector so that tests can index the
        // elements.
        std::list<cString::sELEMENT*> kFound;
        kLine.CollectElements(nType, kFound);
        return {kFound.begin(), kFound.end()};
    }
    static cButton* ButtonOf(const cString& kLine)
    {
        // Takes the first button of the line and does not test for null, so the line must have
        // one. Family rows do, even where the button is disabled.
        return static_cast<cString::sBUTTON*>(kLine.FindElementByType(cString::BUTTON))->m_pButton;
    }

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    EncyclopediaWindowFixture m_kFixture;
    UI::WindowCreator m_pfnSavedStatistics = nullptr;
    double m_dSavedTime = 0.0;
};

TEST_F(cEncyclopediaTest, TheWindowIsCentredWithOneTabPerGroupAndTheDeckTab)
{
    m_kFixture.Tables({{201, L"Agu", {1}}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    // Of 1024 - 383 = 641 spare columns 321 go to the left, and of 768 - 492 = 276 spare rows 138
    // go above.
    EXPECT_EQ(W().GetRootClient(), (CsPoint{321, 138}));
    EXPECT_EQ(W().GetRootSize(), (CsPoint{383, 492}));
    EXPECT_EQ(W().GetGroupCount(), 9);
    ASSERT_EQ(W().GetTabs()->GetNodeCount(), 10);
    // Group tabs are 33 apart, so the last of them, tab 8, stands at y 138 + 42 + 264 = 444. The
    // deck tab follows at index 9 with a place of its own.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(W().GetTabs()->GetNode(i)->GetClient(), (CsPoint{321 + 8, 138 + 42 + 33 * i})) << "tab " << i;
    EXPECT_EQ(W().GetTabs()->GetNode(9)->GetClient(), (CsPoint{321 + 10, 138 + 453})) << "the deck tab";
    EXPECT_EQ(W().GetTabs()->GetCheckIndex(), 0);
    EXPECT_EQ(W().GetLastTab(), 0);
    EXPECT_EQ(W().GetList()->GetClient(), (CsPoint{321 + 63, 138 + 35}));
    // Opening must subscribe the window to the model; the refresh tests below depend on it.
    EXPECT_TRUE(m_kFixture.Contents()->HasObservers(EncyclopediaContents::NOTIFY_BOOK_CHANGED));
}

TEST_F(cEncyclopediaTest, RowsPickTheirBackgroundAndShiftTwoLineIconsBySlotNumber)
{
    // Names in group 0 ("A..."), in name order: five slots, then six numbered 1-6.
    m_kFixture.Tables({{201, L"Aa", {1, 2, 3, 4, 5}}, {301, L"Ab", {1, 2, 3, 4, 5, 6}}});
    // Just family 201 gets an entry, with all five slots opened. Family 301 stays without one,
    // which gives the closed background and the unopened icon cell.
    FireBookEntry(201, 10, {1, 1, 1, 1, 1}, {0, 0, 0, 0}, 10000, 0);
    ASSERT_NE(m_kFixture.Open(), nullptr);
    const std::vector<cString*> kLines = Lines();
    ASSERT_EQ(kLines.size(), 2u);

    // Element 0 of a line is its background sprite, so it is drawn under the icons that follow.
    auto* pSmall = static_cast<cString::sSPRITE*>(kLines[0]->GetElement(0));
    EXPECT_STREQ(pSmall->m_pControl->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_S.tga") << "complete";
    EXPECT_EQ(pSmall->m_pControl->GetSize(), (CsPoint{272, 59}));
    EXPECT_EQ(pSmall->m_nOffsetX, 10);
    EXPECT_EQ(pSmall->m_nOffsetY, 29);
    const auto kSmallIcons = Elements(*kLines[0], cString::IMAGE);
    ASSERT_EQ(kSmallIcons.size(), 5u);
    EXPECT_EQ(static_cast<cString::sIMAGE*>(kSmallIcons[0])->m_nOffsetY, 9 + 35) << "one line: no shift";
    EXPECT_EQ(static_cast<cString::sIMAGE*>(kSmallIcons[0])->m_nCell, 0) << "opened";

    auto* pLarge = static_cast<cString::sSPRITE*>(kLines[1]->GetElement(0));
    EXPECT_STREQ(pLarge->m_pControl->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_L_Close.tga");
    // Twice the height of the one-line background, 2 x 59 = 118, to hold a second line of icons.
    EXPECT_EQ(pLarge->m_pControl->GetSize(), (CsPoint{272, 118}));
    const auto kIcons = Elements(*kLines[1], cString::IMAGE);
    ASSERT_EQ(kIcons.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        // Icons step by 52 from x 26, so slot 5 stands at 10 + 208 + 16 = 234. Their y is 48 here
        // against 44 in the one-line row.
        const auto* pIcon = static_cast<cString::sIMAGE*>(kIcons[i]);
        EXPECT_EQ(pIcon->m_nOffsetX, 10 + 52 * static_cast<int>(i) + 16) << "slot " << i + 1;
        EXPECT_EQ(pIcon->m_nOffsetY, 13 + 35) << "slot " << i + 1 << " 4 lower";
        EXPECT_EQ(pIcon->m_nCell, 2) << "not opened";
    }
    const auto* pSixth = static_cast<cString::sIMAGE*>(kIcons[5]);
    EXPECT_EQ(pSixth->m_nOffsetX, 10 + 16);
    // 66 - 3 + 35 = 98: second-line icons move up while the first line moves down, which brings
    // the two lines closer together.
    EXPECT_EQ(pSixth->m_nOffsetY, 63 + 35) << "slot 6, stored at (10, 66), 3 higher";
    const auto kFrames = Elements(*kLines[1], cString::SPRITE);
    // The background and six icon frames make at least seven sprites; index 0 is the background,
    // so the first icon frame is index 1.
    ASSERT_GE(kFrames.size(), 7u);
    const auto* pFrame = static_cast<cString::sSPRITE*>(kFrames[1]);
    EXPECT_STREQ(pFrame->m_pControl->GetFileName(), "PelkoStatus\\Evol\\IconBG.tga");
    EXPECT_EQ(pFrame->m_nOffsetX, 20);
    EXPECT_EQ(pFrame->m_nOffsetY, 13 + 29);
}

TEST_F(cEncyclopediaTest, SlotZeroOfASixSlotTreeMovesDownAndTheExtraLargeBackground)
{
    m_kFixture.Tables({{201, L"Aa", {0, 1, 2, 3, 4, 5}}, {301, L"Ab", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    const std::vector<cString*> kLines = Lines();
    ASSERT_EQ(kLines.size(), 2u);
    const auto kIcons = Elements(*kLines[0], cString::IMAGE);
    ASSERT_EQ(kIcons.size(), 6u);
    // Slot 5 is the sixth existing slot, stored on the second line, yet numbered below 6.
    EXPECT_EQ(static_cast<cString::sIMAGE*>(kIcons[5])->m_nOffsetY, 66 + 4 + 35);
    auto* pBack = static_cast<cString::sSPRITE*>(kLines[1]->GetElement(0));
    EXPECT_STREQ(pBack->m_pControl->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_XL_Close.tga");
    // Eleven slots change the file to "XL" but not the size, which equals that of the "L"
    // background.
    EXPECT_EQ(pBack->m_pControl->GetSize(), (CsPoint{272, 118}));
}

TEST_F(cEncyclopediaTest, NameButtonsAndStarsFollowProgress)
{
    m_kFixture.Tables({{201, L"Aa", {1}}, {301, L"Ab", {1}}, {401, L"Ac", {1}}, {501, L"Ad", {1}}});
    FireBookEntry(201, 10, {1}, {0, 0, 0, 0}, 10000, 1);        // complete and rewarded
    FireBookEntry(301, 10, {1}, {10, 0, 10, 0}, 12100, 0);      // complete; grade 3, size grade 2
    FireBookEntry(401, 10, {0}, {12, 0, 12, 0}, 13000, 0);      // not complete; grade 4, size grade 4
    ASSERT_NE(m_kFixture.Open(), nullptr);
    const std::vector<cString*> kLines = Lines();
    ASSERT_EQ(kLines.size(), 4u);
    EXPECT_FALSE(ButtonOf(*kLines[0])->IsEnable()) << "the reward was collected";
    EXPECT_TRUE(ButtonOf(*kLines[1])->IsEnable()) << "complete, reward not collected";
    EXPECT_FALSE(ButtonOf(*kLines[2])->IsEnable()) << "not complete";
    EXPECT_EQ(W().GetRowButtons().size(), 4u);
    EXPECT_EQ(ButtonOf(*kLines[1])->GetStyle(), 29);
    EXPECT_EQ(ButtonOf(*kLines[1])->GetSize(), (CsPoint{181, 21}));

    auto StarOf = [](const cString& kLine) -> cSprite* {
        // Backgrounds and icon frames are sprites too, so the star is recognised by its folder in
        // the file name. Null means the row has no star.
        for (cString::sELEMENT* pElement : Elements(kLine, cString::SPRITE)) {
            cSprite* pSprite = static_cast<cString::sSPRITE*>(pElement)->m_pControl;
            if (std::string(pSprite->GetFileName()).find("Star\\") != std::string::npos)
                return pSprite;
        }
        return nullptr;
    };
    ASSERT_NE(StarOf(*kLines[1]), nullptr);
    // The star number is size grade + 5 x grade + 1. Size 12100 gives size grade 2 and the values
    // of 10 give grade 3, hence 18. The other rows give 4 + 20 + 1 = 25 and 0 + 0 + 1 = 1.
    EXPECT_STREQ(StarOf(*kLines[1])->GetFileName(), "Encyclopedia\\Star\\Star18.tga") << "2 + 5 x 3 + 1";
    EXPECT_EQ(StarOf(*kLines[1])->GetSize(), (CsPoint{37, 14}));
    EXPECT_STREQ(StarOf(*kLines[2])->GetFileName(), "Encyclopedia\\Star\\Star25.tga");
    EXPECT_STREQ(StarOf(*kLines[0])->GetFileName(), "Encyclopedia\\Star\\Star01.tga");
    EXPECT_EQ(StarOf(*kLines[3]), nullptr) << "level 0: no star";
}

TEST_F(cEncyclopediaTest, ScrollRangeCountsTheLastRowsPassingFourUnits)
{
    std::vector<int> kThree = {1, 2, 3};
    std::vector<int> kEight = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> kTwelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m_kFixture.Tables({{201, L"Aa", kThree}, {301, L"Ab", kEight}, {401, L"Ac", kTwelve}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    // Counting starts at the last row: twelve slots are 3 units, eight slots add 2, and 5 passes
    // 4. The three-slot row is not reached, so the result is 2.
    EXPECT_EQ(W().GetScrollBar()->GetRenderCount(), 2) << "3 + 2 units pass 4 at the second row from the end";

}

TEST_F(cEncyclopediaTest, ATabClickShowsTheWaitingBoxAndListsOnlyThatGroup)
{
    m_kFixture.Tables({{201, L"Aa", {1}}, {301, L"Dax", {1}}, {401, L"Dee", {1}}, {501, L"Dog", {1}}, {601, L"Zed", {1}}},
                      {}, {401});
    // The window opens on group 0, where "Aa" is the one family; the names with "D" belong to
    // group 1.
    ASSERT_NE(m_kFixture.Open(), nullptr);
    EXPECT_EQ(W().GetShownEntries().size(), 1u);
    m_kFixture.Draw();
    const CsPoint kTab = W().GetTabs()->GetNode(1)->GetClient();
    m_kFixture.Click({kTab.x + 10, kTab.y + 10});
    // The waiting box is both printed and closed within the click, so it must not stay on the
    // screen once the new list is there.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgWait});
    EXPECT_EQ(m_kMessages.kClosed, std::vector<int>{cEncyclopedia::kMsgWait});
    EXPECT_EQ(W().GetLastTab(), 1);
    std::vector<int32_t> kShown;
    // The shown entries are keyed by name rank, so the walk gives "Dax" before "Dog". Family 401
    // would stand between them if it were not excepted.
    for (const auto& [nRank, kEntry] : W().GetShownEntries())
        kShown.push_back(kEntry.nFamilyID);
    EXPECT_EQ(kShown, (std::vector<int32_t>{301, 501})) << "group 1 without the exception sheet's 401";
    EXPECT_EQ(W().GetList()->GetItemCount(), 2);
}

TEST_F(cEncyclopediaTest, ClaimingAsksForRoomThenConfirmation)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    FireBookEntry(201, 10, {1}, {0, 0, 0, 0}, 10000, 0);
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    const CsPoint kButton = ButtonOf(*Lines()[0])->GetClient();
    EXPECT_EQ(kButton, m_kFixture.RowPoint(0, {100, 10}));

    // Every bag slot taken: 11015 and no box.
    for (int i = 0; i < 21; ++i) {
        cItemData kItem{};
        // Any item will do: what matters is that all 21 slots are occupied.
        kItem.m_nType = cItemData::PackType(9001, 1);
        m_kFixture.Data().GetInven().SetSlot(i, kItem);
    }
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgInventoryFull});
    // 0 means no claim is pending, so a refused click must leave nothing behind for a later
    // confirmation.
    EXPECT_EQ(W().GetClaimFamily(), 0);

    // One free slot is enough for the claim to go on to its confirmation box.
    m_kFixture.Data().GetInven().SetSlot(20, cItemData{});
    m_kMessages.kPrinted.clear();
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgClaim});
    // The family is remembered while the box is open; the reward flag itself changes later, with
    // the answer event.
    EXPECT_EQ(W().GetClaimFamily(), 201);

    // The reward answer: the button is disabled after the refresh.
    uint32_t nFamily = 201;
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_REWARDED, &nFamily);
    // Lines is called again because the refresh may have replaced the rows and their buttons.
    EXPECT_FALSE(ButtonOf(*Lines()[0])->IsEnable());
}

TEST_F(cEncyclopediaTest, TheDetailPanelShowsTheStrongestValuesAfterTheDelay)
{
    m_kFixture.Tables({{201, L"Aa", {1}, {}, L"Brave and @<tc:900>loud@</tc>"}, {301, L"Ab", {1}}});
    // The panel's value indices do not follow the order of these arguments: CT is the third number
    // but index 1, EV the fourth but index 2. Size 12340 is shown as 123, in whole percent.
    FireBookEntry(201, 42, {1}, {3, 0, 9, 9}, 12340, 0);  // AT 3, BL 0, CT 9, EV 9
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    const CsPoint kRow = m_kFixture.RowPoint(0, {200, 50});
    m_kFixture.Mouse(kRow, CCursor::NONE);
    EXPECT_EQ(W().GetDetailFamily(), 201);
    EXPECT_EQ(W().GetDetailText(0), L"Aa");
    EXPECT_EQ(W().GetDetailText(1), L"42");
    EXPECT_EQ(W().GetDetailText(2), L"123");
    EXPECT_EQ(W().GetDetailTopIndex(0), 1) << "CT first";
    EXPECT_EQ(W().GetDetailTopIndex(1), 2) << "EV second: ties go to the lower index";
    EXPECT_EQ(W().GetDetailText(3), L"9");
    EXPECT_EQ(W().GetDetailText(4), L"9");
    EXPECT_FALSE(W().IsDetailDue()) << "a new row waits";

    // 0.39 after the first hover is still short of the 0.4 delay.
    g_dGameTime = 100.39;
    m_kFixture.Mouse({kRow.x + 20, kRow.y + 5}, CCursor::NONE);
    EXPECT_FALSE(W().IsDetailDue());
    // 0.4f widens to about 0.400000006, so the sum lies slightly past 100.4. A plain 100.4 would
    // fall short of a full 0.4f after 100.0.
    g_dGameTime = 100.0 + static_cast<double>(0.4f);
    m_kFixture.Mouse({kRow.x - 30, kRow.y}, CCursor::NONE);
    EXPECT_TRUE(W().IsDetailDue()) << "moving inside the row keeps the panel's time";
    m_kFixture.Draw();
    // The request lasts for one drawing, so the mouse handling has to renew it for the panel to
    // stay.
    EXPECT_FALSE(W().IsDetailRequested()) << "the request is cleared after drawing";

    // Another row, unregistered: dashes, and the delay starts again.
    const CsPoint kOther = m_kFixture.RowPoint(1, {200, 50});
    m_kFixture.Mouse(kOther, CCursor::NONE);
    EXPECT_EQ(W().GetDetailFamily(), 301);
    EXPECT_EQ(W().GetDetailText(1), L"-");
    EXPECT_EQ(W().GetDetailText(2), L"-");
    EXPECT_EQ(W().GetDetailText(3), L"-");
    // The clock is already past the first row's delay, so this holds just because the change of
    // row starts a new one.
    EXPECT_FALSE(W().IsDetailDue());

    // Outside the window: no request.
    m_kFixture.Mouse({5, 5}, CCursor::NONE);
    EXPECT_FALSE(W().IsDetailRequested());
}

TEST_F(cEncyclopediaTest, NotificationsRebuildTheTabAndKeepTheScrollOnADeckChange)
{
    std::vector<BookFamily> kFamilies;
    for (int i = 0; i < 8; ++i)
        kFamilies.push_back({100 + i, L"A" + std::to_wstring(i), {1}});
    // The second argument defines deck 7 with no members, so that the event below can name a deck
    // that exists.
    m_kFixture.Tables(kFamilies, {{7, L"Seven", {}}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    W().GetScrollBar()->SetCurPosIndex(2);
    // Shows that eight rows allow position 2; without it a scroll that stayed at 0 would make the
    // later check fail for the wrong reason.
    ASSERT_EQ(W().GetScrollBar()->GetCurPos(), 2);
    sBOOK_DECK_USE kUse{7, 1};
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    EXPECT_EQ(W().GetScrollBar()->GetCurPos(), 2) << "the deck notification keeps the place";
    EXPECT_EQ(W().GetList()->GetItemCount(), 8);

    sBOOK_LEVEL kLevel{103, 5};
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_LEVEL, &kLevel);
    // The window keeps its own copies of the entries, keyed by name rank, so the rank is looked up
    // in the model first. A missing rank makes at() throw and the test fail.
    EXPECT_EQ(W().GetShownEntries().at(m_kFixture.Contents()->FindBookInfo(103)->nNameRank).nLevel, 5)
        << "notification 0 refreshes the copies";
}

TEST_F(cEncyclopediaTest, TheStatisticsButtonTogglesWindow142AndEscLeavesItToThatWindow)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    const CsPoint kButton = W().GetStatisticsButton()->GetClient();
    EXPECT_EQ(kButton, (CsPoint{321 + 305, 138 + 453}));
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_TRUE(g_pGameIF->IsShowWindow(kStatistics));
    // False passes the key on and leaves window 141 open, as long as window 142 is shown.
    EXPECT_FALSE(W().OnEscape()) << "the statistics window takes the key";
    EXPECT_TRUE(g_pGameIF->IsShowWindow(cEncyclopedia::kWindowType));
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_FALSE(g_pGameIF->IsShowWindow(kStatistics));
    // With window 142 closed again by the second click, the same call now takes the key and closes
    // the encyclopedia.
    EXPECT_TRUE(W().OnEscape());
    EXPECT_FALSE(W().IsShowWindow());
}

} // namespace
} // namespace test

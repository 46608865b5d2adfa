// The achievement window over a live game connection: the header, the achievement view with its masks,
// the title view with its selection and the apply button (packet 15, the busy refusal), and the check
// button whose re-check runs after the window's own step.
#include "AchieveTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTreeBox.h"
#include "client/ui/cString.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/character/cAchieve.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace {


// Describes achievements as rows, names the completed ids, and checks the window that the fixture
// builds from them, together with the packets it sends. The order is Start, Open, then
// SelectCategory: the tables must exist before the window opens, and the list stays empty until a
// view is chosen. SelectCategory takes a main and a sub category, or kTitleView with 0 for the
// titles. Rows made here use their id as their points, so expected sums can be read off the ids,
// and they have no title unless one is given.
test::AchieveRow Row(uint32_t nID, int32_t nSub, std::wstring strTitle = L"", bool bShownOpen = true)
{
    test::AchieveRow kRow;
    kRow.nID = nID;
    kRow.nType = 103;
    kRow.nSub = nSub;
    kRow.strName = L"Feat " + std::to_wstring(nID);
    kRow.strTitle = std::move(strTitle);
    kRow.bShownOpen = bShownOpen;
    kRow.nPoints = static_cast<uint16_t>(nID);
    return kRow;
}

class cAchieveTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        // The connection starts before the fixture and is stopped after it in TearDown, so the
        // window's side never runs without it.
        m_kNet.Start();
        m_kFixture.Start();
    }
    void TearDown() override
    {
        m_kFixture.Stop();
        m_kNet.Stop();
        FontTest::TearDown();
    }

    // Must come before Open and before any use of m_pContents or m_pData, which are null until
    // then. Both point into the fixture and are not owned here.
    void Start(const std::vector<test::AchieveRow>& kRows, const std::vector<uint32_t>& kCompleted)
    {
        m_kFixture.Tables(kRows, kCompleted);
        m_pContents = m_kFixture.Contents();
        m_pData = &m_kFixture.Data();
    }
    cAchieve* Open()
    {
        cAchieve* pWindow = m_kFixture.Open();
        // ASSERT cannot be used in a function that returns a value, so a null window is only
        // recorded here and the callers stop on it themselves.
        EXPECT_NE(pWindow, nullptr);
        return pWindow;
    }
    // Reads the ids in list order. Rows of both views must carry an sDispTitleSeq as user data,
    // since the cast result is used unchecked; the "no title" row has id 0.
    static std::vector<int32_t> RowIDs(const cAchieve& kWindow)
    {
        std::vector<int32_t> kIDs;
        for (cListBoxItem* pItem : kWindow.GetList()->GetItems())
            kIDs.push_back(dynamic_cast<const cAchieve::sDispTitleSeq*>(pItem->GetUserData())->nID);
        return kIDs;
    }

    // Members are destroyed in reverse order, so the fixture goes before the clock and the
    // connection.
    test::AchieveConnection m_kNet;
    test::FixedServerClock m_kServerClock{100};
    test::AchieveWindowFixture m_kFixture;
    AchieveContents* m_pContents = nullptr;
    CDataMng* m_pData = nullptr;
};

TEST_F(cAchieveTest, TheHeaderCountsTheCompletedAchievementsAndTheirPointsOnce)
{
    std::vector<test::AchieveRow> kRows;
    for (uint32_t nID = 1; nID <= 10; ++nID)
        kRows.push_back(Row(nID, 1));
    // Three of ten are completed, shown as 003/010, and their points are 2 + 4 + 9 = 15, shown as
    // 0015.
    Start(kRows, {2, 4, 9});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_NE(std::wstring::npos, pWindow->GetCountText().find(L"003/010")) << std::string(pWindow->GetCountText().begin(), pWindow->GetCountText().end());
    EXPECT_EQ(2 + 4 + 9, pWindow->GetPoints());
    EXPECT_NE(std::wstring::npos, pWindow->GetPointText().find(L"0015"));
    EXPECT_EQ(0, pWindow->GetList()->GetItemCount()) << "no view before a tree item is chosen";
}

TEST_F(cAchieveTest, TheAchievementViewListsTheCompletedThenTheShownOpenOnesUnderTheirMask)
{
    // Row 7 is open and not shown while open, and row 8 belongs to sub category 2, so neither may
    // appear under (1, 1) even though 8 is completed.
    Start({Row(5, 1), Row(6, 1), Row(7, 1, L"", false), Row(8, 2), Row(9, 1)}, {9, 8});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    pWindow->SelectCategory(1, 1);
    EXPECT_EQ((std::vector<int32_t>{9, 5, 6}), RowIDs(*pWindow));
    // The masks run parallel to the list rows, with a null entry for a completed row, so an index
    // means the same row in both.
    ASSERT_EQ(3u, pWindow->GetRowMasks().size());
    EXPECT_EQ(nullptr, pWindow->GetRowMasks()[0]) << "a completed row has no mask";
    EXPECT_NE(nullptr, pWindow->GetRowMasks()[1]);
    EXPECT_NE(nullptr, pWindow->GetRowMasks()[2]);
    EXPECT_EQ(cAchieve::kAchieveRowPitch, pWindow->GetList()->GetItemHeight());
    EXPECT_FALSE(pWindow->GetApplyButton()->IsVisible());
}

TEST_F(cAchieveTest, ASubCategoryWithOnlyHiddenOpenAchievementsShowsAnEmptyList)
{
    Start({Row(5, 2, L"", false), Row(6, 2, L"", false)}, {});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    // Both rows of this sub category are open and hidden, so the view is built with no rows at
    // all.
    pWindow->SelectCategory(1, 2);
    EXPECT_EQ(0, pWindow->GetList()->GetItemCount());
}

TEST_F(cAchieveTest, TheTitleViewEnablesApplyOnlyForAnotherTitle)
{
    // Row 6 is completed but has no title, and row 8 has a title but is still open; the title view
    // leaves both out.
    Start({Row(5, 1, L"Hero"), Row(6, 1), Row(7, 1, L"Sage"), Row(8, 1, L"Open")}, {5, 6, 7});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    pWindow->SelectCategory(cAchieve::kTitleView, 0);
    EXPECT_EQ((std::vector<int32_t>{0, 5, 7}), RowIDs(*pWindow)) << "row 0, then the completed titles";
    ASSERT_EQ(3u, pWindow->GetTitleMasks().size());
    // In this view every row has a mask and its visibility marks the selected row, unlike the
    // achievement view, where a mask means open.
    EXPECT_TRUE(pWindow->GetTitleMasks()[0]->IsVisible()) << "no title: row 0 is the current one";
    EXPECT_FALSE(pWindow->GetTitleMasks()[1]->IsVisible());
    EXPECT_TRUE(pWindow->GetApplyButton()->IsVisible());
    EXPECT_FALSE(pWindow->GetApplyButton()->IsEnable());
    // Takes the row and the title id together; here row 2 holds id 7.
    pWindow->SelectTitleRow(2, 7);
    EXPECT_TRUE(pWindow->GetApplyButton()->IsEnable());
    EXPECT_TRUE(pWindow->GetTitleMasks()[2]->IsVisible());
    EXPECT_FALSE(pWindow->GetTitleMasks()[0]->IsVisible());
    pWindow->SelectTitleRow(0, 0);
    EXPECT_FALSE(pWindow->GetApplyButton()->IsEnable()) << "back on the current title";
}

TEST_F(cAchieveTest, ApplyingSendsTheChosenTitleAndCloses)
{
    Start({Row(5, 1, L"Hero")}, {5});
    int32_t nTitle = 5;
    // Makes 5 the current title before the window opens, so the view starts on row 1 and choosing
    // row 0 is a real change.
    g_pGameEventMng->FireEvent(GE_ACHIEVE_SET_DISP_TITLE, &nTitle);
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    pWindow->SelectCategory(cAchieve::kTitleView, 0);
    EXPECT_EQ(1, pWindow->GetSelectedTitleRow());
    pWindow->SelectTitleRow(0, 0);
    EXPECT_TRUE(pWindow->GetApplyButton()->IsEnable());
    pWindow->ApplyTitle();
    // Packet 15 carries the chosen id as 16 bits, and 0 takes the title off.
    m_kNet.ExpectNext(15, test::PayloadBuilder().U16(0).Data());
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cAchieve::kWindowType));
    EXPECT_EQ(5, m_pContents->GetDispTitle()) << "the server's answer changes the title";
}

TEST_F(cAchieveTest, ABusyTamerCannotChangeItsTitle)
{
    Start({Row(5, 1, L"Hero")}, {5});
    CTamerUser kTamer;
    kTamer.SetBusy(true);
    // The manager only gets a pointer to this local tamer, so it is set back to null before the
    // test ends.
    m_kFixture.Chars().SetMyTamer(&kTamer);
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    pWindow->SelectCategory(cAchieve::kTitleView, 0);
    // Selects a title other than the current one, so the busy state is what stops the change.
    pWindow->SelectTitleRow(1, 5);
    pWindow->ApplyTitle();
    EXPECT_EQ((std::vector<int>{cAchieve::kMsgBusy}), m_kNet.printed->kPrinted);
    // Proves that nothing was sent: the marker must be the next thing to arrive.
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(cGameInterface::IsShowWindowSafe(cAchieve::kWindowType));
    m_kFixture.Chars().SetMyTamer(nullptr);
}

TEST_F(cAchieveTest, TheCheckRunsAfterTheWindowsStepAndItsCompletionClosesTheWindow)
{
    Start({Row(5, 1)}, {});
    m_pData->GetInven().SetOpenSlotCount(84);
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    // The game time is a global, so it is saved here and put back at the end for the tests that
    // follow.
    const double fSaved = g_dGameTime;
    g_dGameTime = 5000.0;
    pWindow->Update(nullptr);
    EXPECT_TRUE(pWindow->GetCheckButton()->IsEnable());
    // Only notes the request. The check may close the window, so it waits for the next Update and
    // runs after the window's own step.
    pWindow->RequestRecheck();
    EXPECT_TRUE(m_pContents->m_mapComplete.empty()) << "the click only asks";
    {
        // The server never answers the storage list: the wait ends at its limit.
        test::SteppingClock kClock(1000);
        // The whole re-check happens in this one call, including the wait for the storage list,
        // which the stepping clock brings to its limit.
        pWindow->Update(nullptr);
    }
    EXPECT_EQ(1u, m_pContents->m_mapComplete.count(5));
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cAchieve::kWindowType)) << "the completion closed the window";
    // A further check is barred right after this one.
    EXPECT_FALSE(m_pContents->CanRecheck());
    g_dGameTime = fSaved;
}

// The icon elements of a list row's line: {kind, index} each.
std::vector<std::pair<int, int>> RowIcons(const cListBoxItem& kRow)
{
    std::vector<std::pair<int, int>> kIcons;
    const cString* pLine = kRow.GetItem();
    // GetElement gives null past the last element, which ends the loop. Elements that are not
    // icons are skipped, and a row without a line gives an empty result.
    for (int i = 0; pLine != nullptr && pLine->GetElement(i) != nullptr; ++i) {
        if (const auto* pIcon = dynamic_cast<const cString::sICON*>(pLine->GetElement(i)))
            kIcons.emplace_back(pIcon->m_nKind, pIcon->m_nIndex);
    }
    return kIcons;
}

TEST_F(cAchieveTest, ATooltipNeedsATitleOrAShownOpenAchievementAndABuffMakesItTheBuffTooltip)
{
    test::AchieveRow kBuffed = Row(7, 1, L"Sage");
    kBuffed.nBuff = 4001;
    // One row for each case: 5 completed without a title, 6 completed with one, 7 with a title and
    // a buff, 8 open and hidden, 9 open and shown.
    Start({Row(5, 1), Row(6, 1, L"Hero"), kBuffed, Row(8, 1, L"", false), Row(9, 1)}, {5, 6, 7});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    cTooltip& kTooltip = *g_pTooltipMng->GetTooltip();
    // Dereferences the lookup directly, so it may only be asked for ids that are in the tables.
    const auto Info = [](uint32_t nID) -> const CsAchieveMng::sINFO& { return *g_pAchieveMng->FindAchieve(nID); };

    // The tooltip is shared and keeps its last request, so it is cleared before a check that an
    // earlier request could satisfy.
    kTooltip.ClearRequest();
    pWindow->ShowAchieveTooltip(Info(5), true);
    EXPECT_FALSE(kTooltip.IsRequested()) << "completed without a title";
    pWindow->ShowAchieveTooltip(Info(8), false);
    EXPECT_FALSE(kTooltip.IsRequested()) << "open and not listed while open";

    pWindow->ShowAchieveTooltip(Info(6), true);
    ASSERT_TRUE(kTooltip.IsRequested());
    EXPECT_STREQ(L"Feat 6", kTooltip.GetRequestText());
    kTooltip.ClearRequest();
    pWindow->ShowAchieveTooltip(Info(9), false);
    ASSERT_TRUE(kTooltip.IsRequested()) << "open and listed";
    EXPECT_STREQ(L"Feat 9", kTooltip.GetRequestText());

    kTooltip.ClearRequest();
    pWindow->ShowAchieveTooltip(Info(7), true);
    ASSERT_TRUE(kTooltip.IsRequested());
    // With a buff the request no longer carries the name as text: it has kind 15 and passes the
    // achievement's own table entry as data.
    EXPECT_EQ(15, kTooltip.GetKind());
    EXPECT_EQ(999, kTooltip.GetMainId());
    EXPECT_EQ(0, kTooltip.GetSubId());
    EXPECT_EQ(300, kTooltip.GetMinWidth());
    EXPECT_EQ(g_pAchieveMng->FindAchieve(7), kTooltip.GetRequestData());
}

TEST_F(cAchieveTest, TitleIconsComeFromTheFirstSheetUpTo255AndFromTheSecondFrom300)
{
    test::AchieveRow kFirst = Row(5, 1, L"Hero");
    kFirst.nTitleIcon = 255;
    test::AchieveRow kSecond = Row(6, 1, L"Sage");
    kSecond.nTitleIcon = 300;
    test::AchieveRow kNone = Row(7, 1, L"Plain");
    Start({kFirst, kSecond, kNone}, {5, 6, 7});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    pWindow->SelectCategory(cAchieve::kTitleView, 0);
    const std::vector<cListBoxItem*> kRows(pWindow->GetList()->GetItems().begin(), pWindow->GetList()->GetItems().end());
    ASSERT_EQ(4u, kRows.size());
    EXPECT_TRUE(RowIcons(*kRows[0]).empty()) << "no title, no icon";
    // Up to 255 the icon number is the index in sheet 201. From 300 on, 300 is subtracted for
    // sheet 202, so 300 becomes index 0.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{201, 255}}), RowIcons(*kRows[1]));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{202, 0}}), RowIcons(*kRows[2]));
    EXPECT_TRUE(RowIcons(*kRows[3]).empty()) << "icon 0 is none";
}

TEST_F(cAchieveTest, TheTreeHoldsTheCategoriesAndTheTitleItemLast)
{
    Start({Row(5, 1)}, {});
    cAchieve* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    const std::list<cTreeBoxItem*>& kRoots = pWindow->GetTree()->GetRoots();
    ASSERT_EQ(2u, kRoots.size()) << "one main category, then the titles";
    EXPECT_EQ(nullptr, kRoots.front()->GetUserData()) << "a main item opens nothing";
    const std::vector<cTreeBoxItem*> kSubs(kRoots.front()->GetChildren().begin(), kRoots.front()->GetChildren().end());
    // The only achievement is in sub category 1, yet both subs are listed: the tree follows the
    // categories, not the achievements in them.
    ASSERT_EQ(2u, kSubs.size());
    const auto* pSecond = dynamic_cast<const cAchieve::sCategotyType*>(kSubs[1]->GetUserData());
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(1, pSecond->nMain);
    EXPECT_EQ(2, pSecond->nSub);
    EXPECT_EQ(L"Sub 1.2", kSubs[1]->GetText());
    const auto* pTitles = dynamic_cast<const cAchieve::sCategotyType*>(kRoots.back()->GetUserData());
    ASSERT_NE(nullptr, pTitles);
    EXPECT_EQ(cAchieve::kTitleView, pTitles->nMain);
    EXPECT_EQ(0, pTitles->nSub);
    // Goes through the tree as a click would, where the other tests call SelectCategory directly.
    EXPECT_TRUE(pWindow->GetTree()->Click(kRoots.back()));
    EXPECT_EQ(cAchieve::kTitleView, pWindow->GetSelectedView()) << "choosing the title item opens the title view";
    EXPECT_TRUE(pWindow->GetApplyButton()->IsVisible());
}

} // namespace

// The exp event icon (158), the play-time gauge (159) and the reward board (160) with its daily and
// monthly pages, driven through the event model.
#include "EventTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTreeBox.h"
#include "client/ui/cUI_TimerProgressBar.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardDailyUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "client/windows/event/cRewardMonthlyUI.h"
#include "client/windows/common/cTooltip.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace test {
namespace {

using EventUITest = EventWindowsTest;

// The stage gives three rewards with consecutive ids in counts of 1, 2 and 3, and leaves the other
// three slots empty. Stage(9, 10, 9001) gives 9001, 9002 and 9003 with the message "stage 9".
DailyStage Stage(int32_t nID, int32_t nMinutes, int32_t nFirstItem)
{
    DailyStage kStage;
    kStage.nID = nID;
    kStage.nMinutes = nMinutes;
    kStage.aItems = {nFirstItem, nFirstItem + 1, nFirstItem + 2, 0, 0, 0};
    kStage.aCounts = {1, 2, 3, 0, 0, 0};
    kStage.kMessage = L"stage " + std::to_wstring(nID);
    return kStage;
}

// Stages 0..29 of ten minutes each; item ids 1000 x id + 1 .. + 3.
std::vector<DailyStage> AllStages()
{
    std::vector<DailyStage> kStages;
    // Each stage's index in the list equals its id, which the test that erases one stage relies
    // on.
    for (int32_t nID = 0; nID < 30; ++nID)
        kStages.push_back(Stage(nID, 10, 1000 * nID + 1));
    return kStages;
}

// Joins the text elements of all lines without a separator and skips other kinds of element, so an
// expected string holds neither line breaks nor markup.
std::wstring LineText(const cStringList& kBlock)
{
    std::wstring kText;
    for (const cString* pLine : kBlock.GetList()) {
        for (const cString::sELEMENT* pElement : pLine->GetElements()) {
            if (const auto* pText = dynamic_cast<const cString::sTEXT*>(pElement))
                kText += pText->m_kText.GetInfo().GetText();
        }
    }
    return kText;
}

// The pages show a lit label with alpha 1 and a dimmed one with 0.5. The cast is needed because
// the sprite is reached through a non-const text.
float Alpha(const cText* pText) { return const_cast<cText*>(pText)->GetSprite()->GetColor().a; }

// --- 158 ---

TEST_F(EventUITest, TheRateIsDrawnCentredWithThePercentSignWhateverItsLength)
{
    // A three-digit and a one-digit rate must give the same box and alignment, so the position
    // cannot depend on the text's length. The second rate arrives while the icon is already open.
    for (const int32_t nRate : {150, 5}) {
        ExpInfo(nRate, 0, 1);
        auto* pIcon = dynamic_cast<cExpEventUI*>(Window(cExpEventUI::kWindowType));
        ASSERT_NE(pIcon, nullptr);
        const CsPoint kRoot = pIcon->GetRootClient();
        const cExpEventUI::sRATE_DRAW kDraw = pIcon->GetRateDraw();
        EXPECT_EQ(kDraw.nAlign, 1) << nRate;
        EXPECT_EQ(kDraw.nStyle, 3);
        EXPECT_EQ(kDraw.nValue, nRate);
        EXPECT_EQ(kDraw.x, kRoot.x + 77);
        EXPECT_EQ(kDraw.y, kRoot.y + 3);
        EXPECT_EQ(kDraw.nWidth, 30);
        EXPECT_EQ(kDraw.nHeight, 30);
        EXPECT_TRUE(kDraw.bPercent);
    }
}

TEST_F(EventUITest, TheIconStylePicksTheButtonAndOtherStylesLeaveBoth)
{
    struct sCASE { int32_t nStyle; bool bNormal; bool bHot; };
    for (const sCASE& kCase : {sCASE{0, true, true}, sCASE{1, true, false}, sCASE{2, false, true},
                               sCASE{3, true, true}}) {
        // Ending the event first makes each case start from a new icon, so a button hidden by the
        // previous style cannot carry over. Styles 0 and 3 then show that an icon without a known
        // style keeps both buttons.
        Fire(EventContents::EVENT_EXP_END);
        ExpInfo(100, 0, kCase.nStyle);
        auto* pIcon = dynamic_cast<cExpEventUI*>(Window(cExpEventUI::kWindowType));
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(pIcon->GetNormalButton()->IsVisible(), kCase.bNormal) << kCase.nStyle;
        EXPECT_EQ(pIcon->GetHotButton()->IsVisible(), kCase.bHot) << kCase.nStyle;
    }
    // No end event comes before this one: the icon is still open with style 3 and both buttons
    // visible, so the hidden normal button proves that an open icon is refreshed.
    ExpInfo(100, 0, 2);
    auto* pIcon = dynamic_cast<cExpEventUI*>(Window(cExpEventUI::kWindowType));
    EXPECT_FALSE(pIcon->GetNormalButton()->IsVisible()) << "a refresh from notification 0";
}

TEST_F(EventUITest, AClickOpensTheExplanationOnlyWithASecondValue)
{
    ExpInfo(150, 0, 1);
    auto* pIcon = dynamic_cast<cExpEventUI*>(Window(cExpEventUI::kWindowType));
    ASSERT_NE(pIcon, nullptr);
    const CsPoint kRoot = pIcon->GetRootClient();
    const CsPoint kOn{kRoot.x + 20, kRoot.y + 20};
    // Plays hover, press and release as three separate mouse updates and returns the result of the
    // last one, where 1 means that the icon took the mouse.
    const auto Click = [&] {
        Mouse(kOn, CCursor::NONE); // a button takes a press only after the pointer was over it
        pIcon->Update_ForMouse();
        Mouse(kOn, CCursor::PRIMARY_DOWN);
        pIcon->Update_ForMouse();
        Mouse(kOn, CCursor::PRIMARY_UP);
        return pIcon->Update_ForMouse();
    };
    // The icon takes the click even when there is no explanation to open.
    EXPECT_EQ(Click(), 1);
    EXPECT_FALSE(m_pPopUp->IsShown()) << "second value 0: no pop-up";

    // The same icon is refreshed with a second value of 20, which is what allows the pop-up.
    ExpInfo(150, 20, 1);
    EXPECT_EQ(Click(), 1);
    ASSERT_TRUE(m_pPopUp->IsShown());
    EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_EXP_EVENT);
    EXPECT_EQ(m_pPopUp->GetAnchor(), kRoot);
    EXPECT_EQ(m_pPopUp->GetMinWidth(), 46);
    EXPECT_EQ(m_pPopUp->GetYOffset(), 15);
    // The pop-up carries the rate as its target and the second value as its extra.
    EXPECT_EQ(m_pPopUp->GetTarget(), 150);
    EXPECT_EQ(m_pPopUp->GetExtra(), 20);
}

// --- 159 ---

TEST_F(EventUITest, TheGaugeCountsDownTheRemainingTime)
{
    LoadEvents({Stage(5, 30, 9001)});
    // 600 of 1800 seconds remain, so 1200 are played and the text counts down from 10:00. The P in
    // front comes from the fixture's text table.
    Daily(5, 600, 1800, 3);
    auto* pGauge = dynamic_cast<cDailyEventUI*>(Window(cDailyEventUI::kWindowType));
    ASSERT_NE(pGauge, nullptr);
    cUI_TimerProgressBar* pBar = pGauge->GetGauge();
    EXPECT_EQ(pBar->GetMaxValue(), 1800.0f);
    EXPECT_EQ(pBar->GetCurrent(), 1200.0f) << "two-thirds full";
    EXPECT_EQ(pBar->GetText(), L"P'10:00'");
    EXPECT_TRUE(pBar->IsRunning());
    float fSecond = 1.0f;
    // One second of frame time takes the gauge's own countdown from 600 to 599 seconds.
    pGauge->Update(&fSecond);
    EXPECT_EQ(pBar->GetText(), L"P'09:59'");
}

TEST_F(EventUITest, OnlyThreeRewardsAreShownRightToLeftEachWithItsTooltip)
{
    DailyStage kStage = Stage(5, 30, 9001);
    // Five rewards are set, so the fourth and fifth have to be dropped by the gauge and not by an
    // empty slot.
    kStage.aItems = {9001, 9002, 9003, 9004, 9005, 0};
    LoadEvents({kStage});
    Daily(5, 600, 1800, 3);
    auto* pGauge = dynamic_cast<cDailyEventUI*>(Window(cDailyEventUI::kWindowType));
    ASSERT_NE(pGauge, nullptr);
    const auto& kIcons = pGauge->GetIcons();
    ASSERT_EQ(kIcons.size(), 3u);
    // The first reward sits rightmost, next to the gauge, and each later one 35 pixels further
    // left.
    EXPECT_EQ(kIcons[0].x, 70);
    EXPECT_EQ(kIcons[1].x, 35);
    EXPECT_EQ(kIcons[2].x, 0);
    EXPECT_EQ(kIcons[0].nItemID, 9001);
    EXPECT_EQ(kIcons[0].nCount, 1);

    const CsPoint kRoot = pGauge->GetRootClient();
    // The first icon starts at x 70, so 75 lies on it and the tooltip must name item 9001.
    Mouse({kRoot.x + 75, kRoot.y + 5}, CCursor::NONE);
    EXPECT_EQ(pGauge->Update_ForMouse(), 1);
    cTooltip* pTooltip = m_pTooltips->GetTooltip();
    EXPECT_TRUE(pTooltip->IsRequested());
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), 9001);
    EXPECT_EQ(pTooltip->GetMinWidth(), 310);

    Mouse({kRoot.x + 150, kRoot.y + 10}, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(pGauge->Update_ForMouse(), 1) << "the gauge holds the mouse";
    // The gauge starts at x 105 and the first icon ends before 102, so this point belongs to
    // neither.
    Mouse({kRoot.x + 102, kRoot.y + 10}, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(pGauge->Update_ForMouse(), 0) << "the gap between icons and gauge falls through";
}

// --- 160: the daily page ---

class RewardBoardTest : public EventWindowsTest
{
protected:
    // The event is a toggle: fired while the board is open it closes it, so call this just when
    // the board is closed.
    cRewardEventUI* OpenBoard()
    {
        Fire(EventContents::EVENT_REWARD_TOGGLE);
        return dynamic_cast<cRewardEventUI*>(Window(cRewardEventUI::kWindowType));
    }
};

TEST_F(RewardBoardTest, DayThreeAtStageNineChecksTheFirstStageOnly)
{
    LoadEvents(AllStages());
    // Day 3 starts at stage 8, so stage 9 is the second of its four and has index 1.
    Daily(9, 300, 600, 3);
    cRewardEventUI* pBoard = OpenBoard();
    ASSERT_NE(pBoard, nullptr);
    EXPECT_NE(pBoard->GetAcceptButton()->GetLabel(), nullptr) << "the accept button is labelled";
    cRewardDailyUI* pPage = pBoard->GetDailyPage();
    ASSERT_TRUE(pPage->IsVisible());
    EXPECT_FALSE(pBoard->GetMonthlyPage()->IsVisible());
    EXPECT_EQ(pPage->GetFirstStageID(), 8);
    EXPECT_EQ(pPage->GetStageCount(), 4);
    EXPECT_EQ(pPage->GetCurrentStage(), 1);
    EXPECT_TRUE(pPage->GetBoard(4)->IsVisible());
    EXPECT_FALSE(pPage->GetBoard(5)->IsVisible());
    // Four stages with three rewards each; empty item slots make no icon.
    ASSERT_EQ(pPage->GetIcons().size(), 12u);
    EXPECT_EQ(pPage->GetIcons()[0].nItemID, 8001);
    // Icon 4 is the second reward of the second stage: one column of 70 to the right and one row
    // of 50 down from (377, 310).
    EXPECT_EQ(pPage->GetIcons()[4].x, 377 + 70);
    EXPECT_EQ(pPage->GetIcons()[4].y, 310 + 50);
    // Just stage 8 is done, so its three rewards are checked. Each mark lies 6 pixels left of and
    // above its icon.
    EXPECT_EQ(pPage->GetCheckMarks(),
              (std::vector<CsPoint>{{371, 304}, {371, 354}, {371, 404}}));
    EXPECT_TRUE(pPage->GetFirstStageGlow()->IsVisible());
    EXPECT_TRUE(pPage->GetConnectors().empty());
    EXPECT_EQ(Alpha(pPage->GetMinuteLabel(0)), 1.0f);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Alpha(pPage->GetMinuteLabel(i)), 0.5f) << i;
    // The labels add up the minutes from the day's first stage: 10 and 10 give 20 for the second
    // stage, and the fourth shows 40.
    EXPECT_EQ(pPage->GetMinuteLabel(1)->GetInfo().GetText(), std::wstring(L"20 min"));
    EXPECT_EQ(pPage->GetMinuteLabel(3)->GetInfo().GetText(), std::wstring(L"40 min"));
    EXPECT_EQ(pPage->GetDayMessage()->GetInfo().GetText(), std::wstring(L"stage 8"));
    // The minutes of the finished stages before the current one, here those of stage 8.
    EXPECT_EQ(pPage->GetBeforeMinutes(), 10);
}

TEST_F(RewardBoardTest, DayZeroWithEveryStageDoneChecksFifteenIconsAndDrawsFourConnectors)
{
    LoadEvents(AllStages());
    // Id -1 stands for no stage left, so the current stage equals the stage count of 5. Day 0 uses
    // the last five stages, 25 to 29.
    Daily(-1, 0, 0, 0);
    cRewardDailyUI* pPage = OpenBoard()->GetDailyPage();
    EXPECT_EQ(pPage->GetFirstStageID(), 25);
    EXPECT_EQ(pPage->GetStageCount(), 5);
    EXPECT_EQ(pPage->GetCurrentStage(), 5);
    EXPECT_TRUE(pPage->GetBoard(5)->IsVisible());
    EXPECT_EQ(pPage->GetCheckMarks().size(), 15u);
    // Five finished stages leave four gaps between them, so there is one connector fewer than
    // stages, 70 pixels apart.
    EXPECT_EQ(pPage->GetConnectors(),
              (std::vector<CsPoint>{{360, 466}, {430, 466}, {500, 466}, {570, 466}}));
    EXPECT_EQ(LineText(pPage->GetProgressText()), L"all done");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Alpha(pPage->GetMinuteLabel(i)), 1.0f) << i;
}

TEST_F(RewardBoardTest, DaySixUsesStagesTwentyToTwentyFour)
{
    LoadEvents(AllStages());
    // Stage 22 minus the day's first stage 20 gives index 2.
    Daily(22, 300, 600, 6);
    cRewardDailyUI* pPage = OpenBoard()->GetDailyPage();
    EXPECT_EQ(pPage->GetFirstStageID(), 20);
    EXPECT_EQ(pPage->GetStageCount(), 5);
    EXPECT_EQ(pPage->GetCurrentStage(), 2);
    EXPECT_EQ(pPage->GetIcons().front().nItemID, 20001);
    // The last icon is the third reward of stage 24, which shows that the icons end with the day's
    // last stage.
    EXPECT_EQ(pPage->GetIcons().back().nItemID, 24003);
    EXPECT_EQ(pPage->GetFirstStageGlow()->GetLocalPos(), (CsPoint{345, 466}));
}

TEST_F(RewardBoardTest, AMissingMiddleRecordLeavesItsIconsAndLabelOut)
{
    std::vector<DailyStage> kStages = AllStages();
    kStages.erase(kStages.begin() + 9); // day 3: stages 8, 10, 11
    LoadEvents(kStages);
    Daily(8, 300, 600, 3);
    cRewardDailyUI* pPage = OpenBoard()->GetDailyPage();
    ASSERT_EQ(pPage->GetIcons().size(), 9u);
    // Stage 9 adds no icons, so icon 3 is already the first of stage 10. It stays in the third
    // column, two steps of 70 to the right.
    EXPECT_EQ(pPage->GetIcons()[3].x, 377 + 140) << "stage 10 keeps its own slot";
    EXPECT_EQ(pPage->GetIcons()[3].nItemID, 10001);
    EXPECT_EQ(pPage->GetMinuteLabel(1)->GetInfo().GetText(), std::wstring(L""));
    // The missing stage adds no minutes to the sum: 10 for stage 8 and 10 for stage 10.
    EXPECT_EQ(pPage->GetMinuteLabel(2)->GetInfo().GetText(), std::wstring(L"20 min"));
}

TEST_F(RewardBoardTest, TheProgressTextIsRewrittenOncePerPlayedMinute)
{
    LoadEvents(AllStages());
    // 299 seconds are 4 minutes and 59 seconds, so a little more than one further second completes
    // the fifth minute.
    Daily(9, 600 - 299, 600, 3); // 299 s played: 4 minutes
    cRewardEventUI* pBoard = OpenBoard();
    cRewardDailyUI* pPage = pBoard->GetDailyPage();
    float fFrame = 0.0f;
    // The frame time is 0 throughout: the model's Update moves the clock and the board just reads
    // it.
    pBoard->Update(&fFrame);
    EXPECT_EQ(pPage->GetShownMinutes(), 4);
    EXPECT_EQ(LineText(pPage->GetProgressText()), L"played 14 (14)") << "10 minutes before the stage";
    // The first line's address serves as a mark of identity: as long as it stays the same, the
    // text has not been rebuilt.
    const cString* pFirst = pPage->GetProgressText().GetString(0);

    m_pModel->Update(0.5f);
    pBoard->Update(&fFrame);
    EXPECT_EQ(pPage->GetProgressText().GetString(0), pFirst) << "within the minute nothing is rebuilt";
    // The two steps add up to 1.1 seconds, which makes 300.1 seconds played and so 5 minutes, or
    // 15 with the stage before.
    m_pModel->Update(0.6f);
    pBoard->Update(&fFrame);
    EXPECT_EQ(pPage->GetShownMinutes(), 5);
    EXPECT_EQ(LineText(pPage->GetProgressText()), L"played 15 (15)");
}

TEST_F(RewardBoardTest, TheDailyTabRefreshesWhenTheLastStageIsDoneAndHidesWithoutADay)
{
    LoadEvents(AllStages());
    Daily(9, 300, 600, 3);
    cRewardEventUI* pBoard = OpenBoard();
    // This arrives while the board is open, so the page must refresh by itself. The current stage
    // becomes 4, the stage count of day 3.
    Daily(-1, 0, 0, 3);
    EXPECT_EQ(pBoard->GetDailyPage()->GetCurrentStage(), 4);
    EXPECT_EQ(LineText(pBoard->GetDailyPage()->GetProgressText()), L"all done");
    // The toggle closes the open board, so that it is opened anew after the model has lost its
    // day.
    Fire(EventContents::EVENT_REWARD_TOGGLE);
    m_pModel->Reset();
    pBoard = OpenBoard();
    EXPECT_FALSE(pBoard->GetDailyPage()->IsVisible()) << "day 255";
}

TEST_F(RewardBoardTest, HoveringARewardFramesItAndSetsItsTooltip)
{
    LoadEvents(AllStages());
    Daily(9, 300, 600, 3);
    cRewardEventUI* pBoard = OpenBoard();
    const CsPoint kRoot = pBoard->GetRootClient();
    // One column of 70 to the right in the first row is the first reward of stage 9, and 4 pixels
    // further in lies on its icon.
    Mouse({kRoot.x + 377 + 70 + 4, kRoot.y + 310 + 4}, CCursor::NONE);
    float fFrame = 0.0f;
    pBoard->Update(&fFrame);
    EXPECT_TRUE(pBoard->GetDailyPage()->GetHoverFrame()->IsVisible());
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetMainId(), 9001);
    // A point on the board away from the icons must hide the frame again.
    Mouse({kRoot.x + 10, kRoot.y + 300}, CCursor::NONE);
    pBoard->Update(&fFrame);
    EXPECT_FALSE(pBoard->GetDailyPage()->GetHoverFrame()->IsVisible());
}

// --- 160: the monthly page ---

class MonthlyPageTest : public RewardBoardTest
{
protected:
    // Just the record with id 3 exists, with items 7001 to 7028 for its 28 days. The daily list is
    // empty, so these tests can rest on the monthly page alone.
    void SetUp() override
    {
        RewardBoardTest::SetUp();
        MonthlyEvent kMonth;
        kMonth.nID = 3;
        kMonth.kTitle = L"March";
        for (size_t i = 0; i < kMonth.aItems.size(); ++i)
            kMonth.aItems[i] = 7001 + static_cast<int32_t>(i);
        LoadEvents({}, {kMonth});
    }
    // An open board is reused, because firing the toggle again would close it. The tab is selected
    // after that, since a newly opened board starts on the daily tab.
    cRewardMonthlyUI* MonthlyTab(uint8_t nDays, uint8_t nToday)
    {
        Monthly(3, nDays, nToday);
        cRewardEventUI* pBoard = dynamic_cast<cRewardEventUI*>(Window(cRewardEventUI::kWindowType));
        if (pBoard == nullptr)
            pBoard = OpenBoard();
        pBoard->SelectTab(cRewardEventUI::TAB_MONTHLY);
        return pBoard->GetMonthlyPage();
    }
};

TEST_F(MonthlyPageTest, TheDayCountedTodayGetsTheAnimatedCheck)
{
    cRewardMonthlyUI* pPage = MonthlyTab(1, 1);
    ASSERT_TRUE(pPage->IsVisible());
    ASSERT_EQ(pPage->GetCheckMarks().size(), 1u);
    EXPECT_TRUE(pPage->GetCheckMarks()[0].bAnimated);
    EXPECT_EQ(pPage->GetCheckMarks()[0].kPos, (CsPoint{333, 304}));
    EXPECT_EQ(pPage->GetEventTitle()->GetInfo().GetText(), std::wstring(L"March"));
    EXPECT_EQ(LineText(pPage->GetProgressText()), L"1 days");
    ASSERT_EQ(pPage->GetIcons().size(), 28u);
    // Icon 8 is the ninth day: with seven days to a row it is the second in the second row, one
    // step of 56 right and one of 50 down. Its count of 9 comes from the fixture, which writes the
    // day index plus 1.
    EXPECT_EQ(pPage->GetIcons()[8].x, 339 + 56);
    EXPECT_EQ(pPage->GetIcons()[8].y, 310 + 50);
    EXPECT_EQ(pPage->GetIcons()[8].nCount, 9);

    // The number of days is the same, but today is not counted, so the mark is there without the
    // animation.
    pPage = MonthlyTab(1, 0);
    ASSERT_EQ(pPage->GetCheckMarks().size(), 1u);
    EXPECT_FALSE(pPage->GetCheckMarks()[0].bAnimated);
    // With three days just the last mark is animated; the earlier ones stay still.
    pPage = MonthlyTab(3, 1);
    ASSERT_EQ(pPage->GetCheckMarks().size(), 3u);
    EXPECT_FALSE(pPage->GetCheckMarks()[0].bAnimated);
    EXPECT_TRUE(pPage->GetCheckMarks()[2].bAnimated);
}

TEST_F(MonthlyPageTest, TheWeekLabelsLightUpToTheAttendedWeek)
{
    struct sCASE { uint8_t nDays; int nLit; };
    // The lit labels are the full weeks plus the one under way, at most four: 6 days give 0 + 1, 7
    // give 1 + 1, and 28 would give 5 but stop at 4.
    for (const sCASE& kCase : {sCASE{0, 1}, sCASE{6, 1}, sCASE{7, 2}, sCASE{20, 3}, sCASE{21, 4}, sCASE{28, 4}}) {
        cRewardMonthlyUI* pPage = MonthlyTab(kCase.nDays, 0);
        for (int i = 0; i < cRewardMonthlyUI::kWeeks; ++i)
            EXPECT_EQ(Alpha(pPage->GetWeekLabel(i)), i < kCase.nLit ? 1.0f : 0.5f) << int(kCase.nDays) << " " << i;
        if (kCase.nDays == 0) {
            EXPECT_TRUE(pPage->GetCheckMarks().empty());
        }
    }
}

TEST_F(MonthlyPageTest, NoMonthlyEventOrAMissingRecordHidesThePage)
{
    // The page is shown first, so that hiding it below is a real change.
    EXPECT_TRUE(MonthlyTab(2, 0)->IsVisible());
    // Id 255 means that there is no monthly event. The page must hide on this event alone, without
    // a new choice of tab.
    Monthly(255, 2, 0);
    EXPECT_FALSE(dynamic_cast<cRewardEventUI*>(Window(160))->GetMonthlyPage()->IsVisible());
    // Id 4 is a valid event, but the table has no record for it, so choosing the tab must not show
    // the page.
    Monthly(4, 2, 0);
    cRewardEventUI* pBoard = dynamic_cast<cRewardEventUI*>(Window(160));
    pBoard->SelectTab(cRewardEventUI::TAB_MONTHLY);
    EXPECT_FALSE(pBoard->GetMonthlyPage()->IsVisible());
    EXPECT_FALSE(pBoard->GetDailyPage()->IsVisible()) << "one page at a time";
}

// --- 160: the board ---

TEST_F(RewardBoardTest, AcceptFollowsTheTabAndTheCloseButtonsAndEscCloseTheBoard)
{
    cRewardEventUI* pBoard = OpenBoard();
    ASSERT_NE(pBoard, nullptr);
    const CsPoint kRoot = pBoard->GetRootClient();
    EXPECT_EQ(kRoot, (CsPoint{1024 / 2 - 350, 768 / 2 - 253}));
    // Hover, press and release with the frame ended after the press and after the release, so that
    // the two fall into different frames.
    const auto Click = [&](CsPoint kAt) {
        Mouse(kAt, CCursor::NONE); // a button takes a press only after the pointer was over it
        pBoard->Update_ForMouse();
        Mouse(kAt, CCursor::PRIMARY_DOWN);
        pBoard->Update_ForMouse();
        m_pCursor->EndFrame();
        Mouse(kAt, CCursor::PRIMARY_UP);
        pBoard->Update_ForMouse();
        m_pCursor->EndFrame();
    };
    // Accept is clicked on the daily tab here and again after the change to the monthly tab.
    Click({kRoot.x + 273 + 10, kRoot.y + 558 + 10});
    // The monthly entry of the menu (the second row of tab buttons).
    Click({kRoot.x + 27 + 20, kRoot.y + 61 + 31 + 10});
    EXPECT_EQ(pBoard->GetTab(), cRewardEventUI::TAB_MONTHLY);
    Click({kRoot.x + 273 + 10, kRoot.y + 558 + 10});
    // The daily tab's accept fires 141 and the monthly one's 40, in the order of the clicks. The
    // click on the menu adds nothing to the log.
    EXPECT_EQ(m_pBoardEvents->Fired(), (std::vector<int>{141, 40}));

    Click({kRoot.x + 402 + 10, kRoot.y + 558 + 10});
    EXPECT_FALSE(Shown(cRewardEventUI::kWindowType));
    // The pointer to the closed board must not be used after this call, so the test takes a new
    // one from OpenBoard.
    g_pGameIF->DeleteClosedWindows(); // the manager's next frame

    pBoard = OpenBoard();
    ASSERT_NE(pBoard, nullptr);
    EXPECT_EQ(pBoard->GetTab(), cRewardEventUI::TAB_DAILY) << "each opening starts on the daily tab";
    // True tells that the board has used the key.
    EXPECT_TRUE(pBoard->OnEscape());
    EXPECT_FALSE(Shown(cRewardEventUI::kWindowType));
}

TEST_F(RewardBoardTest, TheTopStripDragsTheBoard)
{
    cRewardEventUI* pBoard = OpenBoard();
    const CsPoint kRoot = pBoard->GetRootClient();
    // 20 pixels below the top edge is inside the strip, so this press starts a drag.
    Mouse({kRoot.x + 300, kRoot.y + 20}, CCursor::PRIMARY_DOWN);
    pBoard->Update_ForMouse();
    m_pCursor->EndFrame();
    Mouse({kRoot.x + 340, kRoot.y - 10}, CCursor::PRIMARY_HELD);
    float fFrame = 0.0f;
    // The board moves in Update and not in the mouse call. The cursor went 40 right and 30 up, and
    // the root follows by the same amount.
    pBoard->Update(&fFrame);
    EXPECT_EQ(pBoard->GetRootClient(), (CsPoint{kRoot.x + 40, kRoot.y - 30}));

    // Below the strip the board stays where it is.
    m_pCursor->EndFrame();
    const CsPoint kMoved = pBoard->GetRootClient();
    // The drag has to end before the second part, or the board would go on following the cursor
    // and the last check would say nothing about the strip.
    Mouse({kMoved.x + 300, kMoved.y + 300}, CCursor::PRIMARY_UP);
    pBoard->Update(&fFrame); // the release ends the drag
    m_pCursor->EndFrame();
    Mouse({kMoved.x + 300, kMoved.y + 300}, CCursor::PRIMARY_DOWN);
    pBoard->Update_ForMouse();
    m_pCursor->EndFrame();
    Mouse({kMoved.x + 320, kMoved.y + 280}, CCursor::PRIMARY_HELD);
    // The button is held while the cursor goes 20 right and 20 up, but the press was 300 pixels
    // down, outside the strip, so the root must stay.
    pBoard->Update(&fFrame);
    EXPECT_EQ(pBoard->GetRootClient(), kMoved);
}

} // namespace
} // namespace test

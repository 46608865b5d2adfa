// The event model: the exp event's icon (95-99), the daily stage and its rewards (122), the monthly
// attendance (123), the board's toggle (142) and accept, the play-time tick and the reset.
#include "EventTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/EventTick.h"
#include "support/windows/TestGameWindow.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using EventContentsTest = EventWindowsTest;

// The tests feed the event model by firing its events or delivering server packets, then read its
// values and check which windows are shown. The exp, daily and monthly values form separate
// blocks: an announcement fills one of them, and leaving the game resets them all. Stage and month
// records must be loaded before the announcement that names them, because the model looks them up
// when it arrives. The timer tests also check what is sent to the server.
constexpr int kExp = WT_EXP_EVENT;
constexpr int kGauge = WT_DAILY_EVENT;
constexpr int kBoard = WT_REWARD_EVENT;

// The counts run from 10 to 15 by slot, so a reward paired with the wrong slot's count is noticed.
DailyStage Stage(int32_t nID, int32_t nMinutes, std::array<int32_t, 6> aItems)
{
    DailyStage kStage;
    kStage.nID = nID;
    kStage.nMinutes = nMinutes;
    kStage.aItems = aItems;
    for (size_t i = 0; i < aItems.size(); ++i)
        kStage.aCounts[i] = static_cast<int16_t>(10 + i);
    return kStage;
}

TEST_F(EventContentsTest, AnExpAnnouncementOpensTheIconOrOnlyRefreshesIt)
{
    ExpInfo(150, 20, 1, 7);
    ASSERT_TRUE(Shown(kExp));
    EXPECT_EQ(m_pModel->GetExpRate(), 150);
    EXPECT_EQ(m_pModel->GetExpSecondValue(), 20);
    EXPECT_EQ(m_pModel->GetExpIconStyle(), 1);
    EXPECT_EQ(m_pModel->GetExpFourthValue(), 7);
    cBaseWindow* pIcon = Window(kExp);

    // The second announcement changes the values, yet the window pointer must stay the same, which
    // shows that the icon was not closed and reopened.
    ExpInfo(200, 0, 2);
    EXPECT_EQ(Window(kExp), pIcon) << "shown: the icon is only notified";
    EXPECT_EQ(m_pModel->GetExpRate(), 200);

    Fire(EventContents::EVENT_EXP_END);
    EXPECT_FALSE(Shown(kExp));
    EXPECT_EQ(m_pModel->GetExpRate(), 0);
    EXPECT_EQ(m_pModel->GetExpSecondValue(), 0);
    EXPECT_EQ(m_pModel->GetExpIconStyle(), 0);
}

// Hiding sets a suppressed flag and makes the window invisible without closing it. Announcements
// still store their values meanwhile, so the show event can display the latest ones, here 300
// instead of 150.
TEST_F(EventContentsTest, TheTradeCentreHidesTheIconAndLeavingItShowsTheNewValues)
{
    ExpInfo(150, 20, 1);
    cBaseWindow* pIcon = Window(kExp);
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    EXPECT_TRUE(m_pModel->IsExpSuppressed());
    EXPECT_EQ(Window(kExp), pIcon) << "the icon stays alive";
    EXPECT_FALSE(pIcon->IsShowWindow());

    ExpInfo(300, 25, 2);
    EXPECT_EQ(m_pModel->GetExpRate(), 300) << "the values are kept while suppressed";
    EXPECT_FALSE(pIcon->IsShowWindow()) << "and nothing is shown";

    Fire(EventContents::EVENT_EXP_ICON_SHOW);
    EXPECT_FALSE(m_pModel->IsExpSuppressed());
    ASSERT_TRUE(Shown(kExp));
    EXPECT_EQ(m_pModel->GetExpRate(), 300);
}

TEST_F(EventContentsTest, AnAnnouncementWhileSuppressedWithoutAnIconOpensNothingUntilTheCentreIsLeft)
{
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    ExpInfo(120, 5, 1);
    EXPECT_EQ(Window(kExp), nullptr);
    Fire(EventContents::EVENT_EXP_ICON_SHOW);
    EXPECT_TRUE(Shown(kExp));
}

// Showing the icon again requires a running event. Both ways of having none are tried: no
// announcement at all, and one that ended before the visit.
TEST_F(EventContentsTest, LeavingTheTradeCentreWithoutAnExpEventShowsNoIcon)
{
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    Fire(EventContents::EVENT_EXP_ICON_SHOW);
    EXPECT_EQ(Window(kExp), nullptr);

    ExpInfo(150, 20, 1);
    Fire(EventContents::EVENT_EXP_END);
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    Fire(EventContents::EVENT_EXP_ICON_SHOW);
    EXPECT_FALSE(Shown(kExp)) << "the event ended before the visit";
}

TEST_F(EventContentsTest, TheEndOfTheEventAlsoClosesTheIconTheTradeCentreHid)
{
    ExpInfo(150, 20, 1);
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    Fire(EventContents::EVENT_EXP_END);
    // A closed window can still be found until this call removes it, so the null checks are
    // meaningful only afterwards.
    g_pGameIF->DeleteClosedWindows();
    EXPECT_EQ(Window(kExp), nullptr);
    Fire(EventContents::EVENT_EXP_ICON_SHOW);
    EXPECT_EQ(Window(kExp), nullptr);
    ExpInfo(120, 0, 2);
    EXPECT_TRUE(Shown(kExp)) << "a new event opens a new icon";
}

TEST_F(EventContentsTest, TheQueryAnswersTheSecondValueAndANullPayloadIsIgnored)
{
    ExpInfo(150, 20, 1);
    // The query writes its answer through the payload pointer; -1 is a start value that differs
    // from the expected 20.
    int32_t nAnswer = -1;
    Fire(EventContents::EVENT_EXP_QUERY, &nAnswer);
    EXPECT_EQ(nAnswer, 20);
    Fire(EventContents::EVENT_EXP_QUERY, nullptr);
    Fire(EventContents::EVENT_EXP_INFO, nullptr);
    EXPECT_EQ(m_pModel->GetExpRate(), 150) << "a null announcement changes nothing";
}

// Reading stops at the first zero item, so the items 9004 to 9006 behind the gap are not taken and
// two rewards remain. The elapsed time is the stage length less the remainder: 1800 - 600 = 1200.
TEST_F(EventContentsTest, TheStageRecordGivesTheRewardsUpToTheFirstEmptySlot)
{
    LoadEvents({Stage(5, 30, {9001, 9002, 0, 9004, 9005, 9006})});
    Daily(5, 600, 1800, 3);
    ASSERT_TRUE(Shown(kGauge));
    ASSERT_EQ(m_pModel->GetDailyRewards().size(), 2u);
    EXPECT_EQ(m_pModel->GetDailyRewards()[0].nItemID, 9001);
    EXPECT_EQ(m_pModel->GetDailyRewards()[0].nCount, 10);
    EXPECT_EQ(m_pModel->GetDailyRewards()[1].nItemID, 9002);
    EXPECT_EQ(m_pModel->GetDailyEventID(), 5);
    EXPECT_EQ(m_pModel->GetDailyRemainSeconds(), 600);
    EXPECT_EQ(m_pModel->GetDailyStageSeconds(), 1800);
    EXPECT_EQ(m_pModel->GetDailyDay(), 3);
    EXPECT_EQ(m_pModel->GetDailyStageElapsed(), 1200);
}

TEST_F(EventContentsTest, TheLastStageDoneClosesTheGaugeKeepsTheDayAndRefreshesTheBoard)
{
    LoadEvents({Stage(5, 30, {9001, 0, 0, 0, 0, 0})});
    Daily(5, 600, 1800, 3);
    Fire(EventContents::EVENT_REWARD_TOGGLE);
    ASSERT_TRUE(Shown(kBoard));

    // The id -1 reports that the last stage is done. Unlike an id without a record, it keeps the
    // announced day, which the board still needs.
    Daily(-1, 0, 0, 3);
    EXPECT_FALSE(Shown(kGauge));
    EXPECT_EQ(m_pModel->GetDailyEventID(), -1);
    EXPECT_EQ(m_pModel->GetDailyDay(), 3) << "the board shows the day complete";
    EXPECT_TRUE(m_pModel->GetDailyRewards().empty());
}

TEST_F(EventContentsTest, AStageWithoutARecordResetsTheDailyBlock)
{
    LoadEvents({Stage(5, 30, {9001, 0, 0, 0, 0, 0})});
    Daily(5, 600, 1800, 3);
    // Stage 9 is not in the loaded table, so nothing of this announcement is kept, not even its
    // day 4, and the values of stage 5 go too.
    Daily(9, 100, 200, 4);
    EXPECT_FALSE(Shown(kGauge));
    EXPECT_EQ(m_pModel->GetDailyEventID(), -1);
    EXPECT_EQ(m_pModel->GetDailyDay(), EventContents::kNoDay);
    EXPECT_EQ(m_pModel->GetDailyStageSeconds(), 0);
    EXPECT_TRUE(m_pModel->GetDailyRewards().empty());
}

// The server's part is 1800 - 600 = 1200 s and the local clock adds 12.7 s, so 1212.7 is cut to
// 1212. The clock stands at its stopped value until an announcement starts it, and Update does not
// move it before that.
TEST_F(EventContentsTest, ThePlayedTimeIsTheServerCountPlusTheLocalClockTruncated)
{
    LoadEvents({Stage(5, 30, {9001, 0, 0, 0, 0, 0})});
    EXPECT_EQ(m_pModel->GetDailyClock(), EventContents::kClockStopped);
    m_pModel->Update(5.0f);
    EXPECT_EQ(m_pModel->GetDailyClock(), EventContents::kClockStopped) << "not counting before an announcement";
    Daily(5, 600, 1800, 3);
    m_pModel->Update(12.0f);
    m_pModel->Update(0.7f);
    EXPECT_EQ(m_pModel->GetDailyPlayedTime(), 1212u);
    Fire(EventContents::EVENT_DAILY_INFO, nullptr);
    EXPECT_EQ(m_pModel->GetDailyClock(), 0.0f) << "a null announcement only restarts the clock";
    EXPECT_EQ(m_pModel->GetDailyEventID(), 5);
}

TEST_F(EventContentsTest, TheHandlersDayAboveSixArrivesAsNoDay)
{
    LoadEvents({Stage(5, 30, {9001, 0, 0, 0, 0, 0})});
    // The day is the last byte. A 7 is out of range and becomes kNoDay, but the rest of the packet
    // is still used.
    m_kNet.Deliver(protocol::TypeDailyEvent, PayloadBuilder().I32(5).U32(600).U32(1800).U8(7));
    EXPECT_EQ(m_pModel->GetDailyDay(), EventContents::kNoDay);
    EXPECT_EQ(m_pModel->GetDailyEventID(), 5);
}

TEST_F(EventContentsTest, TheExpPacketOpensAndClosesTheIcon)
{
    // The order on the wire differs from that of ExpInfo: after the on flag come the rate, the
    // style, the fourth value and only then the second. A flag of 0 ends the event and needs no
    // further fields.
    m_kNet.Deliver(protocol::TypeFlagInfo, PayloadBuilder().U32(1).U32(150).U32(2).U32(9).U32(20));
    EXPECT_TRUE(Shown(kExp));
    EXPECT_EQ(m_pModel->GetExpRate(), 150);
    EXPECT_EQ(m_pModel->GetExpIconStyle(), 2);
    EXPECT_EQ(m_pModel->GetExpFourthValue(), 9);
    EXPECT_EQ(m_pModel->GetExpSecondValue(), 20);
    m_kNet.Deliver(protocol::TypeFlagInfo, PayloadBuilder().U32(0));
    EXPECT_FALSE(Shown(kExp));
}

TEST_F(EventContentsTest, TheMonthlyRecordIsLookedUpAndAnIdWithoutOneLeavesItEmpty)
{
    MonthlyEvent kMonth;
    kMonth.nID = 3;
    kMonth.kTitle = L"March";
    kMonth.aItems[0] = 7001;
    // Days are indexed from 0, so 27 is the last of 28 and index 28 must answer 0 instead of
    // reading past the array.
    kMonth.aItems[27] = 7028;
    LoadEvents({}, {kMonth});
    m_kNet.Deliver(protocol::TypeRewardEvent, PayloadBuilder().U8(3).U8(5).U8(1));
    EXPECT_EQ(m_pModel->GetMonthlyEventID(), 3);
    EXPECT_EQ(m_pModel->GetAttendedDays(), 5);
    EXPECT_TRUE(m_pModel->IsCountedToday());
    ASSERT_NE(m_pModel->GetMonthlyRecord(), nullptr);
    EXPECT_EQ(m_pModel->GetMonthlyItemId(0), 7001);
    EXPECT_EQ(m_pModel->GetMonthlyItemCount(27), 28);
    EXPECT_EQ(m_pModel->GetMonthlyItemId(28), 0) << "past the last day";

    // The id 255 leaves the earlier record in place, whereas id 4, which has no record, clears the
    // pointer. Code using the record therefore has to look at the id too.
    Monthly(255, 0, 0);
    EXPECT_NE(m_pModel->GetMonthlyRecord(), nullptr) << "255 keeps the record; the pages test the id";
    Monthly(4, 1, 0);
    EXPECT_EQ(m_pModel->GetMonthlyRecord(), nullptr);
}

TEST_F(EventContentsTest, TheEventButtonOpensThenClosesTheBoardAndAcceptFiresByTab)
{
    Fire(EventContents::EVENT_REWARD_TOGGLE);
    EXPECT_TRUE(Shown(kBoard));
    Fire(EventContents::EVENT_REWARD_TOGGLE);
    EXPECT_FALSE(Shown(kBoard));

    // Tab 0 fires event 141 and tab 1 fires event 40; any event for tab 2 would appear as a third
    // entry.
    m_pModel->AcceptReward(0);
    m_pModel->AcceptReward(1);
    m_pModel->AcceptReward(2);
    EXPECT_EQ(m_pBoardEvents->Fired(), (std::vector<int>{141, 40}));
}

TEST_F(EventContentsTest, TheTickSendsTheTimerPacketExceptWhileLoadingOrWithoutAConnection)
{
    TestGameWindow kWindow;
    m_pModel->OnGameEnter();
    ASSERT_TRUE(m_pModel->IsTickRunning());
    // For a WM_TIMER message with a procedure in lParam, DispatchMessageW calls that procedure
    // instead of the window's own, so the tick runs at once without waiting for the real timer.
    const MSG kTick{kWindow.Get(), WM_TIMER, EventContents::kTickTimerID, reinterpret_cast<LPARAM>(&EventTickProc),
                    0, {}};
    DispatchMessageW(&kTick);
    m_kNet.ExpectNext(protocol::TypeEventTimer, {});

    ASSERT_TRUE(m_pFlows->PushFlow(FLOW_LOADING));
    // Pushing a flow only queues it; the loading flow becomes current with this Update, and the
    // pop below needs one as well.
    m_pFlows->Update();
    DispatchMessageW(&kTick);
    m_kNet.ExpectNothingBeforeMarker();
    ASSERT_TRUE(m_pFlows->PopFlow(FLOW_LOADING));
    m_pFlows->Update();

    MSG kOther = kTick;
    // Another timer id must be ignored even when it reaches the same procedure.
    kOther.wParam = 101;
    DispatchMessageW(&kOther);
    m_kNet.ExpectNothingBeforeMarker();

    m_pModel->OnGameLeave();
    EXPECT_FALSE(m_pModel->IsTickRunning());
    // KillTimer fails when no such timer exists, which proves that OnGameLeave removed it.
    EXPECT_FALSE(KillTimer(kWindow.Get(), EventContents::kTickTimerID)) << "the timer is gone";
}

TEST_F(EventContentsTest, TheTickWithoutAConnectionSendsNothingAndWithoutAGameWindowNoTimerRuns)
{
    cCliGame* pGame = net::g_pGame;
    net::g_pGame = nullptr;
    m_pModel->OnTick();
    // The connection is restored right after the tick, so that the check and the tear-down find it
    // again.
    net::g_pGame = pGame;
    m_kNet.ExpectNothingBeforeMarker();

    void* pSaved = g_hAppWindow;
    g_hAppWindow = nullptr;
    m_pModel->OnGameEnter();
    EXPECT_FALSE(m_pModel->IsTickRunning());
    g_hAppWindow = pSaved;
}

// Every block is filled first, so that each reset can be seen. The clock is the exception: the
// daily announcement starts it at 0, one update takes it to 2.0, and it still reads 2.0 after
// leaving.
TEST_F(EventContentsTest, LeavingTheGameResetsEveryBlockButKeepsTheClock)
{
    LoadEvents({Stage(5, 30, {9001, 0, 0, 0, 0, 0})});
    ExpInfo(150, 20, 1);
    Fire(EventContents::EVENT_EXP_ICON_HIDE);
    Daily(5, 600, 1800, 3);
    Monthly(3, 5, 1);
    m_pModel->Update(2.0f);
    m_pModel->OnGameLeave();
    EXPECT_EQ(m_pModel->GetExpRate(), 0);
    EXPECT_FALSE(m_pModel->IsExpSuppressed());
    EXPECT_EQ(m_pModel->GetDailyEventID(), -1);
    EXPECT_EQ(m_pModel->GetDailyDay(), EventContents::kNoDay);
    EXPECT_TRUE(m_pModel->GetDailyRewards().empty());
    EXPECT_EQ(m_pModel->GetMonthlyEventID(), EventContents::kNoMonthly);
    EXPECT_EQ(m_pModel->GetAttendedDays(), 0);
    EXPECT_FALSE(m_pModel->IsCountedToday());
    EXPECT_EQ(m_pModel->GetDailyClock(), 2.0f);
}

} // namespace
} // namespace test

// The chance game's window against the loopback game server, on a test clock: its place and letters, the
// countdown in the event pop-up, the stops (5006), the local time-out (5007), the server's judgements
// through the handler of 5006's answer, the acknowledged time-out, the bar heights and closing (5008).
#include "GameLinkTestSupport.h"
#include "HatchingTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cMinigame.h"
#include "client/windows/hud/cBGSprite.h"

#include "support/ByteWriter.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

constexpr uint32_t kStart = 50000;  // the clock when the game starts
constexpr uint16_t kFirstLimit = 2000;

// Each test drives the window by hand: At sets the clock and runs one frame, Judge plays the
// server's answer, and Next takes the frames the window sent in the order they left. Time passes
// only when a test moves the clock, so limits can be checked to the millisecond.
class MinigameTest : public HatchingTest {
protected:
    void SetUp() override
    {
        HatchingTest::SetUp();
        m_pfnSavedCountdown = UI::GetWindowCreator(cBGSprite::kWindowType);
        RegisterWindow<cBGSprite>();
        m_pClock = std::make_unique<FakeClientClock>(kStart);
        m_pLink = std::make_unique<GameLink>();
        // A fatal failure here skips the test body but not TearDown, so TearDown has to cope with
        // a test that never opened a window.
        ASSERT_TRUE(m_pLink->IsConnected());
    }
    void TearDown() override
    {
        if (g_pGameIF != nullptr) {
            // A disabled window refuses to close, and a test that failed halfway may have left it
            // so; it is enabled first to let the close below go through.
            if (cBaseWindow* pGame = g_pGameIF->GetWindow(cMinigame::kWindowType))
                pGame->SetEnableWindow(true);
            g_pGameIF->CloseWindow(cMinigame::kWindowType, 0, true);
            // The countdown pop-up is a window of its own, known by its sub ID, and a test that
            // ends during the countdown leaves it open.
            g_pGameIF->CloseWindow(cBGSprite::kWindowType, MakeTacticsContents::kCountdownSubID, true);
        }
        m_pGame = nullptr;
        // Link and clock go only after the windows: closing a running game still sends 5008 over
        // the link.
        m_pLink.reset();
        m_pClock.reset();
        UI::RegisterWindowCreator(cBGSprite::kWindowType, m_pfnSavedCountdown);
        HatchingTest::TearDown();
    }

    // The server starts a game (event 215): the model opens the window, which starts the countdown.
    cMinigame* StartGame(uint16_t nFirstLimit = kFirstLimit)
    {
        sINCUBATOR_START kStart;
        kStart.nValue = nFirstLimit;
        g_pGameEventMng->FireEvent(net::GE_INCUBATOR_START, &kStart);
        m_pGame = cGameInterface::GetWindowSafe<cMinigame>();
        // An ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here; callers assert on the returned pointer before they use it.
        EXPECT_NE(m_pGame, nullptr);
        return m_pGame;
    }
    // The countdown run out: the first column runs from kStart + 2999.
    cMinigame* RunningGame(uint16_t nFirstLimit = kFirstLimit)
    {
        if (StartGame(nFirstLimit) == nullptr)
            return nullptr;
        // One frame at the very end of the countdown is enough to start column 0, whose start time
        // is then kStart + 2999. Tests therefore write their times as 2999 + the column's own
        // milliseconds.
        At(kCountdownMs());
        EXPECT_TRUE(m_pGame->IsRunning());
        return m_pGame;
    }
    static uint32_t kCountdownMs() { return cMinigame::kCountdownMs; }
    // The clock at kStart + ms, then one frame of the window.
    void At(uint32_t nMs)
    {
        m_pClock->uNow = kStart + nMs;
        m_pGame->Update(nullptr);
    }
    // The server's judgement of a stop, as the handler of 5006's answer fires it.
    void Judge(uint8_t nFlag, uint16_t nNext, uint16_t nLimit)
    {
        sINCUBATOR_STEP kStep;
        kStep.nFlag = nFlag;
        kStep.nStep = nNext;
        kStep.nValue = nLimit;
        g_pGameEventMng->FireEvent(net::GE_INCUBATOR_STEP, &kStep);
    }
    PeerFrame Next() { return m_pLink->Next(); }
    // Closing sends 5008 {0}: a frame after which nothing else may have been sent before it.
    void ExpectNothingSentBeforeClose()
    {
        ASSERT_TRUE(m_pGame->Close(false));
        // Frames arrive in the order sent, so anything the window had sent earlier and the test
        // had not taken would come out here in place of 5008 and fail the check.
        const PeerFrame kFrame = Next();
        EXPECT_EQ(kFrame.type, 5008);
        EXPECT_EQ(kFrame.payload, ByteWriter().U8(0).Data());
        m_pGame = nullptr;
    }
    std::unique_ptr<FakeClientClock> m_pClock;
    std::unique_ptr<GameLink> m_pLink;
    cMinigame* m_pGame = nullptr;
    UI::WindowCreator m_pfnSavedCountdown = nullptr;
};

bool EndsWith(const std::string& kText, const std::string& kEnd)
{
    // The length is compared first: with a text shorter than the ending the unsigned subtraction
    // would wrap round to a huge position, and compare would throw.
    return kText.size() >= kEnd.size() && kText.compare(kText.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

TEST_F(MinigameTest, TheWindowStandsAtAThirdOfTheScreenWithTheLettersOfHatcher)
{
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(m_pGame->GetRootClient().x, 372);
    EXPECT_EQ(m_pGame->GetRootClient().y, 81);
    // The second H has a picture name of its own, so the table holds the file names in column
    // order and not just the letters of the word.
    const char* kNames[] = {"H", "A", "T", "C", "H_2", "E", "R"};
    for (int i = 0; i < cMinigame::kColumnCount; ++i) {
        const cButton* pLetter = m_pGame->GetColumn(i).pLetter;
        ASSERT_NE(pLetter, nullptr);
        EXPECT_TRUE(EndsWith(pLetter->GetFileName(), std::string("MiniGame\\") + kNames[i] + ".tga"))
            << pLetter->GetFileName();
        // Letters stand 31 pixels apart from 32 on: column 0 at 32, column 6 at 32 + 186 = 218.
        EXPECT_EQ(pLetter->GetClient().x - m_pGame->GetRootClient().x, 32 + 31 * i);
    }
}

TEST_F(MinigameTest, TheCountdownFeedsThePopUpAndEndsWithEvent220ClosingIt)
{
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_TRUE(m_pGame->IsCountingDown());
    EXPECT_EQ(m_pGame->GetColumn(0).nLimit, kFirstLimit);
    // The pop-up is looked up only after a frame has run, as it is the window's Update that feeds
    // it the time left, in seconds: (2999 - 0) / 1000 = 2.999, and 1.999 after 1000 ms.
    At(0);
    cBGSprite* pCountdown = cBGSprite::Find(MakeTacticsContents::kCountdownSubID);
    ASSERT_NE(pCountdown, nullptr);
    EXPECT_FLOAT_EQ(pCountdown->GetValue(), 2.999f);
    At(1000);
    EXPECT_FLOAT_EQ(pCountdown->GetValue(), 1.999f);
    // The last millisecond of the countdown: the game does not run yet and the model has heard
    // nothing. The change comes at 2999 itself, not one later.
    At(2998);
    EXPECT_FALSE(m_pGame->IsRunning());
    EXPECT_EQ(m_pContents->GetChancePlayed(), 0);
    At(2999);
    EXPECT_TRUE(m_pGame->IsRunning());
    EXPECT_FALSE(m_pGame->IsCountingDown());
    EXPECT_EQ(m_pContents->GetChancePlayed(), 1) << "event 220 {1, 0} reached the hatching model";
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<cBGSprite>(MakeTacticsContents::kCountdownSubID), nullptr) << "which closed the countdown";
    // While a column runs, nTime holds the clock value at its start; once the column has ended it
    // holds the elapsed time instead, as the judgement tests show.
    EXPECT_EQ(m_pGame->GetColumn(0).nTime, kStart + 2999);
}

TEST_F(MinigameTest, AStopCountsFrom101MsAndASecondOneWaitsForTheJudgement)
{
    ASSERT_NE(RunningGame(), nullptr);
    // Exactly 100 ms into the column a stop is dropped without a trace: nothing is sent and the
    // next stop stays allowed. The first that counts is at 101.
    At(2999 + 100);
    m_pGame->Stop();
    EXPECT_TRUE(m_pGame->IsStopAllowed()) << "100 ms is too early";
    At(2999 + 101);
    // The stop button's press, through the window's mouse pass.
    const CsPoint kRoot = m_pGame->GetRootClient();
    const CsPoint kButton = m_pGame->GetStopButton()->GetClient();
    const CsPoint kAt{kButton.x - kRoot.x + 10, kButton.y - kRoot.y + 10};
    // The button's position is on the screen; taking the window's root off and adding it again
    // lands the cursor 10 pixels inside the button's corner.
    m_pCursor->SetPos({kRoot.x + kAt.x, kRoot.y + kAt.y});
    m_pCursor->SetButtonState(CCursor::NONE);
    m_pGame->Update_ForMouse();
    m_pCursor->SetButtonState(CCursor::PRIMARY_DOWN);
    m_pGame->Update_ForMouse();
    const PeerFrame kStop = Next();
    EXPECT_EQ(kStop.type, 5006);
    EXPECT_EQ(kStop.payload, ByteWriter().U8(1).U16(0).Data());
    EXPECT_FALSE(m_pGame->IsStopAllowed());
    At(2999 + 300);
    // This stop comes late enough to count, but the first still waits for its judgement. That it
    // sent nothing shows in the close's 5008 being the very next frame.
    m_pGame->Stop();
    ExpectNothingSentBeforeClose();
}

TEST_F(MinigameTest, BeforeTheCountdownEndedTheMouseDoesNothing)
{
    ASSERT_NE(StartGame(), nullptr);
    At(500);
    const CsPoint kButton = m_pGame->GetStopButton()->GetClient();
    m_pCursor->SetPos({kButton.x + 10, kButton.y + 10});
    m_pCursor->SetButtonState(CCursor::NONE);
    EXPECT_EQ(m_pGame->Update_ForMouse(), 0);
    m_pCursor->SetButtonState(CCursor::PRIMARY_DOWN);
    EXPECT_EQ(m_pGame->Update_ForMouse(), 0);
    // Stops are allowed even during the countdown: the flag says only that none is outstanding, so
    // it cannot be used to tell whether the game runs.
    EXPECT_TRUE(m_pGame->IsStopAllowed());
    ExpectNothingSentBeforeClose();
}

TEST_F(MinigameTest, AColumnPastItsLimitIsMarkedAndReportedOnce400MsLater)
{
    ASSERT_NE(RunningGame(2000), nullptr);
    const uint32_t nRun = 2999;
    At(nRun + 1999);
    EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_OPEN);
    // The limit itself already counts as reached: open at 1999, marked at 2000. The mark is local,
    // and nothing has been sent to the server yet.
    At(nRun + 2000);
    EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_MARKED);
    EXPECT_EQ(m_pGame->GetColumn(0).pLetter->GetState(), 4);
    At(nRun + 2400);
    EXPECT_TRUE(m_pGame->IsStopAllowed()) << "nothing sent at the limit + 400";
    // The report needs more than limit + 400, so 2400 sends nothing and 2401 sends 5007. It also
    // shuts out stops, as a sent stop does, until the server answers.
    At(nRun + 2401);
    EXPECT_FALSE(m_pGame->IsStopAllowed());
    EXPECT_EQ(Next().type, 5007);
    // Two later frames, one right after the report and one long after, must not send it again.
    At(nRun + 2402);
    At(nRun + 5000);
    ExpectNothingSentBeforeClose();
}

TEST_F(MinigameTest, TheServersJudgementThroughTheHandlerEndsTheColumnAndStartsTheNext)
{
    ASSERT_NE(RunningGame(), nullptr);
    At(2999 + 700);
    // Unlike Judge, this sends a real 5006 through the packet handler: flag 1, next column 1, its
    // limit 1500. The condition keeps the checks below from running before the handler has done
    // its work.
    ASSERT_TRUE(m_pLink->Deliver(5006, ByteWriter().U8(1).U16(1).U16(1500).Data(),
                                 [this] { return m_pGame->GetCurrentColumn() == 1; }));
    EXPECT_EQ(m_pGame->GetFlagCount(), 1);
    EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_MARKED);
    EXPECT_EQ(m_pGame->GetColumn(0).nTime, 700u) << "the elapsed time";
    EXPECT_EQ(m_pGame->GetColumn(1).nLimit, 1500u);
    // The next column starts at the clock of the judgement itself, not at the next frame, so no
    // time is lost between columns.
    EXPECT_EQ(m_pGame->GetColumn(1).nTime, kStart + 2999 + 700);
    EXPECT_TRUE(m_pGame->IsStopAllowed());
    // Indicators and letters are checked after another frame. State 4 is the cell for one flag and
    // for a marked letter; 6 is the letter of the column now running.
    At(2999 + 701);
    EXPECT_EQ(m_pGame->GetLettersIndicator()->GetState(), 4);
    EXPECT_EQ(m_pGame->GetUpIndicator()->GetState(), 4);
    EXPECT_EQ(m_pGame->GetColumn(0).pLetter->GetState(), 4);
    EXPECT_EQ(m_pGame->GetColumn(1).pLetter->GetState(), 6);
}

TEST_F(MinigameTest, TheIndicatorsShowTheFlagCountAndAnUnflaggedStopLeavesThem)
{
    ASSERT_NE(RunningGame(), nullptr);
    At(3100);
    EXPECT_EQ(m_pGame->GetLettersIndicator()->GetState(), 0) << "no flag yet: the cell stays";
    Judge(0, 1, 1000);
    At(3200);
    EXPECT_EQ(m_pGame->GetFlagCount(), 0);
    EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_UNMARKED);
    EXPECT_EQ(m_pGame->GetLettersIndicator()->GetState(), 0);
    // Three judgements without a frame between them: the cell is taken from the flag count at the
    // next frame, not stepped once per judgement, and so goes straight to the one for 3.
    Judge(1, 2, 1000);
    Judge(1, 3, 1000);
    Judge(1, 4, 1000);
    At(3300);
    EXPECT_EQ(m_pGame->GetFlagCount(), 3);
    EXPECT_EQ(m_pGame->GetLettersIndicator()->GetState(), 7);
    EXPECT_EQ(m_pGame->GetUpIndicator()->GetState(), 7);
    Judge(0, 5, 1000);
    At(3400);
    EXPECT_EQ(m_pGame->GetUpIndicator()->GetState(), 7) << "an unflagged stop leaves the cell";

    // Indexed by the flag count. The cells are not consecutive: 0 flags give 0, then 4 and 5, and
    // from 3 flags on the count plus 4, so 6 is left out.
    const int kCells[] = {0, 4, 5, 7, 8, 9, 10, 11};
    for (int nCount = 0; nCount <= 7; ++nCount)
        EXPECT_EQ(cMinigame::IndicatorCell(nCount), kCells[nCount]) << nCount;
}

TEST_F(MinigameTest, TheSeventhJudgementSends5008WithOne)
{
    ASSERT_NE(RunningGame(), nullptr);
    for (uint16_t nNext = 1; nNext <= 6; ++nNext)
        Judge(1, nNext, 1000);
    // Next column 7 means none is left, so its limit of 0 plays no part. The window reports the
    // end with 5008 {1} but stays open, and the flag still decides how column 6 is marked.
    Judge(0, 7, 0);
    const PeerFrame kEnd = Next();
    EXPECT_EQ(kEnd.type, 5008);
    EXPECT_EQ(kEnd.payload, ByteWriter().U8(1).Data());
    EXPECT_EQ(m_pGame->GetCurrentColumn(), cMinigame::kAllDone);
    EXPECT_EQ(m_pGame->GetColumn(6).nState, cMinigame::COLUMN_UNMARKED);
    m_pGame->Stop();  // nothing: no column is left
    // Kept as the server expects: leaving after the last column still says 0.
    ExpectNothingSentBeforeClose();
}

TEST_F(MinigameTest, ANextColumnOutsideOneToSevenIsIgnored)
{
    ASSERT_NE(RunningGame(), nullptr);
    // The edges on both sides of 1 to 7, and the largest value the field can hold. The whole
    // judgement is dropped, its flag too: the count stays 0 and column 0 runs on with its own
    // limit.
    for (const uint16_t nNext : {uint16_t{0}, uint16_t{8}, uint16_t{9}, uint16_t{65535}}) {
        Judge(1, nNext, 1500);
        EXPECT_EQ(m_pGame->GetCurrentColumn(), 0) << nNext;
        EXPECT_EQ(m_pGame->GetFlagCount(), 0) << nNext;
        EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_OPEN) << nNext;
        EXPECT_EQ(m_pGame->GetColumn(0).nLimit, kFirstLimit) << nNext;
    }
    ExpectNothingSentBeforeClose();
}

TEST_F(MinigameTest, AnAcknowledgedTimeoutEndsTheColumnUnmarkedAndRunsTheNext)
{
    ASSERT_NE(RunningGame(), nullptr);
    At(2999 + 2401);
    EXPECT_EQ(Next().type, 5007);
    // The clock moves without a frame, so the 2500 ms below can come only from the handling of the
    // event.
    m_pClock->uNow = kStart + 2999 + 2500;
    uint16_t nLimit = 1800;
    // This event carries the bare 16-bit limit of the next column, not a struct as the start and
    // step events do.
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_TIMEOUT, &nLimit);
    // Passing the limit marks a column locally; the acknowledgement has the last word and leaves
    // it unmarked.
    EXPECT_EQ(m_pGame->GetColumn(0).nState, cMinigame::COLUMN_UNMARKED);
    EXPECT_EQ(m_pGame->GetColumn(0).nTime, 2500u);
    EXPECT_EQ(m_pGame->GetCurrentColumn(), 1);
    EXPECT_EQ(m_pGame->GetColumn(1).nLimit, 1800u);
    EXPECT_EQ(m_pGame->GetColumn(1).nTime, kStart + 2999 + 2500);
    EXPECT_TRUE(m_pGame->IsStopAllowed());
}

TEST_F(MinigameTest, BarsRiseWithTheirTimeAndStopFull)
{
    struct sCASE
    {
        uint32_t nElapsed;
        uint32_t nLimit;
        int nHeight;
    };
    // The height is elapsed * 151 / limit, cut to a whole number and held at 151: 750 of 1500
    // gives 75.5 and so 75, 1 of 2000 gives 0, and 3000 of 1500 stays at 151.
    const sCASE kCases[] = {{0, 1500, 0}, {750, 1500, 75}, {1500, 1500, 151}, {3000, 1500, 151}, {1, 2000, 0}};
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(cMinigame::BarHeight(kCase.nElapsed, kCase.nLimit), kCase.nHeight) << kCase.nElapsed;

    ASSERT_NE(RunningGame(1500), nullptr);
    At(2999 + 750);
    EXPECT_EQ(m_pGame->ColumnHeight(0), 75);
    EXPECT_EQ(m_pGame->ColumnHeight(1), 0) << "not started";
    Judge(0, 1, 1000);
    // Column 0 ended at 750 ms and keeps that time, so its bar stands still, while column 1 is now
    // 5000 ms into a limit of 1000.
    At(2999 + 750 + 5000);
    EXPECT_EQ(m_pGame->ColumnHeight(0), 75) << "an ended column keeps its height";
    EXPECT_EQ(m_pGame->ColumnHeight(1), 151) << "past its limit: full, no higher";
}

TEST_F(MinigameTest, ClosingEndsTheGameWithZeroAndTheCountdownButNotWhileDisabled)
{
    ASSERT_NE(StartGame(), nullptr);
    // One frame is run first so that the countdown is on show and its closing can be seen.
    At(100);
    ASSERT_NE(cGameInterface::GetShownWindowSafe<cBGSprite>(MakeTacticsContents::kCountdownSubID), nullptr);
    m_pGame->SetEnableWindow(false);
    EXPECT_FALSE(m_pGame->Close(true));
    EXPECT_TRUE(m_pGame->IsShowWindow());
    m_pGame->SetEnableWindow(true);
    EXPECT_TRUE(m_pGame->Close(true));
    EXPECT_FALSE(m_pGame->IsShowWindow());
    // Leaving during the countdown is reported just as leaving a running game is, with 5008 {0}.
    const PeerFrame kEnd = Next();
    EXPECT_EQ(kEnd.type, 5008);
    EXPECT_EQ(kEnd.payload, ByteWriter().U8(0).Data());
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<cBGSprite>(MakeTacticsContents::kCountdownSubID), nullptr);
    m_pGame = nullptr;
}

TEST_F(MinigameTest, EscapeLeavesTheGameAsTheOutButtonDoes)
{
    ASSERT_NE(RunningGame(), nullptr);
    EXPECT_TRUE(m_pGame->OnEscape());
    EXPECT_FALSE(m_pGame->IsShowWindow());
    const PeerFrame kEnd = Next();
    EXPECT_EQ(kEnd.type, 5008);
    EXPECT_EQ(kEnd.payload, ByteWriter().U8(0).Data());
    m_pGame = nullptr;
}

} // namespace
} // namespace test

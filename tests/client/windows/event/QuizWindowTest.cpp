// The quiz tablet (135) over the quiz state that the landed quiz handlers write from the loopback server's
// packets: the announcement's countdown and join, a question with its answers, the marking dots, the
// result mark, the ranking and the quiz's end. The server clock and the client tick are the test's.
#include "EventTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/IWindows.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/WindowsHud.h"
#include "client/windows/event/quiz/QuizText.h"
#include "client/windows/event/quiz/cSuneungEvent.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GamePorts.h"

#include "net/NetClock.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// The quiz number that links the event sheet's time row, the announcement packet and the state's
// nQuizSet; a test that needs a different quiz sends 2.
constexpr uint8_t kQuiz = 1;
// The key of the sheet's question row. Packet 3118 carries only this number, so the texts on the
// tablet must come from the sheet loaded in SetUp.
constexpr uint16_t kQuestion = 7;
// Written into the sheet's time row and also parsed into m_nStart, so the sheet and the packets
// agree on the start.
constexpr char kStart[] = "2026-12-18 12:00:00";

class QuizWindowTest : public EventWindowsTest
{
protected:
    // Prepares one quiz with one question of three answers. The quiz state is a global, so it is
    // reset here and again in TearDown to keep one test from leaking into the next.
    void SetUp() override
    {
        EventWindowsTest::SetUp();
        g_SuneungEventInfo.Reset();
        // The old table is destroyed before the new one is built; a plain assignment would build
        // the new one first and destroy the old one afterwards.
        m_pTexts.reset();
        m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
            {"SUNEUNG_EVENT_JOIN_END", L"Joining is over"},
            {"SUNEUNG_EVENT_SECOND_PREV", L"%d s"},
            {"SUNEUNG_EVENT_REMAIN_TIME", L"%lld left"},
            {"SUNEUNG_EVENT_RANKING", L"Rank"},
        });
        m_pSavedWindows = SetWindows(&GetWindowsHud());
        EventSheets kSheets;
        CsEventTableMng::sEXAM kExam;
        kExam.nQuestionID = kQuestion;
        kExam.kText = std::wstring(40, L'q'); // two rows of 19
        kExam.vecAnswer = {L"one", L"two", L"three"};
        kSheets.kExams.push_back(kExam);
        CsEventTableMng::sEXAM_TIME kTime{};
        kTime.nQuizID = kQuiz;
        kTime.nQuestionCount = 5;
        // Widens the text one character at a time and stops before the terminator; the braces on
        // kTime have already zeroed the rest, so the copy still ends in a null.
        for (size_t i = 0; kStart[i] != '\0'; ++i)
            kTime.szStart[i] = static_cast<wchar_t>(kStart[i]);
        kSheets.kTimes.push_back(kTime);
        LoadEvents({}, {}, kSheets);
        m_nStart = static_cast<uint32_t>(ParseDateTimeUTC(kStart));
    }
    void TearDown() override
    {
        g_SuneungEventInfo.Reset();
        // The saved windows go back before the base fixture is torn down, in the reverse order of
        // SetUp.
        SetWindows(m_pSavedWindows);
        EventWindowsTest::TearDown();
    }
    // Opens the tablet by its window type and returns it, or null if it is not there, which is why
    // the tests assert the pointer first.
    cSuneungEvent* Tablet()
    {
        cGameInterface::OpenWindowSafe(WT_SUNEUNG_EVENT);
        return cGameInterface::GetWindowSafe<cSuneungEvent>();
    }
    // Sends the quiz number, a time 30 seconds before the start and the taking-part flag. With
    // m_nStart - 30 the first countdown text is "30 s".
    void Announce(uint8_t nTakingPart = 0)
    {
        m_kNet.Deliver(protocol::TypeQuiz3116, PayloadBuilder().U8(kQuiz).U32(m_nStart - 30).U8(nTakingPart));
    }
    // A press and release over the control.
    int Click(cSuneungEvent& kTablet, const cWindow& kControl)
    {
        const CsPoint kOn{kControl.GetClient().x + 5, kControl.GetClient().y + 5};
        // Hover, press and release each need their own update, because the tablet sees the mouse
        // only as it stands during Update_ForMouse. The result of the release is the one returned.
        Mouse(kOn, CCursor::NONE);
        kTablet.Update_ForMouse();
        Mouse(kOn, CCursor::PRIMARY_DOWN);
        kTablet.Update_ForMouse();
        Mouse(kOn, CCursor::PRIMARY_UP);
        return kTablet.Update_ForMouse();
    }
    // A missing control gives "(none)", so a comparison fails with a readable text instead of
    // reading through null.
    static std::wstring Shows(const cText* pText) { return pText != nullptr ? pText->GetInfo().GetText() : L"(none)"; }
    // The elapsed time is always zero; what moves the tablet's time is m_kTick and m_kServer,
    // which the tests set by hand.
    void Frame(cSuneungEvent& kTablet)
    {
        float fElapsed = 0.0f;
        kTablet.Update(&fElapsed);
    }

    // Milliseconds: adding 10000 takes ten seconds off the countdown.
    FakeClientClock m_kTick{1000};
    // Seconds: the question's time left and its deadline follow this clock, not the tick.
    FixedServerClock m_kServer{0};
    IWindows* m_pSavedWindows = nullptr;
    uint32_t m_nStart = 0;
};

// The first announcement finds phase 0 and is taken over. The second names quiz 2 but arrives in
// phase 3, so both the phase and quiz 1 must stay.
TEST_F(QuizWindowTest, AnAnnouncementOpensTheNoticeButtonOnlyWhileItIsHidden)
{
    Announce();
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 0);
    EXPECT_EQ(g_SuneungEventInfo.nQuizSet, kQuiz);
    EXPECT_TRUE(m_kNet.ports->windows.IsShowSprite(9));
    g_SuneungEventInfo.nPhase = 3;
    m_kNet.Deliver(protocol::TypeQuiz3116, PayloadBuilder().U8(2).U32(5).U8(1));
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 3) << "the running quiz keeps its state";
    EXPECT_EQ(g_SuneungEventInfo.nQuizSet, kQuiz);
}

TEST_F(QuizWindowTest, TheCountdownRunsAndAPlayerWhoDidNotJoinSeesTheJoinEnd)
{
    Announce();
    cSuneungEvent* pTablet = Tablet();
    ASSERT_NE(pTablet, nullptr);
    Frame(*pTablet);
    EXPECT_EQ(Shows(pTablet->GetCountdown()), L"30 s");
    m_kTick.uNow += 10000;
    Frame(*pTablet);
    EXPECT_EQ(Shows(pTablet->GetCountdown()), L"20 s");
    // 35 seconds have now passed against a countdown of 30; the text stops at 0 instead of showing
    // -5. The change to the join end comes one frame later, so the next Frame call is needed.
    m_kTick.uNow += 25000;
    Frame(*pTablet);
    EXPECT_EQ(Shows(pTablet->GetCountdown()), L"0 s");
    Frame(*pTablet);
    EXPECT_EQ(Shows(pTablet->GetAnnounceTitle()), L"Joining is over");
    // The countdown control is gone at this point, while the join button still exists and is only
    // hidden.
    EXPECT_EQ(pTablet->GetCountdown(), nullptr);
    EXPECT_FALSE(pTablet->GetJoinButton()->IsVisible());
}

// No reply is delivered here: the click alone sends the empty join packet, prints message 30593,
// sets bJoined and disables the button.
TEST_F(QuizWindowTest, JoiningSendsTheJoinAndPrintsItsMessage)
{
    Announce();
    cSuneungEvent* pTablet = Tablet();
    ASSERT_NE(pTablet, nullptr);
    Frame(*pTablet);
    Click(*pTablet, *pTablet->GetJoinButton());
    m_kNet.ExpectNext(protocol::TypeQuiz3117, {});
    EXPECT_EQ(m_kNet.printed->kPrinted, std::vector<int>{30593});
    EXPECT_EQ(g_SuneungEventInfo.bJoined, 1);
    EXPECT_FALSE(pTablet->GetJoinButton()->IsEnable());
}

TEST_F(QuizWindowTest, AQuestionShowsItsAnswersTakesOneAnswerAndMarksTheDeadline)
{
    Announce(1);
    cSuneungEvent* pTablet = Tablet();
    ASSERT_NE(pTablet, nullptr);
    // The question arrives at second 100 and shows 9 seconds left, so its deadline is 109, the
    // value set further down.
    m_kServer.now = 100;
    m_kNet.Deliver(protocol::TypeQuiz3118, PayloadBuilder().U16(kQuestion).U32(0).U8(1));
    Frame(*pTablet);
    for (int i = 0; i < cSuneungEvent::kAnswers; ++i)
        EXPECT_EQ(pTablet->GetAnswerBox(i)->IsVisible(), i < 3) << "box " << i + 1;
    EXPECT_EQ(Shows(pTablet->GetAnswerText(2)), L"three");
    EXPECT_EQ(pTablet->GetQuestionY(), 140) << "40 characters: two rows";
    EXPECT_EQ(Shows(pTablet->GetTimeLeft()), L"9 left");

    // Box index 1 goes out as answer number 2, since the packet counts from one. The second click,
    // on another box, must send nothing: the first answer is final.
    Click(*pTablet, *pTablet->GetAnswerBox(1));
    Click(*pTablet, *pTablet->GetAnswerBox(2));
    m_kNet.ExpectNext(protocol::TypeQuiz3119, PayloadBuilder().U8(2).Data());
    m_kNet.ExpectNothingBeforeMarker();

    m_kServer.now = 109;
    Frame(*pTablet);
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 2);
    // Each step of 600 ms adds a dot, and after three the count starts again at one. The first
    // pass checks before the tick has moved.
    const int kDots[] = {1, 2, 3, 1};
    for (int nDots : kDots) {
        Frame(*pTablet);
        EXPECT_EQ(pTablet->GetShownDots(), nDots);
        m_kTick.uNow += 600;
    }

    m_kNet.Deliver(protocol::TypeQuiz3119, PayloadBuilder().U8(1));
    Frame(*pTablet);
    EXPECT_TRUE(pTablet->GetCorrectMark()->IsVisible());

    // The reopened tablet has to rebuild the checked box, the question and the mark from the
    // global quiz state, as no packet is sent again. The pointer is fetched anew after closing.
    pTablet->Close(false);
    pTablet = Tablet();
    ASSERT_NE(pTablet, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pTablet->GetAnswerBox(i)->IsCheck(), i == 1) << "only the chosen box";
    EXPECT_EQ(pTablet->GetQuestion().GetSize() > 0, true) << "the question is rebuilt";
    Frame(*pTablet);
    EXPECT_TRUE(pTablet->GetCorrectMark()->IsVisible());
}

TEST_F(QuizWindowTest, TheRankingShowsItsRowsAndTheEndClosesEverything)
{
    cSuneungEvent* pTablet = Tablet();
    ASSERT_NE(pTablet, nullptr);
    PayloadBuilder kRanking;
    kRanking.U8(4);
    // Four rows named T1 to T4 with values 99 down to 96.
    for (int r = 1; r <= 4; ++r)
        kRanking.U32(static_cast<uint32_t>(r)).Str(L"T" + std::to_wstring(r)).U16(static_cast<uint16_t>(100 - r));
    kRanking.U16(50).U32(9);
    m_kNet.Deliver(protocol::TypeQuiz3120, kRanking);
    Frame(*pTablet);
    EXPECT_EQ(Shows(pTablet->GetRankingCell(0, 0)), L"Rank");
    // Row 0 of the table holds the headings, so row 4 is the fourth player; aRank has no heading
    // and counts from zero, which makes aRank[4] the fifth, blank entry.
    EXPECT_EQ(Shows(pTablet->GetRankingCell(4, 1)), L"T4");
    EXPECT_EQ(g_SuneungEventInfo.aRank[4].nRank, 0) << "rows 5-10 stay blank";
    EXPECT_TRUE(pTablet->GetConfirmButton()->IsVisible());

    // The byte 4 prints its message and moves to phase 4; the byte 1 below closes the tablet,
    // hides sprite 9 and clears the state.
    m_kNet.Deliver(protocol::TypeQuiz3121, PayloadBuilder().U8(4));
    EXPECT_EQ(m_kNet.printed->kPrinted, std::vector<int>{30592});
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 4);

    // Set by hand so that the later check for 0 proves the reset.
    g_SuneungEventInfo.bJoined = 1;
    m_kNet.Deliver(protocol::TypeQuiz3121, PayloadBuilder().U8(1));
    EXPECT_FALSE(Shown(WT_SUNEUNG_EVENT));
    EXPECT_FALSE(m_kNet.ports->windows.IsShowSprite(9));
    EXPECT_EQ(g_SuneungEventInfo.bJoined, 0);
    EXPECT_EQ(g_SuneungEventInfo.aRank[0].nRank, 0);
}

// The width matters because a variadic call reads its argument by the directive: a 64-bit value
// under %d, or an int under %lld, is undefined. The "%%" case checks that an escaped percent sign
// does not end the search.
TEST(QuizText, TheSecondsTakeTheWidthTheDirectiveNames)
{
    EXPECT_TRUE(NamesWideInteger(L"%lld left"));
    EXPECT_TRUE(NamesWideInteger(L"100%% in %I64d"));
    EXPECT_FALSE(NamesWideInteger(L"%d s"));
    EXPECT_FALSE(NamesWideInteger(L"no number"));
}

} // namespace
} // namespace test

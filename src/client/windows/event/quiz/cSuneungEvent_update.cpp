// The quiz tablet's per-frame steps, one per phase of the quiz state.
#include "client/windows/event/quiz/cSuneungEvent.h"

#include "client/network/GameRules.h"
#include "client/shell/ClientTick.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/event/quiz/QuizText.h"

#include "net/NetClock.h"

#include <string>

namespace {

constexpr uint32_t kClockPeriodMs = 500;
constexpr uint32_t kDotPeriodMs = 600;
constexpr char kClockSound[] = ".\\Exam\\quiz_watch3.wav";

// The quiz's start as server seconds (the low 32 bits, unsigned), or false without a schedule.
bool QuizStart(uint32_t& nOut)
{
    // A missing event table and a quiz set the table doesn't know both end as null here, so the
    // caller sees one case: no schedule.
    const CsEventTableMng::sEXAM_TIME* pTime =
        g_pEventTableMng != nullptr ? g_pEventTableMng->GetExamTime(g_SuneungEventInfo.nQuizSet) : nullptr;
    if (pTime == nullptr)
        return false;
    // The view spans the whole fixed array, so the search for the terminator can't run past its
    // end. When the array is full and has no terminator, find gives npos and the min falls back to
    // the array's size. Each wide character is then cut to one byte, which keeps ASCII text
    // intact.
    const std::wstring_view kWide(pTime->szStart, std::size(pTime->szStart));
    std::string kText;
    for (wchar_t ch : kWide.substr(0, std::min(kWide.find(L'\0'), kWide.size())))
        kText.push_back(static_cast<char>(ch));
    nOut = static_cast<uint32_t>(ParseDateTimeUTC(kText.c_str()));
    return true;
}

} // namespace

// Steps the tablet by the phase in the shared quiz state, not by a phase of its own. The phase
// steps use nDisplayStep as their progress mark, with 0 meaning that the phase's one-time setup is
// still due, so whoever changes nPhase must also put nDisplayStep back to 0. UpdateQuestion does
// this itself when the answer time runs out. A phase outside 0 to 4 changes nothing.
void cSuneungEvent::Update(float*)
{
    switch (g_SuneungEventInfo.nPhase) {
    case PHASE_ANNOUNCED:
        UpdateAnnounced();
        break;
    case PHASE_QUESTION:
        UpdateQuestion();
        break;
    case PHASE_TIME_OVER:
        UpdateTimeOver();
        break;
    case PHASE_RESULT:
        UpdateResult();
        break;
    case PHASE_OVER:
        UpdateOver();
        break;
    default:
        break;
    }
}

void cSuneungEvent::UpdateAnnounced()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    uint32_t nStart = 0;
    if (!QuizStart(nStart))
        return; // without a schedule the countdown stays as it is
    // Seconds from the announcement to the start, in 64 bits so that an announcement after the
    // start gives a negative number instead of a huge one.
    int64_t nRemaining = static_cast<int64_t>(nStart) - static_cast<int64_t>(kQuiz.nAnnounceServerTime);
    if (kQuiz.bTakingPart != 0) {
        if (m_pJoin != nullptr)
            m_pJoin->SetEnable(false);
        kQuiz.bJoined = 1;
    }
    // A participant stays in the countdown even after it has run out. For others nRemaining is
    // still the value at the announcement here, so a countdown that ends later leaves this branch
    // through step 2, on the frame after the zero was shown.
    if (kQuiz.bTakingPart != 0 || (nRemaining > 0 && kQuiz.nDisplayStep != 2)) {
        if (kQuiz.nDisplayStep == 0) {
            SetText(m_pCountdown, QuizSecondsText("SUNEUNG_EVENT_SECOND_PREV", nRemaining));
            kQuiz.nDisplayStep = 1;
        }
        // The server time is known only for the announcement, so the local tick supplies the
        // seconds since then. With 60 seconds left at the announcement and 12,500 ms passed, 12
        // whole seconds come off and 48 are shown. The unsigned 32-bit difference stays right when
        // the tick wraps.
        nRemaining -= static_cast<uint32_t>(GetClientTick() - kQuiz.nAnnounceTick) / 1000;
        if (nRemaining <= 0 || kQuiz.nDisplayStep != 1) {
            SetText(m_pCountdown, QuizSecondsText("SUNEUNG_EVENT_SECOND_PREV", 0));
            kQuiz.nDisplayStep = 2;
        } else {
            SetText(m_pCountdown, QuizSecondsText("SUNEUNG_EVENT_SECOND_PREV", nRemaining));
        }
        return;
    }
    SetText(m_pAnnounceTitle, GetUIText("SUNEUNG_EVENT_JOIN_END"));
    // This part runs again each frame while the phase lasts, so the pointer must be cleared along
    // with the text or the next frame would delete it twice.
    if (m_pCountdown != nullptr) {
        DeleteText(m_pCountdown);
        m_pCountdown = nullptr;
    }
    if (m_pJoin != nullptr) {
        m_pJoin->SetVisible(false);
        m_pJoin->SetEnable(false);
    }
}

void cSuneungEvent::UpdateQuestion()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    // Setup for a new question. The step stays 0 until FillQuestion succeeds, so everything in
    // this block may run several times and has to bear repetition.
    if (kQuiz.nDisplayStep == 0) {
        // The title still exists only before the first question, so later questions skip the
        // removal.
        if (m_pAnnounceTitle != nullptr) {
            if (m_pJoin != nullptr)
                m_pJoin->SetVisible(false);
            RemoveAnnouncement();
        }
        Show(m_pCorrect, false);
        Show(m_pWrong, false);
        for (cCheckBox* pBox : m_apAnswerBox) {
            if (pBox != nullptr) {
                pBox->SetCheck(false);
                pBox->SetVisible(false);
            }
        }
        if (m_pQuestionBox != nullptr)
            m_pQuestionBox->SetVisible(true);
        // Returning here also skips the deadline test below, so a question that could not be
        // filled doesn't move on to the marking phase from this function.
        if (!FillQuestion())
            return; // retried next frame
        kQuiz.nAnnounceTick = GetClientTick();
        kQuiz.nDisplayStep = 1;
    }
    const int64_t nLeft = static_cast<int64_t>(kQuiz.nAnswerDeadline) - net::GetGameServerTime();
    SetText(m_pTimeLeft, QuizSecondsText("SUNEUNG_EVENT_REMAIN_TIME", nLeft));
    // After a frame longer than a second the count passes 1 and the clock stays silent for this question.
    const uint32_t nNow = GetClientTick();
    // The quotient is 1 from 500 to 999 ms after the last sound. The count restarts at the current
    // tick and not at the exact half second, so a sound played at 520 ms puts the next one at 1020
    // ms or later.
    if ((nNow - m_nClockTick) / kClockPeriodMs == 1) {
        m_nClockTick = nNow;
        PlayInterfaceSoundFile(kClockSound);
    }
    // The client ends the answer time by its own view of the server time. Step 0 makes
    // UpdateTimeOver run its setup on the next frame.
    if (nLeft <= 0) {
        kQuiz.nPhase = PHASE_TIME_OVER;
        kQuiz.nDisplayStep = 0;
    }
}

void cSuneungEvent::UpdateTimeOver()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    const uint32_t nNow = GetClientTick();
    if (kQuiz.nDisplayStep == 0) {
        kQuiz.nAnnounceTick = nNow;
        kQuiz.nDisplayStep = 1;
        if (m_pMarking != nullptr)
            m_pMarking->SetVisible(true);
        // Set for everyone when the time is over, whether or not an answer was given.
        kQuiz.bAnswered = 1;
    }
    // One dot shows for the first 600 ms, two until 1200 and three until 1800. At 1800 ms n
    // becomes 3, so the dots are hidden and the cycle starts again with one. The reset to 0 also
    // keeps n within the three entries of m_apDots for the loop below.
    uint32_t n = (nNow - kQuiz.nAnnounceTick) / kDotPeriodMs;
    if (n > 2) {
        kQuiz.nAnnounceTick = nNow;
        for (cSprite* pDot : m_apDots) {
            if (pDot != nullptr)
                pDot->SetVisible(false);
        }
        n = 0;
    }
    for (uint32_t i = 0; i <= n; ++i) {
        if (m_apDots[i] != nullptr)
            m_apDots[i]->SetVisible(true);
    }
    m_nDots = static_cast<int>(n) + 1;
}

void cSuneungEvent::UpdateResult()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    if (kQuiz.nDisplayStep == 0) {
        if (m_pMarking != nullptr)
            m_pMarking->SetVisible(false);
        // The marking phase can end with one, two or three dots on screen, so all of them are
        // hidden.
        for (cSprite* pDot : m_apDots) {
            if (pDot != nullptr)
                pDot->SetVisible(false);
        }
        m_nDots = 0;
        kQuiz.nDisplayStep = 1;
    }
    Show(m_pCorrect, true);
    Show(m_pWrong, true);
}

void cSuneungEvent::UpdateOver()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    // Step 0 hides the answers and moves to 1, where this function waits. The ranking is filled
    // only once the step has been set to 2 from elsewhere, and step 3 keeps it from being filled
    // again each frame.
    if (kQuiz.nDisplayStep == 0) {
        for (cCheckBox* pBox : m_apAnswerBox) {
            if (pBox != nullptr)
                pBox->SetVisible(false);
        }
        kQuiz.nDisplayStep = 1;
    } else if (kQuiz.nDisplayStep == 2) {
        FillRanking();
        ShowRankingBoxes();
        kQuiz.nDisplayStep = 3;
    }
}

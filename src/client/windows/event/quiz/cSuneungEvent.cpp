/*
 * Runs a quiz window whose view follows the shared state in g_SuneungEventInfo: a countdown with a
 * join button, then a question with answer boxes, then a ranking. Create builds the controls for
 * all of these at once and hides most of them; when the quiz is already under way, Rebuild fills
 * in the matching view. Clicks send the join or the answer to the server and record it in the
 * shared state, so it is still known when the window is opened again. Render combines each
 * control's own visibility with what the phase and display step allow, so a control appears only
 * when both agree.
 */
#include "client/windows/event/quiz/cSuneungEvent.h"

#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/event/quiz/QuizText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// This is the event code registered with AddEvent; kPressed and kClicked below are compared with
// the results of a control's Update_ForMouse.
constexpr int kButtonClick = 1;
constexpr int kPressed = 2;
constexpr int kClicked = 4;
constexpr int kWideButtonStyle = 30;
constexpr int kMsgJoined = 30593;
constexpr int kQuestionWrap = 220;
constexpr int kPrepareWrap = 240;
constexpr int kQuestionX = 94;
// Characters assumed to fit in one row of the question, used by GetQuestionY to estimate the
// height without measuring the text.
constexpr int kRowChars = 19;
constexpr int kPrepareX = 75;
constexpr int kPrepare1Y = 300;
constexpr int kPrepare2Y = 310;
constexpr int kPrepareGap = 4;
// The x positions of rank, name and score; the cells are centred on them.
constexpr int kRankingColumns[] = {115, 200, 282};

cText::sTEXTINFO SecondFont(int nSize, float r, float g, float b, uint32_t uAlign = 0, bool bShadow = true)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), nSize, r, g, b);
    kInfo.uAlign = uAlign;
    kInfo.bShadow = bShadow ? 1 : 0;
    return kInfo;
}

// Replaces the content of the list: the old lines are deleted first, so refilling does not append.
// Without a parser the list ends up empty.
void ParseInto(cStringList& kList, const std::wstring& strText, int nWrap, const cText::sTEXTINFO& kInfo)
{
    kList.Delete();
    // The parser takes a pointer it could write through, so it gets a copy and the caller's
    // constant format stays untouched.
    cText::sTEXTINFO kCopy = kInfo;
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&kList, nWrap, strText.c_str(), &kCopy);
}

} // namespace

cSuneungEvent::~cSuneungEvent()
{
    Destroy();
}

void cSuneungEvent::Destroy()
{
    // The three string lists are members and not part of the script, so DeleteScript would not
    // release them.
    m_kQuestion.Delete();
    m_kPrepare1.Delete();
    m_kPrepare2.Delete();
    m_pAnnounceTitle = nullptr;
    m_pCountdown = nullptr;
    DeleteScript();
}

void cSuneungEvent::Create(int)
{
    if (!BeginCreate())
        return;
    BuildControls();
    // The join is remembered in the shared state, so a window opened again after joining shows the
    // button greyed out.
    if (g_SuneungEventInfo.bJoined != 0 && m_pJoin != nullptr)
        m_pJoin->SetEnable(false);
    // The freshly built controls already suit the announcement; Rebuild is needed from the
    // question phase on. The test relies on the phases being numbered in their running order.
    if (g_SuneungEventInfo.nPhase >= PHASE_QUESTION && g_SuneungEventInfo.nPhase <= PHASE_OVER)
        Rebuild();
}

void cSuneungEvent::BuildControls()
{
    // Centred on the screen: 1024 by 768 puts the corner at 512 - 200 = 312 and 384 - 285 = 99.
    InitScript("Exam\\Tablet_Back.tga", g_nScreenWidth / 2 - 200, g_nScreenHeight / 2 - 285, kWidth, kHeight, false);
    m_pClose = AddButton(370, 5, 20, 20, 0, 15, "Exam\\CancelBtn.tga", UI_SOUND_NONE);
    if (m_pClose != nullptr)
        m_pClose->AddEvent(kButtonClick, this, &cSuneungEvent::OnClose);
    cText::sTEXTINFO kLabel = SecondFont(13, 0.98f, 0.98f, 0.98f, cText::ALIGN_CENTER);
    kLabel.SetText(GetUIText("SUNEUNG_EVENT_JOIN"));
    m_pJoin = AddButtonTypeText(130, 449, 140, 40, kWideButtonStyle, &kLabel, UI_SOUND_NONE);
    kLabel.SetText(GetUIText("SUNEUNG_EVENT_CONFIRM"));
    m_pConfirm = AddButtonTypeText(130, 465, 140, 40, kWideButtonStyle, &kLabel, UI_SOUND_NONE);
    // Stays hidden and disabled until ShowRankingBoxes turns it on with the ranking.
    if (m_pConfirm != nullptr) {
        m_pConfirm->SetEnable(false);
        m_pConfirm->SetVisible(false);
    }
    m_pTitle = AddSprite(148, 70, 103, 20, "Exam\\Tablet_Title.tga");
    m_pQuestionBox = AddSprite(71, 107, 260, 110, "Exam\\Tablet_Box1.tga");
    m_pMarking = AddSprite(74, 329, 190, 73, "Exam\\Tablet_Marking.tga");
    // The dots stand 20 pixels apart, at x 265, 285, 305.
    for (int i = 0; i < kMarkingDots; ++i)
        m_apDots[static_cast<size_t>(i)] = AddSprite(265 + 20 * i, 390, 16, 17, "Exam\\Tablet_MarkingDot.tga");
    // Both marks occupy the same rectangle, so Render lets through just one of them, depending on
    // the answer's result.
    m_pCorrect = AddSprite(106, 169, 200, 200, "Exam\\Tablet_Correct.tga");
    m_pWrong = AddSprite(106, 169, 200, 200, "Exam\\Tablet_Incorrect.tga");
    m_pRankingHead = AddSprite(71, 107, 260, 70, "Exam\\Tablet_Box1.tga");
    m_pRankingBox = AddSprite(71, 185, 260, 270, "Exam\\Tablet_Box3.tga");
    // These start hidden because Render can only hold a control back and never reveals one; a
    // later step has to make it visible first.
    for (cSprite* pSprite : {m_pQuestionBox, m_pMarking, m_apDots[0], m_apDots[1], m_apDots[2], m_pCorrect, m_pWrong,
                             m_pRankingHead, m_pRankingBox}) {
        if (pSprite != nullptr)
            pSprite->SetVisible(false);
    }
    const cText::sTEXTINFO kAnswer = SecondFont(13, 0.15f, 0.0f, 0.15f);
    for (int i = 0; i < kAnswers; ++i) {
        // Each answer is 40 pixels below the one before, with its text 14 pixels lower than the
        // top of its box: the second box is at y 314 and its text at 328.
        cCheckBox* pBox = AddCheckBox(92, 274 + 40 * i, 34, 34, 0, 34, "Exam\\Tablet_Check.tga", UI_SOUND_NONE);
        if (pBox != nullptr) {
            pBox->SetVisible(false);
            pBox->SetCheck(false);
        }
        m_apAnswerBox[static_cast<size_t>(i)] = pBox;
        m_apAnswerText[static_cast<size_t>(i)] = AddText(&kAnswer, 130, 288 + 40 * i);
    }
    const float kBlue[] = {0.25f, 0.41f, 1.0f};
    // Announcement and ranking title share this format; the text is replaced between the two
    // AddText calls.
    cText::sTEXTINFO kHeading = SecondFont(15, kBlue[0], kBlue[1], kBlue[2], cText::ALIGN_CENTER, false);
    kHeading.SetText(GetUIText("SUNEUNG_EVENT_PREPARE_EVENT"));
    m_pAnnounceTitle = AddText(&kHeading, 200, 160);
    kHeading.SetText(GetUIText("SUNEUNG_EVENT_TOTAL_RANKING"));
    m_pRankingTitle = AddText(&kHeading, 200, 200);
    const cText::sTEXTINFO kCountdown = SecondFont(15, 0.98f, 0.1f, 0.1f, cText::ALIGN_CENTER);
    // Lies on the same point as the ranking title. Render never shows both, since one needs the
    // announced phase and the other the end of the quiz.
    m_pCountdown = AddText(&kCountdown, 200, 200);
    const cText::sTEXTINFO kPrepare = SecondFont(9, 0.8f, 0.1f, 0.1f);
    ParseInto(m_kPrepare1, GetUIText("SUNEUNG_EVENT_PREPARE_MSG1"), kPrepareWrap, kPrepare);
    ParseInto(m_kPrepare2, GetUIText("SUNEUNG_EVENT_PREPARE_MSG2"), kPrepareWrap, kPrepare);
    const cText::sTEXTINFO kGrey = SecondFont(9, 0.4f, 0.4f, 0.4f);
    // Created without text here; FillQuestion writes the number and the questions left once an
    // exam entry is found.
    m_pQuestionNumber = AddText(&kGrey, 74, 225);
    m_pQuestionsLeft = AddText(&kGrey, 265, 225);
    const cText::sTEXTINFO kRed = SecondFont(9, 0.98f, 0.1f, 0.1f);
    m_pTimeLeft = AddText(&kRed, 255, 490);
    const cText::sTEXTINFO kCell = SecondFont(9, 0.98f, 0.1f, 0.1f, cText::ALIGN_CENTER);
    // Row 0 holds the headings and the places follow from row 1, at y 205, 227, 249 and so on.
    for (int r = 0; r < kRankingRows; ++r) {
        for (int c = 0; c < 3; ++c)
            m_aapRanking[static_cast<size_t>(r)][static_cast<size_t>(c)] = AddText(&kCell, kRankingColumns[c], 205 + 22 * r);
    }
    const cText::sTEXTINFO kMine = SecondFont(11, 1.0f, 1.0f, 1.0f);
    m_pMyScore = AddText(&kMine, 95, 136);
    m_pMyRanking = AddText(&kMine, 220, 136);
}

void cSuneungEvent::SetText(cText* pText, const std::wstring& strText)
{
    if (pText != nullptr)
        pText->SetText(strText.c_str());
}

void cSuneungEvent::Show(cWindow* pControl, bool bShow)
{
    if (pControl != nullptr)
        pControl->SetVisible(bShow);
}

// Deletes the heading and countdown for good. The pointers are cleared so that a repeated call
// does nothing and Render, which tests m_pCountdown, stops treating the countdown as running.
void cSuneungEvent::RemoveAnnouncement()
{
    if (m_pAnnounceTitle != nullptr) {
        DeleteText(m_pAnnounceTitle);
        m_pAnnounceTitle = nullptr;
    }
    if (m_pCountdown != nullptr) {
        DeleteText(m_pCountdown);
        m_pCountdown = nullptr;
    }
}

// Moves longer questions up to make room for their extra rows. The count is the number of full
// 19-character rows: 30 characters give 1 and y 150, 40 give 2 and y 140, 60 give 3 and y 135. An
// unknown question counts as 0 rows.
int cSuneungEvent::GetQuestionY() const
{
    const sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    const CsEventTableMng::sEXAM* pExam = g_pEventTableMng != nullptr ? g_pEventTableMng->GetExam(kQuiz.nQuestionId) : nullptr;
    const size_t nRows = pExam != nullptr ? pExam->kText.size() / kRowChars : 0;
    return nRows <= 1 ? 150 : nRows == 2 ? 140 : 135;
}

// Loads text, answers and counters of the current question. When the table has no such question it
// returns false with the question text already emptied, while the answer boxes and counters keep
// their previous state.
bool cSuneungEvent::FillQuestion()
{
    const sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    m_kQuestion.Delete();
    const CsEventTableMng::sEXAM* pExam = g_pEventTableMng != nullptr ? g_pEventTableMng->GetExam(kQuiz.nQuestionId) : nullptr;
    if (pExam == nullptr)
        return false;
    ParseInto(m_kQuestion, pExam->kText, kQuestionWrap, SecondFont(11, 0.4f, 0.4f, 0.4f, 0, false));
    // Stops at the shorter of the table's answers and the window's boxes; boxes beyond the last
    // answer are not touched.
    for (size_t i = 0; i < pExam->vecAnswer.size() && i < kAnswers; ++i) {
        if (m_apAnswerBox[i] != nullptr)
            m_apAnswerBox[i]->SetVisible(true);
        SetText(m_apAnswerText[i], pExam->vecAnswer[i]);
    }
    SetText(m_pQuestionNumber, QuizNumberText("SUNEUNG_EVENT_NOW_QUESTION", kQuiz.nQuestionNumber));
    // A set of 10 questions at number 3 leaves 7. Without an entry for the set the old text stays.
    if (const CsEventTableMng::sEXAM_TIME* pTime = g_pEventTableMng->GetExamTime(kQuiz.nQuizSet))
        SetText(m_pQuestionsLeft, QuizNumberText("SUNEUNG_EVENT_REMAIN_QUESTION", pTime->nQuestionCount - kQuiz.nQuestionNumber));
    return true;
}

void cSuneungEvent::FillRanking()
{
    const sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    SetText(m_pMyScore, QuizNumberText("SUNEUNG_EVENT_MY_SCORE", kQuiz.nOwnScore));
    SetText(m_pMyRanking, QuizNumberText("SUNEUNG_EVENT_MY_RANKING", kQuiz.nOwnRank));
    const char* aHeadings[] = {"SUNEUNG_EVENT_RANKING", "SUNEUNG_EVENT_TAMER_ID", "SUNEUNG_EVENT_SCORE"};
    for (size_t c = 0; c < 3; ++c)
        SetText(m_aapRanking[0][c], GetUIText(aHeadings[c]));
    for (size_t r = 1; r < kRankingRows; ++r) {
        // Window row 1 shows entry 0, because row 0 is taken by the headings; aRank therefore
        // needs at least kRankingRows - 1 entries.
        const sSUNEUNG_EVENT_INFO::sRANK_ROW& kRow = kQuiz.aRank[r - 1];
        SetText(m_aapRanking[r][0], std::to_wstring(kRow.nRank));
        // The view is bounded by the field's length, so a name that fills the field without a
        // terminator is still read correctly; find then returns npos and min cuts it to the full
        // length.
        const std::wstring_view kName(kRow.szTamerName, sSUNEUNG_EVENT_INFO::kNameUnits);
        SetText(m_aapRanking[r][1], std::wstring(kName.substr(0, std::min(kName.find(L'\0'), kName.size()))));
        SetText(m_aapRanking[r][2], std::to_wstring(kRow.nScore));
    }
}

// Grants the visibility that Render then checks against the phase, and enables the confirm button
// so that it can be clicked.
void cSuneungEvent::ShowRankingBoxes()
{
    for (cSprite* pBox : {m_pRankingHead, m_pRankingBox}) {
        if (pBox != nullptr)
            pBox->SetVisible(true);
    }
    if (m_pConfirm != nullptr) {
        m_pConfirm->SetEnable(true);
        m_pConfirm->SetVisible(true);
    }
}

// Opened during a running quiz: the view of the phase from the quiz state.
void cSuneungEvent::Rebuild()
{
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    // At the end of the quiz the display step decides: 0 hides the answer boxes and moves on to 1,
    // 1 needs nothing more, and 2 or above fills and shows the ranking.
    if (kQuiz.nPhase == PHASE_OVER) {
        if (kQuiz.nDisplayStep == 0) {
            for (cCheckBox* pBox : m_apAnswerBox) {
                if (pBox != nullptr)
                    pBox->SetVisible(false);
            }
            kQuiz.nDisplayStep = 1;
        } else if (kQuiz.nDisplayStep >= 2) {
            FillRanking();
            ShowRankingBoxes();
        }
        return;
    }
    // From the question phase on the countdown has no further use, and its absence also keeps
    // Render from drawing the first preparation text.
    RemoveAnnouncement();
    if (m_pJoin != nullptr)
        m_pJoin->SetVisible(false);
    if (kQuiz.nPhase != PHASE_RESULT) {
        Show(m_pCorrect, false);
        Show(m_pWrong, false);
    }
    // The stored choice counts from 0 and is compared with the box index directly; a value outside
    // the boxes leaves the checks alone.
    if (kQuiz.bAnswered != 0 && kQuiz.nChosenAnswer < kAnswers) {
        for (size_t i = 0; i < kAnswers; ++i) {
            if (m_apAnswerBox[i] != nullptr)
                m_apAnswerBox[i]->SetCheck(i == kQuiz.nChosenAnswer);
        }
    }
    if (m_pQuestionBox != nullptr)
        m_pQuestionBox->SetVisible(true);
    FillQuestion();
    kQuiz.nDisplayStep = 1;
    // The difference is signed: a deadline of 100 at server time 103 gives -3 and not a huge
    // positive number.
    const int64_t nLeft = static_cast<int64_t>(kQuiz.nAnswerDeadline) - net::GetGameServerTime();
    SetText(m_pTimeLeft, QuizSecondsText("SUNEUNG_EVENT_REMAIN_TIME", nLeft));
}

void cSuneungEvent::RestartClock() { m_nClockTick = GetClientTick(); }

// --- input ---

int cSuneungEvent::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // When the base window reports nothing, none of the controls below is asked.
    if (nResult == 0)
        return 0;
    // The close button comes first, so a press on it cannot also choose an answer or join.
    if (m_pClose != nullptr) {
        const int nClose = m_pClose->Update_ForMouse();
        if (nClose == kPressed || nClose == kClicked)
            return nResult; // the click's event closes the window
    }
    sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    // Setting bAnswered locks the boxes, so while it stays set no second answer is sent.
    if (kQuiz.bAnswered == 0 && kQuiz.nPhase != PHASE_OVER) {
        for (int i = 0; i < kAnswers; ++i) {
            cCheckBox* pBox = m_apAnswerBox[static_cast<size_t>(i)];
            if (pBox == nullptr || !pBox->IsVisible())
                continue;
            const int nBox = pBox->Update_ForMouse();
            // A press that is not yet a click ends the pass, so no other control reacts to it.
            if (nBox == kPressed)
                return nResult;
            if (nBox == kClicked) {
                // The server gets the answer counted from 1 while the state keeps it from 0: the
                // third box sends 3 and stores 2. Rebuild depends on the stored form.
                if (net::g_pGame != nullptr)
                    net::g_pGame->SendQuizEvent_3119(static_cast<uint8_t>(i + 1));
                kQuiz.nChosenAnswer = static_cast<uint8_t>(i);
                kQuiz.bAnswered = 1;
                return nResult;
            }
        }
    }
    // After joining, or once the quiz is over, only the confirm button is offered; before that
    // only the join button.
    if (kQuiz.bJoined != 0 || kQuiz.nPhase == PHASE_OVER) {
        if (m_pConfirm != nullptr && m_pConfirm->IsVisible() && m_pConfirm->Update_ForMouse() == kClicked)
            Close(true);
    } else if (m_pJoin != nullptr && m_pJoin->IsVisible() && m_pJoin->Update_ForMouse() == kClicked) {
        if (net::g_pGame != nullptr)
            net::g_pGame->SendQuizEvent_3117();
        m_pJoin->SetEnable(false);
        // The join is recorded at once without waiting for a reply, which also closes this branch
        // to further clicks.
        kQuiz.bJoined = 1;
        kQuiz.bTakingPart = 1;
        PrintMessageByCode(kMsgJoined);
    }
    return nResult;
}

void cSuneungEvent::OnClose(UI::UIEventMng*, void*) { Close(true); }

bool cSuneungEvent::OnEscape()
{
    Close(true);
    return true;
}

// --- drawing ---

// Every control keeps the visibility its phase step gave it; a frame draws only the part of the phase.
void cSuneungEvent::Render()
{
    const sSUNEUNG_EVENT_INFO& kQuiz = g_SuneungEventInfo;
    const bool bAnnounced = kQuiz.nPhase == PHASE_ANNOUNCED;
    // The display step alone is not enough, since RemoveAnnouncement may already have deleted the
    // countdown.
    const bool bCounting = bAnnounced && m_pCountdown != nullptr && kQuiz.nDisplayStep == 1;
    const bool bQuestion = kQuiz.nPhase >= PHASE_QUESTION && kQuiz.nPhase <= PHASE_RESULT;
    const bool bOver = kQuiz.nPhase == PHASE_OVER;
    const bool bRanking = bOver && kQuiz.nDisplayStep >= 2;
    // Only a result of 1 counts as correct; with other values the wrong mark is allowed, though it
    // still needs its own visibility to appear.
    const bool bCorrect = kQuiz.nAnswerResult == 1;

    std::vector<std::pair<cWindow*, bool>> kAllowed = {
        {m_pJoin, bCounting},       {m_pConfirm, bRanking},         {m_pQuestionBox, bQuestion},
        {m_pMarking, bQuestion},    {m_pCorrect, bQuestion && bCorrect}, {m_pWrong, bQuestion && !bCorrect},
        {m_pRankingHead, bRanking}, {m_pRankingBox, bRanking},
    };
    // With m_nDots at 2, dots 0 and 1 are allowed and the third is held back.
    for (int i = 0; i < kMarkingDots; ++i)
        kAllowed.emplace_back(m_apDots[static_cast<size_t>(i)], bQuestion && i < m_nDots);
    for (cCheckBox* pBox : m_apAnswerBox)
        kAllowed.emplace_back(pBox, bQuestion);
    std::vector<std::pair<cText*, bool>> kTexts = {
        {m_pAnnounceTitle, bAnnounced}, {m_pCountdown, bCounting}, {m_pRankingTitle, bOver && !bRanking},
        {m_pQuestionNumber, bQuestion}, {m_pQuestionsLeft, bQuestion}, {m_pTimeLeft, bQuestion},
        {m_pMyScore, bRanking},         {m_pMyRanking, bRanking},
    };
    for (cText* pText : m_apAnswerText)
        kTexts.emplace_back(pText, bQuestion);
    for (size_t r = 0; r < kRankingRows; ++r) {
        // The heading row comes with the ranking; a place whose rank is 0 is treated as empty and
        // left out.
        const bool bRow = bRanking && (r == 0 || kQuiz.aRank[r - 1].nRank != 0);
        for (cText* pCell : m_aapRanking[r])
            kTexts.emplace_back(pCell, bRow);
    }

    std::vector<bool> kSavedControls;
    for (auto& [pControl, bAllowed] : kAllowed) {
        // An entry is stored for a null control too, so that the indices of both vectors still
        // match when the visibility is restored.
        kSavedControls.push_back(pControl != nullptr && pControl->IsVisible());
        // Both conditions must hold, so a control that its phase step left hidden is not revealed
        // here.
        if (pControl != nullptr)
            pControl->SetVisible(kSavedControls.back() && bAllowed);
    }
    // Texts are set outright and not restored afterwards, because their visibility is decided anew
    // in each frame.
    for (auto& [pText, bAllowed] : kTexts) {
        if (pText != nullptr)
            pText->SetVisible(bAllowed);
    }
    RenderScript();
    // Puts back the visibility from before drawing. Update_ForMouse reads it to decide which boxes
    // and buttons may be clicked, and the next frame starts from it.
    for (size_t i = 0; i < kAllowed.size(); ++i) {
        if (kAllowed[i].first != nullptr)
            kAllowed[i].first->SetVisible(kSavedControls[i]);
    }

    const CsPoint kRoot = GetRootClient();
    // The string lists are not part of the script, so they are drawn separately, after it and at
    // positions taken from the window's current root.
    if (bCounting)
        m_kPrepare1.Render(kRoot.x + kPrepareX, kRoot.y + kPrepare1Y, kPrepareGap, 0);
    if (bOver && !bRanking)
        m_kPrepare2.Render(kRoot.x + kPrepareX, kRoot.y + kPrepare2Y, kPrepareGap, 0);
    if (bQuestion)
        m_kQuestion.Render(kRoot.x + kQuestionX, kRoot.y + GetQuestionY());
}

void cSuneungEvent::ResetDevice()
{
    ResetDeviceScript();
    // The lines of these lists are outside the script too, so ResetDeviceScript does not reach
    // them and each is reset here.
    for (cStringList* pList : {&m_kQuestion, &m_kPrepare1, &m_kPrepare2}) {
        for (cString* pLine : pList->GetList())
            pLine->ResetDevice();
    }
}

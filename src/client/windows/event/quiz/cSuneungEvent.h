#pragma once
// The quiz tablet (window type 135, "SuneungEvent"): the server-run multiple-choice quiz shown from the
// quiz state g_SuneungEventInfo, which the quiz packet handlers write. Phases: 0 announced (countdown
// and join), 1 question running (up to five answers, the time left, the clock sound every half
// second), 2 answer time over (the marking dots), 3 result (the right or wrong mark), 4 over (the
// ranking). Opened during a running quiz it rebuilds its view from the state. No contents model.
//
// Files: cSuneungEvent.cpp (building, mouse, drawing, the rebuild), cSuneungEvent_update.cpp (the
// per-frame steps of the phases).

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <array>
#include <cstdint>
#include <string>

class cButton;
class cCheckBox;
class cSprite;
class cText;

class cSuneungEvent : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_SUNEUNG_EVENT;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 575;
    static constexpr int kAnswers = 5;
    static constexpr int kRankingRows = 11; // the heading and ten places
    static constexpr int kMarkingDots = 3;

    enum ePHASE : int32_t { PHASE_ANNOUNCED = 0, PHASE_QUESTION = 1, PHASE_TIME_OVER = 2, PHASE_RESULT = 3, PHASE_OVER = 4 };

    cSuneungEvent() = default;
    ~cSuneungEvent() override;

    // --- cBaseWindow ---
    bool BindContents() override { return true; }
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;

    // The question's clock sound restarts its half-second count at the current tick.
    void RestartClock();

    // --- what the tests look at ---
    cButton* GetJoinButton() const { return m_pJoin; }
    cButton* GetConfirmButton() const { return m_pConfirm; }
    cCheckBox* GetAnswerBox(int i) const { return m_apAnswerBox[static_cast<size_t>(i)]; }
    cText* GetAnswerText(int i) const { return m_apAnswerText[static_cast<size_t>(i)]; }
    cText* GetAnnounceTitle() const { return m_pAnnounceTitle; }
    cText* GetCountdown() const { return m_pCountdown; }
    cText* GetTimeLeft() const { return m_pTimeLeft; }
    cText* GetRankingCell(int nRow, int nColumn) const { return m_aapRanking[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)]; }
    cSprite* GetCorrectMark() const { return m_pCorrect; }
    cSprite* GetWrongMark() const { return m_pWrong; }
    int GetShownDots() const { return m_nDots; }
    uint32_t GetClockTick() const { return m_nClockTick; }
    // The y of the question text: 150, 140 or 135 for texts of up to 1, 2 or more 19-character rows.
    int GetQuestionY() const;
    const cStringList& GetQuestion() const { return m_kQuestion; }

private:
    // --- building (cSuneungEvent.cpp) ---
    void BuildControls();
    void Rebuild();
    // The question, its answers, the question number and the questions left from the quiz state.
    bool FillQuestion();
    void FillRanking();
    void ShowRankingBoxes();
    void RemoveAnnouncement();
    void SetText(cText* pText, const std::wstring& strText);
    static void Show(cWindow* pControl, bool bShow); // nothing for a control that could not be made

    // --- the phases (cSuneungEvent_update.cpp) ---
    void UpdateAnnounced();
    void UpdateQuestion();
    void UpdateTimeOver();
    void UpdateResult();
    void UpdateOver();

    void OnClose(UI::UIEventMng* pSender, void* pArgument);

    cButton* m_pClose = nullptr;   // the controls own every control below
    cButton* m_pJoin = nullptr;
    cButton* m_pConfirm = nullptr;
    cSprite* m_pTitle = nullptr;
    cSprite* m_pQuestionBox = nullptr;
    cSprite* m_pMarking = nullptr;
    std::array<cSprite*, kMarkingDots> m_apDots{};
    cSprite* m_pCorrect = nullptr;
    cSprite* m_pWrong = nullptr;
    cSprite* m_pRankingHead = nullptr;
    cSprite* m_pRankingBox = nullptr;
    std::array<cCheckBox*, kAnswers> m_apAnswerBox{};
    std::array<cText*, kAnswers> m_apAnswerText{};
    cText* m_pAnnounceTitle = nullptr; // removed when the first question comes
    cText* m_pCountdown = nullptr;     // removed with the title
    cText* m_pRankingTitle = nullptr;
    cText* m_pQuestionNumber = nullptr;
    cText* m_pQuestionsLeft = nullptr;
    cText* m_pTimeLeft = nullptr;
    std::array<std::array<cText*, 3>, kRankingRows> m_aapRanking{};
    cText* m_pMyScore = nullptr;
    cText* m_pMyRanking = nullptr;
    cStringList m_kQuestion;
    cStringList m_kPrepare1;
    cStringList m_kPrepare2;
    uint32_t m_nClockTick = 0; // the tick of the last clock sound
    int m_nDots = 0;
};

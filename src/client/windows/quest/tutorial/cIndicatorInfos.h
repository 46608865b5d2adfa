#pragma once
// The indicator set of the tutorial model: the steps of the tutorial indicator file
// ("Data\Interface\Tutorial\TutorialIndicator.xml", read once when the tutorial starts) by quest id,
// quest state (0 before acceptance "Befor", 1 accepted "Accept", 2 ready to complete "Complete") and step
// index, every level in ascending key order. It observes the model's quest notifications (3, 4, 7, 8, 6,
// 2, 5) to know the current quest, state and step, and every frame chooses what to show: the record of the
// innermost condition of the step whose check passes, else the step's own. A choice that differs (by
// identity) from the shown record goes to CTutorialContents::ShowTraceData.
//
// For the accepted state, step i stands for the quest's condition i: it is done when that condition's
// counter reached its target. Clearing the display (a new quest or state, the last step passed, the
// current quest given up or completed, the set's destruction) removes the shown record's highlights and
// closes the guide (87) and pointer (88) windows; highlights of records shown before it stay.
//
// Document: an XML declaration, then the root "QUESTINDICATOR" holding "Quest" (ID) elements, each with
// "Befor", "Accept" and "Complete" elements of "Trace" steps (cIndicatorBase.h). Element names are
// compared without regard to case. The first "Quest" of an id, the first element of a state and the
// first step of an index win; a "Quest" without a numeric ID is ignored. An unreadable document leaves
// the set empty (the tutorial then shows nothing).
//
// Files: cIndicatorInfos.cpp (binding, the document), cIndicatorInfos_select.cpp (the notifications and
// the choice of the step), cTraceBase_check.cpp and cUITrace_check.cpp (the checks).

#include "client/shell/contents/ContentsBinding.h"
#include "client/windows/quest/tutorial/cIndicatorBase.h"

#include <cstdint>
#include <map>
#include <memory>

class CTutorialContents;
class TiXmlElement;

class cIndicatorInfos : public IUIContentObserver<CTutorialContents>
{
public:
    static constexpr char kFilePath[] = "Data\\Interface\\Tutorial\\TutorialIndicator.xml";
    // Quest states.
    enum eSTATE : int32_t { STATE_BEFORE = 0, STATE_ACCEPTED = 1, STATE_COMPLETE = 2 };
    // The notifications it observes.
    static constexpr int kObserved[] = { 3, 4, 7, 8, 6, 2, 5 };

    using StepMap = std::map<int32_t, std::unique_ptr<cTrace>>;
    using StateMap = std::map<int32_t, StepMap>;
    using QuestMap = std::map<int32_t, StateMap>;

    cIndicatorInfos();
    // Stops observing, then clears (windows 87 and 88 closed, the shown highlights removed).
    ~cIndicatorInfos() override;
    cIndicatorInfos(const cIndicatorInfos&) = delete;
    cIndicatorInfos& operator=(const cIndicatorInfos&) = delete;

    // 2 OnQuestInProgress, 3/4/7 SelectQuestState (0/1/2), 5 and 8 Clear for the current quest, 6 (quest
    // id, condition index) SelectTrace (index + 1) for the current quest and step.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // Binds content 36 of the contents registry and observes its notifications; false without it.
    bool BindContents();
    CTutorialContents* GetContents() const { return m_kContents; }

    // Reads the document: from pack archive 0 when it holds the path, else from the disk by the same
    // relative path; the steps are added to the set.
    void LoadIndicatorFile();
    // Adds one "Quest" element; false for null, another element, a missing ID or an id already read.
    bool LoadQuest(const TiXmlElement* pElement);
    // The per-frame choice of the record to show (see the file comment).
    void Update(float fFrameTime);

    // --- the choice (cIndicatorInfos_select.cpp) ---
    // No quest, state or step; the shown record's highlights removed and, when bound, 87 then 88 closed.
    void Clear();
    // Clear, then the quest and state when the document has them, with their first step not done.
    void SelectQuestState(int32_t nQuestID, int32_t nState);
    // The step of the index in the current quest and state; a done step passes on to the next index; no
    // such step clears (the last step has passed).
    void SelectTrace(int32_t nIndex);
    // The accepted state's steps done as the player's conditions are met, then its first open step.
    void OnQuestInProgress(int32_t nQuestID);
    // The record of the innermost condition of the chain whose check passes; null when none passes.
    const sTraceData* FindConditionData(cTraceCondition* pCondition);

    int32_t GetCurrentQuest() const { return m_nQuest; }
    int32_t GetCurrentState() const { return m_nState; }
    int32_t GetCurrentStep() const { return m_nStep; }
    const sTraceData* GetShownData() const { return m_pShown; }

    const QuestMap& GetSteps() const { return m_kSteps; }
    // The step, or null.
    cTrace* FindTrace(int32_t nQuestID, int32_t nState, int32_t nIndex) const;

private:
    // The steps of the quest's state in the document, or null.
    const StepMap* FindSteps(int32_t nQuestID, int32_t nState) const;

    ContentsBinding<CTutorialContents> m_kContents;
    QuestMap m_kSteps;
    int32_t m_nQuest = 0;   // 0: none
    int32_t m_nState = -1;  // eSTATE; -1: none
    int32_t m_nStep = -1;   // -1: none
    const sTraceData* m_pShown = nullptr; // a step's or a condition's record of m_kSteps
};

#pragma once
// The indicator set of the tutorial model: the steps of the tutorial indicator file
// ("Data\Interface\Tutorial\TutorialIndicator.xml", read once when the tutorial starts) by quest id,
// quest state (0 before acceptance "Befor", 1 accepted "Accept", 2 ready to complete "Complete") and step
// index, every level in ascending key order. It observes the model's quest notifications (3, 4, 7, 8, 6,
// 2, 5) and is updated every frame the tutorial runs; the choice of the step to show from them and from
// the checks of the steps' conditions is not made yet, so the set shows nothing.
//
// Document: an XML declaration, then the root "QUESTINDICATOR" holding "Quest" (ID) elements, each with
// "Befor", "Accept" and "Complete" elements of "Trace" steps (cIndicatorBase.h). Element names are
// compared without regard to case. The first "Quest" of an id, the first element of a state and the
// first step of an index win; a "Quest" without a numeric ID is ignored. An unreadable document leaves
// the set empty (the tutorial then shows nothing).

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
    ~cIndicatorInfos() override; // out of line, where the content's class is complete
    cIndicatorInfos(const cIndicatorInfos&) = delete;
    cIndicatorInfos& operator=(const cIndicatorInfos&) = delete;

    void Notify(const int& nNotifyID, ContentsStream& kStream) override; // nothing yet
    // Binds content 36 of the contents registry and observes its notifications; false without it.
    bool BindContents();
    CTutorialContents* GetContents() const { return m_kContents; }

    // Reads the document: from pack archive 0 when it holds the path, else from the disk by the same
    // relative path; the steps are added to the set.
    void LoadIndicatorFile();
    // Adds one "Quest" element; false for null, another element, a missing ID or an id already read.
    bool LoadQuest(const TiXmlElement* pElement);
    // The per-frame choice of the step to show (nothing yet).
    void Update(float fFrameTime);

    const QuestMap& GetSteps() const { return m_kSteps; }
    // The step, or null.
    cTrace* FindTrace(int32_t nQuestID, int32_t nState, int32_t nIndex) const;

private:
    ContentsBinding<CTutorialContents> m_kContents;
    QuestMap m_kSteps;
};

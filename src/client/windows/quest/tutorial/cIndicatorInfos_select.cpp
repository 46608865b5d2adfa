// The indicator set's choice: which quest, state and step the tutorial shows, from the model's
// notifications, and every frame which record of the step (its own or a passing condition's).
#include "client/windows/quest/tutorial/cIndicatorInfos.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

void cIndicatorInfos::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nQuestID = 0;
    // The quest id is the first value of the observed notifications, so it is read once before the
    // switch; the counter notification has its condition index after it.
    kStream.ReadInt(nQuestID);
    switch (nNotifyID) {
    case CTutorialContents::NOTIFY_QUEST_IN_PROGRESS:
        OnQuestInProgress(nQuestID);
        break;
    case CTutorialContents::NOTIFY_QUEST_OFFERED:
        SelectQuestState(nQuestID, STATE_BEFORE);
        break;
    case CTutorialContents::NOTIFY_QUEST_ACCEPTED:
        SelectQuestState(nQuestID, STATE_ACCEPTED);
        break;
    case CTutorialContents::NOTIFY_QUEST_READY:
        SelectQuestState(nQuestID, STATE_COMPLETE);
        break;
    case CTutorialContents::NOTIFY_QUEST_GIVEN_UP:
    case CTutorialContents::NOTIFY_QUEST_COMPLETED:
        if (nQuestID == m_nQuest)
            Clear();
        break;
    case CTutorialContents::NOTIFY_QUEST_COUNTER: {
        int32_t nIndex = 0;
        kStream.ReadInt(nIndex);
        // Only the step being shown can advance: with step 1 current, a notification for condition
        // 1 selects step 2, while one for condition 3 changes nothing.
        if (nQuestID == m_nQuest && nIndex == m_nStep)
            SelectTrace(nIndex + 1);
        break;
    }
    default:
        break;
    }
}

void cIndicatorInfos::Clear()
{
    m_nQuest = 0;
    m_nState = -1;
    // The highlights have to be removed before m_pShown is reset, since the list of them is
    // reached through it.
    if (m_pShown != nullptr)
        for (const sTraceEffect& kEffect : m_pShown->kEffects)
            CTutorialContents::SetHighlight(kEffect, false);
    m_pShown = nullptr;
    m_nStep = -1;
    if (m_kContents != nullptr) {
        cGameInterface::CloseWindowSafe(WT_TUTORIAL, 0, false);
        cGameInterface::CloseWindowSafe(WT_TUTORIAL_TRACE, 0, false);
    }
}

void cIndicatorInfos::SelectQuestState(int32_t nQuestID, int32_t nState)
{
    // Clearing comes before the lookup, so a quest or state the document lacks still takes the old
    // display away and leaves nothing selected.
    Clear();
    const StepMap* pSteps = FindSteps(nQuestID, nState);
    if (pSteps == nullptr)
        return;
    m_nQuest = nQuestID;
    m_nState = nState;
    m_nStep = -1;
    m_pShown = nullptr;
    // The map runs in ascending index order, so this finds the lowest open step. If all are done,
    // m_nStep stays -1 while the quest and state remain set.
    for (const auto& [nIndex, pTrace] : *pSteps) {
        if (!pTrace->IsDone()) {
            m_nStep = nIndex;
            return;
        }
    }
}

void cIndicatorInfos::SelectTrace(int32_t nIndex)
{
    // Done steps are passed over in index order until an open one or the end.
    for (const StepMap* pSteps = FindSteps(m_nQuest, m_nState); pSteps != nullptr; ++nIndex) {
        // Indexes must follow each other without gaps here: with steps 0, 1 and 3, moving on from
        // 1 looks for 2, finds none and clears.
        const auto itStep = pSteps->find(nIndex);
        if (itStep == pSteps->end()) {
            Clear();
            return;
        }
        if (!itStep->second->IsDone()) {
            // Only the step number changes; the old record stays displayed until the next Update
            // picks the new one.
            m_nStep = nIndex;
            return;
        }
    }
}

void cIndicatorInfos::OnQuestInProgress(int32_t nQuestID)
{
    const StepMap* pSteps = FindSteps(nQuestID, STATE_ACCEPTED);
    if (pSteps == nullptr || g_pDataMng == nullptr)
        return;
    const cQuestProcess* pEntry = g_pDataMng->GetQuest().FindProcess(static_cast<uint32_t>(nQuestID));
    if (pEntry == nullptr)
        return;
    for (size_t i = 0; i < pEntry->listCondition.size(); ++i) {
        const auto itStep = pSteps->find(static_cast<int32_t>(i));
        if (itStep != pSteps->end()) {
            const CsQuestMng::sCONDITION& kCondition = pEntry->listCondition[i];
            // The flag is written both ways, so a counter no longer equal to its target reopens
            // the step. Steps with an index beyond the condition list keep their flag.
            itStep->second->SetDone(nQuestField::Reached(kCondition) == nQuestField::Needed(kCondition));
        }
    }
    // Must follow the loop, because the selection reads the flags just set: with counters 3 of 3
    // and 1 of 5, step 0 is done and step 1 gets selected.
    SelectQuestState(nQuestID, STATE_ACCEPTED);
}

void cIndicatorInfos::Update(float /*fFrameTime*/)
{
    cTrace* pTrace = FindTrace(m_nQuest, m_nState, m_nStep);
    if (pTrace == nullptr)
        return;
    const sTraceData* pChosen = FindConditionData(pTrace->GetCondition());
    if (pChosen == nullptr)
        pChosen = &pTrace->GetTraceData();
    // Comparing addresses is enough, as each step and condition owns one record. It keeps
    // ShowTraceData from being called every frame for an unchanged choice.
    if (pChosen == m_pShown)
        return;
    // The previous record's highlights stay: only clearing the display removes them.
    m_pShown = pChosen;
    if (m_kContents != nullptr)
        m_kContents->ShowTraceData(pChosen);
}

const sTraceData* cIndicatorInfos::FindConditionData(cTraceCondition* pCondition)
{
    if (pCondition == nullptr)
        return nullptr;
    // The nested condition is asked first and does not depend on the outer one: if it passes, its
    // record wins and the outer check is not run.
    if (const sTraceData* pInner = FindConditionData(pCondition->GetCondition()))
        return pInner;
    cTraceBase* pCheck = pCondition->GetCheck();
    // The check receives the address of the current quest id. A failing check gives null, and at
    // the outermost level Update then falls back to the step's own record.
    return pCheck != nullptr && pCheck->Check(&m_nQuest) ? &pCondition->GetTraceData() : nullptr;
}

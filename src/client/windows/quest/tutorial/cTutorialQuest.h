#pragma once
// The tutorial model's quest tracker: the player's tutorial quests (kind 7) sorted into the quests in
// progress (active, each with one condition object per quest condition) and those not yet taken
// (pending, by quest id as collected, a given-up quest at the end). Every frame it runs the active
// quests' unfinished conditions and reports each one that finishes to the model (player data and packet
// 11001); a report that cannot be made is tried again the next frame. It tells the model which quest
// the guide shows next. Made, bound and owned by CTutorialContents while the tutorial runs.

#include "client/shell/contents/ContentsBinding.h"
#include "client/windows/quest/tutorial/IF_TRequireCondition.h"

#include "client/table/CsQuestMng.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CTutorialContents;
struct cQuestProcess;

// One quest in progress: its conditions by their place in the quest's condition list.
struct sTutorialQuestInfo
{
    int32_t nQuestID = 0;
    std::map<int32_t, std::unique_ptr<IF_TRequireCondition>> kConditions;
};

class cTutorialQuest : public IUIContentObserver<CTutorialContents>
{
public:
    // The quest that is offered even while its preconditions fail.
    static constexpr int32_t kFirstQuest = 1462;
    // The notifications it observes.
    static constexpr int kObserved[] = { 4, 5, 8, 9 };

    cTutorialQuest();
    ~cTutorialQuest() override; // out of line, where the content's class is complete
    cTutorialQuest(const cTutorialQuest&) = delete;
    cTutorialQuest& operator=(const cTutorialQuest&) = delete;

    // 4 accepted, 5 given up, 8 completed, 9 offerable; the quest id starts the stream.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // Binds content 36 of the contents registry and observes 4, 5, 8 and 9; false without it.
    bool BindContents();

    // The tutorial quests in id order: completed ones skipped, those in progress made active, the rest
    // pending. Nothing without player data or quest table.
    void CollectQuests();
    void AddActiveQuest(int32_t nQuestID, const cQuestProcess& kEntry);
    // The condition of the entry under its index in the record.
    void CreateCondition(sTutorialQuestInfo& kRecord, int32_t nIndex, const CsQuestMng::sCONDITION& kEntry);
    void Update(float fFrameTime);

    void OnQuestAccepted(int32_t nQuestID);
    void OnQuestGivenUp(int32_t nQuestID);
    void OnQuestCompleted(int32_t nQuestID);
    // The first active record of the quest goes; false when none.
    bool RemoveActiveQuest(int32_t nQuestID);
    void OnQuestOfferable(int32_t nQuestID);
    // Tells the model what the guide shows: the first active quest's state, else the first pending quest
    // that can be taken.
    void RefreshGuide();
    // Every unfinished condition starts watching the world again.
    void ResetConditions();

    CTutorialContents* GetContents() const { return m_kContents; }
    const std::list<int32_t>& GetPending() const { return m_kPending; }
    const std::list<std::unique_ptr<sTutorialQuestInfo>>& GetActive() const { return m_kActive; }
    // The active record of the quest, or null.
    const sTutorialQuestInfo* FindActive(int32_t nQuestID) const;

private:
    std::unique_ptr<sTutorialQuestInfo> MakeRecord(int32_t nQuestID, const cQuestProcess& kEntry);

    ContentsBinding<CTutorialContents> m_kContents;
    std::list<int32_t> m_kPending;
    std::list<std::unique_ptr<sTutorialQuestInfo>> m_kActive;
};

// The ids of the quest table's tutorial quests (kind 7) in ascending order; empty without the table.
std::vector<int32_t> GetTutorialQuestIDs();

#pragma once
// The tutorial model (content 36): the tutorial of a new character, which is the set of quests of kind 7.
// It runs from the in-game start while the player's tamer has its tutorial flag (bit 0 of its tutorial
// state word) and some tutorial quest is not completed. While it runs it owns the quest tracker
// (cTutorialQuest) and the indicator set (cIndicatorInfos), follows the player's tutorial quests through
// game events 339-345, and shows the step the indicator set chose: the guide window (87) with its
// picture, the pointer window (88) and the highlights on NPCs and monsters. The player can skip it (346);
// other code asks whether it runs through AdaptTutorialQuest or game event 347.
//
// Notifications (the payload a ContentsStream; texts as a byte count and the bytes):
//   0 guide picture path (string)              guide window
//   1 window name (string), target kind, control name (string), target value, target value sub
//                                              pointer window
//   2 quest in progress, 3 quest offered, 7 quest ready (quest id)
//                                              indicator set
//   4 accepted, 5 given up, 8 completed (quest id): the indicator set first, then the tracker
//   6 quest id, condition index, counter value indicator set
//   9 offerable (quest id)                     tracker
//
// Flow hooks: OnGameEnter starts the tutorial, OnGameShow resumes it (the tracker's conditions reset and
// the guide refreshed), OnGameHide pauses it, OnGameCovered resumes it under every flow but loading,
// OnGameLeave drops the tracker and the indicator set. Nothing of the tutorial is stored on the client.
// Main thread only.
//
// Files: CTutorialContents.cpp (life, flow hooks, events, start and stop), CTutorialContents_show.cpp
// (the display of a step, the tracker's notices and reports).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <memory>

class cIndicatorInfos;
class cTutorialQuest;
struct sTraceData;
struct sTraceEffect;

class CTutorialContents : public IUIContentSubject<CTutorialContents>, public ITutorialQuery
{
public:
    static constexpr int kContentsID = CONTENTS_TUTORIAL;
    // Closed by a skip.
    static constexpr int kGiveUpRefused = 20062; // a tutorial quest cannot be given up
    static constexpr uint32_t kTutorialFlag = 1; // bit 0 of the tamer's tutorial state word
    static constexpr int kLoadingFlow = 8;       // the one flow under which the tutorial pauses

    // The game events it answers (a quest id payload points at a 32-bit id).
    enum eEVENT : int {
        EVENT_GIVE_UP = 339,   // quest id: the description window's give-up of a tutorial quest
        EVENT_ACCEPTED = 340,  // quest id
        EVENT_GIVEN_UP = 341,  // quest id
        EVENT_COMPLETED = 342, // quest id
        EVENT_READY = 343,     // quest id: every condition met
        EVENT_COUNTER = 344,   // ContentsStream {quest id, condition index, counter value}
        EVENT_OFFERABLE = 345, // quest id: the quest can be taken now
        EVENT_SKIP = 346,      // none: the skip box was confirmed
        EVENT_QUERY = 347,     // bool*: gets whether the tutorial runs
    };
    enum eNOTIFY : int {
        NOTIFY_GUIDE_IMAGE = 0,
        NOTIFY_TRACE = 1,
        NOTIFY_QUEST_IN_PROGRESS = 2,
        NOTIFY_QUEST_OFFERED = 3,
        NOTIFY_QUEST_ACCEPTED = 4,
        NOTIFY_QUEST_GIVEN_UP = 5,
        NOTIFY_QUEST_COUNTER = 6,
        NOTIFY_QUEST_READY = 7,
        NOTIFY_QUEST_COMPLETED = 8,
        NOTIFY_QUEST_OFFERABLE = 9,
    };

    CTutorialContents();           // stopped and paused; answers 346 and 347
    ~CTutorialContents() override; // the tracker, the indicator set and every subscription go

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    // The tracker, then the indicator set; nothing while stopped or paused.
    void Update(float fFrameTime) override;
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override;
    void OnGameHide() override;
    void OnGameEnter() override { StartTutorial(); }
    void OnGameLeave() override;
    void OnGameCovered(const int& nFlowID) override;

    // --- ITutorialQuery ---
    // Not stopped, with the tracker and the indicator set.
    bool IsTutorialRunning() const override;

    // Starts when the tamer's flag is set and a tutorial quest is left: events 339-345 subscribed, a new
    // indicator set with the document read, a new tracker with the quests collected.
    void StartTutorial();
    // True without player data or quest table, else whether every tutorial quest is completed.
    static bool AreAllTutorialQuestsCompleted();
    // The skip: stopped, the events 339-345 dropped, the tracker and indicator set deleted, the NPC talk
    // and quest windows closed, and the tamer's flag cleared at the server (1076) while it is set.
    void StopTutorial();

    // Shows a step (null hides the guide and the pointer).
    void ShowTraceData(const sTraceData* pData);
    // Sets (or removes) the highlight of an effect: kind 0 on every NPC of its table id, kind 1 on every
    // monster of its type (also those appearing later while it is on); other kinds nothing.
    static void SetHighlight(const sTraceEffect& kEffect, bool bShow);
    void NotifyQuestInProgress(int32_t nQuestID);
    void NotifyQuestOffered(int32_t nQuestID);
    void NotifyQuestReady(int32_t nQuestID);
    // A condition the client tests finished: the player's counter set and 11001 sent; false without
    // player data.
    bool ReportConditionProgress(int32_t nQuestID, int32_t nIndex, int32_t nValue);

    bool IsStopped() const { return m_bStopped != 0; }
    bool IsPaused() const { return m_bPaused != 0; }
    cIndicatorInfos* GetIndicatorInfos() const { return m_pIndicator.get(); }
    cTutorialQuest* GetTutorialQuest() const { return m_pTracker.get(); }

private:
    void OnGiveUp(void* pPayload);
    void OnAccepted(void* pPayload);
    void OnGivenUp(void* pPayload);
    void OnCompleted(void* pPayload);
    void OnReady(void* pPayload);
    void OnCounter(void* pPayload);
    void OnOfferable(void* pPayload);
    void OnSkip(void* pPayload);
    void OnQuery(void* pPayload);

    void SubscribeQuestEvents();
    void UnsubscribeQuestEvents();
    // Notification with the quest id alone.
    void NotifyQuest(int nNotifyID, int32_t nQuestID);
    // The indicator set, then the tracker, then any other observer.
    void NotifyOwnedFirst(int nNotifyID, int32_t nQuestID);
    void DeleteOwned();

    uint8_t m_bStopped = 1;
    uint8_t m_bPaused = 1;
    std::unique_ptr<cIndicatorInfos> m_pIndicator;
    std::unique_ptr<cTutorialQuest> m_pTracker;
};

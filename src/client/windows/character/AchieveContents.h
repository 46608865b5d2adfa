#pragma once
// The player's achievements (content 29). Achievement ids are quest ids: an achievement is completed when
// its quest carries the completed bit in the player's quest progress, so the server's quest data restore
// the completed set at every log-in. The content splits the achievement table into the completed
// achievements and the open ones, tests the progress reports of game event 311 against every open
// achievement's condition (the first completion condition of its quest), completes an achievement on the
// spot (game packet 11007, the quest bit, a banner and message 30345), keeps the title the player shows
// (events 308 and 309) and the server's flag word that decides achievements 1500-1503 (event 310), and
// runs the full re-check that the achievement window (cAchieve, type 106) may start once every 30 seconds.
//
// It notifies no observers: the window reads the two sets in place. Files: AchieveContents.cpp (events,
// sets, flags, completion), AchieveContents_check.cpp (the condition rules), AchieveContents_recheck.cpp
// (the full re-check with its wait for the server). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsEvolutionMng.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

class AdaptPelkoArchiveSystem;
struct sCHAR_INFO;
struct sEVOLUTION_SLOT;

// Event 311's payload: what happened (the condition type) and up to two values the type reads.
struct sACHIEVE_CHECK
{
    int32_t nType = 0;
    int32_t nKind = 0;
    int32_t nKey = 0;
};
static_assert(sizeof(sACHIEVE_CHECK) == 12); // the reporters post three 32-bit words

class AchieveContents : public IUIContentSubject<AchieveContents>
{
public:
    using sINFO = CsAchieveMng::sINFO;
    using CompleteMap = std::map<uint32_t, const sINFO*>;
    using ProgressList = std::list<const sINFO*>;

    static constexpr int kContentsID = CONTENTS_ACHIEVE;
    static constexpr int kWindowType = WT_ACHIEVEMENT;
    static constexpr double kFirstCheckTime = -100000000.0;
    static constexpr double kCheckInterval = 30.0;
    // How long the re-check waits for the server's storage list (milliseconds of the shell's clock).
    static constexpr uint32_t kRecheckWaitLimit = 10000;
    static constexpr int kMsgAchieved = 30345;
    static constexpr int32_t kFlagFirst = 1500; // achievements 1500-1503 follow the server's flag word
    static constexpr int32_t kFlagLast = 1503;

    enum eEVENT : int {
        EVENT_SET_DISP_TITLE = GE_ACHIEVE_SET_DISP_TITLE, // int32_t
        EVENT_GET_DISP_TITLE = GE_ACHIEVE_GET_DISP_TITLE, // int32_t* (out)
        EVENT_SET_FLAGS = GE_ACHIEVE_SET_FLAGS,           // uint32_t
        EVENT_CHECK = GE_ACHIEVE_CHECK,                   // sACHIEVE_CHECK
    };
    // The events the full re-check asks (their answerers are other contents; the presets stand without).
    enum eQUERY : int {
        QUERY_WAREHOUSE_SLOTS = 60, // int32_t* (out): the warehouse's slot count
        QUERY_FRIEND_COUNT = 138,   // no payload: the friend list answers by posting (101, count)
        QUERY_GUILD_INFO = 273,     // sGUILD_INFO (out): the guild name, empty without a guild
    };

    AchieveContents();           // subscribes to events 308, 310, 311 and 309, in this order
    ~AchieveContents() override; // deletes the adapter, empties the sets, removes its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Makes the archive adapter (replacing an earlier one) and binds it to content 39; false when the
    // binding fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { RebuildLists(); }

    // --- the sets (AchieveContents.cpp) ---
    // Both sets from the table and the quest progress, then the title check and the flag rules.
    void RebuildLists();
    // Achievements 1500-1503 moved between the sets after the flag word; the title dropped first when it
    // names one of them that does not count as completed.
    void ApplyFlagAchieves();
    void DropInvalidTitle();
    // Whether achievement 1500-1503 counts as completed under the flag word (false for other ids).
    bool IsFlagAchieved(int32_t nID) const;
    // Completes an open achievement: 11007 to the server, the quest bit, the completed set, the banner.
    // Nothing without a game client (the server would never learn it).
    void CompleteAchieve(const sINFO& kInfo);
    void AnnounceAchieve(const sINFO& kInfo);

    // --- the rules (AchieveContents_check.cpp) ---
    // Tests every open achievement of the type against the report; several may complete at once.
    void CheckAchieve(int32_t nType, int32_t nKind, int32_t nKey);
    // Whether an achievement's rule holds for a report, with its quest's target values.
    bool IsSatisfied(int32_t nType, int32_t nKind, int32_t nKey, int32_t nTarget, int32_t nSecondTarget);
    // The completed quests for type 500, counted once per check.
    int32_t GetCompleteQuestCount();
    // The slot of the partner's evolution tree exists, is enabled, is unlocked where it must be, its
    // level is reached and its quest (if any) is completed.
    // pSlots: the partner's evolution slot records 0 to nSlotCount - 1.
    static bool IsEvolSlotOpenable(const CsEvolutionMng::sEVO_INFO* pTree, int32_t nSlot, int32_t nLevel,
                                   const sEVOLUTION_SLOT* pSlots, int32_t nSlotCount);
    static bool AreAllMapsOpened(); // every map of the map list (type 406)

    // --- the full re-check (AchieveContents_recheck.cpp) ---
    bool CanRecheck() const;
    // Waits for the server's storage list (kind 3), then evaluates every condition the player's state
    // can decide. Abandoned (nothing evaluated) when the program is asked to quit meanwhile.
    void RecheckAll();
    // The evaluation steps after the wait.
    void EvaluateAll();

    int32_t GetDispTitle() const { return m_nDispTitle; }
    uint32_t GetFlags() const { return m_nFlags; }
    const AdaptPelkoArchiveSystem* GetArchive() const { return m_pArchive.get(); }

    // Read in place by the achievement window.
    CompleteMap m_mapComplete;
    ProgressList m_listProgress;

private:
    void OnSetDispTitle(void* pPayload);
    void OnGetDispTitle(void* pPayload);
    void OnSetFlags(void* pPayload);
    void OnCheck(void* pPayload);

    // Moves a record from the open list to the completed set; false when it was not open.
    bool MoveToComplete(const sINFO& kInfo);
    // The re-check's wait; false when a quit message arrived.
    bool WaitForStorageList();
    // Steps 9 and 10 of the evaluation for one partner: its level, then its openable slots.
    void CheckPartnerSlots(const CsEvolutionMng::sEVO_INFO* pTree, int32_t nModelID, int32_t nLevel,
                           const sEVOLUTION_SLOT* pSlots, int32_t nSlotCount);

    int32_t m_nDispTitle = 0;
    uint32_t m_nFlags = 0;
    int32_t m_nCompleteQuestCount = 0;
    double m_fLastCheckTime = kFirstCheckTime;
    double m_fCheckInterval = kCheckInterval;
    std::unique_ptr<AdaptPelkoArchiveSystem> m_pArchive;
};

#pragma once
// The player's quests: which are completed and which run with how far each has got (nQuestID::cInfo,
// filled at login), the running quests' live conditions (cQuestProcess), and what accepting, advancing,
// giving up and handing in a quest does. Every change goes to the server with the quest messages
// 11001-11004 while a game client exists. The per-NPC lists and marks that follow are cData_QuestList.
//
// Files: cData_Quest.cpp (queries, preconditions, supply items, server counters, reset, rebuild),
// cData_Quest_progress.cpp (condition counting, progress, the talk, region and item-use counters),
// cData_Quest_actions.cpp (accept, drop, complete). Main thread only.

#include "client/table/CsQuestMng.h"
#include "client/table/cItemData.h"
#include "client/world/quest/nQuest.h"

#include "engine/main/math/NiColor.h"

#include <cstdint>
#include <map>

class CsC_AvObject;
class cData_Equip;
class cData_Inven;
class cData_QuestList;
class cNpcQuestList;
struct cQuestProcess;

class cData_Quest
{
public:
    // Update-progress answers.
    enum ePROGRESS : int32_t { PROGRESS_NONE = 0, PROGRESS_CHANGED = 1, PROGRESS_ADVANCED = 2 };
    static constexpr int32_t kAllKinds = -1;
    static constexpr int32_t kCountdownItemType = 173;
    static constexpr int32_t kCountdownTimeKind = 3;
    static constexpr float kUseItemRange = 500.0f;
    static constexpr uint32_t kMentorQuest = 525; // its completion has a remark of its own
    static constexpr int32_t kLevelHidden = -98;  // quests this far below the tamer show no level

    cData_Quest(cData_QuestList& kLists, cData_Inven& kInven, cData_Equip& kEquip)
        : m_kLists(kLists), m_kInven(kInven), m_kEquip(kEquip)
    {
    }
    ~cData_Quest();
    cData_Quest(const cData_Quest&) = delete;
    cData_Quest& operator=(const cData_Quest&) = delete;

    // --- queries ---
    bool IsCompleted(int32_t nQuestID) const { return m_kInfo.Check(nQuestID) == nQuest::STATE_COMPLETED; }
    nQuest::sACTIVE* FindActiveSlot(int32_t nQuestID);
    // 0-19, and 0 when the quest runs in no slot.
    int32_t GetActiveIndex(int32_t nQuestID) const;
    bool IsProcessing(uint32_t nQuestID) const { return m_mapProcess.count(nQuestID) != 0; }
    bool IsProcessDone(uint32_t nQuestID) const;
    cQuestProcess* FindProcess(uint32_t nQuestID) const;
    static NiColor GetLevelColour(const CsQuestMng::sINFO& kQuest);
    // The value, or null when the quest is more than 98 levels below the tamer.
    static const wchar_t* IsLevelShown(const CsQuestMng::sINFO& kQuest, const wchar_t* szValue);
    bool CheckPreconditions(const CsQuestMng::sINFO& kQuest) const;
    // Whether every condition of the quest is met now, counted on a temporary progress record given back
    // at once (an accept-on-completion quest is offered and handed in by this).
    bool ConditionsMetNow(const CsQuestMng::sINFO& kQuest);
    // The NPC id where the quest is handed in when the NPC manager knows it, else 0.
    static uint32_t GetTurnInNpc(const CsQuestMng::sINFO& kQuest);

    // --- changes ---
    // The supply items go into the inventory; 11015 and false when the empty slots are too few.
    bool GiveSupplyItems(const CsQuestMng::sINFO& kQuest);
    // Update progress of every running quest for a condition kind (-1 all), with marks and windows.
    void CheckConditions(int32_t nKind);
    void RecheckPreconditions();
    // The quest taken from an NPC's list, or without an NPC (null list). False when nothing was taken.
    bool AcceptQuest(const CsQuestMng::sINFO& kQuest, cNpcQuestList* pNpcList);
    bool AcceptQuest(const CsQuestMng::sINFO& kQuest) { return AcceptQuest(kQuest, nullptr); }
    void DropQuest(uint32_t nQuestID);
    // A slot quest without a progress record: logged, given up at the server, its slot cleared and its
    // start items taken back.
    void DropStaleSlot(const CsQuestMng::sINFO& kQuest);
    // The quest of the shown quest description window (type 62).
    void DropSelectedQuest(uint32_t nShownQuestID);
    bool CompleteQuest(const CsQuestMng::sINFO& kQuest, cNpcQuestList* pNpcList);

    // --- counters ---
    // The talk text to show: of the last quest advanced, else the in-progress text of the first running
    // quest this NPC gave, else null.
    const wchar_t* OnTalkToNpc(uint32_t nNpcID);
    void OnRegionEnter(int32_t nMapID, int32_t nRegion);
    // The quest advanced by using the item on the current target, 0 when none. An NPC too far away makes
    // the tamer walk to it with the item kept as the use waiting for the arrival.
    uint32_t OnUseItem(const cItemData& kItem, CsC_AvObject* pTarget);
    const cItemData& GetPendingUse() const { return m_kPendingUse; }
    // A counter the server counted; ignored for indexes above 4 and quests without an active slot.
    void SetCounter(uint32_t nQuestID, int32_t nIndex, int32_t nValue);
    // The completed quests of type 2 may be taken again.
    void ResetRepeatables();
    // After login and after the tamer is built: stale slots dropped, processes and lists rebuilt.
    void RebuildAfterLogin();
    // The whole progress replaced (a game master's change), then processes and lists rebuilt.
    void Replace(const nQuest::cInfo& kInfo);
    // The running processes, the NPC lists, their marks and the quest button built again from the progress.
    void Rebuild();
    void RestoreQuest(const CsQuestMng::sINFO& kQuest);
    void ClearProcessing();

    nQuest::cInfo& GetInfo() { return m_kInfo; }
    const nQuest::cInfo& GetInfo() const { return m_kInfo; }
    const std::map<uint32_t, cQuestProcess*>& GetProcesses() const { return m_mapProcess; }
    cData_QuestList& GetLists() const { return m_kLists; }
    // What preconditions and conditions ask of the player's characters (0 without them).
    static int32_t TamerLevel();
    static int32_t PartnerLevel();
    static uint32_t PartnerType();
    // 1 opened, 0 not opened, -1 without a partner.
    static int32_t EvolutionSlotState(int32_t nSlot);
    // The held count of an item: every inventory slot (time-limited ones too) and the equipment.
    uint32_t CountItem(uint32_t nItemID) const;

    // The helper panel's flag of an active slot (kept in the character settings): whether the panel
    // tracks the slot's quest. Slots outside 0-19 and a missing settings object write nothing and read
    // as untracked.
    static void SetTracking(int32_t nSlot, uint8_t nValue);
    static bool IsTracked(int32_t nSlot);

    // --- progress (cData_Quest_progress.cpp) ---
    int32_t UpdateProgress(cQuestProcess& kProcess, int32_t nKind);

private:
    // Prints a message whose text takes the quest's title.
    static void PrintWithTitle(int nCode, const CsQuestMng::sINFO& kQuest);
    cQuestProcess* NewProcess(const CsQuestMng::sINFO& kQuest);
    void OnProgress(bool bDone, const CsQuestMng::sINFO& kQuest);
    // The all-done flag from the conditions; true when it changed.
    static bool SetDoneFlag(cQuestProcess& kProcess);
    void RecomputeTurnInMark(const CsQuestMng::sINFO& kQuest);
    // Counter byte nIndex of the quest's active slot, or null (no slot, index beyond the five).
    uint8_t* CounterByte(uint32_t nQuestID, size_t nIndex);
    // One step of an event-counted condition: the counter byte and the count rise, 11001 goes out,
    // progress is announced and the done flag set.
    // A talk condition sets the byte to 1 and sends 1; the others raise the byte while below the need
    // and send the new count.
    void AdvanceEventCondition(cQuestProcess& kProcess, size_t nIndex, bool bTalk);
    bool IsCountdownQuest(const CsQuestMng::sINFO& kQuest) const;
    void ReleaseProcess(uint32_t nQuestID);

    std::map<uint32_t, cQuestProcess*> m_mapProcess;
    int32_t m_nMapID = 0;       // where the tamer last entered a region (kind-8 conditions)
    int32_t m_nRegion = -1;
    nQuest::cInfo m_kInfo;
    cData_QuestList& m_kLists;
    cData_Inven& m_kInven;
    cData_Equip& m_kEquip;
    cItemData m_kPendingUse = {};
};

// Whether the player completed the quest (the global data manager's quest data); false without one.
bool IsQuestCompleted(int32_t nQuestID);

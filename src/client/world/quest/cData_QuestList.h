#pragma once
// Where every quest the player has not completed sits: at the NPC who offers it or takes it back (one
// cNpcQuestList per NPC index, chained in index order), or in one of four lists for quests without an
// NPC (running ones handed in nowhere in particular, available ones, ones whose preconditions fail,
// ones too far above the tamer's level). The quest data (cData_Quest) fill and empty it; the NPC
// marks, the quest button and the partner's pointer to the next NPC come from it. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/table/CsQuestMng.h"
#include "client/world/quest/cNpcQuestList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cData_Quest;
struct cQuestProcess;

class cData_QuestList
{
public:
    static constexpr int32_t kNpcCapacity = 4096;
    static constexpr uint32_t kFirstNpcID = 90000;
    static constexpr int32_t kTooHighLevels = 4;
    static constexpr int32_t kTalkPointAtLogin = 50006;
    static constexpr int32_t kTalkPointLater = 50007;

    // A list of quests without an NPC. Only the available list notifies: a quest added to it opens the
    // quest button and, for type 7, fires 345.
    class cList
    {
    public:
        explicit cList(bool bNotify = false) : m_bNotify(bNotify) {}
        void Add(const CsQuestMng::sINFO& kQuest, cQuestProcess* pProcess);
        bool Remove(uint32_t nQuestID) { return m_mapEntry.erase(nQuestID) != 0; }
        void Clear() { m_mapEntry.clear(); }
        bool Has(uint32_t nQuestID) const { return m_mapEntry.count(nQuestID) != 0; }
        bool IsEmpty() const { return m_mapEntry.empty(); }
        const cNpcQuestList::EntryMap& GetEntries() const { return m_mapEntry; }

    private:
        bool m_bNotify;
        cNpcQuestList::EntryMap m_mapEntry;
    };

    // The table of 4096 NPC entries, all unused.
    void Init();
    // Every NPC list and the four lists emptied; the NPCs lose their list pointers.
    void Clear();

    // The list of an NPC, made and linked in when the index has none. Null for an index (id modulo
    // 90000) outside the table (logged).
    cNpcQuestList* GetNpcList(uint32_t nNpcID);
    // The list an NPC has, or null.
    cNpcQuestList* FindNpcList(uint32_t nNpcID) const;

    // By giver kind: at the giver NPC (when the NPC manager knows it), or in one of the lists without
    // an NPC by level and preconditions.
    void AddAvailable(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest);
    // At the NPC where it is handed in, or in the running list; unfinished talk conditions flag their
    // NPCs.
    void AddProcessing(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest, cQuestProcess* pProcess);
    // Recomputes the NPC marks whose entries changed, then moves the too-high quests now within reach
    // to the not-yet list.
    void RefreshMarks(const cData_Quest& kProgress);
    // Moves quests between the not-yet and the available lists by their preconditions now.
    void RecheckPreconditions(const cData_Quest& kProgress);
    // The partner names the first NPC (in index order) with a quest on offer.
    void PointToNextNpc(bool bAtLogin) const;
    bool HasAvailableOrDone() const;
    // True outside play mode 2 while something is available or done; otherwise the quest button closes.
    bool UpdateQuestButton() const;

    cList& GetProcessingList() { return m_kProcessing; }
    cList& GetAvailableList() { return m_kAvailable; }
    cList& GetNotYetList() { return m_kNotYet; }
    cList& GetTooHighList() { return m_kTooHigh; }
    int32_t GetNpcCount() const { return m_nCount; }
    int32_t GetCapacity() const { return static_cast<int32_t>(m_kTable.size()); }
    // The first used NPC index, or -1; then each entry's next.
    int32_t GetFirstIndex() const { return m_nHead; }
    int32_t GetNextIndex(int32_t nIndex) const { return m_kTable[static_cast<size_t>(nIndex)].nNext; }

private:
    struct sNPC_ENTRY
    {
        std::unique_ptr<cNpcQuestList> pList;
        int32_t nPrev = -1;
        int32_t nNext = -1;
        int32_t nIndex = 0;
        bool bUsed = false;
    };

    static int32_t IndexOf(uint32_t nNpcID) { return static_cast<int32_t>(nNpcID % kFirstNpcID); }
    void Link(int32_t nIndex);
    // The NPC of the entry (when present) points at the list's mark word, or at nothing.
    static void BindNpc(int32_t nIndex, const cNpcQuestList* pList);
    // The list of an NPC the NPC manager knows, or null.
    cNpcQuestList* KnownNpcList(uint32_t nNpcID);

    std::vector<sNPC_ENTRY> m_kTable;
    int32_t m_nCount = 0;
    int32_t m_nHead = -1;
    cList m_kProcessing;
    cList m_kAvailable{ true };
    cList m_kNotYet;
    cList m_kTooHigh;
};

// Shows the quest button, or refreshes it when shown; nothing in play mode 2.
void ShowQuestButton();

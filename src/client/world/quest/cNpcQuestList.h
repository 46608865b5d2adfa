#pragma once
// The quests one NPC offers or takes back, with the mark each earns and the NPC's mark (the smallest of
// them) that the NPC shows over its head and in its talk window. Smaller marks win: 2 a quest to hand
// in, 16 to 128 a quest on offer by type, 256 a running quest, 4096 soon available, 0x1000000 not
// available, 0x8000000 nothing. The NPC keeps a pointer to the mark word (the list's first member).

#include "client/table/CsQuestMng.h"

#include <cstdint>
#include <map>
#include <vector>

class cData_Quest;
struct cQuestProcess;

class cNpcQuestList
{
public:
    enum eMARK : int32_t {
        MARK_DONE = 2,
        MARK_TYPE_1_7 = 16,
        MARK_TYPE_0 = 32,
        MARK_TYPE_4 = 64,
        MARK_REPEATABLE = 128,    // types 2, 3, 6 and 8
        MARK_RUNNING = 256,
        MARK_SOON = 4096,         // only a level is missing, by at most 5
        MARK_NOT_AVAILABLE = 0x1000000,
        MARK_NONE = 0x8000000,
    };
    static constexpr int32_t kAvailableMask = 240; // marks 16, 32, 64 and 128
    static constexpr int32_t kSoonLevels = 5;

    struct sENTRY
    {
        int32_t nMark = MARK_NONE;
        const CsQuestMng::sINFO* pQuest = nullptr;
        cQuestProcess* pProcess = nullptr; // running quests only
    };
    using EntryMap = std::map<uint32_t, sENTRY>;

    // The mark a quest not yet taken earns from its preconditions and type.
    static int32_t ComputeMark(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest);

    // A quest on offer; the NPC's mark takes the new one when smaller.
    void AddAvailable(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest);
    // A running quest to hand in here: 2 when done, else 256.
    void AddProcessing(const CsQuestMng::sINFO& kQuest, cQuestProcess* pProcess);
    // False when the quest is not listed. The NPC's mark stays until the next recomputation.
    bool RemoveQuest(uint32_t nQuestID);
    // Running entries by their process, then the NPC's mark as the smallest entry mark.
    void RecomputeMark();
    // The marks of the quests not in progress again; true when any changed.
    bool RefreshMarks(const cData_Quest& kProgress);
    bool HasMark(int32_t nMask) const;
    // The quests whose mark is in the mask, in quest id order.
    void CollectByMark(int32_t nMask, std::vector<const sENTRY*>& kOut) const;

    const int32_t* GetMarkWord() const { return &m_nMark; }
    int32_t GetMark() const { return m_nMark; }
    const EntryMap& GetEntries() const { return m_mapEntry; }

private:
    int32_t m_nMark = MARK_NONE; // first: the NPC reads it through a pointer
    EntryMap m_mapEntry;
};

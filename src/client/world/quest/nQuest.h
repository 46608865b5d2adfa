#pragma once
// The player's quest progress in compact form: one completed bit per quest id and up to twenty quests
// in progress with their condition counters. The player's quest data holds one; windows and the quest
// check read it.
//
// Quest ids come from the server. Ids 1 to 6143 are quests; 0 counts as completed and everything else
// is invalid. Nothing outside the record is ever touched, whatever id is asked.

#include <cstdint>

namespace nQuest {

// Quest states (cInfo::Check).
enum eSTATE : int32_t {
    STATE_INVALID = 0,
    STATE_AVAILABLE = 1,  // neither completed nor in progress
    STATE_PROGRESS = 2,
    STATE_COMPLETED = 3,
};

constexpr int32_t kCompletedWords = 192;
constexpr int32_t kQuestLimit = kCompletedWords * 32;  // 6144: ids below it fit the completed bits
constexpr int32_t kActiveSlots = 20;
constexpr int32_t kConditions = 5;

#pragma pack(push, 1)
// One quest in progress: 7 bytes, no gaps.
struct sACTIVE
{
    uint16_t nQuestID;                // 0: a free slot
    uint8_t anCondition[kConditions]; // one counter per quest condition
};
#pragma pack(pop)
static_assert(sizeof(sACTIVE) == 7);

// Zeroed as a whole on construction.
class cInfo
{
public:
    cInfo();

    // The state of a quest: 3 for id 0; 0 for an id below 0 or of 6144 and more (the latter with a
    // debug trace); 3 when completed, 2 when a slot holds it, else 1.
    int32_t Check(int32_t nID) const;
    // From state 1 only: the first free slot takes the quest with zeroed counters. False when all
    // twenty slots are taken (with a debug trace) and in every other state.
    bool Begin(int32_t nID);
    // From state 2 only: the completed bit is set and the quest's slot emptied.
    bool Complete(int32_t nID);
    // From state 1 only: the completed bit is set without the quest ever taking a slot.
    bool MarkCompleted(int32_t nID);
    // State 2: the quest's slot is emptied; state 3: its completed bit is cleared. False otherwise
    // (id 0 included: it has no bit to clear).
    bool Clear(int32_t nID);
    // Empties the first slot holding the quest; false when none does (or the id is not a quest).
    bool RemoveProgress(int32_t nID);
    // The number of occupied slots among the twenty.
    int32_t CountActive() const;

    // The completed bit of ids 1 to 6144; nothing for any other id.
    void SetCompletedBit(int32_t nID);
    void ClearCompletedBit(int32_t nID);

    const uint32_t* GetCompletedWords() const { return m_auCompleted; }
    const sACTIVE* GetActiveSlots() const { return m_akActive; }
    sACTIVE* GetActiveSlots() { return m_akActive; } // the quest data write the counters

private:
    sACTIVE* FindActive(int32_t nID);
    const sACTIVE* FindActive(int32_t nID) const;

    uint32_t m_auCompleted[kCompletedWords]; // bit id - 1: word (id - 1) >> 5, bit (id - 1) & 31
    sACTIVE m_akActive[kActiveSlots];        // no order; a quest takes the first free slot
};
static_assert(sizeof(cInfo) == kCompletedWords * 4 + kActiveSlots * 7);

// 3 when the completed bit of the id is set, else 1; 1 for an id outside 1 to 6144.
int32_t TestCompletedBit(const cInfo& kInfo, int32_t nID);

} // namespace nQuest

#pragma once
// A running quest with its live condition counters, and the one pool processes come from. Processes
// are never freed while the game runs: they go back to the pool, which grows a block at a time (8,
// then 16, 32, ...) and frees everything only when it is destroyed at shutdown.

#include "client/shell/cBlockPool.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"

#include <cstdint>

struct cQuestProcess
{
    const CsQuestMng::sINFO* pQuest = nullptr;
    CsQuestMng::ConditionList listCondition; // a copy of the quest's conditions with their counts
    uint8_t bAllDone = 0;                    // 1 when every condition reached its needed count

    // Every condition's count at or beyond its need (an empty list is done).
    bool AreConditionsDone() const;
    void Reset();
};

class cQuestProcessPool
{
public:
    static constexpr int kFirstBlock = 8;

    // A cleared process.
    cQuestProcess* Take() { return m_kPool.Take(); }
    // Cleared and back to the pool; null is ignored.
    void Give(cQuestProcess* pProcess);

    size_t GetFreeCount() const { return m_kPool.GetFreeCount(); }
    size_t GetCapacity() const { return m_kPool.GetCapacity(); }

private:
    cBlockPool<cQuestProcess> m_kPool{ kFirstBlock };
};

extern cQuestProcessPool* g_pQuestProcessPool;

// Made once with the player data manager, gone at its destruction; a second creation keeps the first.
void CreateQuestProcessPool();
void DestroyQuestProcessPool();

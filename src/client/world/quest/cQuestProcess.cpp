/*
 * Tells when a running quest's conditions are all met, and recycles quest processes through the
 * one global pool.
 */
#include "client/world/quest/cQuestProcess.h"

#include "client/world/quest/QuestFields.h"

#include <algorithm>

cQuestProcessPool* g_pQuestProcessPool = nullptr;

bool cQuestProcess::AreConditionsDone() const
{
    return std::all_of(listCondition.begin(), listCondition.end(), [](const CsQuestMng::sCONDITION& kCondition) {
        return kCondition.nProgress >= nQuestField::Needed(kCondition);
    });
}

void cQuestProcess::Reset()
{
    pQuest = nullptr;
    listCondition.clear();
    bAllDone = 0;
}

void cQuestProcessPool::Give(cQuestProcess* pProcess)
{
    if (pProcess == nullptr)
        return;
    // Cleared on the way in, so a process waiting in the pool holds no stale quest pointer or
    // counts.
    pProcess->Reset();
    m_kPool.Give(pProcess);
}

void CreateQuestProcessPool()
{
    if (g_pQuestProcessPool == nullptr)
        g_pQuestProcessPool = new cQuestProcessPool;
}

void DestroyQuestProcessPool()
{
    delete g_pQuestProcessPool;
    // Null again, so a later CreateQuestProcessPool makes a new pool instead of keeping a dangling
    // pointer.
    g_pQuestProcessPool = nullptr;
}

/*
 * Tests quest conditions and frees what quest and path records hold. Both checks go through
 * CheckEach and differ only in the test for a quest id. Met conditions are remembered in the
 * records, so progress made by one check counts in the next.
 */
#include "client/map/sUDD.h"

#include "client/map/CsPathEngine.h"
#include "client/world/quest/cData_Quest.h"

#include <functional>

namespace {

constexpr uint8_t CONDITION_MET = 1;

bool IsMet(const sQUEST_CONDITION& kCondition)
{
    return static_cast<uint8_t>(kCondition.nState) == CONDITION_MET;
}

void MarkMet(sQUEST_CONDITION& kCondition)
{
    // Only the low byte changes: 0x1200 becomes 0x1201.
    kCondition.nState = static_cast<int32_t>((static_cast<uint32_t>(kCondition.nState) & ~0xFFu) | CONDITION_MET);
}

// Take conditions {10, 11} and {20}: a test passing 10 marks the first and returns false at the
// second; a later one passing 20 skips the first, marks the second and returns true. An empty list
// returns true.
bool CheckEach(std::list<sQUEST_CONDITION*>& kList, const std::function<bool(int32_t)>& fnPasses)
{
    for (sQUEST_CONDITION* pCondition : kList) {
        if (IsMet(*pCondition))
            continue;
        bool bMet = false;
        for (int32_t nQuestID : pCondition->m_QuestIDs) {
            if (fnPasses(nQuestID)) {
                bMet = true;
                break;
            }
        }
        if (!bMet)
            return false;
        MarkMet(*pCondition);
    }
    return true;
}

} // namespace

void sUDD_QuestBase::Release()
{
    for (sQUEST_CONDITION* pCondition : m_List)
        delete pCondition;
    m_List.clear();
}

bool sUDD_QuestBase::CheckConditions()
{
    return CheckEach(m_List, [](int32_t nQuestID) { return IsQuestCompleted(nQuestID); });
}

bool sUDD_QuestBase::CheckCompleted(int32_t nCompleted)
{
    return CheckEach(m_List, [nCompleted](int32_t nQuestID) { return nQuestID == nCompleted; });
}

void sUDD_PATH::Release()
{
    CsPathAgent* const pOwned = pAgent;
    // Cleared up front, so a second Release, such as the destructor's, finds nothing to free.
    pAgent = nullptr;
    if (pOwned == nullptr || g_pPathEngine == nullptr)
        return;
    // The context keeps its obstacles by plain pointer: out of it first, then destroyed.
    g_pPathEngine->RemoveObstacle(pOwned);
    g_pPathEngine->DestroyAgent(pOwned);
}

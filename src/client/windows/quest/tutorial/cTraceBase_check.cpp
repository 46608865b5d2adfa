// The checks of the tutorial's conditions that look at the world: the quest arrow, the flow stack, the
// loaded map and the distance of an NPC or monster to the tamer. The window check is cUITrace_check.cpp.
#include "client/windows/quest/tutorial/cTraceBase.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/quest/tutorial/TutorialTargets.h"
#include "client/world/characters/CCharMng.h"

bool cTraceBase::Check(const int32_t* pQuestID)
{
    if (m_bLatched != 0)
        return true;
    const bool bPassed = Test(pQuestID);
    if (bPassed && m_bStop != 0)
        m_bLatched = 1;
    return bPassed;
}

bool cObjectTrace::Test(const int32_t* /*pQuestID*/)
{
    if (g_pQuestArrow == nullptr)
        return false;
    const cQuestArrow::sTARGET* pTarget = g_pQuestArrow->GetTarget();
    return pTarget != nullptr && pTarget->nID == m_nTargetID;
}

bool cGamePageTrace::Test(const int32_t* /*pQuestID*/)
{
    return g_pFlowMgr != nullptr && g_pFlowMgr->IsFlowOnStack(m_nPage);
}

bool cMapTrace::Test(const int32_t* /*pQuestID*/)
{
    return g_pTerrainRoot != nullptr && g_pTerrainRoot->GetMapID() == m_nMapID;
}

bool cObjectNeerCheck::Test(const int32_t* /*pQuestID*/)
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    if (pTamer == nullptr)
        return false;
    if (m_nTargetType != TARGET_NPC && m_nTargetType != TARGET_MONSTER)
        return true;
    CsC_AvObject* pTarget = TutorialTargets::Find(m_nTargetType, m_nTargetID);
    return pTarget != nullptr && GameFormula::GetDistance2D(pTarget, pTamer) <= kNearDistance;
}

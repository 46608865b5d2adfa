/*
 * Advances while the tamer is near a target. The target is looked up anew in each test, so no
 * pointer is kept between frames and another monster can become the nearest one. Init supplies the
 * kind and table id for that search.
 */
#include "client/windows/quest/tutorial/CTC_Conditions.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cQuestArrow.h"
#include "client/world/characters/CCharMng.h"
#include "client/windows/quest/tutorial/TutorialTargets.h"

CTC_TargetTrace::~CTC_TargetTrace()
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->ReleaseArrow();
}

void CTC_TargetTrace::Init(const int32_t* pFirst, const int32_t* pSecond)
{
    if (pFirst != nullptr)
        m_nTargetKind = *pFirst;
    if (pSecond != nullptr)
        m_nTargetID = *pSecond;
}

void CTC_TargetTrace::Update(float /*fFrameTime*/) { UpdateWithTest(); }

void CTC_TargetTrace::Test()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    if (pTamer == nullptr)
        return;
    CsC_AvObject* pTarget = TutorialTargets::Find(m_nTargetKind, m_nTargetID);
    // A distance of 299 counts, 300 does not.
    if (pTarget != nullptr && GameFormula::GetDistance2D(pTarget, pTamer) < kNearDistance)
        Advance();
}

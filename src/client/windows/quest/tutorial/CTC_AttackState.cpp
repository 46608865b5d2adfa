/*
 * Checks a tutorial condition on the player's partner: the current target must have a given model,
 * and the partner must be in the behaviour state that the mode asks for. Init sets the mode and
 * the model, Update starts the test, and Test calls Advance when both hold.
 */
#include "client/windows/quest/tutorial/CTC_Conditions.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/IWorldHost.h"

// A null argument leaves its field as it was.
void CTC_AttackState::Init(const int32_t* pFirst, const int32_t* pSecond)
{
    if (pFirst != nullptr)
        m_nMode = *pFirst;
    if (pSecond != nullptr)
        m_nTargetID = *pSecond;
}

void CTC_AttackState::Update(float /*fFrameTime*/) { UpdateWithTest(); }

void CTC_AttackState::Test()
{
    const CsC_AvObject* pTarget = GetWorldHost().GetTarget();
    // m_nTargetID is compared with the model ID, so any object of that model counts.
    if (pTarget == nullptr || pTarget->m_nModelID != static_cast<uint32_t>(m_nTargetID) || g_pCharMng == nullptr)
        return;
    const CPelkoUser* pPartner = AsPelkoUser(g_pCharMng->GetMyPelko(0));
    if (pPartner == nullptr)
        return;
    // The partner's two attack states: attacking and approaching its target.
    const int32_t nState = pPartner->GetBehaviourState();
    bool bPasses = false;
    switch (m_nMode) {
    case kModeEither:
        bPasses = nState == CPelkoUser::BH_ATTACK || nState == CPelkoUser::BH_APPROACH;
        break;
    case kModeFirst:
        bPasses = nState == CPelkoUser::BH_ATTACK;
        break;
    case kModeSecond:
        bPasses = nState == CPelkoUser::BH_APPROACH;
        break;
    // An unknown mode never passes.
    default:
        break;
    }
    if (bPasses)
        Advance();
}

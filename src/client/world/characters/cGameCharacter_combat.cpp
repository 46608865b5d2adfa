// The adapter's combat operations: the attack property's hit, damage, death and event records, its
// targets and extra targets, and the animation queries the hit-result routines time their parts with.
#include "client/world/characters/cGameCharacter.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_SequencePlayer.h"

#include <algorithm>
#include <iterator>

namespace {

// The attack index the attack property holds while no attack is chosen.
constexpr int32_t kNoAttackIndex = 5;

// The hit record of the port's arguments. The damage records of the same result are not chained to the
// hit: each starts at its own deadline tick (the attack property plays effect chains, not damage chains).
CsC_AttackProp::sHIT_INFO MakeHit(int32_t nKind, uint32_t nAniID, float fSpeed, int32_t nMapMonster,
                                  const float (&aTarget)[3], net::IGameCharacter* pTarget, float fStartSpeed,
                                  float fAccel, uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex,
                                  int32_t nExtra)
{
    CsC_AttackProp::sHIT_INFO kHit;
    kHit.nType = nKind;
    kHit.nAniID = static_cast<int32_t>(nAniID);
    kHit.fSpeed = fSpeed;
    kHit.nTurn = nMapMonster; // a monster that stands still does not turn toward its target
    kHit.fX = aTarget[0];
    kHit.fY = aTarget[1];
    kHit.fZ = aTarget[2];
    kHit.kHitTarget.Set(cGameCharacter::ObjectOf(pTarget));
    kHit.fProjectileSpeed = fStartSpeed;
    kHit.fProjectileAccel = fAccel;
    kHit.bProjectile = bRanged;
    kHit.nAttackEffect = nAttributeEffect;
    kHit.nFollowUp = nMultiIndex;
    kHit.nLastPlay = nExtra;
    return kHit;
}

} // namespace

void cGameCharacter::ResetAttack()
{
    // The property's reset slot also forgets its owner (it is meant for the pool): the owner is given back.
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject)) {
        pAttack->Reset();
        pAttack->SetOwner(m_pObject);
    }
}

void cGameCharacter::StopAnimation()
{
    if (CsC_AniProp* pAni = m_pObject->GetAniProp())
        pAni->SetAniSpeed(0.0f);
}

void cGameCharacter::SetStun(bool bStun) { m_pObject->m_bAniPause = bStun ? 1 : 0; }

void cGameCharacter::PlayAnimation(uint32_t nAniID, float fSpeed, bool bNextSequence)
{
    m_pObject->SetAnimation(static_cast<int32_t>(nAniID), fSpeed);
    const CsC_AniProp* pAni = m_pObject->GetAniProp();
    CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
    if (bNextSequence && pPlayer != nullptr)
        pPlayer->SetNext(static_cast<int32_t>(nAniID));
}

void cGameCharacter::SetAnimationFlagged(uint32_t nAniID, float fSpeed, int32_t nFlag)
{
    if (CsC_AniProp* pAni = m_pObject->GetAniProp())
        pAni->SetAnimation(static_cast<int32_t>(nAniID), nFlag, fSpeed);
}

bool cGameCharacter::IsRangedAttacker() { return m_pObject->IsAttackType2(); }

// The sequence player picks by the object's kind (a partner may have its own attack); the attack kind
// of the message does not change the pick.
uint32_t cGameCharacter::GetAttackAnimation(int32_t /*nAttackKind*/)
{
    sATTACK_ANI kAttack;
    kAttack.nObjectKind = m_pObject->GetClassID();
    CsC_ChooseAttackAni(kAttack, m_pObject);
    return kAttack.nAniID > 0 ? static_cast<uint32_t>(kAttack.nAniID) : 0;
}

namespace {

const CsC_LoadSequence::sSEQUENCE_INFO* SequenceOf(CsC_AvObject* pObject, uint32_t nAniID)
{
    const CsC_AniProp* pAni = pObject->GetAniProp();
    CsC_LoadSequence* pTable = pAni != nullptr ? pAni->GetSequenceTable() : nullptr;
    return pTable != nullptr ? pTable->GetSequenceInfo(static_cast<int32_t>(nAniID)) : nullptr;
}

} // namespace

float cGameCharacter::GetSequenceLength(uint32_t nAniID)
{
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = SequenceOf(m_pObject, nAniID);
    return pInfo != nullptr ? pInfo->fEndTime : 0.0f;
}

int32_t cGameCharacter::GetAttackEvents(uint32_t nAniID, float* pTimes, int32_t nMax)
{
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = SequenceOf(m_pObject, nAniID);
    if (pInfo == nullptr)
        return 0;
    const int32_t nCount = static_cast<int32_t>(pInfo->kHitEvents.size());
    for (int32_t i = 0; pTimes != nullptr && i < std::min(nCount, nMax); ++i) {
        const int32_t nEvent = pInfo->kHitEvents[static_cast<size_t>(i)];
        const bool bKnown = nEvent >= 0 && nEvent < static_cast<int32_t>(pInfo->kEvents.size());
        pTimes[i] = bKnown ? pInfo->kEvents[static_cast<size_t>(nEvent)]->fTime : 0.0f;
    }
    return nCount;
}

// The port's record in the attack property's order: the critical and monster flags and the turn are
// what the floating number shows; value 0 is the damage and values 1-4 the stat changes; the activation
// is the starting state; the fast-timing flag asks the owner for its absorb effect.
void* cGameCharacter::AddDamageInfo(int32_t nKind, int32_t nCritical, int32_t nMonster, float fHitTime, float fAngle,
                                    const int32_t (&aValues)[5], int32_t nActivation, uint32_t nTick,
                                    void* /*pPrevious*/, float fSourceX, float fSourceY, int32_t nFast,
                                    IGameCharacter* pAttacker)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject);
    if (pAttack == nullptr)
        return nullptr;
    CsC_AttackProp::sDAMAGE_INFO kDamage;
    kDamage.nCode = nKind;
    kDamage.nValue1 = nCritical;
    kDamage.nValue2 = nMonster;
    kDamage.fDelay = fHitTime;
    kDamage.fAngle = fAngle;
    kDamage.nDamage = aValues[0];
    std::copy(std::begin(aValues) + 1, std::end(aValues), std::begin(kDamage.anStat));
    kDamage.nState = nActivation;
    kDamage.dwStartTick = nTick;
    kDamage.fSourceX = fSourceX;
    kDamage.fSourceY = fSourceY;
    kDamage.nExtra = nFast;
    kDamage.kAttacker.Set(ObjectOf(pAttacker));
    return pAttack->AddDamageInfo(kDamage);
}

void cGameCharacter::AddHitInfo(int32_t nKind, uint32_t nAniID, float fSpeed, void* /*pLastDamage*/,
                                int32_t nMapMonster, const float (&aTarget)[3], IGameCharacter* pTarget,
                                float fStartSpeed, float fAccel, uint8_t bRanged, int32_t nAttributeEffect,
                                int32_t nMultiIndex, int32_t nExtra)
{
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject))
        pAttack->AddHitInfo(MakeHit(nKind, nAniID, fSpeed, nMapMonster, aTarget, pTarget, fStartSpeed, fAccel, bRanged,
                                    nAttributeEffect, nMultiIndex, nExtra));
}

// A multi-target hit is a hit whose follow-up index names its extra target.
void cGameCharacter::AddMultiHit(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                                 const float (&aTarget)[3], IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                                 uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra)
{
    AddHitInfo(nKind, nAniID, fSpeed, pLastDamage, nMapMonster, aTarget, pTarget, fStartSpeed, fAccel, bRanged,
               nAttributeEffect, nMultiIndex, nExtra);
}

void cGameCharacter::DropQueuedHits()
{
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject))
        pAttack->RemoveHitInfos();
}

void cGameCharacter::AddDieEvent()
{
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject))
        pAttack->AddDieInfo();
}

void cGameCharacter::AddEventInfo(int32_t nKind, int32_t nA, int32_t nB, int32_t nC, int32_t nD)
{
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject))
        pAttack->AddEventInfo(nKind, nA, nB, nC, nD);
}

void cGameCharacter::RetargetForSkill(IGameCharacter* pTarget, float fDistance, int32_t nSkillIndex, bool bRangeFlag)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject);
    if (pAttack == nullptr)
        return;
    pAttack->SetTarget(nullptr, pAttack->GetRange(), kNoAttackIndex, 0);
    pAttack->m_bAttacking = 0;
    pAttack->SetTarget(ObjectOf(pTarget), fDistance, nSkillIndex, bRangeFlag ? 1 : 0);
}

void cGameCharacter::ClearMultiTargets()
{
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject))
        pAttack->ClearExtraTargets();
}

int32_t cGameCharacter::AddMultiTarget(IGameCharacter* pTarget)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject);
    CsC_AvObject* pObject = ObjectOf(pTarget);
    if (pAttack == nullptr || pObject == nullptr)
        return -1;
    const std::map<int32_t, CsC_AvObject*> kTargets = pAttack->GetExtraTargets();
    const int32_t nKey = kTargets.empty() ? 0 : kTargets.rbegin()->first + 1;
    pAttack->SetExtraTarget(nKey, pObject);
    return nKey;
}

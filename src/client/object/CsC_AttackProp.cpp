// The attack property's target, range test and record queue; the playback is CsC_AttackProp_update.cpp.
#include "client/object/CsC_AttackProp.h"

#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"

#include "client/shell/ClientTick.h"

#include <algorithm>
#include <cmath>

namespace {

// Types 13 and 15 are treated alike throughout the queue functions.
bool IsSkillHit(int32_t nType)
{
    return nType == CsC_AttackProp::HIT_SKILL || nType == CsC_AttackProp::HIT_SKILL_HELD;
}

} // namespace

// The three lists are shared by all attack properties and built on first use. They take no lock,
// so records must be added and recycled on the main thread.
CsC_FreeList<CsC_AttackProp::sHIT_INFO>& CsC_AttackProp::HitFreeList()
{
    static CsC_FreeList<sHIT_INFO> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_AttackProp::sDAMAGE_INFO>& CsC_AttackProp::DamageFreeList()
{
    static CsC_FreeList<sDAMAGE_INFO> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_AttackProp::sEVENT_INFO>& CsC_AttackProp::EventFreeList()
{
    static CsC_FreeList<sEVENT_INFO> s_kList;
    return s_kList;
}

// Releasing a property hands its records back to these lists, so call this once no property holds
// queued records.
void CsC_AttackProp::DestroyPools()
{
    HitFreeList().Destroy();
    DamageFreeList().Destroy();
    EventFreeList().Destroy();
}

CsC_AttackProp::CsC_AttackProp() : CsC_Property(ATTACK) {}

// The queue holds plain pointers, so destroying the list alone would lose the records; Release
// returns them to their pools.
CsC_AttackProp::~CsC_AttackProp()
{
    Release();
}

// nInfoType alone decides the cast and the pool, so a wrong tag would put a record into the wrong
// list. The caller must also take the pointer out of m_kInfos, as the record may be handed out
// again.
void CsC_AttackProp::RecycleInfo(sINFO* pInfo)
{
    switch (pInfo->nInfoType) {
    case INFO_HIT:
        HitFreeList().Release(static_cast<sHIT_INFO*>(pInfo));
        break;
    case INFO_DAMAGE:
        DamageFreeList().Release(static_cast<sDAMAGE_INFO*>(pInfo));
        break;
    default:
        EventFreeList().Release(static_cast<sEVENT_INFO*>(pInfo));
        break;
    }
}

void CsC_AttackProp::SetChainState(CsC_AvObject* pFirst, int32_t nState)
{
    for (CsC_AvObject* pEffect = pFirst; pEffect != nullptr; pEffect = pEffect->GetNextLinkedEffect())
        pEffect->SetEffectState(nState);
}

void CsC_AttackProp::Reset()
{
    m_pOwner = nullptr;
    m_kHitTarget.Clear();
    m_kTarget.Clear();
    m_pLinkedEffects = nullptr;
}

void CsC_AttackProp::Release()
{
    for (sINFO* pInfo : m_kInfos)
        RecycleInfo(pInfo);
    m_kInfos.clear();
}

void CsC_AttackProp::SetOwner(CsC_AvObject* pOwner)
{
    m_pOwner = pOwner;
    // A last tick of 0 makes the interval count as elapsed, so the first path request need not
    // wait.
    m_kRepathTimer = sTIMER{ 1, 0, kRepathIntervalMs };
    m_kSecondTimer = sTIMER{ 1, 0, kSecondIntervalMs };
    m_bAttacking = 0;
}

void CsC_AttackProp::SetTarget(CsC_AvObject* pTarget, float fRange, int32_t nAttackIndex, uint8_t bFlag)
{
    // A recycled target reads as null here, so setting a new one counts as a change even if it is
    // the same object in a new role.
    if (m_kTarget.Get() != pTarget || m_nAttackIndex != nAttackIndex)
        m_bAttacking = 0;
    m_kTarget.Set(pTarget);
    m_fRange = fRange;
    m_nAttackIndex = nAttackIndex;
    // Passing 1 makes the next successful CheckAttackRange answer RANGE_KEEP; passing 0 makes it
    // answer RANGE_START.
    m_bInRange = bFlag;
}

CsC_AvObject* CsC_AttackProp::GetTarget()
{
    CsC_AvObject* pHitTarget = m_kHitTarget.Get();
    return pHitTarget != nullptr && pHitTarget->IsLoaded() ? pHitTarget : nullptr;
}

float CsC_AttackProp::GetReach()
{
    CsC_AvObject* pTarget = m_kTarget.Get();
    return (pTarget != nullptr ? pTarget->GetBodyRange() : 0.0f) + m_fRange;
}

void CsC_AttackProp::SetExtraTarget(int32_t nKey, CsC_AvObject* pObject)
{
    m_kExtraTargets[nKey].Set(pObject);
}

// Entries whose object was recycled are skipped but stay in the map until ClearExtraTargets or a
// new object under their key.
std::map<int32_t, CsC_AvObject*> CsC_AttackProp::GetExtraTargets() const
{
    std::map<int32_t, CsC_AvObject*> kLive;
    for (const auto& kEntry : m_kExtraTargets)
        if (CsC_AvObject* pObject = kEntry.second.Get(); pObject != nullptr)
            kLive.emplace(kEntry.first, pObject);
    return kLive;
}

// Works on x and y only, with the fractions cut off. Without an owner or a target nothing counts
// as blocked.
bool CsC_AttackProp::IsViewBlocked()
{
    CsC_AvObject* pTarget = m_kTarget.Get();
    if (m_pOwner == nullptr || pTarget == nullptr)
        return false;
    const NiPoint3& kFrom = m_pOwner->GetPos();
    const NiPoint3& kTo = pTarget->GetPos();
    return !CsC_GetWorld().IsLineFree(static_cast<int32_t>(kFrom.x), static_cast<int32_t>(kFrom.y),
                                      static_cast<int32_t>(kTo.x), static_cast<int32_t>(kTo.y));
}

// Distance is measured in the ground plane, and the reach itself is already outside: with body
// range 50 and attack range 100, a distance of 149 can attack and 150 cannot. In reach the answer
// is start, keep or blocked; beyond it the paths of owner and target decide between approaching, a
// new path and waiting.
int32_t CsC_AttackProp::CheckAttackRange(int32_t& nOutIndex)
{
    nOutIndex = m_nAttackIndex;
    CsC_AvObject* pTarget = m_kTarget.Get();
    // A target that went back to its pool stands for nobody now: nothing to attack or approach.
    if (m_pOwner == nullptr || pTarget == nullptr)
        return RANGE_WAIT;

    const float fDX = pTarget->GetPos().x - m_pOwner->GetPos().x;
    const float fDY = pTarget->GetPos().y - m_pOwner->GetPos().y;
    const float fDistance = std::sqrt(fDX * fDX + fDY * fDY);
    if (fDistance < GetReach()) {
        // Clears the wait, so a moving target that leaves the reach is followed at once.
        m_kRepathTimer.dwLastTick = 0;
        if (IsViewBlocked()) {
            // Once the view is free again the answer is RANGE_START, not RANGE_KEEP.
            m_bInRange = 0;
            return RANGE_BLOCKED;
        }
        if (m_bInRange != 0)
            return RANGE_KEEP;
        m_bInRange = 1;
        return RANGE_START;
    }

    m_bInRange = 0;
    const CsC_PathProp* pTargetPath = CsC_GetPathProp(pTarget);
    const CsC_PathProp* pOwnerPath = CsC_GetPathProp(m_pOwner);
    const bool bOwnerWalks = pOwnerPath != nullptr && pOwnerPath->HasPath();
    // A standing target does not move away from the end of the owner's path, so a walk under way
    // may go on; an owner without a path needs one now, whatever the timer says.
    if (pTargetPath == nullptr || !pTargetPath->HasPath())
        return bOwnerWalks ? RANGE_APPROACH : RANGE_REPATH;
    if (!bOwnerWalks)
        m_kRepathTimer.dwLastTick = 0;
    const uint32_t dwNow = GetClientTick();
    // Limits new paths toward a moving target to one per 300 ms: after one at tick 1000, tick 1200
    // waits and tick 1300 asks again. The unsigned difference stays right when the tick counter
    // wraps.
    if (dwNow - m_kRepathTimer.dwLastTick < kRepathIntervalMs)
        return RANGE_WAIT;
    m_kRepathTimer.dwLastTick = dwNow;
    return RANGE_REPATH;
}

// A new skill hit puts the effect chains of the hits already queued into state 2, but those
// records stay and are still played. AddHitInfoReplace drops them as well.
void CsC_AttackProp::AddHitInfo(const sHIT_INFO& kInfo)
{
    if (IsSkillHit(kInfo.nType))
        for (sINFO* pInfo : m_kInfos)
            if (pInfo->nInfoType == INFO_HIT)
                SetChainState(static_cast<sHIT_INFO*>(pInfo)->pLinkedEffects, 2);
    sHIT_INFO* pCopy = HitFreeList().Take();
    *pCopy = kInfo;
    // Set again after the copy, because RecycleInfo and the casts rely on the tag and the caller's
    // record could carry another.
    pCopy->nInfoType = INFO_HIT;
    m_kInfos.push_back(pCopy);
}

// For a hit that is not a skill this is the same as AddHitInfo. Otherwise all queued hits go,
// plain ones included, while damage and event records keep their order.
void CsC_AttackProp::AddHitInfoReplace(const sHIT_INFO& kInfo)
{
    if (IsSkillHit(kInfo.nType)) {
        for (auto it = m_kInfos.begin(); it != m_kInfos.end();) {
            if ((*it)->nInfoType != INFO_HIT) {
                ++it;
                continue;
            }
            SetChainState(static_cast<sHIT_INFO*>(*it)->pLinkedEffects, 2);
            RecycleInfo(*it);
            it = m_kInfos.erase(it);
        }
    }
    AddHitInfo(kInfo);
}

CsC_AttackProp::sDAMAGE_INFO* CsC_AttackProp::AddDamageInfo(const sDAMAGE_INFO& kInfo)
{
    sDAMAGE_INFO* pCopy = DamageFreeList().Take();
    *pCopy = kInfo;
    pCopy->nInfoType = INFO_DAMAGE;
    m_kInfos.push_back(pCopy);
    return pCopy;
}

void CsC_AttackProp::AddDieInfo()
{
    // A recycled record is cleared first: no delay or attacker of an earlier use survives, so the
    // death rule is tried at the next Update.
    sDAMAGE_INFO* pDie = DamageFreeList().Take();
    *pDie = sDAMAGE_INFO{};
    pDie->nCode = DMG_DIE;
    // State 1 skips the wait for a start tick, and the cleared delay leaves nothing to count down.
    pDie->nState = 1;
    m_kInfos.push_back(pDie);
}

void CsC_AttackProp::AddEventInfo(int32_t nKind, int32_t nValue0, int32_t nValue1, int32_t nValue2, int32_t nValue3)
{
    sEVENT_INFO* pEvent = EventFreeList().Take();
    *pEvent = sEVENT_INFO{};
    pEvent->nKind = nKind;
    pEvent->anValue[0] = nValue0;
    pEvent->anValue[1] = nValue1;
    pEvent->anValue[2] = nValue2;
    pEvent->anValue[3] = nValue3;
    m_kInfos.push_back(pEvent);
}

// Drops hits of every type but leaves their effect chains in the state they had, unlike
// CancelSkillHits.
void CsC_AttackProp::RemoveHitInfos()
{
    for (auto it = m_kInfos.begin(); it != m_kInfos.end();) {
        if ((*it)->nInfoType == INFO_HIT) {
            RecycleInfo(*it);
            it = m_kInfos.erase(it);
        } else {
            ++it;
        }
    }
}

// Plain hits stay queued; for skill hits the chain state must be set before the record is
// recycled, since the record holds the link to the chain.
void CsC_AttackProp::CancelSkillHits()
{
    for (auto it = m_kInfos.begin(); it != m_kInfos.end();) {
        if ((*it)->nInfoType == INFO_HIT && IsSkillHit(static_cast<sHIT_INFO*>(*it)->nType)) {
            SetChainState(static_cast<sHIT_INFO*>(*it)->pLinkedEffects, 2);
            RecycleInfo(*it);
            it = m_kInfos.erase(it);
        } else {
            ++it;
        }
    }
}

bool CsC_AttackProp::HasSkillHit() const
{
    return std::any_of(m_kInfos.begin(), m_kInfos.end(), [](const sINFO* pInfo) {
        return pInfo->nInfoType == INFO_HIT && IsSkillHit(static_cast<const sHIT_INFO*>(pInfo)->nType);
    });
}

// Looks for code 106, DMG_BUFF, alone; a queue full of other damage answers false.
bool CsC_AttackProp::HasDamageCode() const
{
    return std::any_of(m_kInfos.begin(), m_kInfos.end(), [](const sINFO* pInfo) {
        return pInfo->nInfoType == INFO_DAMAGE && static_cast<const sDAMAGE_INFO*>(pInfo)->nCode == DMG_BUFF;
    });
}

void CsC_AttackProp::ClearDamageDeltas()
{
    // Only damage records carry stat changes; an event record is shorter and has none to clear.
    for (sINFO* pInfo : m_kInfos) {
        if (pInfo->nInfoType != INFO_DAMAGE)
            continue;
        sDAMAGE_INFO* pDamage = static_cast<sDAMAGE_INFO*>(pInfo);
        // Limited to code 100. The record stays queued with its damage value and only its four
        // stat changes become zero.
        if (pDamage->nCode == DMG_HIT)
            std::fill(std::begin(pDamage->anStat), std::end(pDamage->anStat), 0);
    }
}

CsC_AttackProp* CsC_GetAttackProp(const CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // Slot 3 only ever holds an attack property.
    return static_cast<CsC_AttackProp*>(pObject->GetProp(CsC_Property::ATTACK));
}

// The caller fills nObjectKind beforehand, as the pick depends on it; the other fields are written
// here. A null object leaves the whole structure as it was.
void CsC_ChooseAttackAni(sATTACK_ANI& kAttack, CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return;
    kAttack.bAttackType2 = pObject->IsAttackType2() ? 1 : 0;
    CsC_Property* pAni = pObject->GetProp(CsC_Property::ANIMATION);
    CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
    // Stands in when the object has no player yet, so that an attack id is still picked. There is
    // no table then, the length counts as 0 and the speed becomes 1.
    CsC_SequencePlayer kNoPlayer;
    kAttack.nAniID = (pPlayer != nullptr ? pPlayer : &kNoPlayer)->PickAttackAni(kAttack.nObjectKind);

    CsC_LoadSequence* pTable = pPlayer != nullptr ? pPlayer->GetTable() : nullptr;
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = pTable != nullptr ? pTable->GetSequenceInfo(kAttack.nAniID) : nullptr;
    const float fEnd = pInfo != nullptr ? pInfo->fEndTime : 0.0f;
    // A 1.5 s animation with a 1.0 s interval gets speed 1.5 / 0.99, about 1.52, and lasts 0.99 s.
    // One of 0.8 s already fits and gets about 1.01, so short animations are not stretched to fill
    // the interval.
    const float fShortest = std::min(fEnd, pObject->GetAttackSpeedSec());
    // Without a length or an attack interval there is nothing to fit the animation into.
    kAttack.fSpeed = fShortest > 0.0f ? fEnd / (fShortest * 0.99f) : 1.0f;
}

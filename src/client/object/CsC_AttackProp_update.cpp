// The attack property's playback: each frame the queue is walked from the oldest record, and each record
// is played when the owner's animation allows it.
#include "client/object/CsC_AttackProp.h"

#include "client/shell/ClientTick.h"
#include "client/table/CsBuffMng.h"
#include "client/ui/IWorldView.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

namespace {

// Update passes the queued hit, damage and event records to PlayHit, PlayDamage and PlayEvent, and
// their result decides what happens to the record: true takes it out of the queue and recycles it,
// false leaves it for a later frame. Waiting is therefore done by returning false, and progress
// such as a damage record's state and remaining delay is kept in the record itself. PlayHit leaves
// the linked effects and the hit target in the property, where later hits find them. The handlers
// use m_pOwner unchecked and rely on Update's tests before and during the walk.
constexpr int32_t kAniAttack1 = 901301;
constexpr int32_t kAniAttack2 = 901302;
constexpr int32_t kNoAni = -1;
constexpr int32_t kFollowUpTargets = 4;

// The third 32-bit word of a record, which the event hold rule compares.
int32_t ThirdWord(const CsC_AttackProp::sINFO* pInfo)
{
    // Records of different kinds are compared by this one number, so its meaning depends on the
    // kind: an animation ID, a damage value or an event's first value.
    switch (pInfo->nInfoType) {
    case CsC_AttackProp::INFO_HIT:
        return static_cast<const CsC_AttackProp::sHIT_INFO*>(pInfo)->nAniID;
    case CsC_AttackProp::INFO_DAMAGE:
        return static_cast<const CsC_AttackProp::sDAMAGE_INFO*>(pInfo)->nValue1;
    default:
        return static_cast<const CsC_AttackProp::sEVENT_INFO*>(pInfo)->anValue[0];
    }
}

// Whether the playing animation has hit events and the last of them has fired.
bool HitEventsFired(const CsC_SequencePlayer* pPlayer)
{
    if (pPlayer == nullptr || pPlayer->GetHitCount() <= 0 || pPlayer->GetHitEvents() == nullptr ||
        pPlayer->GetHitEvents()->empty())
        return false;
    // The cursor has to be greater than the last entry: with 5 as the last hit event, cursor 5
    // still gives false and cursor 6 gives true.
    return pPlayer->GetHitEvents()->back() < pPlayer->GetEventCursor();
}

} // namespace

CsC_Property* CsC_AttackProp::AniProp() const
{
    return m_pOwner != nullptr ? m_pOwner->GetProp(ANIMATION) : nullptr;
}

void CsC_AttackProp::Update(float fDeltaTime)
{
    if (m_pOwner == nullptr)
        return;
    // One tick serves the whole walk, so events played in the same frame are measured against the
    // same moment.
    const uint32_t dwNow = GetClientTick();
    // The owner's reactions may change the queue; walk a copy and skip what is gone.
    const std::vector<sINFO*> kWalk(m_kInfos.begin(), m_kInfos.end());
    for (sINFO* pInfo : kWalk) {
        if (std::find(m_kInfos.begin(), m_kInfos.end(), pInfo) == m_kInfos.end())
            continue;
        bool bPlayed = false;
        switch (pInfo->nInfoType) {
        case INFO_HIT:
            bPlayed = PlayHit(*static_cast<sHIT_INFO*>(pInfo));
            break;
        case INFO_DAMAGE:
            bPlayed = PlayDamage(*static_cast<sDAMAGE_INFO*>(pInfo), fDeltaTime);
            break;
        default:
            bPlayed = PlayEvent(*static_cast<sEVENT_INFO*>(pInfo), dwNow);
            break;
        }
        // The reaction may already have taken the record out, so it is looked up again; otherwise
        // it would be recycled twice.
        if (bPlayed && std::find(m_kInfos.begin(), m_kInfos.end(), pInfo) != m_kInfos.end()) {
            m_kInfos.remove(pInfo);
            RecycleInfo(pInfo);
        }
        // A reaction can also detach the owner, and the next handler would then dereference null.
        if (m_pOwner == nullptr)
            return;
    }
}

bool CsC_AttackProp::PlayHit(sHIT_INFO& kHit)
{
    // HIT_SKILL waits for IsFreeAni and the ordinary types wait for CanHitReact; without an
    // animation property both play at once. HIT_SKILL_HELD never becomes ready: it sets its own
    // effect chain to 1 and is done, without animation, locks or target.
    CsC_Property* pAni = AniProp();
    bool bReady = false;
    if (kHit.nType == HIT_SKILL) {
        bReady = pAni == nullptr || pAni->IsFreeAni();
    } else if (kHit.nType != HIT_SKILL_HELD) {
        bReady = pAni == nullptr || pAni->CanHitReact();
        // Stored before the readiness test, so the chain is remembered even while this hit still
        // waits. A later HIT_SKILL acts on it.
        m_pLinkedEffects = kHit.pLinkedEffects;
    }

    if (!bReady) {
        if (kHit.nType == HIT_SKILL_HELD && kHit.pLinkedEffects != nullptr) {
            SetChainState(kHit.pLinkedEffects, 1);
            return true;
        }
        return false;
    }

    // A skill that cuts off one of the two attack animations before its last hit event sets the
    // remembered chain to 2. The test must come before SetAnimation, after which the ID and the
    // player describe the new animation.
    if (kHit.nType == HIT_SKILL && pAni != nullptr &&
        (pAni->GetAniID() == kAniAttack1 || pAni->GetAniID() == kAniAttack2) && !HitEventsFired(pAni->GetPlayer()))
        SetChainState(m_pLinkedEffects, 2);
    if (kHit.pLinkedEffects != nullptr)
        SetChainState(kHit.pLinkedEffects, 1);

    // Lock 1 is open while the animation is set, then locks 0 and 1 are both closed. Lock 2, the
    // one that stops turning, is not touched.
    m_pOwner->SetControlLock(1, 0);
    if (pAni != nullptr && kHit.nAniID != kNoAni)
        pAni->SetAnimation(kHit.nAniID, kHit.nType == HIT_CRITICAL ? 1 : 0, kHit.fSpeed);
    // A follow-up value other than -1 keeps the target of the previous hit.
    if (kHit.nFollowUp == -1)
        m_kHitTarget = kHit.kHitTarget;
    m_pOwner->SetControlLock(0, 1);
    m_pOwner->SetControlLock(1, 1);
    if (kHit.nTurn == 1)
        m_pOwner->SetDestRotTowardPos(kHit.fX, kHit.fY, kHit.fZ);

    CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
    if (pPlayer != nullptr) {
        CsC_SequencePlayer::sPLAY_STATE& kState = pPlayer->PlayState();
        // The integer slots carry the raw bits of the floats, so a reader must cast them back the
        // same way: 1.0f is stored as 1065353216.
        kState.anValue[0] = std::bit_cast<int32_t>(kHit.fProjectileSpeed);
        kState.anValue[1] = std::bit_cast<int32_t>(kHit.fProjectileAccel);
        kState.anValue[2] = kHit.bProjectile;
        kState.anValue[3] = kHit.nType;
        kState.anValue[4] = kHit.nAttackEffect;
        kState.fRate = pAni->GetAniSpeed();
        // A follow-up of -1 gives 0 targets, while 0 or 3 both give 4.
        kState.anExtra[0] = kHit.nFollowUp < 0 ? 0 : kFollowUpTargets;
        kState.anExtra[1] = kHit.nLastPlay;
    }
    return true;
}

bool CsC_AttackProp::PlayDamage(sDAMAGE_INFO& kDamage, float fDeltaTime)
{
    CsC_Property* pAni = AniProp();
    switch (kDamage.nState) {
    case 0:
        // The tick must be past the start, not equal to it: with start 1000, tick 1000 waits and
        // tick 1001 moves to state 1. The delay then begins to count on the next Update, because
        // this call still returns false.
        if (kDamage.dwStartTick < GetClientTick())
            kDamage.nState = 1;
        return false;
    case 1:
        break;
    // State 2 skips the delay and the display: hits and blocks just change the stats, and a death
    // still has to pass TryDie.
    case 2:
        switch (kDamage.nCode) {
        case DMG_HIT:
        case DMG_BLOCK:
        case DMG_HIT_QUIET:
            ApplyStatChanges(kDamage);
            return true;
        case DMG_MISS:
            return true;
        case DMG_DIE:
            return TryDie();
        default:
            return false;
        }
    default:
        return false;
    }

    // The remainder stays in the record: a delay of 0.05 with frames of 0.02 leaves 0.03, then
    // 0.01, and plays in the third frame. A death refused by TryDie comes back here with the delay
    // already used up and is tried again.
    kDamage.fDelay -= fDeltaTime;
    if (kDamage.fDelay > 0.0f)
        return false;

    // Misses, DMG_BUFF and deaths finish inside this switch, so they show no number and change no
    // stats.
    switch (kDamage.nCode) {
    case DMG_MISS:
        AddOwnTableEffect("System\\Miss.nif");
        PlayAni(pAni != nullptr ? pAni->GetStrongHitAniID() : kNoAni, 1.0f);
        return true;
    case DMG_BUFF:
        // The buff codes read dwStartTick as a buff ID, not as a time.
        AddBuffEffect(kDamage.dwStartTick);
        PlayAni(pAni != nullptr ? pAni->GetHitAniID() : kNoAni, 1.0f);
        TurnTowardAttacker(kDamage);
        return true;
    case DMG_DIE:
        return TryDie();
    case DMG_HIT:
    case DMG_BLOCK:
    case DMG_KNOCKBACK:
    case DMG_HIT_FROM:
    case DMG_BUFF_HIT:
    case DMG_HIT_QUIET:
        break;
    default:
        return false;
    }

    ShowDamage(kDamage);
    ApplyStatChanges(kDamage);
    switch (kDamage.nCode) {
    case DMG_HIT:
        PlayAni(pAni != nullptr ? pAni->GetHitAniID() : kNoAni, 1.0f);
        break;
    case DMG_BLOCK:
        AddOwnTableEffect("System\\Block.nif");
        PlayAni(pAni != nullptr ? pAni->GetKnockBackAniID() : kNoAni, 1.0f);
        break;
    case DMG_KNOCKBACK: {
        NiPoint3 kPoint;
        m_pOwner->KnockBack(kPoint, kDamage.fSourceX, kDamage.fSourceY);
        break;
    }
    case DMG_HIT_FROM:
        TurnTowardAttacker(kDamage);
        AddBuffEffect(kDamage.dwStartTick);
        PlayAni(pAni != nullptr ? pAni->GetHitAniID() : kNoAni, 1.0f);
        break;
    case DMG_BUFF_HIT:
        AddBuffEffect(kDamage.dwStartTick);
        break;
    // DMG_HIT_QUIET ends here: number and stats, but no animation.
    default:
        break;
    }
    return true;
}

bool CsC_AttackProp::TryDie()
{
    // Death waits until no other damage is queued, so that its numbers and stat changes come
    // first. Death records are left out of the test because the one being played is still in the
    // queue and would block itself.
    for (const sINFO* pInfo : m_kInfos)
        if (pInfo->nInfoType == INFO_DAMAGE && static_cast<const sDAMAGE_INFO*>(pInfo)->nCode != DMG_DIE)
            return false;
    CsC_Property* pAni = AniProp();
    if (pAni != nullptr && !pAni->CanHitReactEx())
        return false;
    m_pOwner->SetControlLock(1, 0);
    m_kHitTarget.Clear();
    m_pOwner->SetDieStat();
    m_pOwner->SetAllControlLocks(1);
    return true;
}

void CsC_AttackProp::ShowDamage(const sDAMAGE_INFO& kDamage)
{
    // Damage is stored as a negative number and the division truncates toward zero: -100 passes 5
    // to the absorb effect and is displayed as 100, while -19 passes 0.
    if (kDamage.nExtra != 0)
        m_pOwner->SpawnAbsorbEffect(kDamage.nExtra, kDamage.kAttacker.Get(), kDamage.nDamage / -20);
    if (kDamage.nDamage != 0) {
        const NiPoint3& kPos = m_pOwner->GetPos();
        UI::GetWorldView().ShowDamageNumber(kDamage.nValue1, kDamage.nValue2, -kDamage.nDamage, kPos.x, kPos.y,
                                                 kPos.z + m_pOwner->GetToolHeight() - 100.0f,
                                                 kDamage.fAngle);
    }
}

void CsC_AttackProp::ApplyStatChanges(const sDAMAGE_INFO& kDamage)
{
    // Without a stat block the changes are dropped, yet the caller still counts the record as
    // played.
    CsC_AvObject::sBASE_STAT* pStat = m_pOwner->GetBaseStat();
    if (pStat == nullptr)
        return;
    if (kDamage.anStat[0] != 0)
        pStat->AddHP(kDamage.anStat[0]);
    if (kDamage.anStat[1] != 0)
        pStat->AddKV(kDamage.anStat[1]);
    if (kDamage.anStat[2] != 0)
        pStat->AddMaxHP(kDamage.anStat[2]);
    if (kDamage.anStat[3] != 0)
        pStat->AddMaxKV(kDamage.anStat[3]);
}

void CsC_AttackProp::AddBuffEffect(uint32_t nBuffID)
{
    // The ID is in the low 16 bits: 0x20005 looks up buff 5.
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(nBuffID & 0xFFFF) : nullptr;
    if (pBuff == nullptr || pBuff->szEffect[0] == '\0')
        return;
    char szName[160];
    // The precision stops the read at the end of szEffect, even if the name fills it without a
    // terminating zero.
    std::snprintf(szName, sizeof(szName), "System\\Buff\\%.*s.nif", static_cast<int>(sizeof(pBuff->szEffect)),
                  pBuff->szEffect);
    AddOwnTableEffect(szName);
}

void CsC_AttackProp::TurnTowardAttacker(const sDAMAGE_INFO& kDamage)
{
    CsC_AvObject* pAttacker = kDamage.kAttacker.Get();
    if (pAttacker != nullptr)
        m_pOwner->SetDestRotToward(pAttacker);
}

void CsC_AttackProp::PlayAni(int32_t nAniID, float fSpeed)
{
    if (nAniID != kNoAni)
        m_pOwner->SetAnimation(nAniID, fSpeed);
}

void CsC_AttackProp::AddOwnTableEffect(const char* szName)
{
    CsC_Property* pEffects = m_pOwner->GetProp(EFFECT);
    if (pEffects != nullptr)
        pEffects->AddTableEffect(szName);
}

bool CsC_AttackProp::PlayEvent(sEVENT_INFO& kEvent, uint32_t dwNow)
{
    CsC_Property* pEffects = m_pOwner->GetProp(EFFECT);
    if (pEffects != nullptr && pEffects->HoldsEvents() && kEvent.nKind == 2) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        const bool bLate = dwNow - m_dwLastEventTick > kEventHoldMs;
        // A smaller value anywhere in the queue goes first: with 5 and 7 waiting, 7 is held until
        // 5 has gone. The event's own record does not block it, since the comparison is strict.
        const bool bEarlierQueued = std::any_of(m_kInfos.begin(), m_kInfos.end(), [&](const sINFO* pInfo) {
            return ThirdWord(pInfo) < kEvent.anValue[0];
        });
        if (!bLate || bEarlierQueued)
            return false;
    }
    CsC_Property* pAni = AniProp();
    if (pAni != nullptr && !pAni->IsFreeAni())
        return false;

    CsC_AvObject::sEVENT_MESSAGE kMessage;
    kMessage.nValue = INFO_EVENT;
    kMessage.nKind = kEvent.nKind;
    std::copy(std::begin(kEvent.anValue), std::end(kEvent.anValue), kMessage.anValue);
    m_pOwner->OnEventMessage(kMessage);
    // Just kind 2 restarts the hold time, so a second such event in the same walk measures 0 ms
    // and waits if the effect property holds events.
    if (kEvent.nKind == 2)
        m_dwLastEventTick = dwNow;
    return true;
}

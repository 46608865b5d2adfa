// The hit-result routines: one combat result (its attacker side, its target side and the last flag)
// becomes timed hit parts on the target's attack property, a hit on the attacker's, a battle-log line
// while that window is shown and a damage tally.
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/HitShares.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IWindows.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

using net::IGameCharacter;
using net::sATTACK_INFO;
using net::sTARGET_INFO;

// Spreads one combat result over the attack animation's hit events. SetAttackInfo looks up both
// objects, works out when each event lands, queues one damage part per event on the target and
// then gives the attacker a hit that points to the last part. It also writes the ranged flag,
// animation and speed back into the attack record, which the battle log sends on afterwards.
// Damage over time and single hits skip the timing: both go through AddSinglePart, which adds one
// part with no delay and posts its tally.
constexpr int32_t kMaxAttackEvents = 16;
constexpr int32_t kMapMonsterStandsStill = 4;
constexpr float kMissEarlier = 0.3f;  // a miss lands this much before the projectile
constexpr float kDeadlineScale = 2000.0f; // the deadline tick: milliseconds per second of hit time, doubled
constexpr int32_t kTurnRange = 70;    // degrees of the random turn of a hit part
constexpr int32_t kDotTurnRange = 700;
constexpr int32_t kNoAttributeEffect = -1;
constexpr int32_t kNoMultiTarget = -1;
using net::hit::IsFastPlay;

bool IsLoaded(IGameCharacter* pObject) { return pObject != nullptr && pObject->IsLoaded(); }

// A null object yields the origin, which is what AddSinglePart passes as the source when there is
// no attacker.
void GroundPosition(IGameCharacter* pObject, float& fX, float& fY)
{
    fX = 0.0f;
    fY = 0.0f;
    if (pObject != nullptr)
        pObject->GetPosition(fX, fY);
}

// Who beats whom among the first attributes (26 is none).
bool Beats(uint32_t nMine, uint32_t nTheirs)
{
    struct sRING
    {
        uint32_t nFirst;
        uint32_t nCount;
    };
    // Three closed rings: 16 to 18, 19 to 21 and 22 to 25. An attribute outside them, such as 26,
    // beats nothing.
    static constexpr sRING kRings[] = {{16, 3}, {19, 3}, {22, 4}};
    for (const sRING& kRing : kRings) {
        if (nMine < kRing.nFirst || nMine >= kRing.nFirst + kRing.nCount)
            continue;
        // Each attribute beats the next in its ring and the last wraps to the first: 16 beats 17,
        // and 18 gives 16 + (2 + 1) % 3 = 16.
        const uint32_t nBeaten = kRing.nFirst + (nMine - kRing.nFirst + 1) % kRing.nCount;
        return nTheirs == nBeaten;
    }
    return false;
}

// The order and width of these writes are the event's format, so whoever reads GE_BATTLE_LOG must
// take the fields in the same sequence.
void WriteAttack(ContentsStream& kStream, const sATTACK_INFO& kAttack)
{
    kStream.WriteShort(kAttack.nAttacker);
    kStream.WriteInt(kAttack.nKind);
    kStream.WriteInt(kAttack.nSkill);
    kStream.WriteByte(kAttack.bRanged);
    kStream.WriteInt(kAttack.nAnimation);
    // The float's bits are stored unchanged in an integer, so the reader must cast the bits back
    // and not convert the number: 1.0 is written as 0x3F800000.
    kStream.WriteInt(std::bit_cast<int32_t>(kAttack.fSpeed));
    kStream.WriteInt(kAttack.nExtra);
    kStream.WriteInt(kAttack.nItemSkill);
}

void WriteTarget(ContentsStream& kStream, const sTARGET_INFO& kTarget)
{
    kStream.WriteShort(kTarget.nTarget);
    kStream.WriteInt(kTarget.nKind);
    kStream.WriteInt(kTarget.nCritical);
    for (int32_t nValue : kTarget.aValues)
        kStream.WriteInt(nValue);
}

} // namespace

namespace net {

// The hit's attribute effect by the settings' hit-effect option: 0 none (-1), 1 plain (0), 2 the
// attacker's attribute when it beats the target's. Options above 2 are taken as 0.
int32_t AttributeEffectOf(IGameCharacter& kAttacker, IGameCharacter& kTarget)
{
    // Without loaded settings the option counts as 0, so no effect is shown.
    const uint32_t nOption = g_pResist != nullptr ? g_pResist->m_Global.nHitEffects : 0;
    if (nOption == 1)
        return 0;
    if (nOption != 2)
        return kNoAttributeEffect;
    const uint32_t nMine = kAttacker.GetAttribute();
    // An attribute that does not win falls back to the plain effect, not to none: 16 against 17
    // returns 16, 16 against 18 returns 0.
    return Beats(nMine, kTarget.GetAttribute()) ? static_cast<int32_t>(nMine) : 0;
}

// The amount is logged without its sign. A negative nLast leaves the final byte out, so the
// stream's length tells a reader whether the flag is there. The callers here check
// IsBattleLogShown first; this function does not.
void PostBattleLog(const sATTACK_INFO& kAttack, const sTARGET_INFO& kTarget, int32_t nTime, int32_t nAmount,
                   int32_t nLast)
{
    ContentsStream kStream;
    WriteAttack(kStream, kAttack);
    WriteTarget(kStream, kTarget);
    kStream.WriteInt(nTime);
    kStream.WriteInt(std::abs(nAmount));
    if (nLast >= 0)
        kStream.WriteByte(static_cast<uint8_t>(nLast));
    FireGameEvent(GE_BATTLE_LOG, &kStream);
}

void PostDamageTally(uint16_t nAttacker, uint16_t nTarget, int32_t nAmount)
{
    sDAMAGE_TALLY kTally{nAttacker, nTarget, nAmount};
    FireGameEvent(GE_DAMAGE_TALLY, &kTally);
}

bool IsBattleLogShown() { return GetWindows().IsShowWindow(WT_CHAT_BATTLE_LOG); }

} // namespace net

// Does nothing unless both objects are found and loaded. kAttack is changed on the way, so the
// caller sees the new animation and speed.
void cCliGame::SetAttackInfo(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget, bool bLast)
{
    IGameCharacter* pAttacker = net::FindObject(kAttack.nAttacker);
    IGameCharacter* pTarget = net::FindObject(kTarget.nTarget);
    if (!IsLoaded(pAttacker) || !IsLoaded(pTarget))
        return;
    pAttacker->ResetPath();
    kAttack.bRanged = pAttacker->IsRangedAttacker() ? 1 : 0;
    const uint32_t nAniID = pAttacker->GetAttackAnimation(kAttack.nKind);
    kAttack.nAnimation = static_cast<int32_t>(nAniID);
    kAttack.fSpeed = net::hit::SpeedToFit(pAttacker->GetSequenceLength(nAniID), pAttacker->GetAttackInterval());

    float aTimes[kMaxAttackEvents] = {};
    const int32_t nReported = pAttacker->GetAttackEvents(nAniID, aTimes, kMaxAttackEvents);
    if (nReported <= 0) {
        net::DeveloperLine(L"공격이벤트가 안들어가 있어요 ID = %d", kAttack.nAnimation);
        return; // nothing to split the result over
    }
    // aTimes holds 16 entries, so 20 reported events are cut to 16 before the number bounds the
    // loops.
    const int32_t nCount = std::min(nReported, kMaxAttackEvents);

    const bool bFast = IsFastPlay();
    float fAttackerX = 0.0f, fAttackerY = 0.0f, fTargetX = 0.0f, fTargetY = 0.0f;
    GroundPosition(pAttacker, fAttackerX, fAttackerY);
    GroundPosition(pTarget, fTargetX, fTargetY);
    const float fDX = fTargetX - fAttackerX;
    const float fDY = fTargetY - fAttackerY;
    // Stays zero for a melee attack, whose parts land at the animation's own times.
    float fTravel = 0.0f;
    if (kAttack.bRanged != 0)
        fTravel = net::hit::TravelTime(std::sqrt(fDX * fDX + fDY * fDY), net::hit::ProjectileSpeed(bFast),
                                       net::hit::ProjectileAccel(bFast));
    for (int32_t i = 0; i < nCount; ++i) {
        // Event times shrink with the playback speed, then the flight is added: 0.5 s at speed 2
        // with 0.25 s of flight lands at 0.5 s. A ranged miss moves that to 0.2 s, and never below
        // zero.
        aTimes[i] = aTimes[i] / kAttack.fSpeed + fTravel;
        if (kAttack.bRanged != 0 && kTarget.nKind == net::HIT_MISS)
            aTimes[i] = std::max(0.0f, aTimes[i] - kMissEarlier);
    }
    const float fBase = net::hit::BaseAngle(fDX, fDY);
    const std::vector<net::hit::Parts> kParts = net::hit::SplitValues(net::hit::SPLIT_ATTACK, kTarget.aValues, nCount);

    const int32_t nMonster = pAttacker->GetKind() == IGameCharacter::KIND_MONSTER ? 1 : 0;
    const uint32_t nNow = GetClientTick();
    void* pLast = nullptr;
    int32_t nTotal = 0;
    for (int32_t i = 0; i < nCount; ++i) {
        // Only the last part carries the critical value; of three parts, the first two get 0. A
        // critical part is also not turned.
        const int32_t nCritical = i == nCount - 1 ? kTarget.nCritical : 0;
        const float fAngle = nCritical != 0 ? 0.0f : fBase + net::hit::RandomTurn(kTurnRange);
        int32_t aValues[5];
        // The local array takes five values, so a part must not hold more.
        std::copy(kParts[static_cast<size_t>(i)].begin(), kParts[static_cast<size_t>(i)].end(), aValues);
        // A part due in 0.5 s gets a deadline 1000 ms from now, twice its delay.
        const uint32_t nDeadline = nNow + static_cast<uint32_t>(kDeadlineScale * aTimes[i]);
        // Each part receives the pointer returned for the one before, null for the first, so the
        // parts form a chain. The final pointer goes to AddHitInfo below.
        pLast = pTarget->AddDamageInfo(kTarget.nKind, nCritical, nMonster, aTimes[i], fAngle, aValues, 0, nDeadline,
                                       pLast, fAttackerX, fAttackerY, bFast ? 1 : 0, pAttacker);
        nTotal += aValues[0];
    }

    net::IGameWorld& kWorld = net::GetGameWorld();
    // When the user's own partner is hit and nothing is targeted, the attacker becomes the target;
    // an existing choice is kept.
    if (pTarget->GetKind() == IGameCharacter::KIND_PELKO_USER && kWorld.GetTarget() == nullptr)
        kWorld.SetTarget(pAttacker, true);
    // One line covers the whole attack: the time of its last part, sent as float bits, and the sum
    // of the parts' first values.
    if (net::IsBattleLogShown())
        net::PostBattleLog(kAttack, kTarget, std::bit_cast<int32_t>(aTimes[nCount - 1]), nTotal, bLast ? 1 : 0);

    // Runs before AddHitInfo, so the hit added below is not among those dropped.
    if (bLast)
        pAttacker->DropQueuedHits();
    const int32_t nMapMonster =
        kWorld.GetMapMonsterKind(pAttacker->GetTypeKey() >> 15) == kMapMonsterStandsStill ? 0 : 1;
    float aTarget[3] = {};
    pTarget->GetWorldPosition(aTarget[0], aTarget[1], aTarget[2]);
    const float fScale = net::hit::ProjectileScale();
    pAttacker->AddHitInfo(kAttack.nKind, nAniID, kAttack.fSpeed, pLast, nMapMonster, aTarget, pTarget,
                          net::hit::ProjectileSpeed(false) * fScale, net::hit::ProjectileAccel(false) * fScale,
                          kAttack.bRanged, net::AttributeEffectOf(*pAttacker, *pTarget), kNoMultiTarget, kAttack.nExtra);
}

namespace {

// One part at once on the target (an absent or not loaded attacker passes as none), turned at random
// within nTurnRange degrees (0: straight), its battle-log line (nLast below 0: none) and its tally.
void AddSinglePart(const sATTACK_INFO& kAttack, const sTARGET_INFO& kTarget, int32_t nTurnRange, uint32_t nTick,
                   int32_t nLast)
{
    IGameCharacter* pTarget = net::FindObject(kTarget.nTarget);
    if (!IsLoaded(pTarget))
        return;
    // A missing attacker does not cancel the damage; the part is added with a null attacker and
    // the origin as its source.
    IGameCharacter* pAttacker = net::FindObject(kAttack.nAttacker);
    if (!IsLoaded(pAttacker))
        pAttacker = nullptr;
    float fSourceX = 0.0f, fSourceY = 0.0f;
    GroundPosition(pAttacker, fSourceX, fSourceY);
    // Judged by the target, because the attacker may be null here.
    const int32_t nNotMonster = pTarget->GetKind() != IGameCharacter::KIND_MONSTER ? 1 : 0;
    const float fAngle = nTurnRange > 0 ? net::hit::RandomTurn(nTurnRange) : 0.0f;
    pTarget->AddDamageInfo(kTarget.nKind, kTarget.nCritical, nNotMonster, 0.0f, fAngle, kTarget.aValues, 1, nTick,
                           nullptr, fSourceX, fSourceY, IsFastPlay() ? 1 : 0, pAttacker);
    if (net::IsBattleLogShown())
        net::PostBattleLog(kAttack, kTarget, 0, kTarget.aValues[0], nLast);
    // Posted whether or not the battle-log window is shown.
    net::PostDamageTally(kAttack.nAttacker, kTarget.nTarget, kTarget.aValues[0]);
}

} // namespace

// The buff code travels in the tick argument, where SetAttackInfo passes a deadline, and the part
// may turn within the wide range of 700.
void cCliGame::SetDotInfo(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget, uint32_t nBuffCode, bool bLast)
{
    AddSinglePart(kAttack, kTarget, kDotTurnRange, nBuffCode, bLast ? 1 : 0);
}

// No turn and a zero tick; the -1 leaves the last flag out of the log line.
void cCliGame::SetHitInfoSingle(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget)
{
    AddSinglePart(kAttack, kTarget, 0, 0, -1);
}

void cCliGame::SetDieInfo(net::IGameCharacter& kObject)
{
    kObject.AddDieEvent();
    kObject.SetDieMark(true);
}

// Raid boss casts: a skill by its cast type (16010) on the boss, at its targets or at ground points on
// timed dummies, and the chain lightning that links target to target (16027).
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/HitShares.h"
#include "client/network/MonsterSkills.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/CsMonsterMng_records.h"

#include <cmath>

namespace {

using net::IGameCharacter;

constexpr uint32_t kCastEffectFlags = 4113;
constexpr uint32_t kPointEffectFlags = 4097;
// This margin keeps the aim object alive while the projectile lands and its hit is handled.
// Without it the dummy would end at the same moment the projectile is due.
constexpr float kDummyExtraLife = 5.0f; // a point's dummy outlives its projectile by this much
// Bytes of one uint16 object id, and below it of one point, which is two int32 coordinates.
// CountFits multiplies them by the count, so they must match what the loops read.
constexpr int kTargetIdSize = 2;
constexpr int kPointSize = 8;
// Passed as the entry index, this makes AddCastHit use the ordinary hit queue. Indexes from
// AddMultiTarget choose the multi-target queue.
constexpr int32_t kNoMultiTarget = -1;
// The chain's link file sits with the other raid effects.
constexpr char kChainLink[] = "system\\Raid_Skill\\Chain_Lightning.nif";
constexpr float kChainWidth = 0.35f;
constexpr float kChainLifetime = 3.0f;
constexpr char kChainHit[] = "System\\Raid_Skill\\Lightning_dmg_loop.nif";
constexpr uint32_t kChainHitFlags = 69649;
constexpr float kChainHitScale = 0.5f;
constexpr uint16_t kChainSubKind = 1;

// Values of the skill record's nCol32. A value outside this list, such as 3, reaches the default
// case of the switch and casts nothing.
enum eCAST_TYPE : int32_t {
    CAST_ON_BOSS = 0,
    CAST_AT_TARGETS = 1,
    CAST_AT_POINTS = 2,
    CAST_AT_MULTI_POINTS = 4,
};

// What every hit of one cast shares.
struct sCAST
{
    // Borrowed from the skill table, not owned. CastOf sets it from a reference, so AddNamedEffect
    // reads it without a null check.
    const CsMonsterMng::sSKILL* pSkill = nullptr;
    uint32_t nSkill = 0;
    uint32_t nAniID = 0;
    bool bRanged = false;
    float fScale = 1.0f;    // of the named effect
    float fLifetime = 0.0f; // of the named effect, seconds
    // Start speed and acceleration are already multiplied by the projectile scale. The travel time
    // and the queued hit both use these values, so they must not be scaled again.
    float fStartSpeed = 0.0f;
    float fAccel = 0.0f;
};

// Gathers the table values once, so that the effects, hits and dummy lifetimes of one cast agree.
// The monster is needed only to tell whether the skill's animation is a ranged one.
sCAST CastOf(IGameCharacter& kMonster, const CsMonsterMng::sSKILL& kSkill, uint32_t nSkill)
{
    sCAST kCast;
    kCast.pSkill = &kSkill;
    kCast.nSkill = nSkill;
    kCast.nAniID = static_cast<uint32_t>(kSkill.nCol21);
    kCast.bRanged = kMonster.IsRangedAnimation(kCast.nAniID);
    kCast.fScale = net::TermsScaleOf(kSkill);
    // The table holds milliseconds: 2500 becomes 2.5 seconds.
    kCast.fLifetime = kSkill.fCol33 * 0.001f;
    kCast.fStartSpeed = static_cast<float>(kSkill.nCol23) * net::hit::ProjectileScale();
    kCast.fAccel = static_cast<float>(kSkill.nCol24) * net::hit::ProjectileScale();
    return kCast;
}

// The skill's named effect on an object under the skill's key; nothing for an empty name.
void AddNamedEffect(IGameCharacter& kObject, const sCAST& kCast, uint32_t nFlags)
{
    if (kCast.pSkill->szCol34[0] != '\0')
        kObject.AddKeyedEffect(kCast.pSkill->szCol34, kCast.nSkill, nFlags, kCast.fLifetime, kCast.fScale, 0.0f);
}

// The boss's hit at an object: a skill hit without damage records, on the attack property's queue or
// (with an entry index) on its multi-target queue.
void AddCastHit(IGameCharacter& kMonster, const sCAST& kCast, IGameCharacter& kAim, int32_t nMultiIndex)
{
    float aPlace[3] = {};
    // The place is taken when the hit is queued, while the object itself is passed along as well.
    kAim.GetWorldPosition(aPlace[0], aPlace[1], aPlace[2]);
    const float fSpeed = net::hit::SkillSpeed();
    const uint8_t bRanged = kCast.bRanged ? 1 : 0;
    // Both calls carry the same values and no damage records. They differ only in the queue and in
    // the entry index, which must come from AddMultiTarget on the same monster.
    if (nMultiIndex == kNoMultiTarget)
        kMonster.AddHitInfo(net::ATTACK_SKILL, kCast.nAniID, fSpeed, nullptr, 1, aPlace, &kAim, kCast.fStartSpeed,
                            kCast.fAccel, bRanged, 0, kNoMultiTarget, 0);
    else
        kMonster.AddMultiHit(net::ATTACK_SKILL, kCast.nAniID, fSpeed, nullptr, 1, aPlace, &kAim, kCast.fStartSpeed,
                             kCast.fAccel, bRanged, 0, nMultiIndex, 0);
}

// Reads a count and that many object ids, then gives each usable target the effect and a hit. A
// count of 0, or one the rest of the frame cannot hold, ends the cast before any target is
// touched.
void CastAtTargets(cPacket& kPacket, const char* szFunction, IGameCharacter& kMonster, const sCAST& kCast)
{
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount) || nCount == 0 ||
        !net::CountFits(kPacket, nCount, kTargetIdSize, szFunction))
        return;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint16_t nTarget = 0;
        // The result can be ignored because CountFits has already checked the room for all ids.
        // The id is read before the target is tested, so a skipped target does not shift the ids
        // after it.
        net::ReadFields(kPacket, szFunction, nTarget);
        IGameCharacter* pTarget = net::FindObject(nTarget);
        if (pTarget == nullptr || !pTarget->HasEffectProperty())
            continue;
        AddNamedEffect(*pTarget, kCast, kCastEffectFlags);
        AddCastHit(kMonster, kCast, *pTarget, kNoMultiTarget);
    }
}

// Ground points: each point's dummy lives the running base time (the animation's length plus every
// projectile time so far) and 5 seconds more.
void CastAtPoints(cPacket& kPacket, const char* szFunction, IGameCharacter& kMonster, uint16_t nMonster,
                  const sCAST& kCast, bool bMulti)
{
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount) || nCount == 0 ||
        !net::CountFits(kPacket, nCount, kPointSize, szFunction))
        return;
    // Must come before the loop: the entries of an earlier cast are dropped, and AddMultiTarget
    // below fills the list again for this one.
    if (bMulti)
        kMonster.ClearMultiTargets();
    net::IGameWorld& kWorld = net::GetGameWorld();
    float fMonsterX = 0.0f, fMonsterY = 0.0f;
    kMonster.GetPosition(fMonsterX, fMonsterY);
    // The base starts at the animation's length and is never reset between points. For a cast that
    // is not ranged it stays there, so all dummies get the same lifetime.
    float fBase = kMonster.GetSequenceLength(kCast.nAniID);
    for (uint32_t i = 0; i < nCount; ++i) {
        int32_t nX = 0, nY = 0;
        net::ReadFields(kPacket, szFunction, nX, nY);
        const float fX = static_cast<float>(nX);
        const float fY = static_cast<float>(nY);
        // Travel times add up from point to point. With a 2 second animation and flights of 1.5
        // and 1 seconds the base becomes 3.5 and then 4.5, so the dummies live 8.5 and 9.5
        // seconds. The time is added before the dummy is made, so a point whose dummy fails still
        // lengthens the later ones.
        if (kCast.bRanged)
            fBase += net::hit::TravelTime(std::hypot(fX - fMonsterX, fY - fMonsterY), kCast.fStartSpeed, kCast.fAccel);
        IGameCharacter* pDummy =
            kWorld.AddDummy(nMonster, fX, fY, kWorld.GetTerrainHeight(fX, fY), true, fBase + kDummyExtraLife);
        if (pDummy == nullptr)
            continue;
        AddNamedEffect(*pDummy, kCast, kPointEffectFlags);
        // The dummy is entered in the multi-target list first, because the hit needs the index
        // that this returns. Other point casts leave the list alone.
        AddCastHit(kMonster, kCast, *pDummy, bMulti ? kMonster.AddMultiTarget(pDummy) : kNoMultiTarget);
    }
}

} // namespace

// Reads the head shared by all cast types and leaves the rest of the frame to the helper of the
// type. The head must name a known object with an effect property and a known skill, or nothing
// happens at all.
void cCliGame::RecvRaidSkill_16010()
{
    static constexpr char kFunction[] = "cCliGame::RecvRaidSkill_16010";
    cPacket& kPacket = *GetPacket();
    uint16_t nMonster = 0;
    int32_t nSkillID = 0;
    if (!net::ReadFields(kPacket, kFunction, nMonster, nSkillID))
        return;
    IGameCharacter* pMonster = net::FindObject(nMonster);
    const uint32_t nSkill = static_cast<uint32_t>(nSkillID);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkill);
    if (pMonster == nullptr || pSkill == nullptr || !pMonster->HasEffectProperty())
        return;
    // A code of 0 means the skill has no announcement. Objects of another kind cast without one.
    if (pMonster->GetKind() == IGameCharacter::KIND_MONSTER && pSkill->nCol31 != 0)
        PrintMessageByCode(pSkill->nCol31);
    // Done before the cast type is looked at, so the marks of this skill go away even when the
    // type is unknown.
    net::RemoveSkillMarks(*pMonster, nSkill);
    const sCAST kCast = CastOf(*pMonster, *pSkill, nSkill);
    switch (pSkill->nCol32) {
    // Nothing more is read for this type and no hit is queued, so the animation has to be started
    // here. The other types hand its id over with the hits.
    case CAST_ON_BOSS:
        pMonster->SetAnimationFlagged(kCast.nAniID, 1.0f, 0);
        AddNamedEffect(*pMonster, kCast, kCastEffectFlags);
        return;
    case CAST_AT_TARGETS:
        CastAtTargets(kPacket, kFunction, *pMonster, kCast);
        return;
    case CAST_AT_POINTS:
    // Both point types have the same frame layout. Only the flag differs, and it selects the
    // multi-target queue.
    case CAST_AT_MULTI_POINTS:
        CastAtPoints(kPacket, kFunction, *pMonster, nMonster, kCast, pSkill->nCol32 == CAST_AT_MULTI_POINTS);
        return;
    default:
        return;
    }
}

// Draws a link between each two neighbouring targets, with the boss as the object that holds the
// links. The skill record is only checked for existence; the looks of the chain come from the
// constants above.
void cCliGame::RecvRaidChain_16027()
{
    static constexpr char kFunction[] = "cCliGame::RecvRaidChain_16027";
    cPacket& kPacket = *GetPacket();
    uint16_t nMonster = 0, nSubKind = 0;
    int32_t nSkillID = 0;
    if (!net::ReadFields(kPacket, kFunction, nMonster, nSkillID, nSubKind))
        return;
    IGameCharacter* pMonster = net::FindObject(nMonster);
    if (pMonster == nullptr || !pMonster->HasEffectProperty() || !pMonster->HasAttackProperty() ||
        net::FindMonsterSkill(static_cast<uint32_t>(nSkillID)) == nullptr || nSubKind != kChainSubKind)
        return;
    uint32_t nCount = 0;
    uint16_t nFirst = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount, nFirst))
        return;
    IGameCharacter* pFirst = net::FindObject(nFirst);
    // The count includes the first target, which is already read: a count of 3 leaves two ids, or
    // 4 bytes. Testing for less than 2 first also keeps the unsigned subtraction from wrapping at
    // 0.
    if (pFirst == nullptr || nCount < 2 || !net::CountFits(kPacket, nCount - 1, kTargetIdSize, kFunction))
        return;
    // The first two links are made at the first target; each later one at the start of the link before.
    float aPlace[3] = {};
    pFirst->GetWorldPosition(aPlace[0], aPlace[1], aPlace[2]);
    IGameCharacter* pPrevious = pFirst;
    IGameCharacter* pPreviousStart = nullptr;
    // For targets A, B, C and D the links are A to B placed at A, B to C also at A, and C to D at
    // B.
    for (uint32_t i = 1; i < nCount; ++i) {
        uint16_t nTarget = 0;
        net::ReadFields(kPacket, kFunction, nTarget);
        IGameCharacter* pTarget = net::FindObject(nTarget);
        // A missing target ends the chain, since the next link would have nothing to start from.
        // Links already made stay.
        if (pTarget == nullptr)
            return;
        if (i > 2 && pPreviousStart != nullptr)
            pPreviousStart->GetWorldPosition(aPlace[0], aPlace[1], aPlace[2]);
        pMonster->AddLinkEffect(pPrevious, pTarget, kChainLink, kChainWidth, kChainLifetime, aPlace);
        // The hit effect goes on the end of each link, so the first target gets none from here.
        pTarget->AddKeyedEffect(kChainHit, static_cast<uint32_t>(nSkillID), kChainHitFlags, kChainLifetime,
                                kChainHitScale, 0.0f);
        // The order matters: the start of this link is kept before pPrevious moves on to its end.
        pPreviousStart = pPrevious;
        pPrevious = pTarget;
    }
}

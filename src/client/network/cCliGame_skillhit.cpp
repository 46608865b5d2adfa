// Skill results staged on the target: the skill's animation on the caster, the result split over its
// attack events, a hit on the caster and the skill ended with success. Partners and tamers play a
// single-target skill once per result, an area skill once per cast; monsters play theirs at the main
// target. A skill that cannot be staged ends with failure so that the caster's skill bar does not wait.
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/HitShares.h"
#include "client/network/MonsterSkills.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/ClientTick.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include "base/CsLogFile.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using net::IGameCharacter;
using net::sATTACK_INFO;
using net::sTARGET_INFO;

constexpr int32_t kMaxAttackEvents = 16;
constexpr uint32_t kPartnerSkillAnimation = 901311; // plus the skill's slot
constexpr uint16_t kRangeProjectile = 2;            // the skill flies to its target
constexpr float kDeadlineScale = 2000.0f;
constexpr int32_t kTurnRange = 70;
constexpr int32_t kNoMultiTarget = -1;
constexpr float kCooldownSlack = 0.15f; // seconds added to every cooldown

using net::hit::IsFastPlay;

bool IsTamer(int32_t nKind)
{
    return nKind == IGameCharacter::KIND_TAMER_USER || nKind == IGameCharacter::KIND_TAMER;
}

bool IsPartner(int32_t nKind)
{
    return nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_PELKO;
}

// The skill record of a partner's slot (an item skill outside the list: of its code); null (with its
// log line) when the table lacks it.
const CsSkillMng::sINFO* PartnerSkill(IGameCharacter& kCaster, const sATTACK_INFO& kAttack)
{
    const int32_t nSlot = kAttack.nSkill;
    const uint32_t nCode = nSlot == -1 ? static_cast<uint32_t>(kAttack.nItemSkill) : kCaster.GetSkillCodeAt(nSlot);
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nCode) : nullptr;
    if (pSkill == nullptr)
        WriteTextLog(g_pCriticalLog, L"SetSKillInfo_1 : 스킬테이블에 존재하지도 않는 스킬 ( model = %d, SkillIndex = %d )",
                     static_cast<int>(kCaster.GetModelID()), static_cast<int>(nSlot));
    return pSkill;
}

// The skill record of a tamer skill index and the skill of its code; null when either is absent.
const CsSkillMng::sINFO* TamerSkill(int32_t nIndex)
{
    if (g_pSkillMng == nullptr)
        return nullptr;
    const CsSkillMng::sTAMER_SKILL* pTamerSkill = g_pSkillMng->FindTamerSkill(nIndex, -1);
    if (pTamerSkill == nullptr)
        return nullptr;
    return FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(pTamerSkill->nSkillCode));
}

// The two objects of a skill result, both present and fully loaded; an own partner that is not loaded
// ends its skill with failure.
bool FindSkillObjects(const sATTACK_INFO& kAttack, const sTARGET_INFO& kTarget, IGameCharacter*& pCaster,
                      IGameCharacter*& pTarget)
{
    pCaster = net::FindObject(kAttack.nAttacker);
    pTarget = net::FindObject(kTarget.nTarget);
    if (pCaster == nullptr || pTarget == nullptr)
        return false;
    if (!pCaster->IsLoaded()) {
        if (pCaster->GetKind() == IGameCharacter::KIND_PELKO_USER)
            pCaster->EndSkill(false, kAttack.nSkill);
        return false;
    }
    return pTarget->IsLoaded();
}

// One skill result staged on the target: what the caster's hit needs afterwards.
struct sSTAGED
{
    void* pLast = nullptr; // the last damage record
    int32_t nTotal = 0;    // the summed HP change
    float fStartSpeed = 0.0f;
    float fAccel = 0.0f;
};

// How one skill looks: its animation, whether it flies, its projectile's table speeds, whether its hits
// follow the animation's attack events (else one hit at once) and are due by their hit times.
struct sSKILL_LOOK
{
    uint32_t nAniID = 0;
    bool bRanged = false;
    float fStartSpeed = 0.0f;
    float fAccel = 0.0f;
    bool bEvents = true;
    bool bTimedDeadline = false;
    const wchar_t* szNoEvents = L""; // the log line of an animation without attack events
};

// The look of a partner's or tamer's skill record with its animation.
sSKILL_LOOK LookOf(const CsSkillMng::sINFO& kSkill, uint32_t nAniID, bool bTimedDeadline, const wchar_t* szNoEvents)
{
    sSKILL_LOOK kLook;
    kLook.nAniID = nAniID;
    kLook.bRanged = kSkill.nRangeMode == kRangeProjectile;
    kLook.fStartSpeed = kSkill.fCol64;
    kLook.fAccel = kSkill.fCol65;
    kLook.bTimedDeadline = bTimedDeadline;
    kLook.szNoEvents = szNoEvents;
    return kLook;
}

// Splits the result over the animation's attack events onto the target. False (with the log line and
// the skill ended with failure) when the animation has none.
bool StageSkill(sATTACK_INFO& kAttack, sTARGET_INFO& kInfo, IGameCharacter& kCaster, IGameCharacter& kTarget,
                const sSKILL_LOOK& kLook, bool bLast, sSTAGED& kStaged)
{
    const bool bFast = IsFastPlay();
    kCaster.ResetPath();
    kAttack.bRanged = kLook.bRanged ? 1 : 0;
    kAttack.nAnimation = static_cast<int32_t>(kLook.nAniID);
    kAttack.fSpeed = net::hit::SkillSpeed();

    float aTimes[kMaxAttackEvents] = {};
    int32_t nCount = 1; // a skill without events hits once, at once
    if (kLook.bEvents)
        nCount = std::min(kCaster.GetAttackEvents(kLook.nAniID, aTimes, kMaxAttackEvents), kMaxAttackEvents);
    if (nCount <= 0) {
        WriteTextLog(g_pCriticalLog, kLook.szNoEvents, static_cast<int>(kCaster.GetModelID()), kAttack.nAnimation,
                     static_cast<int>(kAttack.nSkill));
        kCaster.EndSkill(false, kAttack.nSkill);
        return false;
    }

    const float fScale = net::hit::ProjectileScale();
    kStaged.fStartSpeed = kLook.fStartSpeed * fScale;
    kStaged.fAccel = kLook.fAccel * fScale;
    float fCasterX = 0.0f, fCasterY = 0.0f, fTargetX = 0.0f, fTargetY = 0.0f;
    kCaster.GetPosition(fCasterX, fCasterY);
    kTarget.GetPosition(fTargetX, fTargetY);
    const float fDX = fTargetX - fCasterX;
    const float fDY = fTargetY - fCasterY;
    const float fTravel = kAttack.bRanged != 0 ? net::hit::TravelTime(std::sqrt(fDX * fDX + fDY * fDY),
                                                                      kStaged.fStartSpeed, kStaged.fAccel)
                                               : 0.0f;
    for (int32_t i = 0; i < nCount; ++i)
        aTimes[i] = aTimes[i] / kAttack.fSpeed + fTravel;

    const float fBase = net::hit::BaseAngle(fDX, fDY);
    const std::vector<net::hit::Parts> kParts = net::hit::SplitValues(net::hit::SPLIT_SKILL, kInfo.aValues, nCount);
    const int32_t nMonster = kCaster.GetKind() == IGameCharacter::KIND_MONSTER ? 1 : 0;
    const uint32_t nNow = GetClientTick();
    for (int32_t i = 0; i < nCount; ++i) {
        // Only the first part keeps a knock-back; the earlier ones land as plain hits.
        const int32_t nKind = kInfo.nKind == net::HIT_KNOCKBACK && i > 0 ? net::HIT_DAMAGE : kInfo.nKind;
        int32_t aValues[5];
        std::copy(kParts[static_cast<size_t>(i)].begin(), kParts[static_cast<size_t>(i)].end(), aValues);
        const uint32_t nDeadline = nNow + (kLook.bTimedDeadline ? static_cast<uint32_t>(kDeadlineScale * aTimes[i]) : 0);
        kStaged.pLast = kTarget.AddDamageInfo(nKind, kInfo.nCritical, nMonster, aTimes[i],
                                               fBase + net::hit::RandomTurn(kTurnRange), aValues, 0, nDeadline,
                                               kStaged.pLast, fCasterX, fCasterY, bFast ? 1 : 0, &kCaster);
        kStaged.nTotal += aValues[0];
    }

    net::IGameWorld& kWorld = net::GetGameWorld();
    if (kTarget.GetKind() == IGameCharacter::KIND_PELKO_USER && kWorld.GetTarget() == nullptr)
        kWorld.SetTarget(&kCaster, true);
    if (net::IsBattleLogShown())
        net::PostBattleLog(kAttack, kInfo, std::bit_cast<int32_t>(aTimes[nCount - 1]), kStaged.nTotal, bLast ? 1 : 0);
    if (bLast)
        kCaster.DropQueuedHits();
    return true;
}

// The caster's hit aimed at an object.
void AddSkillHit(IGameCharacter& kCaster, const sATTACK_INFO& kAttack, int32_t nKind, IGameCharacter& kAim,
                 const sSTAGED& kStaged)
{
    float aTarget[3] = {};
    kAim.GetWorldPosition(aTarget[0], aTarget[1], aTarget[2]);
    kCaster.AddHitInfo(nKind, static_cast<uint32_t>(kAttack.nAnimation), kAttack.fSpeed, kStaged.pLast, 1, aTarget,
                       &kAim, kStaged.fStartSpeed, kStaged.fAccel, kAttack.bRanged,
                       net::AttributeEffectOf(kCaster, kAim), kNoMultiTarget, kAttack.nExtra);
}

} // namespace

void cCliGame::SetSkillInfo_1(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget, bool bLast)
{
    IGameCharacter* pCaster = nullptr;
    IGameCharacter* pTarget = nullptr;
    if (!FindSkillObjects(kAttack, kTarget, pCaster, pTarget))
        return;
    const int32_t nKind = pCaster->GetKind();
    const CsSkillMng::sINFO* pSkill = nullptr;
    if (IsPartner(nKind))
        pSkill = PartnerSkill(*pCaster, kAttack);
    else if (IsTamer(nKind))
        pSkill = TamerSkill(kAttack.nSkill);
    if (pSkill == nullptr)
        return;
    // A tamer's skill takes the animation of the same rule as a partner's: the skill animation of its
    // index (the tamer skill table names no animation of its own).
    const uint32_t nAniID = kPartnerSkillAnimation + static_cast<uint32_t>(kAttack.nSkill);
    sSTAGED kStaged;
    if (!StageSkill(kAttack, kTarget, *pCaster, *pTarget,
                    LookOf(*pSkill, nAniID, true, L"SetSKillInfo : No Have Ani_2 ( model = %d, ani = %d, SkillIndex = %d )"),
                    bLast, kStaged))
        return;
    AddSkillHit(*pCaster, kAttack, kAttack.nKind, *pTarget, kStaged);
    pCaster->EndSkill(true, kAttack.nSkill);
    net::PostDamageTally(kAttack.nAttacker, kTarget.nTarget, kStaged.nTotal);
}

void cCliGame::SetSkillInfo2(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget, bool bLast, uint16_t nMainTarget,
                             float fStartSpeed, float fAccel)
{
    if (bLast)
        net::DeveloperLine(L"SetSkillInfo2 bLastAttack");
    IGameCharacter* pCaster = nullptr;
    IGameCharacter* pTarget = nullptr;
    if (!FindSkillObjects(kAttack, kTarget, pCaster, pTarget))
        return;
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(static_cast<uint32_t>(kAttack.nSkill));
    if (pSkill == nullptr) {
        net::DeveloperLine(L"SetSkillInfo2 :: 존재하지 않는 몬스터스킬 - SkillIdx : %d", static_cast<int>(kAttack.nSkill));
        return;
    }
    const bool bHeld = net::IsHeldSkillType(pSkill->nCol17);
    sSKILL_LOOK kLook;
    kLook.nAniID = static_cast<uint32_t>(pSkill->nCol21);
    kLook.bRanged = pCaster->IsRangedAnimation(kLook.nAniID);
    kLook.fStartSpeed = fStartSpeed;
    kLook.fAccel = fAccel;
    kLook.bEvents = !bHeld;
    kLook.szNoEvents = L"SetSKillInfo : No Have Ani_1 ( model = %d, ani = %d, SkillIndex = %d )";
    sSTAGED kStaged;
    if (!StageSkill(kAttack, kTarget, *pCaster, *pTarget, kLook, bLast, kStaged))
        return;
    if (kTarget.nTarget == nMainTarget) {
        AddSkillHit(*pCaster, kAttack, bHeld ? net::ATTACK_MONSTER_HELD : net::ATTACK_SKILL, *pTarget, kStaged);
        if (kLook.bEvents)
            pCaster->EndSkill(true, kAttack.nSkill);
    }
    net::PostDamageTally(kAttack.nAttacker, kTarget.nTarget, kStaged.nTotal);
}

void cCliGame::SetSkillInfo_3(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget, uint16_t nMainTarget, bool bLast,
                              bool bPlayCast, bool& bCastPlayed)
{
    IGameCharacter* pCaster = nullptr;
    IGameCharacter* pTarget = nullptr;
    if (!FindSkillObjects(kAttack, kTarget, pCaster, pTarget) || !IsPartner(pCaster->GetKind()))
        return;
    const CsSkillMng::sINFO* pSkill = PartnerSkill(*pCaster, kAttack);
    if (pSkill == nullptr)
        return;
    uint32_t nAniID = kPartnerSkillAnimation + static_cast<uint32_t>(kAttack.nSkill);
    if (kAttack.nAnimation != 0) {
        nAniID = static_cast<uint32_t>(kAttack.nAnimation);
        if (pCaster->GetKind() == IGameCharacter::KIND_PELKO_USER && kAttack.nSkill >= 0)
            pCaster->StartSlotCooldownNow(kAttack.nSkill, pSkill->fCooldownMs * 0.001f + kCooldownSlack);
    }
    sSTAGED kStaged;
    if (!StageSkill(kAttack, kTarget, *pCaster, *pTarget,
                    LookOf(*pSkill, nAniID, false, L"SetSKillInfo : No Have Ani_3 ( model = %d, ani = %d, SkillIndex = %d )"),
                    bLast, kStaged))
        return;
    net::PostDamageTally(kAttack.nAttacker, kTarget.nTarget, kStaged.nTotal);

    // The cast plays once: at its main target, or at the last entry aimed at the main target when that
    // one is not among the hits.
    IGameCharacter* pMain = net::FindObject(nMainTarget);
    const bool bAtThis = kTarget.nTarget == nMainTarget && !bCastPlayed;
    if (!bAtThis && !(bPlayCast && pMain != nullptr))
        return;
    if (pSkill->nItemRequire != 0)
        pCaster->AddTableEffect("system\\Buff\\Memory_Buff_Attack_Skill_2.nif");
    if (bAtThis)
        AddSkillHit(*pCaster, kAttack, net::ATTACK_SKILL, *pTarget, kStaged);
    else
        AddSkillHit(*pCaster, kAttack, net::ATTACK_NO_DAMAGE, *pMain, kStaged);
    pCaster->EndSkill(true, kAttack.nSkill);
    bCastPlayed = true;
}

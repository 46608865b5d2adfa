// Skill results as the game server reports them: a skill that kills (1021), a skill's stat changes
// (1101) and the skill effects of 1102 (a hit, a list of damage over time, a cast without a target).
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/HitShares.h"
#include "client/network/MonsterSkills.h"
#include "client/network/port/IGameCharacter.h"

#include "client/shell/cResist.h"
#include "client/table/CsMonsterMng_records.h"

#include "base/CsLogFile.h"

#include <array>

namespace {

using net::IGameCharacter;
using net::sATTACK_INFO;
using net::sTARGET_INFO;

constexpr uint8_t kStatKindEnd = 18; // a stat kind of 18 or more ends a stat list
constexpr uint8_t kStatHP = 4;
constexpr uint8_t kStatDS = 5;
constexpr uint8_t kStatTamerValue = 7;
constexpr uint8_t kGaugeHP = 1;
constexpr uint8_t kGaugeDS = 2;
constexpr uint32_t kPartnerSkillAnimation = 901311;
constexpr int32_t kMaxAttackEvents = 16;
// One entry as RecvDotList_1102_2 reads it: 2 bytes caster, 2 buff code, 1 gauge and 4 value. It
// must change together with that read.
constexpr int kDotEntrySize = 9;

using StatTable = std::array<int32_t, kStatKindEnd>;

// The target's displayed rate catches up with the rate the server sent; value 1 carries the step.
void CatchUpRate(IGameCharacter& kTarget, sTARGET_INFO& kInfo, uint8_t nRate)
{
    // The step is taken before the shown rate moves, or it would come out as 0. A shown 80 and a
    // sent 65 give -15.
    kInfo.aValues[1] = nRate - kTarget.GetShownHpRate();
    kTarget.SetShownHpRate(nRate);
}

// Both kinds change because they travel apart: SetSkillInfo_1 passes the attack's kind to the
// caster's hit and the target's kind to the damage records. The values stay as they are.
void MakeMiss(sATTACK_INFO& kAttack, sTARGET_INFO& kTarget)
{
    kAttack.nKind = net::ATTACK_NO_DAMAGE;
    kTarget.nKind = net::HIT_MISS;
}

// A code without a monster skill record counts as not held, so RecvSkillDie then uses the plain
// skill kind.
bool IsHeldMonsterSkill(uint32_t nCode)
{
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nCode);
    return pSkill != nullptr && net::IsHeldSkillType(pSkill->nCol17);
}

} // namespace

namespace net {

// Expects the signed HP change in value 0 and must run before SetSkillInfo_1, which stages what is
// written here. A change of 0 becomes a miss even without a target. With -120 the own partner gets
// AddHP(-120) and nRate is ignored; for another target only the shown rate moves, with its step in
// value 1.
void ApplySkillHpChange(sATTACK_INFO& kAttack, sTARGET_INFO& kInfo, IGameCharacter* pTarget, uint8_t nRate)
{
    const int32_t nChange = kInfo.aValues[0];
    if (nChange == 0) {
        MakeMiss(kAttack, kInfo);
        return;
    }
    if (pTarget == nullptr)
        return;
    if (pTarget->GetKind() == IGameCharacter::KIND_PELKO_USER)
        pTarget->AddHP(nChange);
    else
        CatchUpRate(*pTarget, kInfo, nRate);
}

} // namespace net

void cCliGame::RecvSkillDie()
{
    uint16_t nAttacker = 0, nTarget = 0;
    int32_t nSkillCode = 0, nDamage = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvSkillDie", nAttacker, nTarget, nSkillCode, nDamage))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    if (pTarget == nullptr)
        return;
    pTarget->SetStun(false);
    sATTACK_INFO kAttack;
    kAttack.nAttacker = nAttacker;
    kAttack.nKind = IsHeldMonsterSkill(static_cast<uint32_t>(nSkillCode)) ? net::ATTACK_MONSTER_HELD : net::ATTACK_SKILL;
    kAttack.nSkill = nSkillCode;
    sTARGET_INFO kInfo;
    kInfo.nTarget = nTarget;
    kInfo.nKind = net::HIT_DAMAGE;
    // A damage of 250 is staged as -250. Value 1 takes away the whole shown rate, so a shown 40
    // gives -40.
    kInfo.aValues[0] = -nDamage;
    kInfo.aValues[1] = -pTarget->GetShownHpRate();
    // The killing hit is staged before SetDieInfo. Passing true makes the caster drop its queued
    // hits once the hit is staged. If the hit cannot be staged, the death still follows.
    SetSkillInfo_1(kAttack, kInfo, true);
    net::DeveloperLine(L"RecvSkillDie SetDieInfo UID : %d", static_cast<int>(nTarget));
    SetDieInfo(*pTarget);
}

void cCliGame::RecvSkillResult_1101()
{
    static constexpr char kFunction[] = "cCliGame::RecvSkillResult_1101";
    cPacket& kPacket = *GetPacket();
    uint16_t nCaster = 0, nTarget = 0;
    int32_t nSkill = 0;
    uint8_t nRate = 0;
    if (!net::ReadFields(kPacket, kFunction, nCaster, nTarget, nSkill))
        return;
    // A packet without a caster has no rate byte; reading one there would shift the stat list by a
    // byte.
    if (nCaster != 0 && !net::ReadFields(kPacket, kFunction, nRate))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    sATTACK_INFO kAttack;
    kAttack.nAttacker = nCaster;
    kAttack.nKind = net::ATTACK_SKILL;
    kAttack.nSkill = nSkill;
    sTARGET_INFO kInfo;
    kInfo.nTarget = nTarget;
    kInfo.nKind = net::HIT_DAMAGE;

    uint8_t nKind = 0;
    int16_t nValue = 0;
    while (net::NextStatEntry(kPacket, kFunction, nKind, nValue)) {
        if (nCaster == 0) {
            // Without a caster the change lands at once, without a hit.
            if (pTarget == nullptr)
                continue;
            if (nKind == kStatHP)
                pTarget->AddHP(nValue);
            else if (nKind == kStatDS)
                pTarget->AddDS(nValue);
            else if (nKind == kStatTamerValue)
                pTarget->AddTamerValue(nValue);
            continue;
        }
        // Each entry overwrites value 0 and nothing is summed: 30 and then 12 leave -12. One hit
        // is staged after the loop, however many entries there were.
        kInfo.aValues[0] = -nValue;
        if (nValue == 0)
            MakeMiss(kAttack, kInfo);
        if (nKind == kStatHP && pTarget != nullptr)
            CatchUpRate(*pTarget, kInfo, nRate);
    }
    if (nCaster != 0)
        SetSkillInfo_1(kAttack, kInfo, false);
}

void cCliGame::RecvSkillEffect_1102()
{
    uint8_t nSubKind = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvSkillEffect_1102", nSubKind))
        return;
    switch (nSubKind) {
    case 0:
        RecvSkillHit_1102_0();
        return;
    case 1:
        RecvStatChange_1102_1();
        return;
    case 2:
        RecvDotList_1102_2();
        return;
    case 3:
        RecvSkillCast_1102_3();
        return;
    default:
        return; // nothing more is read
    }
}

void cCliGame::RecvSkillHit_1102_0()
{
    static constexpr char kFunction[] = "cCliGame::RecvSkillHit_1102_0";
    cPacket& kPacket = *GetPacket();
    uint16_t nCaster = 0, nTarget = 0;
    int32_t nSkill = 0;
    uint8_t nSkipped = 0, nRate = 0;
    if (!net::ReadFields(kPacket, kFunction, nCaster, nTarget, nSkill, nSkipped, nRate))
        return;
    if (net::FindObject(nCaster) == nullptr)
        return;
    uint8_t nIndex = 0;
    int32_t nValue = 0;
    // The list must still be read to its end, because the second one starts right behind it.
    while (net::NextStatEntry(kPacket, kFunction, nIndex, nValue)) {
        // the first list is not used
    }
    // Kinds that the packet does not name stay 0, so a list without HP ends as a miss. The index
    // below relies on NextStatEntry stopping at kStatKindEnd.
    StatTable kTable{};
    while (net::NextStatEntry(kPacket, kFunction, nIndex, nValue))
        kTable[nIndex] = nValue;
    // The flags are optional: with fewer than 4 bytes left they stay 0 and the attack is a plain
    // skill. Bit 0 makes it critical.
    int32_t nFlags = 0;
    if (kPacket.GetReadRemaining() >= static_cast<int>(sizeof(nFlags)))
        kPacket.pop(nFlags);

    sATTACK_INFO kAttack;
    kAttack.nAttacker = nCaster;
    kAttack.nKind = (nFlags & 1) != 0 ? net::ATTACK_CRITICAL : net::ATTACK_SKILL;
    kAttack.nSkill = nSkill;
    sTARGET_INFO kInfo;
    kInfo.nTarget = nTarget;
    kInfo.nKind = net::HIT_DAMAGE;
    kInfo.aValues[0] = kTable[kStatHP];
    net::ApplySkillHpChange(kAttack, kInfo, net::FindObject(nTarget), nRate);
    SetSkillInfo_1(kAttack, kInfo, false);
}

void cCliGame::RecvDotList_1102_2()
{
    static constexpr char kFunction[] = "cCliGame::RecvDotList_1102_2";
    cPacket& kPacket = *GetPacket();
    uint16_t nTarget = 0;
    uint8_t nRate = 0, nCount = 0;
    // The room for the entries is checked up front, 27 bytes for 3 of them, which is why the loop
    // does not test its reads.
    if (!net::ReadFields(kPacket, kFunction, nTarget, nRate, nCount) ||
        !net::CountFits(kPacket, nCount, kDotEntrySize, kFunction))
        return;
    for (uint8_t i = 0; i < nCount; ++i) {
        uint16_t nCaster = 0, nBuffCode = 0;
        uint8_t nGauge = 0;
        int32_t nValue = 0;
        net::ReadFields(kPacket, kFunction, nCaster, nBuffCode, nGauge, nValue);
        IGameCharacter* pTarget = net::FindObject(nTarget);
        if (pTarget == nullptr)
            return;
        sATTACK_INFO kAttack;
        kAttack.nAttacker = nCaster;
        kAttack.nKind = net::ATTACK_NORMAL;
        kAttack.nSkill = nBuffCode;
        sTARGET_INFO kInfo;
        kInfo.nTarget = nTarget;
        kInfo.nKind = nValue >= 0 ? net::HIT_DOT_HEAL : net::HIT_DOT_DAMAGE;
        kInfo.aValues[0] = nValue;
        const int32_t nKind = pTarget->GetKind();
        // Own partners and tamers take the change itself as value 1, others the step of the shown
        // rate. The packet has one rate for the whole list, so every such step is measured against
        // the same nRate.
        if (nGauge == kGaugeHP) {
            if (nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_TAMER_USER)
                kInfo.aValues[1] = nValue;
            else
                CatchUpRate(*pTarget, kInfo, nRate);
        } else if (nGauge == kGaugeDS) {
            // A DS entry for another kind of target ends the whole handler, not just this entry:
            // those before it are staged, those after it are not read.
            if (nKind != IGameCharacter::KIND_PELKO_USER)
                return;
            kInfo.aValues[2] = nValue;
        }
        SetDotInfo(kAttack, kInfo, nBuffCode, false);
    }
}

void cCliGame::RecvSkillCast_1102_3()
{
    int32_t nSlot = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvSkillCast_1102_3", nSlot);
    if (pObject == nullptr)
        return;
    const uint32_t nAniID = kPartnerSkillAnimation + static_cast<uint32_t>(nSlot);
    // Only the number of attack events matters here, the times are not used. An animation without
    // events ends the skill with failure instead of adding a hit.
    float aTimes[kMaxAttackEvents] = {};
    if (pObject->GetAttackEvents(nAniID, aTimes, kMaxAttackEvents) <= 0) {
        WriteTextLog(g_pCriticalLog, L"SetSKillInfo : No Have Ani_2 ( model = %d, ani = %d, SkillIndex = %d )",
                     static_cast<int>(pObject->GetModelID()), static_cast<int>(nAniID), static_cast<int>(nSlot));
        pObject->EndSkill(false, nSlot);
        return;
    }
    const float fProjectile = net::hit::ProjectileScale();
    // Without g_pResist the option counts as 0. Options 1 and 2 pass 0 as the hit's attribute
    // effect, other values pass -1.
    const uint32_t nOption = g_pResist != nullptr ? g_pResist->m_Global.nHitEffects : 0;
    float aPlace[3] = {};
    pObject->GetWorldPosition(aPlace[0], aPlace[1], aPlace[2]);
    // Without a target the hit has no damage record and no object to aim at, so it is placed at
    // the caster's own position. The projectile scale serves as both start speed and acceleration,
    // and the 0 after them marks the hit as not ranged.
    pObject->AddHitInfo(net::ATTACK_SKILL, nAniID, net::hit::SkillSpeed(), nullptr, 1, aPlace, nullptr, fProjectile,
                        fProjectile, 0, nOption == 1 || nOption == 2 ? 0 : -1, -1, 0);
    pObject->EndSkill(true, nSlot);
}

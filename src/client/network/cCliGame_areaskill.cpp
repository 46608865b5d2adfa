// An area skill (1116): one caster, its hits on several targets and the targets it killed. The cast
// plays once, at its main target or, when that one is not among the hits, at the last hit. Both lists
// are read before anything is staged: the main target may be one that died (another player's partner
// that killed every target has no hit entry left to aim at).
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IPlayerData.h"

#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include <array>
#include <vector>

namespace {

using net::IGameCharacter;
using net::sATTACK_INFO;
using net::sTARGET_INFO;

constexpr char kFunction[] = "cCliGame::RecvAreaSkill_1116";
constexpr uint8_t kStatKindEnd = 18; // an index above 17 ends an entry's stat list
constexpr uint8_t kStatHP = 4;
constexpr int32_t kItemSkillAnimation = 901301;
constexpr int32_t kItemTypeMemory = 70;
constexpr int kHitEntryLeast = 4;  // a target id, the rate byte and the list's end
constexpr int kDeathEntrySize = 6; // a target id and the damage

struct sHIT
{
    uint16_t nTarget = 0;
    uint8_t nRate = 0;
    std::array<int32_t, kStatKindEnd> aStats{};
};

struct sDEATH
{
    uint16_t nTarget = 0;
    int32_t nDamage = 0;
};

// The hit entries, each ended by its list's end (or the frame's end).
bool ReadHits(cPacket& kPacket, uint16_t nCount, std::vector<sHIT>& kHits)
{
    if (!net::CountFits(kPacket, nCount, kHitEntryLeast, kFunction))
        return false;
    kHits.resize(nCount);
    for (sHIT& kHit : kHits) {
        if (!net::ReadFields(kPacket, kFunction, kHit.nTarget, kHit.nRate))
            return false;
        uint8_t nIndex = 0;
        while (kPacket.GetReadRemaining() >= 1 && net::ReadFields(kPacket, kFunction, nIndex) && nIndex < kStatKindEnd) {
            int16_t nValue = 0;
            if (!net::ReadFields(kPacket, kFunction, nValue))
                return false;
            kHit.aStats[nIndex] = nValue;
        }
    }
    return true;
}

// The death entries after the hits; none when the count or an entry is cut off.
std::vector<sDEATH> ReadDeaths(cPacket& kPacket)
{
    uint16_t nCount = 0;
    std::vector<sDEATH> kDeaths;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kDeathEntrySize, kFunction))
        return kDeaths;
    kDeaths.resize(nCount);
    for (sDEATH& kDeath : kDeaths)
        net::ReadFields(kPacket, kFunction, kDeath.nTarget, kDeath.nDamage);
    return kDeaths;
}

// The main target: the own partner's attack target, else the first target of the hits, then of the
// deaths, that exists.
uint16_t MainTarget(IGameCharacter& kCaster, const std::vector<sHIT>& kHits, const std::vector<sDEATH>& kDeaths)
{
    if (kCaster.GetKind() == IGameCharacter::KIND_PELKO_USER) {
        IGameCharacter* pTarget = kCaster.GetAttackTarget();
        return pTarget != nullptr ? pTarget->GetUID() : 0;
    }
    for (const sHIT& kHit : kHits)
        if (net::FindObject(kHit.nTarget) != nullptr)
            return kHit.nTarget;
    for (const sDEATH& kDeath : kDeaths)
        if (net::FindObject(kDeath.nTarget) != nullptr)
            return kDeath.nTarget;
    return 0;
}

void PrepareCaster(IGameCharacter& kCaster, sATTACK_INFO& kAttack, bool bFromItem, uint32_t nSkill)
{
    kAttack.nKind = net::ATTACK_SKILL;
    if (!bFromItem) {
        kAttack.nSkill = static_cast<int32_t>(nSkill);
        return;
    }
    kAttack.nSkill = kCaster.FindSkillSlot(nSkill);
    kAttack.nAnimation = kItemSkillAnimation;
    if (kAttack.nSkill == -1)
        kAttack.nItemSkill = static_cast<int32_t>(nSkill);
    if (kCaster.GetKind() != IGameCharacter::KIND_PELKO_USER || g_pSkillMng == nullptr)
        return;
    if (const CsSkillMng::sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), nSkill))
        net::GetPlayerData().StartItemCooldown(kItemTypeMemory, 0, pSkill->nItemCount);
}

} // namespace

void cCliGame::RecvAreaSkill_1116()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nCaster = 0, nHitCount = 0;
    uint8_t nFromItem = 0, nSkipped = 0;
    uint32_t nSkill = 0;
    if (!net::ReadFields(kPacket, kFunction, nCaster, nHitCount, nFromItem, nSkill, nSkipped))
        return;
    IGameCharacter* pCaster = net::FindObject(nCaster);
    if (pCaster == nullptr) {
        net::DeveloperLine(L"UID 없음");
        return;
    }
    std::vector<sHIT> kHits;
    if (!ReadHits(kPacket, nHitCount, kHits))
        return;
    const std::vector<sDEATH> kDeaths = ReadDeaths(kPacket);
    sATTACK_INFO kCast;
    kCast.nAttacker = nCaster;
    PrepareCaster(*pCaster, kCast, nFromItem != 0, nSkill);
    const uint16_t nMain = MainTarget(*pCaster, kHits, kDeaths);

    bool bCastPlayed = false;
    for (size_t i = 0; i < kHits.size(); ++i) {
        const sHIT& kHit = kHits[i];
        sATTACK_INFO kAttack = kCast;
        sTARGET_INFO kInfo;
        kInfo.nTarget = kHit.nTarget;
        kInfo.nKind = net::HIT_DAMAGE;
        kInfo.aValues[0] = kHit.aStats[kStatHP];
        IGameCharacter* pTarget = net::FindObject(kHit.nTarget);
        if (kHit.aStats[kStatHP] == 0) {
            kAttack.nKind = net::ATTACK_NO_DAMAGE;
            kInfo.nKind = net::HIT_MISS;
        } else if (pTarget != nullptr) {
            if (pTarget->GetKind() == IGameCharacter::KIND_PELKO_USER) {
                pTarget->AddHP(kHit.aStats[kStatHP]);
            } else {
                kInfo.aValues[1] = kHit.nRate - pTarget->GetShownHpRate();
                pTarget->SetShownHpRate(kHit.nRate);
            }
        }
        const bool bPlayCast =
            i + 1 == kHits.size() && !bCastPlayed && net::FindObject(nMain) != nullptr && nMain != kHit.nTarget;
        SetSkillInfo_3(kAttack, kInfo, nMain, false, bPlayCast, bCastPlayed);
    }

    for (const sDEATH& kDeath : kDeaths) {
        IGameCharacter* pTarget = net::FindObject(kDeath.nTarget);
        if (pTarget == nullptr)
            continue;
        sATTACK_INFO kAttack = kCast;
        sTARGET_INFO kInfo;
        kInfo.nTarget = kDeath.nTarget;
        kInfo.nKind = net::HIT_DAMAGE;
        kInfo.aValues[0] = -kDeath.nDamage;
        kInfo.aValues[1] = -pTarget->GetShownHpRate();
        SetSkillInfo_3(kAttack, kInfo, nMain, true, false, bCastPlayed);
        SetDieInfo(*pTarget);
    }
}

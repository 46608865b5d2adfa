// Damage of a buff (4011): the target's gauge and its floating number, the buff's look, a death, the
// battle log and the damage tally.
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/HitShares.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IWindows.h"

#include "client/table/CsBuffMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include <string>

namespace {

using net::IGameCharacter;

constexpr int32_t kEffectPassValue = 40;
constexpr int32_t kEffectReaction = 41;
constexpr float kNumberDrop = 100.0f; // the number floats this much below the object's height
constexpr int32_t kTurnRange = 70;
constexpr int32_t kStylePlain = 0;
constexpr int32_t kStyleMonster = 1;
constexpr float kEffectScale = 4.0f;
constexpr uint32_t kEffectFlags = 16;

// The HP change a buff's damage makes on the target's gauge.
int32_t GaugeChange(IGameCharacter& kTarget, uint8_t nHpRate, int32_t nDamage)
{
    // Partners lose the damage itself, while a monster is moved to the rate the message gives and
    // nDamage is ignored. Damage of 30 gives -30 for a partner; a rate of 60 on a monster showing
    // 75 gives -15. Other kinds do not change.
    switch (kTarget.GetKind()) {
    case IGameCharacter::KIND_PELKO_USER:
    case IGameCharacter::KIND_PELKO:
        return -nDamage;
    case IGameCharacter::KIND_MONSTER:
        return kTarget.HasStatBlock() ? nHpRate - kTarget.GetShownHpRate() : 0;
    default:
        return 0;
    }
}

void ShowNumber(IGameCharacter& kTarget, int32_t nDamage)
{
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    kTarget.GetWorldPosition(fX, fY, fZ);
    const int32_t nStyle = kTarget.GetKind() == IGameCharacter::KIND_MONSTER ? kStyleMonster : kStylePlain;
    // The height is added to the object's own position and the drop taken off: an object at 500
    // with a height of 180 gets its number at 580. The random turn is drawn anew for each number.
    net::GetGameWindows().ShowDamageNumber(nDamage, fX, fY, fZ + kTarget.GetHeight() - kNumberDrop,
                                           net::hit::RandomTurn(kTurnRange), nStyle, 0);
}

// The hit kind of the log; the buff's own look unless its skill passes values or reacts.
int32_t ShowBuffLook(IGameCharacter& kTarget, const CsBuffMng::sBUFF_INFO& kBuff, const CsSkillMng::sINFO& kSkill)
{
    int32_t nHitKind = net::HIT_DOT_DAMAGE;
    bool bQuiet = false;
    // Every slot is visited without an early exit, because an effect of type 40 only hides the
    // buff's look, while one of type 41 in a later slot must still change the hit kind.
    for (const CsSkillMng::sAPPLY& kApply : kSkill.aApply) {
        if (kApply.nType == kEffectPassValue || kApply.nType == kEffectReaction)
            bQuiet = true;
        if (kApply.nType == kEffectReaction)
            nHitKind = net::HIT_BUFF_QUIET;
    }
    if (!bQuiet && kBuff.szEffect[0] != '\0') {
        const char* szFolder = kBuff.nClass == CsBuffMng::kDebuffClass ? "system\\DeBuff\\" : "system\\Buff\\";
        // The folder follows the buff's class: a debuff whose effect is named Burn gives
        // system\DeBuff\Burn.nif. The string is a named local so that c_str() stays valid during
        // AddEffect.
        const std::string kFile = std::string(szFolder) + kBuff.szEffect + ".nif";
        kTarget.AddEffect(kFile.c_str(), kEffectScale, kEffectFlags, 0.0f);
    }
    return nHitKind;
}

} // namespace

// Looks up the target, then the buff, then the buff's skill, and changes nothing until all three
// are found. A message that fails any of these steps leaves the gauge, the log and the tally
// untouched.
void cCliGame::RecvBuffDamage_4011()
{
    uint16_t nCaster = 0, nTarget = 0, nBuffCode = 0;
    uint8_t nHpRate = 0, nDie = 0;
    int32_t nDamage = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvBuffDamage_4011", nCaster, nTarget, nBuffCode, nHpRate, nDamage,
                         nDie))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    if (pTarget == nullptr) {
        net::DeveloperLine(L"타겟을 찾지 못찾음( nTargetUID - %d )", static_cast<int>(nTarget));
        return;
    }
    // A buff code of 0 ends quietly, without the developer line that an unknown code gets. A buff
    // that names no skill is treated the same way below.
    if (nBuffCode == 0)
        return;
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(nBuffCode) : nullptr;
    if (pBuff == nullptr) {
        net::DeveloperLine(L"버프코드 못찾음( BuffCode - %d )", static_cast<int>(nBuffCode));
        return;
    }
    if (pBuff->GetSkillCode() == 0)
        return;
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(pBuff->GetSkillCode()))
                               : nullptr;
    if (pSkill == nullptr) {
        net::DeveloperLine(L"스킬 정보 못찾음( SkillCode - %d )", static_cast<int>(pBuff->GetSkillCode()));
        return;
    }

    // The change has to be worked out before AddHP, since for a monster it depends on the rate
    // shown at this moment.
    const int32_t nChange = GaugeChange(*pTarget, nHpRate, nDamage);
    // Only the floating number depends on damage above 0. With damage 0 a monster's gauge can
    // still move to the new rate, and the tally is still posted.
    if (nDamage > 0)
        ShowNumber(*pTarget, nDamage);
    // GaugeChange already returns 0 for a monster without a stat block, but not for a partner, so
    // the test is needed here too.
    if (pTarget->HasStatBlock())
        pTarget->AddHP(nChange);
    // Death is decided by the message's own flag and not by the gauge reaching zero.
    if (nDie != 0)
        SetDieInfo(*pTarget);
    // The call also adds the effect to the target, so it must stay outside the window test below;
    // inside it, the effect would appear only while the battle log exists.
    const int32_t nHitKind = ShowBuffLook(*pTarget, *pBuff, *pSkill);

    if (GetWindows().HasWindow(WT_CHAT_BATTLE_LOG)) {
        net::sATTACK_INFO kAttack;
        kAttack.nAttacker = nCaster;
        kAttack.nKind = net::ATTACK_NORMAL;
        // The log's skill field carries the buff code here, not the code of the buff's skill.
        kAttack.nSkill = nBuffCode;
        net::sTARGET_INFO kInfo;
        kInfo.nTarget = nTarget;
        kInfo.nKind = nHitKind;
        // The target entry holds the signed change, so 25 damage is stored as -25, while
        // PostBattleLog gets the positive 25 as its own argument.
        kInfo.aValues[0] = -nDamage;
        net::PostBattleLog(kAttack, kInfo, 0, nDamage, -1);
    }
    // Posted whether or not the battle log window exists.
    net::PostDamageTally(nCaster, nTarget, nDamage);
}

// The game client's normal attacks, damage over time deaths, skill events and stuns, and the combat
// senders: each result found on its objects and handed to the hit-result routines.
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetAssert.h"

namespace {

using net::IGameCharacter;
using net::sATTACK_INFO;
using net::sTARGET_INFO;

// Turns combat frames into one attacker record and one target record, and hands the pair to
// SetAttackInfo or SetDotInfo. ReadAttack reads both forms of a normal attack and calls
// RecvAttack, which lets the target's buffs alter the attacker record, works out the gauge change
// and, for a death, calls SetDieInfo after the hit has been handed over. The order matters because
// the gauge change is measured against the rate the target had before the blow. Attack, skill and
// target requests are dropped while a portal change is pending.
constexpr int32_t kEffectPassValue = 40; // a target effect whose value goes with the hit
constexpr int32_t kEffectReaction = 41;  // a target effect that answers a blow without damage
constexpr int32_t kRateScale = 255;
constexpr uint8_t kLastBarSlot = 4;
constexpr uint8_t kSkipKindLimit = 12; // 1103: kinds up to it carry a word

const CsSkillMng::sINFO* FindSkill(uint32_t nCode)
{
    // A table that is not loaded and an unknown code both give null, so callers need a single
    // test.
    return g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nCode) : nullptr;
}

// The target's effects change the attacker side: a skill with effect 40 passes the buff's group value
// on, one with effect 41 turns a blow without damage into its reaction. Later buffs win.
void ApplyTargetEffects(IGameCharacter& kTarget, int32_t nDamage, sATTACK_INFO& kAttack)
{
    // Whose buffs count depends on the target's kind: another partner's own list, or the list of
    // partner 0 for the own partner. For other kinds, monsters among them, the attacker record
    // stays as it was.
    IGameCharacter* pOwner = nullptr;
    if (kTarget.GetKind() == IGameCharacter::KIND_PELKO)
        pOwner = &kTarget;
    else if (kTarget.GetKind() == IGameCharacter::KIND_PELKO_USER)
        pOwner = net::GetGameWorld().GetPelkoUser(0);
    if (pOwner == nullptr)
        return;
    for (const IGameCharacter::sBUFF_REF& kBuff : pOwner->GetBuffList()) {
        if (kBuff.nSkillCode == 0)
            continue;
        const CsSkillMng::sINFO* pSkill = FindSkill(kBuff.nSkillCode);
        if (pSkill == nullptr) {
            // An unknown skill is only reported; the remaining buffs are still looked at.
            net::DeveloperLine(L"스킬 못찾음( SkillCode - %d )", static_cast<int>(kBuff.nSkillCode));
            continue;
        }
        for (const CsSkillMng::sAPPLY& kApply : pSkill->aApply) {
            if (kApply.nType == kEffectPassValue) {
                // Effect 40 applies whatever the damage is, while effect 41 needs a damage of 0.
                // They write different fields, so one blow can carry both.
                kAttack.nExtra = kBuff.nGroup;
            } else if (kApply.nType == kEffectReaction && nDamage == 0) {
                // Nothing ends the loop early: if buffs 7 and 9 both have effect 41, nSkill ends
                // as 9.
                kAttack.nSkill = static_cast<int32_t>(kBuff.nBuffID);
                kAttack.nKind = net::ATTACK_REACTION;
            }
        }
    }
}

// The gauge a blow that does not kill changes: the own partner's HP, or the displayed rate of another
// partner or a monster. Without a maximum the rate cannot be computed: the gauge stays.
void ApplyBlowGauge(IGameCharacter& kTarget, int32_t nHP, int32_t nMaxHP, sTARGET_INFO& kInfo)
{
    const int32_t nKind = kTarget.GetKind();
    if (nKind == IGameCharacter::KIND_PELKO_USER) {
        // The own partner gets the exact HP in both its real and its shown value, and aValues[1]
        // is left untouched.
        kTarget.SetHP(nHP);
        kTarget.SetShownHP(nHP);
        return;
    }
    if (nKind != IGameCharacter::KIND_PELKO && nKind != IGameCharacter::KIND_MONSTER)
        return;
    if (nMaxHP == 0)
        return;
    // Multiplied in 64 bits, because HP times 255 leaves the 32-bit range from 8421505 HP on.
    const int64_t nRate64 = static_cast<int64_t>(nHP) * kRateScale / nMaxHP;
    // The rate runs to 255 and is kept at 1 or more, so a target that survived does not show an
    // empty gauge: 1 of 1000 HP divides to 0 and becomes 1.
    const int32_t nRate = std::max<int32_t>(1, static_cast<int32_t>(nRate64));
    // The change is taken before the new rate is stored, otherwise it would always be 0. With 500
    // of 1000 HP the rate is 127; from a shown 200 the change is -73.
    kInfo.aValues[1] = nRate - kTarget.GetShownHpRate();
    kTarget.SetShownHpRate(nRate);
}

} // namespace

void cCliGame::SendAttack_1013(uint16_t nPartnerUID, uint16_t nTargetUID)
{
    // The attack is dropped without a message and is not sent later.
    if (IsPortalPending())
        return;
    SendValues(protocol::TypeAttack, nPartnerUID, nTargetUID);
}

void cCliGame::SendSkill(uint8_t nSlot, uint16_t nPartnerUID, uint16_t nTargetUID)
{
    if (nSlot > kLastBarSlot)
        ShowAssertBox("network\\cCliGameSend(1406) : cCliGame::SendSkill", "nSkillArrIDX<5", "nSkillArrIDX:%d",
                      static_cast<int>(nSlot));
    if (IsPortalPending())
        return;
    SendValues(protocol::TypeSkill, nSlot, nPartnerUID, nTargetUID);
}

void cCliGame::SendTarget_1016(uint16_t nFocusUID, uint16_t nTargetUID)
{
    if (IsPortalPending())
        return;
    SendValues(protocol::TypeTarget, nFocusUID, nTargetUID);
}

void cCliGame::SendStatUp_1104(uint16_t nPartnerUID, uint8_t nEvoSlot, uint8_t nSkillSlot)
{
    SendValues(protocol::TypeSkillStatUp, nPartnerUID, nEvoSlot, nSkillSlot);
}

void cCliGame::SendPartnerAction_1120(uint16_t nPartnerUID, uint8_t nEvoSlot, int32_t nSkillCode, uint16_t nTargetUID)
{
    SendValues(protocol::TypePartnerSkillAction, nPartnerUID, nEvoSlot, nSkillCode, nTargetUID);
}

void cCliGame::SendMsgBoxAnswer_1119(uint32_t nSkillCode)
{
    // The skill code goes out under the partner skill deletion type, whatever the method's name
    // suggests.
    SendValues(protocol::TypePartnerSkillDelete, nSkillCode);
}

void cCliGame::ReadAttack(bool bDie)
{
    cPacket& kPacket = *GetPacket();
    uint16_t nAttacker = 0, nTarget = 0;
    int32_t nDamage = 0, nFlags = 0, nHP = 0, nMaxHP = 0;
    // A death frame ends after the flags. HP and maximum HP then stay 0, which does no harm
    // because RecvAttack uses them only for a blow that does not kill.
    const bool bRead = bDie ? net::ReadFields(kPacket, "cCliGame::ReadAttack", nAttacker, nTarget, nDamage, nFlags)
                            : net::ReadFields(kPacket, "cCliGame::ReadAttack", nAttacker, nTarget, nDamage, nFlags,
                                              nHP, nMaxHP);
    if (bRead)
        RecvAttack(nAttacker, nTarget, nDamage, nFlags, nHP, nMaxHP, bDie);
}

void cCliGame::RecvAttack(uint16_t nAttacker, uint16_t nTarget, int32_t nDamage, int32_t nFlags, int32_t nHP,
                          int32_t nMaxHP, bool bDie)
{
    // For a target that is not found the whole blow is dropped, including its damage tally.
    IGameCharacter* pTarget = net::FindObject(nTarget);
    if (pTarget == nullptr)
        return;
    sATTACK_INFO kAttack;
    kAttack.nAttacker = nAttacker;
    // Bit 0 picks the kind right after ATTACK_NORMAL and also sets nCritical; bit 1 adds 2, not 1,
    // to HIT_DAMAGE. Flags of 3 set both. The order of both enumerations must therefore stay as it
    // is.
    kAttack.nKind = net::ATTACK_NORMAL + (nFlags & 1);
    // Must follow the line that sets nKind, since a reaction buff replaces that kind.
    ApplyTargetEffects(*pTarget, nDamage, kAttack);
    sTARGET_INFO kInfo;
    kInfo.nTarget = nTarget;
    kInfo.nKind = net::HIT_DAMAGE + (nFlags & 2);
    kInfo.nCritical = nFlags & 1;
    // Damage arrives as a positive number and is stored as a change: 120 becomes -120.
    kInfo.aValues[0] = -nDamage;
    if (!bDie) {
        // Fills aValues[1], so it has to run before the record is handed to SetAttackInfo.
        ApplyBlowGauge(*pTarget, nHP, nMaxHP, kInfo);
        SetAttackInfo(kAttack, kInfo, false);
    } else {
        // A death takes away the whole rate the target still has, so it is read before SetDieInfo
        // runs.
        kInfo.aValues[1] = -pTarget->GetHpRate();
        // A stun set by RecvStun_4013 is lifted before the death is set.
        pTarget->SetStun(false);
        SetAttackInfo(kAttack, kInfo, true);
        net::DeveloperLine(L"RecvAttack SetDieInfo UID : %d", static_cast<int>(nTarget));
        SetDieInfo(*pTarget);
    }
    // Runs for both outcomes and takes the damage as received, not the negated change.
    net::PostDamageTally(nAttacker, nTarget, nDamage);
}

void cCliGame::RecvAttackMiss_1014()
{
    sATTACK_INFO kAttack;
    sTARGET_INFO kInfo;
    // The two ids are read straight into the records. The target object is not looked up here,
    // unlike in RecvAttack.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvAttackMiss_1014", kAttack.nAttacker, kInfo.nTarget))
        return;
    kAttack.nKind = net::ATTACK_NO_DAMAGE;
    kInfo.nKind = net::HIT_MISS;
    SetAttackInfo(kAttack, kInfo, false);
}

void cCliGame::RecvSkill_1015()
{
    uint8_t nSlot = 0;
    uint16_t nFirst = 0, nSecond = 0;
    // The fields are read and then left: this message changes no game state here.
    net::ReadFields(*GetPacket(), "cCliGame::RecvSkill_1015", nSlot, nFirst, nSecond);
}

void cCliGame::RecvSkillSkip_1103()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nObject = 0;
    uint32_t nValue = 0;
    if (!net::ReadFields(kPacket, "cCliGame::RecvSkillSkip_1103", nObject, nValue))
        return;
    uint8_t nKind = 0;
    // Walks over pairs of a kind byte and a 16-bit word and keeps none of them. The kinds 3, 12,
    // 13 read a word after 3 and after 12 and stop at 13; the end of the frame stops the loop too.
    while (net::ReadFields(kPacket, "cCliGame::RecvSkillSkip_1103", nKind) && nKind <= kSkipKindLimit) {
        uint16_t nWord = 0;
        if (!net::ReadFields(kPacket, "cCliGame::RecvSkillSkip_1103", nWord))
            return;
    }
}

void cCliGame::RecvSkillEvent_1105()
{
    uint8_t nA = 0, nB = 0, nC = 0;
    int32_t nValue = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvSkillEvent_1105", nA, nB, nC, nValue);
    // The values are passed in another order than they were read: nC, nB, nValue, nA.
    if (pObject != nullptr)
        pObject->AddEventInfo(1, nC, nB, nValue, nA);
}

void cCliGame::RecvDotDie()
{
    int16_t nAttacker = 0;
    uint16_t nTarget = 0;
    int16_t nChange = 0;
    uint16_t nBuffCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvDotDie", nAttacker, nTarget, nChange, nBuffCode))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    if (pTarget == nullptr)
        return;
    sTARGET_INFO kInfo;
    kInfo.nTarget = nTarget;
    kInfo.nKind = net::HIT_DOT_DAMAGE;
    // Stored as received, without the change of sign RecvAttack makes, so the frame's own sign
    // decides its direction.
    kInfo.aValues[0] = nChange;
    kInfo.aValues[1] = -pTarget->GetShownHpRate();
    sATTACK_INFO kAttack;
    // The id was read as signed; the cast restores the unsigned form, so -1 becomes 65535.
    kAttack.nAttacker = static_cast<uint16_t>(nAttacker);
    kAttack.nKind = net::ATTACK_NORMAL;
    kAttack.nSkill = nBuffCode;
    // The hit is handed over before SetDieInfo, the same order as in RecvAttack.
    SetDotInfo(kAttack, kInfo, nBuffCode, true);
    net::DeveloperLine(L"RecvDotDie SetDieInfo UID : %d", static_cast<int>(nTarget));
    SetDieInfo(*pTarget);
}

void cCliGame::RecvStun_4013()
{
    uint32_t nSkillCode = 0;
    uint16_t nBuffCode = 0;
    uint32_t nEndTime = 0;
    uint16_t nTarget = 0;
    // The frame starts with the target, although it is declared last above; the order of these
    // arguments is the order on the wire.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvStun_4013", nTarget, nSkillCode, nBuffCode, nEndTime))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    // Only monsters are stunned here, and a skill missing from the table stops the stun before any
    // buff changes.
    if (pTarget == nullptr || pTarget->GetKind() != IGameCharacter::KIND_MONSTER || FindSkill(nSkillCode) == nullptr)
        return;
    // The older buff with the same code goes first, so the new end time takes its place when a
    // stun is renewed.
    if (pTarget->HasBuff(nBuffCode))
        pTarget->RemoveBuff(nBuffCode);
    pTarget->AddBuff(nBuffCode, nTarget, nEndTime, 1, nSkillCode);
    pTarget->SetStun(true);
    net::DeveloperLine(L"애니 정지");
}

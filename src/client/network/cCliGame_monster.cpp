// Monster skills: the announcement with its warning marks (1111), ground circles left on timed dummies
// (1123, removed by 1124), a monster growing by stacks (1115) and a skill's results on its targets
// (1110). Marks live as keyed effects under the skill id (damage marks, circles) and the skill id x 1000
// (warning circles). A monster skill that hits several targets at once (16011) applies one part per target.
#include "client/network/cCliGame.h"

#include "client/network/CombatRecords.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/MonsterSkills.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/CsMonsterMng_records.h"

namespace {

using net::IGameCharacter;

// Keeps a warning circle's key apart from the damage mark on the same target: skill 7123 uses 7123
// for the mark and 7123000 for the circle. The product fits 32 bits for skill ids up to 4294967.
constexpr uint32_t kWarningKeyFactor = 1000;
constexpr uint16_t kWarningOn = 1;
constexpr int32_t kWarningAniOffset = 10;
constexpr char kDamageMark[] = "system\\Raid_Skill\\Damage_Mark.nif";
constexpr uint32_t kDamageMarkFlags = 200721;
constexpr float kDamageMarkScale = 20.0f;
constexpr float kDamageMarkRaise = 200.0f;
constexpr char kWarningCircle[] = "system\\Raid_Skill\\Warning_Circle.nif";
constexpr uint32_t kWarningCircleFlags = 4113;
constexpr float kWarningCircleRaise = 50.0f;
constexpr char kGroundCircle[] = "system\\Raid_Skill\\Dot_Damage_Circle.nif";
constexpr uint32_t kGroundCircleFlags = 65553;
constexpr uint32_t kGrowthBuff = 40162;
constexpr uint32_t kEndless = 0xFFFFFFFFu;
constexpr int kTargetIdSize = 2;
// 2 + 4 + 4 bytes. The ground loop does not test its reads, so this must stay equal to what it
// takes per entry.
constexpr int kGroundEntrySize = 10; // target id, x, y
// 1 + 2 + 4 + 1 bytes, shared by the result loops of 1110 and 16011. A change to either entry
// layout needs its own size.
constexpr int kResultEntrySize = 8;  // die, target id, HP change, HP rate

// Compared with nCol17 of the skill record. The type selects the visible effect and also the frame
// layout: 1110 carries a list of marked targets for types 16 and 17 only, so a wrong type in the
// table would shift the reads that follow.
enum eSKILL_TYPE : uint16_t {
    SKILL_SINGLE_WARNING = 4,
    SKILL_STOPS = 13,
    SKILL_GROWTH = 14,
    SKILL_MARKED = 16,
    SKILL_MARKED_2 = 17,
    SKILL_GROUND = 18,
    SKILL_NOTICE = 19,
    SKILL_MARKED_3 = 25,
    SKILL_MARKED_4 = 26,
};

// Wider than the test in 1110, which expects a mark list only for types 16 and 17. The marks of a
// ground skill come off in RecvMonsterSkill_Use instead.
bool IsMarkedType(uint16_t nType)
{
    return nType == SKILL_MARKED || nType == SKILL_MARKED_2 || nType == SKILL_GROUND || nType == SKILL_MARKED_3 ||
           nType == SKILL_MARKED_4;
}

// The effect a skill names, or the stand-in when its name is empty.
const char* EffectOf(const CsMonsterMng::sSKILL& kSkill, const char* szDefault)
{
    // The result points into the skill record or at the constant passed in; nothing is copied, so
    // it must not outlive the table.
    return kSkill.szCol34[0] != '\0' ? kSkill.szCol34 : szDefault;
}

void PrintSkillMessage(const CsMonsterMng::sSKILL& kSkill)
{
    // A code of 0 means the skill has no message.
    if (kSkill.nCol31 != 0)
        PrintMessageByCode(kSkill.nCol31);
}

} // namespace

void cCliGame::RecvEnemySkillNotice_1111()
{
    static constexpr char kFunction[] = "cCliGame::RecvEnemySkillNotice_1111";
    cPacket& kPacket = *GetPacket();
    uint8_t nFlag = 0;
    if (!net::ReadFields(kPacket, kFunction, nFlag))
        return;
    // The flag splits the message into two forms: set, it carries just a time for the warning
    // display; clear, it carries a skill announcement read by RecvMonsterSkill.
    if (nFlag != 0) {
        uint32_t nTime = 0;
        if (net::ReadFields(kPacket, kFunction, nTime))
            net::GetGameWindows().StartWarning(static_cast<float>(nTime));
        return;
    }
    if (RecvMonsterSkill())
        return;
    // Reached when RecvMonsterSkill gave up early. One more 32-bit value is taken and discarded,
    // and the result of the read is ignored because nothing follows it here.
    uint32_t nDropped = 0;
    net::ReadFields(kPacket, kFunction, nDropped);
}

// The result tells the caller whether the message is finished. It is false for a short frame, a
// zero id, or an unknown monster, skill or target, and true once all targets are handled or the
// count turns out not to fit.
bool cCliGame::RecvMonsterSkill()
{
    static constexpr char kFunction[] = "cCliGame::RecvMonsterSkill";
    cPacket& kPacket = *GetPacket();
    int32_t nSkillID = 0;
    uint16_t nMonster = 0;
    // The skill id comes before the monster here, while RecvMonsterSkill_Use reads the monster
    // first.
    if (!net::ReadFields(kPacket, kFunction, nSkillID, nMonster) || nSkillID == 0 || nMonster == 0)
        return false;
    IGameCharacter* pMonster = net::FindObject(nMonster);
    if (pMonster == nullptr) {
        net::DeveloperLine(L"RecvMonsterSkill :: Sync 내에 존재하지 않는 몬스터 - UID : %d", static_cast<int>(nMonster));
        return false;
    }
    const uint32_t nSkill = static_cast<uint32_t>(nSkillID);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkill);
    if (pSkill == nullptr) {
        net::DeveloperLine(L"RecvMonsterSkill :: 존재하지 않는 몬스터스킬 - SkillIdx : %d", static_cast<int>(nSkillID));
        return false;
    }
    const bool bWarning = pSkill->nWarning == kWarningOn;
    // The monster's warning pose begins before the target list is read, so it does not depend on
    // the targets being known. The skill state set to 1 here goes back to 0 at the end of 1110.
    if (bWarning) {
        pMonster->SetControlLock(0, true);
        pMonster->SetControlLock(1, false);
        // The warning animation lies ten above the skill's own: with nCol21 at 30 this plays 40,
        // and RecvMonsterSkill_Use later plays 30.
        pMonster->PlayAnimation(static_cast<uint32_t>(pSkill->nCol21 + kWarningAniOffset), 1.0f, true);
        pMonster->SetSkillState(1);
    }
    int32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount))
        return false;
    // The count is signed. Only a positive one may be cast for the check, since -1 would become
    // 4294967295; zero or less skips the loop and goes on to the skill's message.
    if (nCount > 0 && !net::CountFits(kPacket, static_cast<uint32_t>(nCount), kTargetIdSize, kFunction))
        return true; // a count the frame cannot hold ends the message
    for (int32_t i = 0; i < nCount; ++i) {
        uint16_t nTarget = 0;
        net::ReadFields(kPacket, kFunction, nTarget);
        IGameCharacter* pTarget = net::FindObject(nTarget);
        if (pTarget == nullptr) {
            net::DeveloperLine(L"RecvMonsterSkill :: Sync 내에 존재하지 않는 대상 - UID : %d", static_cast<int>(nTarget));
            // An unknown target ends the announcement. Targets handled before it keep their marks,
            // and the skill's message is not printed.
            return false;
        }
        if (!IsMarkedType(pSkill->nCol17))
            continue;
        // Keyed by the skill id so that the later messages, which know the skill but not the
        // effect, can find it for net::RemoveSkillMarks.
        pTarget->AddKeyedEffect(kDamageMark, nSkill, kDamageMarkFlags, 0.0f, kDamageMarkScale, kDamageMarkRaise);
        // The circle is added on top of the damage mark, only for skills that warn, and takes its
        // size from the skill record where the mark has a fixed scale.
        if (bWarning)
            pTarget->AddKeyedEffect(EffectOf(*pSkill, kWarningCircle), nSkill * kWarningKeyFactor, kWarningCircleFlags,
                                    0.0f, net::TermsScaleOf(*pSkill), kWarningCircleRaise);
    }
    PrintSkillMessage(*pSkill);
    return true;
}

// Carries out a skill after its announcement. The animation plays for any skill type; then a
// notice skill prints its message, a ground skill leaves its circles, and other types are logged
// and dropped.
void cCliGame::RecvMonsterSkill_Use()
{
    static constexpr char kFunction[] = "cCliGame::RecvMonsterSkill_Use";
    cPacket& kPacket = *GetPacket();
    uint16_t nMonster = 0;
    int32_t nSkillID = 0;
    if (!net::ReadFields(kPacket, kFunction, nMonster, nSkillID) || nMonster == 0 || nSkillID == 0)
        return;
    IGameCharacter* pMonster = net::FindObject(nMonster);
    if (pMonster == nullptr) {
        net::DeveloperLine(L"RecvMonsterSkill_Use :: Sync 내에 존재하지 않는 몬스터 - UID : %d", static_cast<int>(nMonster));
        return;
    }
    const uint32_t nSkill = static_cast<uint32_t>(nSkillID);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkill);
    if (pSkill == nullptr) {
        net::DeveloperLine(L"RecvMonsterSkill_Use :: 존재하지 않는 몬스터스킬 - SkillIdx : %d", static_cast<int>(nSkillID));
        return;
    }
    // 0 means the skill has no animation of its own.
    if (pSkill->nCol21 != 0)
        pMonster->PlayAnimation(static_cast<uint32_t>(pSkill->nCol21), 1.0f, false);
    if (pSkill->nCol17 == SKILL_NOTICE) {
        PrintSkillMessage(*pSkill);
        return;
    }
    if (pSkill->nCol17 != SKILL_GROUND) {
        net::DeveloperLine(L"RecvMonsterSkill_Use :: 잘못된 스킬 타입 ( Type : %d )", static_cast<int>(pSkill->nCol17));
        return;
    }
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kGroundEntrySize, kFunction))
        return;
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The table value is in thousandths of the unit the effect takes: 5000 gives a lifetime of
    // 5.0.
    const float fLifetime = static_cast<float>(pSkill->aEffectValue[0]) * 0.001f;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint16_t nTarget = 0;
        int32_t nX = 0, nY = 0;
        // The result needs no test because the count check has already covered 10 bytes for each
        // entry.
        net::ReadFields(kPacket, kFunction, nTarget, nX, nY);
        // A target that is not found only skips the mark removal. Its circle is still placed,
        // because the position comes from the message and not from the character.
        if (IGameCharacter* pTarget = net::FindObject(nTarget))
            net::RemoveSkillMarks(*pTarget, nSkill);
        const float fX = static_cast<float>(nX);
        const float fY = static_cast<float>(nY);
        // The dummy is registered under the monster's id, which is how 1124 finds it again. The
        // message has no height, so it is taken from the terrain at x and y.
        IGameCharacter* pDummy = kWorld.AddDummy(nMonster, fX, fY, kWorld.GetTerrainHeight(fX, fY), false, 0.0f);
        // The circle is tied to a dummy rather than to the target, so it stays on the spot when
        // the target walks away.
        if (pDummy != nullptr)
            pDummy->AddKeyedEffect(EffectOf(*pSkill, kGroundCircle), nSkill, kGroundCircleFlags, fLifetime,
                                   net::TermsScaleOf(*pSkill), 0.0f);
    }
}

void cCliGame::RecvEnemyDummyClear_1124()
{
    uint16_t nMonster = 0;
    // The monster is not looked up, so its dummies can be cleared even when the monster itself is
    // no longer present.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvEnemyDummyClear_1124", nMonster))
        net::GetGameWorld().DeleteDummiesOfOwner(nMonster);
}

void cCliGame::RecvEnemySkillStack_1115()
{
    uint16_t nMonster = 0;
    int32_t nSkillID = 0, nStack = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvEnemySkillStack_1115", nMonster, nSkillID, nStack))
        return;
    IGameCharacter* pMonster = net::FindObject(nMonster);
    if (pMonster == nullptr) {
        net::DeveloperLine(L"존재하지 않는 몬스터 \n UID : %d", static_cast<int>(nMonster));
        return;
    }
    const uint32_t nSkill = static_cast<uint32_t>(nSkillID);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkill);
    // A stack of 0 does nothing at all: neither growth nor the animation below.
    if (pSkill == nullptr || nStack == 0)
        return;
    switch (pSkill->nCol17) {
    // These types have no growth step but still go on to the path reset and the animation after
    // the switch.
    case SKILL_SINGLE_WARNING:
    case SKILL_STOPS:
        break;
    case SKILL_GROWTH:
        // nCol19 is the highest stack that still grows. With 5 there, stack 5 grows the monster,
        // while stack 6 only resets its path and plays the animation.
        if (nStack <= pSkill->nCol19) {
            const uint32_t nCount = static_cast<uint32_t>(nStack);
            // The buff is added when it is missing, and its stack is set only when it is already
            // there. The growth below uses the received count in both cases.
            if (!pMonster->HasBuff(kGrowthBuff))
                pMonster->AddBuff(kGrowthBuff, 0, kEndless, 0, 0);
            else
                pMonster->SetBuffStack(kGrowthBuff, nCount);
            net::GrowByStack(*pMonster, nSkill, nCount, net::GROWTH_LINE_STEP);
        }
        break;
    default:
        net::DeveloperLine(L"알수 없는 효과(Effect)타입\n\n Idx : %d \n Effect : %d", static_cast<int>(nSkillID),
                           static_cast<int>(pSkill->nCol17));
        // Returns instead of breaking, so a monster with an unknown skill type keeps its path and
        // its current animation.
        return;
    }
    pMonster->ResetPath();
    pMonster->SetAnimationFlagged(static_cast<uint32_t>(pSkill->nCol21), 1.0f, 1);
}

void cCliGame::RecvEnemySkillResult_1110()
{
    static constexpr char kFunction[] = "cCliGame::RecvEnemySkillResult_1110";
    cPacket& kPacket = *GetPacket();
    uint16_t nMonster = 0;
    int32_t nSkillID = 0;
    if (!net::ReadFields(kPacket, kFunction, nMonster, nSkillID))
        return;
    const uint32_t nSkill = static_cast<uint32_t>(nSkillID);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkill);
    // An unknown skill gets type 0, which matches none of the branches below, so its results are
    // still read and applied. A type other than 0 also guarantees that pSkill is set, which the
    // single-warning branch relies on when it reads nWarning.
    const uint16_t nType = pSkill != nullptr ? pSkill->nCol17 : 0;
    IGameCharacter* pMonster = net::FindObject(nMonster);

    // The warning marks come off; the last marked target is the main one.
    bool bMarkedMain = false;
    uint16_t nMain = 0;
    if (nType == SKILL_MARKED || nType == SKILL_MARKED_2) {
        uint32_t nCount = 0;
        // The list has to be read even if no target is present, because the results start right
        // behind it.
        if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kTargetIdSize, kFunction))
            return;
        for (uint32_t i = 0; i < nCount; ++i) {
            // Each pass overwrites nMain, which leaves the last id of the list in it, whether or
            // not that target was found.
            net::ReadFields(kPacket, kFunction, nMain);
            if (IGameCharacter* pTarget = net::FindObject(nMain))
                net::RemoveSkillMarks(*pTarget, nSkill);
            bMarkedMain = true;
        }
    } else if (nType == SKILL_SINGLE_WARNING && pSkill->nWarning == kWarningOn && pMonster != nullptr) {
        // This type puts its warning on the monster itself, so there is no target list to read.
        net::RemoveSkillMarks(*pMonster, nSkill);
    } else if (nType == SKILL_NOTICE) {
        // A notice skill stops here; nothing after its ids is read and no result is applied.
        return;
    }

    uint16_t nResults = 0, nSentMain = 0;
    if (!net::ReadFields(kPacket, kFunction, nResults, nSentMain))
        return;
    // The main target sent with the results counts only when no marked target was read. With
    // marked targets 12, 40 and 7 the main one is 7, whatever was sent; with an empty list the
    // sent one is used.
    if (!bMarkedMain)
        nMain = nSentMain;
    if (!net::CountFits(kPacket, nResults, kResultEntrySize, kFunction))
        return;
    // Both speeds fall back to 0 for an unknown skill, which keeps the result loop free of further
    // tests on the record.
    const float fStartSpeed = pSkill != nullptr ? static_cast<float>(pSkill->nCol23) : 0.0f;
    const float fAccel = pSkill != nullptr ? static_cast<float>(pSkill->nCol24) : 0.0f;
    for (uint16_t i = 0; i < nResults; ++i) {
        uint8_t nDie = 0, nRate = 0;
        uint16_t nTarget = 0;
        int32_t nChange = 0;
        net::ReadFields(kPacket, kFunction, nDie, nTarget, nChange, nRate);
        // Without the attacker the entry is read but not applied.
        if (pMonster == nullptr)
            continue;
        net::sATTACK_INFO kAttack;
        kAttack.nAttacker = nMonster;
        kAttack.nKind = net::IsHeldSkillType(nType) ? net::ATTACK_MONSTER_HELD : net::ATTACK_SKILL;
        kAttack.nSkill = nSkillID;
        net::sTARGET_INFO kInfo;
        kInfo.nTarget = nTarget;
        kInfo.nKind = net::HIT_DAMAGE;
        kInfo.aValues[0] = nChange;
        IGameCharacter* pTarget = net::FindObject(nTarget);
        // pTarget may be null at this point and is passed on that way; only SetDieInfo below needs
        // the object itself.
        net::ApplySkillHpChange(kAttack, kInfo, pTarget, nRate);
        SetSkillInfo2(kAttack, kInfo, nDie != 0, nMain, fStartSpeed, fAccel);
        if (nDie == 0)
            continue;
        net::DeveloperLine(L"WideSkillApplyAround :: UID - %d ", static_cast<int>(nTarget));
        if (pTarget != nullptr)
            SetDieInfo(*pTarget);
    }
    // Ends the state that the warning in RecvMonsterSkill set to 1. It waits until all results are
    // applied.
    if (pMonster != nullptr)
        pMonster->SetSkillState(0);
}

void cCliGame::RecvMultiHit_16011()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvMultiHit_16011";
    uint16_t nMonster = 0, nCount = 0;
    uint32_t nSkillID = 0;
    if (!net::ReadFields(kPacket, kFunction, nMonster, nSkillID, nCount) ||
        !net::CountFits(kPacket, nCount, kResultEntrySize, kFunction))
        return;
    const IGameCharacter* pMonster = net::FindObject(nMonster);
    const CsMonsterMng::sSKILL* pSkill = net::FindMonsterSkill(nSkillID);
    for (uint16_t i = 0; i < nCount; ++i) {
        uint8_t nDie = 0, nRate = 0;
        uint16_t nTarget = 0;
        int32_t nChange = 0;
        net::ReadFields(kPacket, kFunction, nDie, nTarget, nChange, nRate);
        // Both the monster and the skill record are required here, whereas 1110 still applies
        // results for a skill it does not know.
        if (pMonster == nullptr || pSkill == nullptr)
            continue;
        net::sATTACK_INFO kAttack;
        kAttack.nAttacker = nMonster;
        kAttack.nKind = net::IsHeldSkillType(pSkill->nCol17) ? net::ATTACK_MONSTER_HELD : net::ATTACK_SKILL;
        kAttack.nSkill = static_cast<int32_t>(nSkillID);
        net::sTARGET_INFO kInfo;
        kInfo.nTarget = nTarget;
        kInfo.nKind = net::HIT_DAMAGE;
        kInfo.aValues[0] = nChange;
        IGameCharacter* pTarget = nullptr;
        // Only a real change needs the target, and the entry is skipped if it is absent. The die
        // flag is looked at in this branch alone, so a miss cannot kill.
        if (nChange != 0) {
            pTarget = net::FindObject(nTarget);
            if (pTarget == nullptr)
                continue;
            // The death is set before the HP change is applied, the reverse of the order in 1110.
            if (nDie != 0)
                SetDieInfo(*pTarget);
        }
        // A change of 0 is a miss, whether the target is there or not.
        net::ApplySkillHpChange(kAttack, kInfo, pTarget, nRate);
        SetHitInfoSingle(kAttack, kInfo);
    }
}

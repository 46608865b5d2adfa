// The game client's tamer skill use (1328): the used skill's cooldown, its effects on the skill list and
// what the skills of the partner archive and the storage items open.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IWindows.h"

#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

namespace {

using net::IGameCharacter;

// The skill record's first effect names what the skill does: its type (the kind), its sub-type and
// its value.
constexpr int32_t kKindCooldown = 2;
constexpr int32_t kKindTamer = 3;
constexpr uint16_t kSubOpen = 1;
constexpr uint16_t kSubBuff = 2;
constexpr uint16_t kSubPlain = 3;
constexpr int32_t kValueArchive = 6010; // opens the partner archive where the tamer stands
constexpr int32_t kValueRefresh = 9631;
constexpr int32_t kValueStorage = 9801;
constexpr uint32_t kSkillBuff = 40148;
constexpr double kDayMs = 86400000.0;
constexpr float kCooldownSlack = 0.15f; // seconds added to every cooldown

void StartCooldown(IGameCharacter& kTamer, uint32_t nSkillCode, const CsSkillMng::sINFO& kSkill)
{
    const double dMs = static_cast<double>(kSkill.fCooldownMs) + kSkill.nCooldownDays * kDayMs;
    kTamer.StartSkillCooldown(nSkillCode, static_cast<double>(net::GetGameServerTime()),
                              static_cast<float>(dMs * 0.001) + kCooldownSlack);
}

// Sub kind 1: what the skill opens. False when the window it would open is already up: the handler
// stops.
bool OpenBySkill(IGameCharacter& kTamer, int32_t nValue)
{
    IWindows& kWindows = GetWindows();
    if (nValue == kValueArchive) {
        if (kWindows.IsShowWindow(WT_PELKO_ARCHIVE))
            return false;
        kTamer.Refresh();
        float aPosition[2] = {};
        kTamer.GetPosition(aPosition[0], aPosition[1]);
        net::FireGameEvent(net::GE_ARCHIVE_POSITION, aPosition);
    } else if (nValue == kValueRefresh) {
        kTamer.Refresh();
    } else if (nValue == kValueStorage) {
        if (kWindows.IsShowWindow(WT_JUMP_BUSTER))
            return false;
        kTamer.Refresh();
    }
    return true;
}

} // namespace

void cCliGame::RecvSkillUse_1328()
{
    uint32_t nSkillCode = 0;
    uint32_t nDuration = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvSkillUse_1328", nSkillCode, nDuration))
        return;
    IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer == nullptr || !pTamer->HasSkill(nSkillCode) || g_pSkillMng == nullptr)
        return;
    const CsSkillMng::sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), nSkillCode);
    if (pSkill == nullptr)
        return;
    const CsSkillMng::sAPPLY& kEffect = pSkill->aApply[0];
    if (kEffect.nType == kKindCooldown) {
        StartCooldown(*pTamer, nSkillCode, *pSkill);
        pTamer->ApplySkillEffects(nSkillCode);
        return;
    }
    if (kEffect.nType != kKindTamer)
        return;
    switch (kEffect.nSubType) {
    case kSubOpen:
        if (!OpenBySkill(*pTamer, kEffect.nValue))
            return;
        StartCooldown(*pTamer, nSkillCode, *pSkill);
        pTamer->ApplySkillEffects(nSkillCode);
        pTamer->MarkSkillUsed(nSkillCode, kEffect.nValue == kValueArchive);
        return;
    case kSubBuff:
        StartCooldown(*pTamer, nSkillCode, *pSkill);
        if (nDuration != 0)
            pTamer->AddBuff(kSkillBuff, pTamer->GetUID(), nDuration, 1, 0);
        pTamer->ApplySkillEffects(nSkillCode);
        return;
    case kSubPlain:
        StartCooldown(*pTamer, nSkillCode, *pSkill);
        pTamer->ApplySkillEffects(nSkillCode);
        return;
    default:
        return;
    }
}

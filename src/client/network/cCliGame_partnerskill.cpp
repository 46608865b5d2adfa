// The partner's item skills and absorb effects: a registered skill deleted (1119), an absorb effect on
// an object (1122) and on a tamer's partner (1117).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/MessageHooks.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include <iterator>

namespace {

using net::IGameCharacter;

constexpr int32_t kRequestSkillDelete = 45;
constexpr int kMsgSkillDeleted = 30688;
constexpr int32_t kEffectHpAbsorb = 1;
constexpr int32_t kEffectDsAbsorb = 2;
constexpr int32_t kEffectHpAbsorbOther = 47;
constexpr uint16_t kApplyCount = 3;
constexpr uint32_t kAbsorbFlags = 16;

const CsSkillMng::sINFO* FindSkill(uint32_t nCode)
{
    return g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nCode) : nullptr;
}

// The partner an absorb effect of a tamer lands on; null (with its line) when there is none.
IGameCharacter* AbsorbingPartner(IGameCharacter& kObject, uint16_t nTamerUID)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    IGameCharacter* pPartner = nullptr;
    switch (kObject.GetKind()) {
    case IGameCharacter::KIND_PELKO_USER:
    case IGameCharacter::KIND_PELKO:
    case IGameCharacter::KIND_MONSTER:
        net::DeveloperLine(L"잘못된 대상( TamerUID - %d )", static_cast<int>(nTamerUID));
        return nullptr;
    case IGameCharacter::KIND_TAMER_USER:
        pPartner = kWorld.GetPelkoUser(0);
        break;
    case IGameCharacter::KIND_TAMER:
        pPartner = kWorld.GetPelkoOfTamer(&kObject);
        break;
    default:
        return nullptr;
    }
    if (pPartner == nullptr)
        net::DeveloperLine(L"펠코 못찾음( TamerUID - %d )", static_cast<int>(nTamerUID));
    return pPartner;
}

} // namespace

void cCliGame::RecvPartnerSkillDelete_1119()
{
    net::DeveloperLine(L"펠코 스킬 삭제 성공");
    uint32_t nSkillCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPartnerSkillDelete_1119", nSkillCode))
        return;
    net::GetPlayerData().CompleteRequest(kRequestSkillDelete, 0);
    if (nSkillCode == 0)
        return;
    if (IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0))
        pPartner->RemoveSkill(nSkillCode);
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    wchar_t szEmpty[1] = {};
    PrintMessageByCode(kMsgSkillDeleted, pSkill != nullptr ? const_cast<wchar_t*>(pSkill->szName) : szEmpty);
}

void cCliGame::RecvAbsorbEffect_1122()
{
    uint32_t nSkillCode = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvAbsorbEffect_1122", nSkillCode);
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    if (pObject == nullptr || pSkill == nullptr)
        return;
    const int32_t nType = pSkill->aApply[0].nType;
    if (nType == kEffectHpAbsorb || nType == kEffectHpAbsorbOther)
        pObject->AddTableEffect("system\\Buff\\Buff_Hp_Absorb.nif");
    if (net::GetGameWindows().GetTargetWindowObject() != pObject)
        return;
    IGameCharacter* pFocus = net::GetGameWorld().GetFocusCharacter();
    SendTarget_1016(pFocus != nullptr ? pFocus->GetUID() : 0, pObject->GetUID());
}

void cCliGame::RecvAbsorbEffect_1117()
{
    uint16_t nTamerUID = 0;
    uint32_t nSkillCode = 0;
    uint16_t nApply = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvAbsorbEffect_1117", nTamerUID, nSkillCode, nApply))
        return;
    IGameCharacter* pObject = net::FindObject(nTamerUID);
    if (pObject == nullptr)
        return;
    IGameCharacter* pPartner = AbsorbingPartner(*pObject, nTamerUID);
    if (pPartner == nullptr)
        return;
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    if (pSkill == nullptr) {
        net::DeveloperLine(L"스킬 못찾음( SkillCode - %d )", static_cast<int>(nSkillCode));
        return;
    }
    if (nApply >= kApplyCount) {
        net::DeveloperLine(L"스킬효과 인덱스 오류, 3보다 작아야함 ( ApplyIdx - %d )", static_cast<int>(nApply));
        return;
    }
    switch (pSkill->aApply[nApply].nType) {
    case kEffectHpAbsorb:
        pPartner->AddEffect("System\\Buff\\Buff_HP_Absorb.nif", 1.0f, kAbsorbFlags, 0.0f);
        pPartner->PlaySound("game\\HP_Absorb.wav");
        return;
    case kEffectDsAbsorb:
        pPartner->SetDsAbsorbFlag(true);
        pPartner->AddEffect("System\\Buff\\Buff_DS_Absorb.nif", 1.0f, kAbsorbFlags, 0.0f);
        pPartner->PlaySound("game\\DS_Absorb.wav");
        return;
    default:
        return;
    }
}

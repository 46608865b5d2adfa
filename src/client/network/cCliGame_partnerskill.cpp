// The partner's item skills and absorb effects: a skill registered from an item (1118), deleted (1119)
// and used (1121), an absorb effect on an object (1122) and on a tamer's partner (1117).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

using net::IGameCharacter;

// Applies what the server reports about item skills and absorb effects to characters on this
// client. The handlers keep no state between messages: they read the frame, find the object or
// partner, look up the skill or item record by its code, then act through the character and player
// data ports. Registration adds a skill to the player's own partner, use looks up that skill's
// slot to start its cooldown, and deletion removes it. A missing object or a short frame ends a
// handler early, so the order of the steps decides what has already taken effect.
constexpr int32_t kRequestSkillDelete = 45;
constexpr int kMsgSkillDeleted = 30688;
constexpr int32_t kEffectHpAbsorb = 1;
constexpr int32_t kEffectDsAbsorb = 2;
constexpr int32_t kEffectHpAbsorbOther = 47;
// Exclusive bound for the effect index of 1117: 0, 1 and 2 pass, 3 is refused.
constexpr uint16_t kApplyCount = 3;
constexpr uint32_t kAbsorbFlags = 16;
constexpr int kMsgSkillRegistered = 30685;
constexpr int32_t kEffectTamerSkill = 46; // the use also runs the tamer's skill of slot 2
constexpr int32_t kTamerSkillSlot = 2;
constexpr int32_t kItemTypeMemory = 70;    // the item type whose group cooldown an item skill starts
constexpr float kCooldownSlack = 0.15f;    // seconds added to every cooldown

// Null covers both a skill table that is not there and a code it does not hold. Callers differ in
// how they take it: use and the absorb handlers stop, while register and delete still print their
// message with an empty name.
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
        // The player's own partner is fetched directly, while another tamer's partner has to be
        // looked up through its owner.
        pPartner = kWorld.GetPelkoUser(0);
        break;
    case IGameCharacter::KIND_TAMER:
        pPartner = kWorld.GetPelkoOfTamer(&kObject);
        break;
    // Kinds not listed above end without a developer line, unlike the three refused ones.
    default:
        return nullptr;
    }
    if (pPartner == nullptr)
        net::DeveloperLine(L"펠코 못찾음( TamerUID - %d )", static_cast<int>(nTamerUID));
    return pPartner;
}

} // namespace

void cCliGame::RecvPartnerSkillRegister_1118()
{
    net::DeveloperLine(L"펠코 스킬 등록 성공");
    uint32_t nSkillCode = 0, nItemCode = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvPartnerSkillRegister_1118", nSkillCode, nItemCode);
    const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemCode) : nullptr;
    // The item record is required even for the skill itself, because the effect path is built from
    // its model name and this test comes before the skill is added.
    if (pObject == nullptr || pItem == nullptr)
        return;
    const int32_t nKind = pObject->GetKind();
    if (nKind != IGameCharacter::KIND_PELKO_USER && nKind != IGameCharacter::KIND_PELKO)
        return;
    char szFile[128];
    // A model named "abc" gives system\Buff\abc.nif. A path that does not fit the 128 bytes is
    // cut, with its terminator kept.
    std::snprintf(szFile, sizeof(szFile), "system\\Buff\\%s.nif", pItem->szModel);
    // The square root damps the growth: an effect scale of 50 gives sqrt(1) = 1, and 200 gives
    // sqrt(4) = 2.
    const float fScale = std::sqrt(pObject->GetEffectScale() * 0.02f);
    // Other players' partners get the effect alone; the skill is added just to the player's own.
    if (nKind == IGameCharacter::KIND_PELKO_USER) {
        pObject->AddItemSkill(nSkillCode);
        pObject->RememberItemSkill(nSkillCode);
    }
    pObject->AddEffect(szFile, fScale, 0, 0.0f);
    if (nKind != IGameCharacter::KIND_PELKO_USER)
        return;
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    // Stands in for the name when the skill has no record, so the message still receives a valid
    // string.
    wchar_t szEmpty[1] = {};
    PrintMessageByCode(kMsgSkillRegistered, pSkill != nullptr ? const_cast<wchar_t*>(pSkill->szName) : szEmpty);
}

void cCliGame::RecvPartnerSkillUse_1121()
{
    static constexpr char kFunction[] = "cCliGame::RecvPartnerSkillUse_1121";
    net::DeveloperLine(L"펠코 스킬 사용 성공");
    cPacket& kPacket = *GetPacket();
    int32_t nSkillCode = 0;
    uint32_t nSkipped = 0;
    // nSkipped is not used, but reading it moves the packet on to the target that may be read
    // further down.
    if (!net::ReadFields(kPacket, kFunction, nSkillCode, nSkipped))
        return;
    IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0);
    if (pPartner == nullptr)
        return;
    const int32_t nSlot = pPartner->FindSkillSlot(static_cast<uint32_t>(nSkillCode));
    const CsSkillMng::sINFO* pSkill = FindSkill(static_cast<uint32_t>(nSkillCode));
    // Both are needed before anything starts: the slot says where the cooldown runs and the record
    // says how long.
    if (nSlot < 0 || pSkill == nullptr)
        return;
    // The table holds milliseconds and the call takes seconds: 3000 becomes 3.0 + 0.15 = 3.15.
    pPartner->StartSlotCooldownNow(nSlot, pSkill->fCooldownMs * 0.001f + kCooldownSlack);
    // Started before the effect type is tested, so skills of every type start the item cooldown as
    // well.
    net::GetPlayerData().StartItemCooldown(kItemTypeMemory, 0, pSkill->nItemCount);
    // The first effect entry alone decides this. For other types the rest of the frame stays
    // unread.
    if (pSkill->aApply[0].nType != kEffectTamerSkill)
        return;
    uint16_t nTarget = 0;
    // The target just gates the call: its object must exist, but its UID is not passed on to the
    // tamer's skill.
    if (!net::ReadFields(kPacket, kFunction, nTarget) || net::FindObject(nTarget) == nullptr)
        return;
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->UseTamerSkillOnTarget(kTamerSkillSlot);
}

void cCliGame::RecvPartnerSkillDelete_1119()
{
    net::DeveloperLine(L"펠코 스킬 삭제 성공");
    uint32_t nSkillCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPartnerSkillDelete_1119", nSkillCode))
        return;
    // Comes before the test for code 0, so such an answer still completes the pending request
    // although it removes nothing and prints nothing.
    net::GetPlayerData().CompleteRequest(kRequestSkillDelete, 0);
    if (nSkillCode == 0)
        return;
    if (IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0))
        pPartner->RemoveSkill(nSkillCode);
    // The name comes from the skill table, not from the partner, so it can still be found after
    // the removal.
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
    // Types 1 and 47 show the effect. Others skip it but still reach the target step below.
    const int32_t nType = pSkill->aApply[0].nType;
    if (nType == kEffectHpAbsorb || nType == kEffectHpAbsorbOther)
        pObject->AddTableEffect("system\\Buff\\Buff_Hp_Absorb.nif");
    if (net::GetGameWindows().GetTargetWindowObject() != pObject)
        return;
    IGameCharacter* pFocus = net::GetGameWorld().GetFocusCharacter();
    // Sent when the object is the one in the target window. Without a focus character the first
    // UID is 0.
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
    // nApply comes from the frame and indexes aApply below, so this test has to stay ahead of the
    // switch. It is unsigned, so no lower bound is needed.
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
        // The DS case also raises a flag on the partner; the HP case has no such step.
        pPartner->SetDsAbsorbFlag(true);
        pPartner->AddEffect("System\\Buff\\Buff_DS_Absorb.nif", 1.0f, kAbsorbFlags, 0.0f);
        pPartner->PlaySound("game\\DS_Absorb.wav");
        return;
    default:
        return;
    }
}

// The adapter's operations on the character records of the world: the type key, the stat blocks by
// stat kind, the overhead label and talk balloons, a tamer's state, costume and equipment, a partner's
// model changes, keyed and linked effects, timed dummies, and skills and buffs by code.
#include "client/world/characters/cGameCharacter.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/characters/cStateFlags.h"
#include "client/world/characters/cType.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"

#include <algorithm>
#include <cmath>

namespace {

using net::IGameCharacter;

// Equipment items of the item classes 21-32 are worn in the equipment part class - 21.
constexpr uint16_t kFirstEquipClass = 21;
constexpr uint16_t kLastEquipClass = 32;
constexpr float kEmotionSpeed = 1.0f;

// The object's type key for the type id: its class and index are the object's id on this client.
cType TypeKeyOf(CsC_AvObject* pObject, uint32_t nTypeID)
{
    cType kKey;
    kKey.Clear();
    kKey.SetUID(pObject->GetID());
    kKey.SetTypeID(nTypeID);
    return kKey;
}

uint16_t ObjectId(CsC_AvObject* pObject) { return static_cast<uint16_t>(TypeKeyOf(pObject, 0).GetUID()); }

// The block's setter of a stat kind; false for a kind the block does not keep.
bool SetTamerStat(CTamerUser::sUSER_STAT& kStat, int32_t nStat, int32_t nValue)
{
    switch (nStat) {
    case IGameCharacter::STAT_HP: kStat.SetHP(nValue); return true;
    case IGameCharacter::STAT_DS: kStat.SetGauge2(nValue); return true;
    case IGameCharacter::STAT_MAX_HP: kStat.SetMaxHP(nValue); return true;
    case IGameCharacter::STAT_MAX_DS: kStat.SetMaxKV(nValue); return true;
    // The status window's two values are the tamer's attack and defence, as the start record fills them.
    case IGameCharacter::STAT_ATTACK: kStat.m_anStatus[0] = nValue; return true;
    case IGameCharacter::STAT_DEFENCE: kStat.m_anStatus[1] = nValue; return true;
    case IGameCharacter::STAT_BLOCK_THIRD: kStat.SetValue3(nValue); return true;
    default: return false;
    }
}

// The further values of the partner's block in the order the start record fills them: the partner value,
// attack, defence, critical, evasion and hit rate.
bool SetPartnerStat(CPelkoUser::sUSER_STAT& kStat, int32_t nStat, int32_t nValue)
{
    switch (nStat) {
    case IGameCharacter::STAT_HP: kStat.SetHP(nValue); return true;
    case IGameCharacter::STAT_DS: kStat.SetKV(nValue); return true;
    case IGameCharacter::STAT_MAX_HP: kStat.SetMaxHP(nValue); return true;
    case IGameCharacter::STAT_MAX_DS: kStat.SetMaxKV(nValue); return true;
    case IGameCharacter::STAT_PELKO_5: kStat.SetValue(0, nValue); return true;
    case IGameCharacter::STAT_ATTACK: kStat.SetValue(1, nValue); return true;
    case IGameCharacter::STAT_DEFENCE: kStat.SetValue(2, nValue); return true;
    case IGameCharacter::STAT_CRITICAL: kStat.SetValue(3, nValue); return true;
    case IGameCharacter::STAT_EVASION: kStat.SetValue(4, nValue); return true;
    case IGameCharacter::STAT_HIT_RATE: kStat.SetValue(5, nValue); return true;
    case IGameCharacter::STAT_BLOCK_THIRD: kStat.SetKV2(nValue); return true;
    case IGameCharacter::STAT_PELKO_12: kStat.SetAttackRange(nValue); return true;
    case IGameCharacter::STAT_PELKO_13: kStat.SetLastValue(nValue); return true;
    default: return false;
    }
}

// Every block: another character's HP is its share of 255; the speeds are the block's own.
void SetBaseStat(CsC_AvObject::sBASE_STAT& kStat, int32_t nStat, int32_t nValue)
{
    switch (nStat) {
    case IGameCharacter::STAT_HP: kStat.SetHP(nValue); break;
    case IGameCharacter::STAT_MOVE_SPEED: kStat.SetMoveSpeed(static_cast<float>(nValue)); break;
    case IGameCharacter::STAT_ATTACK_SPEED: kStat.SetAttackSpeed(nValue); break;
    default: break;
    }
}

// A raised effect is offset upward from where it attaches.
void Raise(CsC_EffectObject* pEffect, float fRaise)
{
    if (pEffect != nullptr && fRaise != 0.0f)
        pEffect->SetOffset(0.0f, 0.0f, fRaise);
}

uint32_t RaisedFlags(uint32_t nFlags, float fRaise)
{
    return fRaise != 0.0f ? (nFlags & ~CsC_EffectObject::AT_OFFSET_MASK) | CsC_EffectObject::AT_OFFSET : nFlags;
}

} // namespace

cCharLabel* cGameCharacter::Label() const { return cCharLabel::Of(m_pObject); }

// --- identity and stats by kind ---

uint32_t cGameCharacter::GetTypeKey()
{
    // The base's model id is the type id the object was made for (a partner answers its table's model).
    return TypeKeyOf(m_pObject, m_pObject->CsC_AvObject::GetModelID()).GetKey();
}

void cGameCharacter::SetStat(int32_t nStat, int32_t nValue)
{
    CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat();
    if (pStat == nullptr)
        return;
    // The player's own characters keep user blocks (their classes make them); a kind such a block has no
    // setter of its own for goes to the base block's.
    if (CTamerUser* pTamer = AsTamerUser(m_pObject); pTamer != nullptr && SetTamerStat(*pTamer->GetUserStat(), nStat, nValue))
        return;
    if (CPelkoUser* pPelko = AsPelkoUser(m_pObject); pPelko != nullptr && SetPartnerStat(*pPelko->GetUserStat(), nStat, nValue))
        return;
    SetBaseStat(*pStat, nStat, nValue);
}

int32_t cGameCharacter::GetHpRate()
{
    const CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat();
    if (pStat == nullptr)
        return 0;
    return static_cast<int32_t>(std::lround(pStat->GetHPRate() * CsC_AvObject::sBASE_STAT::kGaugeMax));
}

int32_t cGameCharacter::GetShownHpRate()
{
    const CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat();
    return pStat != nullptr ? pStat->m_nKV : 0;
}

void cGameCharacter::SetShownHpRate(int32_t nRate)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->sBASE_STAT::SetKV(std::clamp(nRate, 0, CsC_AvObject::sBASE_STAT::kGaugeMax));
}

void cGameCharacter::AddHpRates(int32_t nDelta)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat()) {
        pStat->sBASE_STAT::AddHP(nDelta);
        pStat->sBASE_STAT::AddKV(nDelta);
    }
}

void cGameCharacter::SetShownHP(int32_t nHP)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->sBASE_STAT::SetKV(nHP);
}

void cGameCharacter::AddTamerValue(int32_t nDelta)
{
    CTamerUser* pTamer = AsTamerUser(m_pObject);
    if (CTamerUser::sUSER_STAT* pStat = pTamer != nullptr ? pTamer->GetUserStat() : nullptr)
        pStat->AddValue3(nDelta);
}

// --- labels and balloons ---

void cGameCharacter::SetTitle(uint16_t nTitleID)
{
    if (cCharLabel* pLabel = Label())
        pLabel->SetAchievement(nTitleID);
}

void cGameCharacter::SetLabelText(const wchar_t* szText)
{
    if (cCharLabel* pLabel = Label()) {
        pLabel->SetNameText(szText);
        pLabel->Refresh();
    }
}

void cGameCharacter::SetGuild(const wchar_t* szName, uint32_t nValue)
{
    cCharLabel* pLabel = Label();
    if (pLabel == nullptr)
        return;
    pLabel->ClearGuildName();
    if (pLabel->SetGuildName(szName) != 0)
        pLabel->SetGuildID(static_cast<int32_t>(nValue));
}

void cGameCharacter::SetLabelMark(uint8_t nMark)
{
    if (cCharLabel* pLabel = Label())
        pLabel->SetMark(nMark);
}

// A shop keeper's sign stays over it; it is the one balloon its target keeps against others.
void cGameCharacter::SetBalloon(const wchar_t* szText, int32_t nStyle)
{
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->SetBalloon(nStyle, ObjectId(m_pObject), szText, true, UI::OBJECT_SHOP, sBALLOON::kNoExpiry);
}

void cGameCharacter::SetTimedBalloon(const wchar_t* szText, int32_t nStyle, float fSeconds)
{
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->SetBalloon(nStyle, ObjectId(m_pObject), szText, true, UI::OBJECT_CHARACTER, fSeconds);
}

// --- a tamer's state and look ---

void cGameCharacter::SetRideBit(bool bSet)
{
    cStateFlags* pFlags = nullptr;
    if (CTamer* pTamer = AsTamer(m_pObject))
        pFlags = pTamer->GetStateFlags();
    else if (CPelko* pPelko = AsPelko(m_pObject))
        pFlags = pPelko->GetCondition();
    if (pFlags != nullptr)
        pFlags->Set(bSet ? pFlags->GetFlags() | cStateFlags::RIDE : pFlags->GetFlags() & ~cStateFlags::RIDE);
}

void cGameCharacter::SetCostume(uint32_t nItemID)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->SetEventCostume(static_cast<int32_t>(nItemID));
}

void cGameCharacter::Hide() { m_pObject->m_bEnableRender = 0; }
void cGameCharacter::LockControl() { m_pObject->SetAllControlLocks(1); }
void cGameCharacter::UnlockControl() { m_pObject->SetAllControlLocks(0); }

void cGameCharacter::ChangeEquipment(const cItemData& kItem)
{
    CTamer* pTamer = AsTamer(m_pObject);
    const CsItemMng::sINFO* pInfo = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), kItem.GetId()) : nullptr;
    if (pTamer == nullptr || pInfo == nullptr || pInfo->nClass < kFirstEquipClass || pInfo->nClass > kLastEquipClass)
        return;
    const int32_t nPart = pInfo->nClass - kFirstEquipClass;
    pTamer->ChangePart(CTamer::sPART_RECORD{ kItem.GetId(), nPart, kItem.m_nUsePeriod }, false);
}

bool cGameCharacter::PlayEmotion(uint32_t nEmotionID)
{
    const CsTamerMng::sEMOTION* pEmotion =
        g_pTamerMng != nullptr ? FindRecord(g_pTamerMng->GetEmotionMap(), nEmotionID) : nullptr;
    if (pEmotion == nullptr)
        return false;
    m_pObject->SetAnimation(pEmotion->nCol7, kEmotionSpeed);
    return true;
}

void cGameCharacter::PlayStateAnimation(uint32_t nAniID)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->PlayEmote(static_cast<int32_t>(nAniID));
}

float cGameCharacter::GetEffectScale() { return m_pObject->m_fModelSize * m_pObject->GetScale(); }

// --- a partner's model changes ---

void cGameCharacter::ChangeModel(uint32_t nTypeKey, int32_t nSlot, const wchar_t* szName, float fScale,
                                 uint8_t /*nValue*/)
{
    cType kKey;
    kKey = nTypeKey;
    if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->StartModelChange(kKey.GetTypeID(), nSlot, szName, fScale, nullptr);
}

void cGameCharacter::StartSecondModelChange(uint32_t nModelID)
{
    if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->StartDegeneration(nModelID);
}

void cGameCharacter::RestartHold()
{
    if (CPelkoUser* pPelko = AsPelkoUser(m_pObject))
        pPelko->ArmDrain();
}

// --- effects and dummies ---

void cGameCharacter::AddKeyedEffect(const char* szFile, uint32_t nKey, uint32_t nFlags, float fLifetime, float fScale,
                                    float fRaise)
{
    CsC_EffectProp* pEffects = m_pObject->GetEffectProp();
    if (pEffects == nullptr || szFile == nullptr)
        return;
    Raise(pEffects->AddKeyedEffect(szFile, static_cast<int32_t>(nKey), RaisedFlags(nFlags, fRaise), false, fScale,
                                   fLifetime),
          fRaise);
}

// The link runs between the two characters from the given place; its width is the effect's own.
void cGameCharacter::AddLinkEffect(IGameCharacter* pFrom, IGameCharacter* pTo, const char* szFile, float /*fWidth*/,
                                   float fLifetime, const float (&aPosition)[3])
{
    CsC_EffectProp* pEffects = m_pObject->GetEffectProp();
    CsC_AvObject* pStart = ObjectOf(pFrom);
    CsC_AvObject* pEnd = ObjectOf(pTo);
    if (pEffects == nullptr || pStart == nullptr || pEnd == nullptr || szFile == nullptr)
        return;
    CsC_EffectObject* pLink = pEffects->AddLinkedEffect(pEnd, szFile);
    pLink->SetLink(pStart, pEnd);
    pLink->SetPos(aPosition[0], aPosition[1], aPosition[2]);
    pLink->SetDelay(fLifetime);
}

void cGameCharacter::RemoveTimedDummies()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->DeleteDummiesOf(ObjectId(m_pObject));
}

void cGameCharacter::AddTimedDummy(float fX, float fY, float fZ, const char* szEffect, uint32_t nKey, uint32_t nFlags,
                                   float fScale, float fSeconds)
{
    CsC_AvObject* pDummy = g_pCharMng != nullptr ? g_pCharMng->AddDummy(ObjectId(m_pObject), fX, fY, fZ, true, fSeconds)
                                                  : nullptr;
    if (pDummy != nullptr)
        Of(pDummy)->AddKeyedEffect(szEffect, nKey, nFlags, fSeconds, fScale, 0.0f);
}

// --- skills and buffs by code ---

// The server's start becomes the same moment on the client clock the skill list counts on.
void cGameCharacter::StartSkillCooldown(uint32_t nSkillCode, double dStart, float fLength)
{
    const cSkillList* pSkills = SkillList();
    cSkillList::sSKILL* pEntry =
        pSkills != nullptr ? pSkills->GetSkill(pSkills->FindSkillCode(static_cast<int32_t>(nSkillCode))) : nullptr;
    if (pEntry == nullptr)
        return;
    pEntry->dCoolStart = g_dGameTime - (static_cast<double>(net::GetGameServerTime()) - dStart);
    pEntry->dCoolLength = fLength;
}

void cGameCharacter::UseTamerSkillOnTarget(int32_t nSlot)
{
    CTamerUser* pTamer = AsTamerUser(m_pObject);
    CsC_AvObject* pTarget = GetWorldHost().GetTarget();
    if (pTamer != nullptr && pTarget != nullptr)
        pTamer->UseSkill(nSlot, ObjectId(pTarget));
}

void cGameCharacter::AddItemSkill(uint32_t nSkillCode)
{
    if (CPelkoUser* pPelko = AsPelkoUser(m_pObject))
        pPelko->GetSkillList()->AddSkill(static_cast<int32_t>(nSkillCode), 0);
}

// The records are the main partner's: only its registrations are filed.
void cGameCharacter::RememberItemSkill(uint32_t nSkillCode)
{
    if (AsPelkoUser(m_pObject) != nullptr && g_pCharMng != nullptr && g_pCharMng->GetMyPelko(0) == m_pObject)
        AssignEvolutionSkill(nSkillCode);
}

void cGameCharacter::SetBuffStack(uint32_t nBuffID, uint32_t nStack)
{
    if (cBuffList* pBuffs = BuffList())
        pBuffs->SetStack(nBuffID, static_cast<int32_t>(nStack));
}

void cGameCharacter::EndSkill(bool bSuccess, int32_t nSkill) { m_pObject->OnSkillResult(bSuccess ? 1 : 0, nSkill); }

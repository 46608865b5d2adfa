/*
 * Puts the net::IGameCharacter interface in front of a world object. Of hands out the one adapter
 * of an object and ObjectOf leads back from it. Calls go straight to the object, or first through
 * a cast to tamer, partner or monster, or through a property or list that may be absent; a setter
 * then does nothing and a getter gives a neutral value such as 0, false, -1 or null. The class is
 * tested on each call, because a pooled address can later hold another kind of object. The object
 * must be alive during a call, as its pointer is not checked.
 */
#include "client/world/characters/cGameCharacter.h"

#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace {

// One adapter per object address, kept for the program's life: pooled objects come back at the same
// addresses, and an adapter only forwards to whatever object lives there.
std::unordered_map<CsC_AvObject*, std::unique_ptr<cGameCharacter>>& Adapters()
{
    // The map owns the adapters through pointers, so a rehash moves only the pointers and an
    // adapter handed out earlier keeps its address.
    static std::unordered_map<CsC_AvObject*, std::unique_ptr<cGameCharacter>> s_kAdapters;
    return s_kAdapters;
}

} // namespace

// The same object address gives the same adapter each time, so callers may compare adapters to
// compare objects. Null gives null and adds no entry.
cGameCharacter* cGameCharacter::Of(CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // The lookup inserts an empty pointer for an address seen for the first time. Holding the
    // reference lets the new adapter be stored without a second lookup.
    std::unique_ptr<cGameCharacter>& pAdapter = Adapters()[pObject];
    if (!pAdapter)
        pAdapter = std::make_unique<cGameCharacter>(pObject);
    return pAdapter.get();
}

CsC_AvObject* cGameCharacter::ObjectOf(net::IGameCharacter* pCharacter)
{
    // The cast gives null both for a null argument and for another implementation of the
    // interface, so neither needs a test of its own.
    auto* pAdapter = dynamic_cast<cGameCharacter*>(pCharacter);
    return pAdapter != nullptr ? pAdapter->m_pObject : nullptr;
}

// --- identity and place ---

int32_t cGameCharacter::GetKind() { return m_pObject->GetClassID(); }
uint32_t cGameCharacter::GetModelID() { return m_pObject->GetModelID(); }

const wchar_t* cGameCharacter::GetName()
{
    const wchar_t* szName = m_pObject->GetName();
    // Callers get an empty string in place of null and can read the name without a check.
    return szName != nullptr ? szName : L"";
}

// Only the low 16 bits of the object id survive: 0x12345 becomes 0x2345. Compare the result with
// other 16-bit ids, not with a full GetID.
uint16_t cGameCharacter::GetUID() { return static_cast<uint16_t>(m_pObject->GetID()); }

bool cGameCharacter::GetPosition(float& fX, float& fY)
{
    fX = m_pObject->GetPos().x;
    fY = m_pObject->GetPos().y;
    return true;
}

bool cGameCharacter::GetWorldPosition(float& fX, float& fY, float& fZ)
{
    const NiPoint3& kPos = m_pObject->GetPos();
    fX = kPos.x;
    fY = kPos.y;
    fZ = kPos.z;
    return true;
}

float cGameCharacter::GetHeading() { return m_pObject->GetRotation(); }
float cGameCharacter::GetHeight() { return m_pObject->GetToolHeight(); }

// --- stats ---

bool cGameCharacter::HasStatBlock() { return m_pObject->GetBaseStat() != nullptr; }

void cGameCharacter::EnterBattle() { m_pObject->SetBattle(); }

void cGameCharacter::SetHP(int32_t nHP)
{
    // An object without a stat block drops the value silently; HasStatBlock tells beforehand
    // whether it would be kept.
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->SetHP(nHP);
}

void cGameCharacter::SetMoveSpeed(float fSpeed)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->SetMoveSpeed(fSpeed);
}

void cGameCharacter::SetLevel(int32_t nLevel) { m_pObject->SetLevel(nLevel); }
float cGameCharacter::GetAttackInterval() { return m_pObject->GetAttackSpeedSec(); }
float cGameCharacter::GetAttackRange() { return m_pObject->GetAttackRange(); }
uint32_t cGameCharacter::GetAttribute() { return m_pObject->GetAttribute(); }

void cGameCharacter::AddHP(int32_t nDelta)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->AddHP(nDelta);
}

// Only the player's own blocks keep a DS gauge (their KV setter); another block's KV is its shown HP.
namespace {

CPelkoUser::sUSER_STAT* OwnPartnerStat(CsC_AvObject* pObject)
{
    CPelkoUser* pPelko = AsPelkoUser(pObject);
    return pPelko != nullptr ? pPelko->GetUserStat() : nullptr;
}

CTamerUser::sUSER_STAT* OwnTamerStat(CsC_AvObject* pObject)
{
    CTamerUser* pTamer = AsTamerUser(pObject);
    return pTamer != nullptr ? pTamer->GetUserStat() : nullptr;
}

} // namespace

void cGameCharacter::AddDS(int32_t nDelta)
{
    // The own partner is tried first, then the own tamer. Other players' characters and monsters
    // match neither cast and are left unchanged.
    if (CPelkoUser::sUSER_STAT* pStat = OwnPartnerStat(m_pObject))
        pStat->AddKV(nDelta);
    else if (CTamerUser::sUSER_STAT* pTamerStat = OwnTamerStat(m_pObject))
        pTamerStat->AddKV(nDelta);
}

void cGameCharacter::SetExp(uint64_t nExp)
{
    // The stat block takes a signed value, so an amount above the signed 64-bit maximum would
    // arrive negative.
    if (CPelkoUser::sUSER_STAT* pStat = OwnPartnerStat(m_pObject))
        pStat->SetExp(static_cast<int64_t>(nExp));
    else if (CTamerUser::sUSER_STAT* pTamerStat = OwnTamerStat(m_pObject))
        pTamerStat->SetExp(static_cast<int64_t>(nExp));
}

void cGameCharacter::SetGauge(float fGauge)
{
    // Unlike AddDS and SetExp there is no tamer branch: a gauge value for a tamer is dropped.
    if (CPelkoUser::sUSER_STAT* pStat = OwnPartnerStat(m_pObject))
        pStat->SetGauge(fGauge);
}

void cGameCharacter::SetDieMark(bool bDead) { m_pObject->SetDie(bDead ? 1 : 0); }

bool cGameCharacter::IsBattle()
{
    // Only a partner can answer true. EnterBattle is forwarded for every kind of object, so a
    // tamer or monster still reads false here after it.
    const CPelko* pPelko = AsPelko(m_pObject);
    return pPelko != nullptr && pPelko->IsBattle();
}

void cGameCharacter::SetAllControlLocks(bool bLock) { m_pObject->SetAllControlLocks(bLock ? 1 : 0); }

void cGameCharacter::SetMonsterField(int32_t nField, int64_t nValue)
{
    CMonster* pMonster = AsMonster(m_pObject);
    if (pMonster == nullptr)
        return;
    // Each case narrows the 64-bit value to what its setter takes. MONSTER_HP_VALUE keeps 16 bits,
    // so 70000 would arrive as 4464, while the other two keep 32 bits. An unknown field number is
    // ignored.
    switch (nField) {
    case MONSTER_HP_VALUE:
        pMonster->SetHPInfo(static_cast<uint16_t>(nValue));
        break;
    case MONSTER_HP_TOTAL:
        pMonster->SetMaxHPValue(static_cast<int32_t>(nValue));
        break;
    case MONSTER_HP_LEFT:
        pMonster->SetHPValue(static_cast<int32_t>(nValue));
        break;
    default:
        break;
    }
}

// --- condition, riding and links ---

uint32_t cGameCharacter::GetCondition()
{
    // A tamer returns its flags directly, while partner and monster keep them in a condition
    // object. Zero means either no flags or an object of none of the three kinds.
    if (CTamer* pTamer = AsTamer(m_pObject))
        return pTamer->GetCondition();
    if (CPelko* pPelko = AsPelko(m_pObject))
        return pPelko->GetCondition()->GetFlags();
    if (CMonster* pMonster = AsMonster(m_pObject))
        return pMonster->GetCondition()->GetFlags();
    return 0;
}

void cGameCharacter::SetCondition(uint32_t nFlags)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->SetCondition(nFlags);
    else if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->SetCondition(nFlags);
    else if (CMonster* pMonster = AsMonster(m_pObject))
        pMonster->SetCondition(nFlags);
}

uint32_t cGameCharacter::GetStateFlags()
{
    CTamer* pTamer = AsTamer(m_pObject);
    // Separate from GetCondition: a tamer has both sets of flags, and this one is 0 for all other
    // kinds.
    return pTamer != nullptr ? pTamer->GetStateFlags()->GetFlags() : 0;
}

bool cGameCharacter::IsRiding()
{
    if (const CTamer* pTamer = AsTamer(m_pObject))
        return pTamer->IsRide();
    const CPelko* pPelko = AsPelko(m_pObject);
    return pPelko != nullptr && pPelko->IsRide();
}

void cGameCharacter::EndRide()
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->EndRide();
    else if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->EndRide();
}

// A tamer links to its partner's index, a partner to its owner's.
void cGameCharacter::SetLinkedIndex(uint16_t nIndex)
{
    // The index is stored on either side of the pair, but GetLinkedIndex reads back only the
    // tamer's side.
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->SetPartnerIndex(nIndex);
    else if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->SetOwnerTamerIDX(nIndex);
}

uint16_t cGameCharacter::GetLinkedIndex()
{
    const CTamer* pTamer = AsTamer(m_pObject);
    // 0xFFFF stands for no link to report. A partner gets it too, even after SetLinkedIndex has
    // given it an owner.
    return pTamer != nullptr ? static_cast<uint16_t>(pTamer->GetPartnerIndex()) : 0xFFFF;
}

// --- look and place ---

void cGameCharacter::SetPos(float fX, float fY) { m_pObject->SetPosOnTerrain(fX, fY); }
// SetScale and SetCurrentScale end in the same object call and differ only in its last argument,
// so a change to one usually concerns the other.
void cGameCharacter::SetScale(float fScale) { m_pObject->SetScale(fScale, true); }
void cGameCharacter::SetCurrentScale(float fScale) { m_pObject->SetScale(fScale, false); }
float cGameCharacter::GetScale() { return m_pObject->GetScale(); }
float cGameCharacter::GetModelSize() { return m_pObject->m_fModelSize; }

void cGameCharacter::SetAnimation(uint32_t nAniID, float fSpeed)
{
    m_pObject->SetAnimation(static_cast<int32_t>(nAniID), fSpeed);
}

void cGameCharacter::PlaySound(const char* szFile) { m_pObject->PlaySound(szFile); }
bool cGameCharacter::IsLoaded() { return m_pObject->IsLoaded(); }

void cGameCharacter::AddTableEffect(const char* szFile)
{
    if (CsC_EffectProp* pEffects = m_pObject->GetEffectProp())
        pEffects->AddTableEffect(szFile);
}

void cGameCharacter::SetControlLock(int32_t nSlot, bool bLock) { m_pObject->SetControlLock(nSlot, bLock ? 1 : 0); }

void cGameCharacter::ClearPickupTarget()
{
    if (CTamerUser* pTamer = AsTamerUser(m_pObject))
        pTamer->SetPickTarget(nullptr);
}

void cGameCharacter::NoticeItem(const cItemData& kItem, int32_t nCode)
{
    if (CTamerUser* pTamer = AsTamerUser(m_pObject))
        pTamer->OnItemResult(kItem, nCode);
}

void cGameCharacter::OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus)
{
    if (CTamerUser* pTamer = AsTamerUser(m_pObject))
        pTamer->OnMoneyPicked(nPickerID, nBase, nBonus);
}

void cGameCharacter::ResetPath()
{
    // The path property is looked up on each call; an object without one ignores both ResetPath
    // and WalkTo.
    if (CsC_PathProp* pPath = CsC_GetPathProp(m_pObject))
        pPath->ResetPath();
}

void cGameCharacter::WalkTo(float fX, float fY)
{
    if (CsC_PathProp* pPath = CsC_GetPathProp(m_pObject))
        pPath->SetPath(fX, fY);
}

void cGameCharacter::AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise)
{
    CsC_EffectProp* pEffects = m_pObject->GetEffectProp();
    if (pEffects == nullptr)
        return;
    // Exactly zero means no raise, and the effect is added with the caller's flags untouched. The
    // literal comparison is deliberate in effect: even a tiny raise takes the offset path below.
    if (fRaise == 0.0f) {
        pEffects->AddEffect(szFile, fScale, nFlags, false);
        return;
    }
    // AT_OFFSET is added to the caller's flags so the effect is created as one with an offset, and
    // the raise is then set on the z axis only. When no effect comes back there is nothing to move
    // and the call ends quietly.
    if (CsC_EffectObject* pEffect = pEffects->AddEffect(szFile, fScale, nFlags | CsC_EffectObject::AT_OFFSET, false))
        pEffect->SetOffset(0.0f, 0.0f, fRaise);
}

// --- condition and skills ---

void cGameCharacter::ApplyConditionValue(uint32_t nValue)
{
    // The same value goes to different places: a tamer's state flags, as read by GetStateFlags,
    // but a partner's condition, as read by GetCondition. Monsters are left alone, although
    // SetCondition does reach them.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        pTamer->GetStateFlags()->Set(nValue);
    else if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->GetCondition()->Set(nValue);
}

void cGameCharacter::EndSkillCooldowns()
{
    if (cSkillList* pSkills = SkillList())
        EndRunningCooldowns(*pSkills);
}

// --- a partner's look ---

void cGameCharacter::RefreshLevelEffects()
{
    // Shows all three effects of a partner again. RefreshScaleEffect and ShowLevelEffect cover one
    // of them each, for a change that touches just the size or the level.
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject)) {
        pPelko->ShowLevelEffect();
        pPelko->ShowEnchantEffect();
        pPelko->ShowSizeEffect();
    }
}

void cGameCharacter::RefreshScaleEffect()
{
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->ShowSizeEffect();
}

// The creature's model shows while the partner keeps its own table binding; the server never hears of it.
void cGameCharacter::ChangeLook(uint32_t nCreatureID)
{
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->ChangeDisplayModel(nCreatureID, false);
}

void cGameCharacter::ShowLevelEffect()
{
    if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->ShowLevelEffect();
}

namespace {

// The protocol's enchant record holds the partner's enchant words in their order, one field a word.
constexpr uint16_t sENCHANT_STAT::* kEnchantFields[] = {
    &sENCHANT_STAT::nKind,   &sENCHANT_STAT::nAttack, &sENCHANT_STAT::nBlock,  &sENCHANT_STAT::nCritical,
    &sENCHANT_STAT::nValue5, &sENCHANT_STAT::nEvasion, &sENCHANT_STAT::nValue7, &sENCHANT_STAT::nValue8,
    &sENCHANT_STAT::nValue9, &sENCHANT_STAT::nValue10, &sENCHANT_STAT::nValue12,
};
// This checks the number of fields, not their order, which must be kept by hand. Position in the
// table is the word index: index 1 is nAttack, index 4 is nValue5 and index 10, the last, is
// nValue12.
static_assert(std::size(kEnchantFields) == CPelko::kEnchantWords);

} // namespace

void cGameCharacter::GetEnchantStat(sENCHANT_STAT& kStat)
{
    const CPelko* pPelko = AsPelko(m_pObject);
    // Without a partner or its enchant block kStat stays as the caller passed it, and nothing
    // reports that. Fill it with defaults before the call.
    if (pPelko == nullptr || pPelko->GetEnchantStat() == nullptr)
        return;
    const CPelko::sENCHANT_STAT& kWords = *pPelko->GetEnchantStat();
    // Each word is cut to the 16 bits of the protocol field, so a read followed by SetEnchantStat
    // does not preserve higher bits.
    for (size_t i = 0; i < std::size(kEnchantFields); ++i)
        kStat.*kEnchantFields[i] = static_cast<uint16_t>(kWords.anWord[i]);
}

void cGameCharacter::SetEnchantStat(const sENCHANT_STAT& kStat)
{
    const CPelko* pPelko = AsPelko(m_pObject);
    if (pPelko == nullptr || pPelko->GetEnchantStat() == nullptr)
        return;
    // The words are overwritten in the partner's own block. The visible enchant effect is not
    // touched here; RefreshLevelEffects is what shows it again.
    CPelko::sENCHANT_STAT& kWords = *pPelko->GetEnchantStat();
    for (size_t i = 0; i < std::size(kEnchantFields); ++i)
        kWords.anWord[i] = kStat.*kEnchantFields[i];
}

// --- effects and animations ---

bool cGameCharacter::HasEffectProperty() { return m_pObject->GetEffectProp() != nullptr; }

bool cGameCharacter::HasAttackProperty() { return CsC_GetAttackProp(m_pObject) != nullptr; }

net::IGameCharacter* cGameCharacter::GetAttackTarget()
{
    const CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pObject);
    // The target goes through Of as well, so it gets its adapter here if it has none yet. No
    // attack property and no target both come out as null.
    return pAttack != nullptr ? Of(pAttack->GetAttackTarget()) : nullptr;
}

void cGameCharacter::RemoveKeyedEffect(uint32_t nKey)
{
    if (CsC_EffectProp* pEffects = m_pObject->GetEffectProp())
        pEffects->RemoveKeyedEffect(static_cast<int32_t>(nKey));
}

// The animation property answers -1 before its first animation: the port's "none" is 0.
uint32_t cGameCharacter::GetAnimation()
{
    const CsC_AniProp* pAni = m_pObject->GetAniProp();
    const int32_t nAniID = pAni != nullptr ? pAni->GetAniID() : 0;
    return nAniID > 0 ? static_cast<uint32_t>(nAniID) : 0;
}

// --- a tamer's look ---

void cGameCharacter::PlayEventItem(uint32_t nItemID)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->PlayEventItem(nItemID);
}

void cGameCharacter::CreateSealCompanion(uint32_t nModelID, float fSize)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->CreatePet(nModelID, fSize);
}

void cGameCharacter::RemoveSealCompanion()
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->DeletePet();
}

void cGameCharacter::ShowGuildName(const wchar_t* szGuildName)
{
    // The label ignores a null or empty name, so this call can set or replace the guild line but
    // cannot take it away.
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->GetLabel()->SetGuildName(szGuildName);
}

void cGameCharacter::SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue)
{
    if (CTamer* pTamer = AsTamer(m_pObject))
        pTamer->ChangePart(CTamer::sPART_RECORD{ nItemID, nPart, nValue }, false);
}

// --- a partner's evolution ---

void cGameCharacter::StartModelChange(uint32_t nModelID, bool bFlag)
{
    if (CPelko* pPelko = AsPelko(m_pObject))
        pPelko->StartEvolution(nModelID, bFlag ? 1 : 0);
}

namespace {

// The slot of the own partner's current evolution entry, or null.
sEVOLUTION_SLOT* CurrentEvoSlot(CsC_AvObject* pObject)
{
    // Goes from the own partner to its current evolution entry, and by that entry's slot number to
    // the slot: an entry with number 3 leads to GetEvolSlot(3). An entry exists only when the
    // partner does, so the last step needs no second check of pPelko.
    CPelkoUser* pPelko = AsPelkoUser(pObject);
    const CsEvolutionMng::sEVO_SLOT* pEntry = pPelko != nullptr ? pPelko->GetCurEvolEntry() : nullptr;
    return pEntry != nullptr ? pPelko->GetEvolSlot(static_cast<int32_t>(pEntry->nSlotNumber)) : nullptr;
}

} // namespace

bool cGameCharacter::GetEvoSlotWord(uint32_t& nWord)
{
    // On false nWord is left untouched, which separates a missing slot from a slot whose word is
    // 0.
    const sEVOLUTION_SLOT* pSlot = CurrentEvoSlot(m_pObject);
    if (pSlot == nullptr)
        return false;
    nWord = pSlot->nPacked;
    return true;
}

void cGameCharacter::SetEvoSlotWord(uint32_t nWord)
{
    // The slot is changed in place. Which slot that is depends on the evolution current at this
    // moment, so a word read before an evolution change may be written to another slot after it.
    if (sEVOLUTION_SLOT* pSlot = CurrentEvoSlot(m_pObject))
        pSlot->nPacked = nWord;
}

// The wire block holds all 17 slots in their 14-byte form; the partner takes them from slot 1 on.
void cGameCharacter::SetEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14])
{
    CPelkoUser* pPelko = AsPelkoUser(m_pObject);
    if (pPelko == nullptr || pSlots == nullptr)
        return;
    // The copy below takes the raw bytes of a slot, so the struct must have no padding and no
    // added field; either would shift what is read.
    static_assert(sizeof(sEVOLUTION_SLOT) == 14);
    sEVOLUTION_SLOT aRecords[CPelkoUser::kSlotCount];
    // All slots are copied whatever nCount says, so the caller must supply the full block: 17
    // slots of 14 bytes are 238 bytes. The count is only passed on. Copying into real records also
    // avoids reading the fields from bytes that may be unaligned.
    for (int i = 0; i < CPelkoUser::kSlotCount; ++i)
        std::memcpy(&aRecords[i], pSlots[i], sizeof(sEVOLUTION_SLOT));
    pPelko->SetSlots(nCount, aRecords);
}

// --- buffs ---

cSkillList* cGameCharacter::SkillList() const
{
    // The skill methods below go through this one lookup. Null means the object is no tamer,
    // partner or monster, or its own getter gave none, and each caller turns that into doing
    // nothing or a neutral answer.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        return pTamer->GetSkillList();
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        return pPelko->GetSkillList();
    if (auto* pMonster = dynamic_cast<CMonster*>(m_pObject))
        return pMonster->GetSkillList();
    return nullptr;
}

cBuffList* cGameCharacter::BuffList() const
{
    // Same order of casts as SkillList, and the same meaning of null for the buff methods below. A
    // new kind of character with buffs and skills has to be added to both.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        return pTamer->GetBuffList();
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        return pPelko->GetBuffList();
    if (auto* pMonster = dynamic_cast<CMonster*>(m_pObject))
        return pMonster->GetBuffList();
    return nullptr;
}

void cGameCharacter::AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel,
                             uint32_t nExtra)
{
    if (cBuffList* pBuffs = BuffList())
        pBuffs->AddBuff(nBuffID, nOwnerUID, nEndTime, nLevel, nExtra);
}

void cGameCharacter::RemoveBuff(uint32_t nBuffID)
{
    if (cBuffList* pBuffs = BuffList())
        pBuffs->RemoveBuff(nBuffID);
}

bool cGameCharacter::HasBuff(uint32_t nBuffID)
{
    const cBuffList* pBuffs = BuffList();
    return pBuffs != nullptr && pBuffs->HasBuff(nBuffID);
}

void cGameCharacter::ClearBuffs()
{
    if (cBuffList* pBuffs = BuffList())
        pBuffs->Clear();
}

std::vector<net::IGameCharacter::sBUFF_REF> cGameCharacter::GetBuffList()
{
    // The result is a copy in the order buffs, debuffs, system effects, so the caller may add or
    // remove buffs while walking through it.
    std::vector<sBUFF_REF> kRefs;
    const cBuffList* pBuffs = BuffList();
    if (pBuffs == nullptr)
        return kRefs;
    for (const cBuffList::BuffList* pList : { &pBuffs->GetBuffs(), &pBuffs->GetDebuffs(), &pBuffs->GetSystemEffects() })
        for (const cBuffList::sBUFF& kEntry : *pList)
            if (kEntry.pBuff != nullptr)
                kRefs.push_back({ kEntry.pBuff->nID, static_cast<uint32_t>(kEntry.pBuff->GetSkillCode()),
                                  static_cast<int32_t>(kEntry.pBuff->nGroup) });
    return kRefs;
}

// --- skills ---

void cGameCharacter::AddSkill(uint32_t nSkillCode, uint32_t nCoolEnd)
{
    if (cSkillList* pSkills = SkillList())
        pSkills->AddSkill(static_cast<int32_t>(nSkillCode), nCoolEnd);
}

void cGameCharacter::RemoveSkill(uint32_t nSkillCode)
{
    if (cSkillList* pSkills = SkillList())
        pSkills->RemovePartnerSkill(static_cast<int32_t>(nSkillCode));
}

int32_t cGameCharacter::FindSkillSlot(uint32_t nSkillCode)
{
    const cSkillList* pSkills = SkillList();
    if (pSkills == nullptr)
        return -1;
    const int32_t nIndex = pSkills->FindSkillCode(static_cast<int32_t>(nSkillCode));
    // Whatever the list answers for an unknown code is turned into -1 here. HasSkill relies on
    // that: slot 0 is a real slot and counts as found.
    return pSkills->IsValidIndex(nIndex) ? nIndex : -1;
}

bool cGameCharacter::HasSkill(uint32_t nSkillCode) { return FindSkillSlot(nSkillCode) >= 0; }

uint32_t cGameCharacter::GetSkillCodeAt(int32_t nSlot)
{
    const cSkillList* pSkills = SkillList();
    // A missing list and a slot without skill data both give 0, so 0 must be read as no skill.
    const CsSkillMng::sINFO* pSkill = pSkills != nullptr ? pSkills->GetSkillData(nSlot) : nullptr;
    return pSkill != nullptr ? static_cast<uint32_t>(pSkill->nCode) : 0;
}

void cGameCharacter::UseSkill(int32_t nSlot)
{
    if (cSkillList* pSkills = SkillList())
        pSkills->UseSkill(nSlot);
}

// The cooldown runs on the world clock, from now.
void cGameCharacter::StartSlotCooldownNow(int32_t nSlot, float fLength)
{
    const cSkillList* pSkills = SkillList();
    cSkillList::sSKILL* pEntry = pSkills != nullptr ? pSkills->GetSkill(nSlot) : nullptr;
    if (pEntry == nullptr)
        return;
    // Start and length are both replaced, so a running cooldown is restarted and not extended: at
    // clock 120 with length 5 the entry holds 120 and 5, whatever it held before. The length must
    // be in the unit of g_dGameTime.
    pEntry->dCoolStart = g_dGameTime;
    pEntry->dCoolLength = fLength;
}

void cGameCharacter::ResetSkillCooldowns(const wchar_t* szLine)
{
    // Works for the own partner only, unlike EndSkillCooldowns, which takes any object with a
    // skill list. For others the chat line is withheld too, so no notice appears without a reset.
    CPelkoUser* pPelko = AsPelkoUser(m_pObject);
    if (pPelko == nullptr)
        return;
    pPelko->ResetSkillCooldowns();
    // The text is optional: null or empty resets the cooldowns without a notice.
    if (szLine != nullptr && szLine[0] != L'\0')
        net::ShowChatLine(szLine, net::kChatLineNotice);
}

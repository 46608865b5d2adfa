#pragma once
// A world character as the game protocol's handlers see it (net::IGameCharacter). Each object of the
// character manager gets one adapter the first time a handler asks for it and keeps it: objects are
// pooled and reused, so the adapters stay few, no look-up allocates after the first, and an adapter
// stays valid for as long as any handler may hold it. Every operation forwards one to one to the
// world operation of the same meaning; the ones without world code keep the port's "absent" answer.
// Main thread only.

#include "client/network/port/IGameCharacter.h"

class CsC_AvObject;
class cBuffList;
class cSkillList;

class cGameCharacter final : public net::IGameCharacter
{
public:
    // The adapter of an object (made on first use); null for null.
    static cGameCharacter* Of(CsC_AvObject* pObject);
    // The object behind a port character; null for null or a character this world did not hand out.
    static CsC_AvObject* ObjectOf(net::IGameCharacter* pCharacter);

    explicit cGameCharacter(CsC_AvObject* pObject) : m_pObject(pObject) {}
    CsC_AvObject* GetObject() const { return m_pObject; }

    // --- identity and place ---
    int32_t GetKind() override; // the object's class id (11 to 15 for the port's kinds)
    uint32_t GetModelID() override;
    const wchar_t* GetName() override;
    uint16_t GetUID() override;
    bool GetPosition(float& fX, float& fY) override;
    bool GetWorldPosition(float& fX, float& fY, float& fZ) override;
    float GetHeading() override;
    float GetHeight() override;

    // --- stats ---
    bool HasStatBlock() override;
    void SetHP(int32_t nHP) override;
    void SetMoveSpeed(float fSpeed) override;
    void SetLevel(int32_t nLevel) override;
    // The character's battle stance (a partner's also fires game event 286).
    void EnterBattle() override;
    float GetAttackInterval() override;
    float GetAttackRange() override;
    uint32_t GetAttribute() override;
    void AddHP(int32_t nDelta) override;
    void AddDS(int32_t nDelta) override; // the own partner's or tamer's DS gauge
    void SetExp(uint64_t nExp) override; // the own partner's or tamer's stat block
    void SetGauge(float fGauge) override; // the own partner's stat block
    void SetDieMark(bool bDead) override;
    bool IsBattle() override;
    void SetAllControlLocks(bool bLock) override;
    // The monster's three HP fields in their order: the 16-bit HP info, the total, what is left.
    void SetMonsterField(int32_t nField, int64_t nValue) override;

    // --- condition, riding and links (a tamer, a partner or a monster) ---
    uint32_t GetCondition() override;
    void SetCondition(uint32_t nFlags) override;
    uint32_t GetStateFlags() override;
    bool IsRiding() override;
    void EndRide() override;
    void SetLinkedIndex(uint16_t nIndex) override;
    uint16_t GetLinkedIndex() override;

    // --- look and place ---
    void SetPos(float fX, float fY) override;
    void SetScale(float fScale) override;
    void SetCurrentScale(float fScale) override; // the current scale only, the base scale kept
    float GetScale() override;
    float GetModelSize() override;
    void SetAnimation(uint32_t nAniID, float fSpeed) override;
    void PlaySound(const char* szFile) override;
    bool IsLoaded() override;
    void AddTableEffect(const char* szFile) override; // CsC_EffectProp::AddTableEffect
    void SetControlLock(int32_t nSlot, bool bLock) override;
    void ResetPath() override;               // CsC_PathProp::ResetPath
    void WalkTo(float fX, float fY) override; // CsC_PathProp::SetPath
    // CsC_EffectProp::AddEffect; a raised effect is offset upward from where it attaches.
    void AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise) override;

    // --- condition and skills (a tamer's or a partner's) ---
    void ApplyConditionValue(uint32_t nValue) override; // cStateFlags::Set
    void EndSkillCooldowns() override;

    // --- a partner's look ---
    void RefreshLevelEffects() override; // the level, enchant and size effects
    void RefreshScaleEffect() override;  // the size effect alone
    void ChangeLook(uint32_t nCreatureID) override;
    void ShowLevelEffect() override;
    void GetEnchantStat(sENCHANT_STAT& kStat) override;
    void SetEnchantStat(const sENCHANT_STAT& kStat) override;

    // --- effects and animations of any character ---
    bool HasEffectProperty() override;
    bool HasAttackProperty() override;
    IGameCharacter* GetAttackTarget() override; // CsC_AttackProp::GetAttackTarget
    void RemoveKeyedEffect(uint32_t nKey) override; // CsC_EffectProp::RemoveKeyedEffect
    uint32_t GetAnimation() override;

    // --- a tamer's look ---
    void PlayEventItem(uint32_t nItemID) override;
    void CreateSealCompanion(uint32_t nModelID, float fSize) override; // CTamer::CreatePet
    void RemoveSealCompanion() override;                               // CTamer::DeletePet
    void ShowGuildName(const wchar_t* szGuildName) override;           // cCharLabel::SetGuildName
    void SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue) override; // CTamer::ChangePart

    // --- a partner's evolution ---
    void StartModelChange(uint32_t nModelID, bool bFlag) override; // CPelko::StartEvolution
    // The own partner's evolution slots: the current entry's first word, and the server's slot block.
    bool GetEvoSlotWord(uint32_t& nWord) override;
    void SetEvoSlotWord(uint32_t nWord) override;
    void SetEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]) override; // CPelkoUser::SetSlots

    // --- buffs (the buff list of a tamer, a partner or a monster; nothing for other objects) ---
    void AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra) override;
    void RemoveBuff(uint32_t nBuffID) override;
    bool HasBuff(uint32_t nBuffID) override;
    void ClearBuffs() override;                // cBuffList::Clear
    std::vector<sBUFF_REF> GetBuffList() override; // buffs, debuffs, then system effects

    // --- skills (the skill list of a tamer, a partner or a monster) ---
    void AddSkill(uint32_t nSkillCode, uint32_t nCoolEnd) override; // cSkillList::AddSkill
    void RemoveSkill(uint32_t nSkillCode) override;                 // cSkillList::RemovePartnerSkill
    bool HasSkill(uint32_t nSkillCode) override;
    int32_t FindSkillSlot(uint32_t nSkillCode) override;
    uint32_t GetSkillCodeAt(int32_t nSlot) override;
    void UseSkill(int32_t nSlot) override;
    void StartSlotCooldownNow(int32_t nSlot, float fLength) override;
    void ResetSkillCooldowns(const wchar_t* szLine) override; // the own partner only

    // --- items on a tamer (the player's tamer only) ---
    void ClearPickupTarget() override;
    void NoticeItem(const cItemData& kItem, int32_t nCode) override; // CTamerUser::OnItemResult
    void OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus) override;

private:
    cBuffList* BuffList() const;
    cSkillList* SkillList() const;


    CsC_AvObject* m_pObject;
};

#pragma once
// A world character as the game protocol's handlers see it (net::IGameCharacter). Each object of the
// character manager gets one adapter the first time a handler asks for it and keeps it: objects are
// pooled and reused, so the adapters stay few, no look-up allocates after the first, and an adapter
// stays valid for as long as any handler may hold it. Every operation answered here forwards to the
// world, object or table code of the same meaning, and does nothing (or gives the port's "absent"
// answer) for a character whose class lacks what it asks. The operations not overridden keep the port's
// "absent" answer because no class of the world keeps what they ask (docs/ARCHITECTURE.md, "Answered
// nowhere", lists them with the reason). Main thread only.
//
// Files: cGameCharacter.cpp (identity, stats, conditions, look, a partner's evolution, buffs, skills),
// cGameCharacter_combat.cpp (the attack property's records, targets and the animation queries of an
// attack), cGameCharacter_world.cpp (labels, balloons, stat kinds, effects and dummies, model changes,
// equipment, emotions).

#include "client/network/port/IGameCharacter.h"

class CsC_AvObject;
class cBuffList;
class cCharLabel;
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

    // --- identity and stats by kind (cGameCharacter_world.cpp) ---
    uint32_t GetTypeKey() override; // the type id of the object's model above its object id
    // By the stat kinds of the own tamer's, the own partner's and the base stat block; a kind a block
    // does not keep changes nothing.
    void SetStat(int32_t nStat, int32_t nValue) override;
    int32_t GetHpRate() override;            // the block's HP rate scaled to 0-255
    // The rate the gauge shows is the base block's KV field, which its HP setter fills with the HP: the
    // own blocks keep their DS gauge apart from it.
    int32_t GetShownHpRate() override;
    void SetShownHpRate(int32_t nRate) override; // clamped to 0-255
    void AddHpRates(int32_t nDelta) override;
    void SetShownHP(int32_t nHP) override;
    void AddTamerValue(int32_t nDelta) override; // the own tamer's third value

    // --- labels and balloons ---
    void SetTitle(uint16_t nTitleID) override;        // cCharLabel::SetAchievement: the title line
    void SetLabelText(const wchar_t* szText) override; // cCharLabel::SetNameText, then the colours
    void SetGuild(const wchar_t* szName, uint32_t nValue) override;
    void SetLabelMark(uint8_t nMark) override;         // cCharLabel::SetMark
    // cTalkBalloon::SetBalloon: a shop sign that stays, a character's line for its seconds.
    void SetBalloon(const wchar_t* szText, int32_t nStyle) override;
    void SetTimedBalloon(const wchar_t* szText, int32_t nStyle, float fSeconds) override;

    // --- a tamer's state and look ---
    void SetRideBit(bool bSet) override;   // the ride bit of a tamer's state flags or a partner's condition
    void SetCostume(uint32_t nItemID) override; // CTamer::SetEventCostume
    void Hide() override;                  // the object's render switch
    // A portal move holds the character: every control slot locked, and released again.
    void LockControl() override;
    void UnlockControl() override;
    void ChangeEquipment(const cItemData& kItem) override; // the equipment part of the item's class
    bool PlayEmotion(uint32_t nEmotionID) override;         // the emotion table's animation
    void PlayStateAnimation(uint32_t nAniID) override;      // CTamer::PlayEmote: declined while busy
    float GetEffectScale() override;                        // the model size times the scale

    // --- a partner's model changes ---
    // Another player's partner starts its change to the type key's creature (CPelko::StartModelChange).
    void ChangeModel(uint32_t nTypeKey, int32_t nSlot, const wchar_t* szName, float fScale, uint8_t nValue) override;
    void StartSecondModelChange(uint32_t nModelID) override; // CPelko::StartDegeneration
    void RestartHold() override; // the own partner's gauge drains again only after its delay (ArmDrain)

    // --- effects and dummies ---
    void AddKeyedEffect(const char* szFile, uint32_t nKey, uint32_t nFlags, float fLifetime, float fScale,
                        float fRaise) override;
    void AddLinkEffect(IGameCharacter* pFrom, IGameCharacter* pTo, const char* szFile, float fWidth, float fLifetime,
                       const float (&aPosition)[3]) override;
    void RemoveTimedDummies() override; // CCharMng::DeleteDummiesOf the object's id
    void AddTimedDummy(float fX, float fY, float fZ, const char* szEffect, uint32_t nKey, uint32_t nFlags,
                       float fScale, float fSeconds) override;

    // --- skills and buffs by code ---
    void StartSkillCooldown(uint32_t nSkillCode, double dStart, float fLength) override;
    void UseTamerSkillOnTarget(int32_t nSlot) override; // CTamerUser::UseSkill on the current target
    // A registered item skill: the own partner's list takes it, and the start record files it under the
    // current form (AssignEvolutionSkill).
    void AddItemSkill(uint32_t nSkillCode) override;
    void RememberItemSkill(uint32_t nSkillCode) override;
    void SetBuffStack(uint32_t nBuffID, uint32_t nStack) override;
    void EndSkill(bool bSuccess, int32_t nSkill) override; // CsC_AvObject::OnSkillResult

    // --- combat (cGameCharacter_combat.cpp) ---
    void ResetAttack() override;     // the attack property starts over, its owner kept
    void StopAnimation() override;   // the animation holds until the next one plays
    void SetStun(bool bStun) override; // the stunned object's animation is not advanced
    void PlayAnimation(uint32_t nAniID, float fSpeed, bool bNextSequence) override;
    void SetAnimationFlagged(uint32_t nAniID, float fSpeed, int32_t nFlag) override; // CsC_AniProp::SetAnimation
    bool IsRangedAttacker() override; // CsC_AvObject::IsAttackType2
    uint32_t GetAttackAnimation(int32_t nAttackKind) override; // CsC_ChooseAttackAni
    float GetSequenceLength(uint32_t nAniID) override;
    int32_t GetAttackEvents(uint32_t nAniID, float* pTimes, int32_t nMax) override; // the hit events' times
    void* AddDamageInfo(int32_t nKind, int32_t nCritical, int32_t nMonster, float fHitTime, float fAngle,
                        const int32_t (&aValues)[5], int32_t nActivation, uint32_t nTick, void* pPrevious,
                        float fSourceX, float fSourceY, int32_t nFast, IGameCharacter* pAttacker) override;
    void AddHitInfo(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                    const float (&aTarget)[3], IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                    uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra) override;
    void DropQueuedHits() override; // CsC_AttackProp::RemoveHitInfos
    void AddDieEvent() override;    // CsC_AttackProp::AddDieInfo
    void AddEventInfo(int32_t nKind, int32_t nA, int32_t nB, int32_t nC, int32_t nD) override;
    void RetargetForSkill(IGameCharacter* pTarget, float fDistance, int32_t nSkillIndex, bool bRangeFlag) override;
    // The extra targets of an area attack: keys from 0 in the order they are added.
    void ClearMultiTargets() override;
    int32_t AddMultiTarget(IGameCharacter* pTarget) override;
    void AddMultiHit(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                     const float (&aTarget)[3], IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                     uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra) override;

private:
    cBuffList* BuffList() const;
    cSkillList* SkillList() const;
    cCharLabel* Label() const;


    CsC_AvObject* m_pObject;
};

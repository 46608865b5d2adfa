#pragma once
// One character of the world as the game protocol's handlers see it (a tamer, a partner, a monster, a
// shop keeper or a pet; object kinds 11 to 15). The world hands these out through net::IGameWorld; the
// object stays valid until the handler that asked for it returns. Every operation of this base answers
// as if the character were gone: it changes nothing and gives kind 0.
//
// An operation is added here by the first handler that needs it; the world library implements them.

#include <cstdint>
#include <vector>

struct cItemData;
struct sENCHANT_STAT;

namespace net {

class IGameCharacter
{
public:
    // The object kinds of the character manager.
    enum eKind : int32_t {
        KIND_NONE = 0,
        KIND_PELKO_USER = 11, // the player's own partner
        KIND_PELKO = 12,      // another player's partner
        KIND_TAMER_USER = 13, // the player's own tamer
        KIND_TAMER = 14,      // another player's tamer
        KIND_MONSTER = 15,
    };
    // The stat block's setters by stat kind (the numbers the server uses in 1084); the kinds from 20 on
    // name the block's fields that the server never addresses by number.
    enum eStat : int32_t {
        STAT_HP = 1,
        STAT_DS = 2,
        STAT_MAX_HP = 3,
        STAT_MAX_DS = 4,
        STAT_ATTACK = 5,
        STAT_CRITICAL = 6,
        STAT_DEFENCE = 7,
        STAT_EVASION = 8,
        STAT_MOVE_SPEED = 9,
        STAT_ATTACK_SPEED = 10,
        STAT_HIT_RATE = 12,
        STAT_BLOCK_THIRD = 20, // the third setter of the block (after HP and DS)
        STAT_PELKO_5 = 21,     // the partner block's field after DS
        STAT_PELKO_12 = 22,    // the partner block's last two fields
        STAT_PELKO_13 = 23,
    };
    // The monster's fields that the HP messages write.
    enum eMonsterField : int32_t {
        MONSTER_HP_VALUE = 0,
        MONSTER_HP_TOTAL = 1,
        MONSTER_HP_LEFT = 2,
    };

    virtual ~IGameCharacter() = default;

    virtual int32_t GetKind(); // eKind
    virtual uint32_t GetModelID();   // the model (file) id; 0 when absent
    virtual uint32_t GetTypeKey();   // the cType key (the owning tamer's index in bits 0 to 11)
    virtual const wchar_t* GetName(); // "" when absent
    virtual uint16_t GetUID();        // the object id; 0 when absent
    virtual bool GetPosition(float& fX, float& fY); // false, leaving both, when absent
    virtual float GetHeading();                     // the heading; 0 when absent

    // --- stats and label ---
    virtual void SetHP(int32_t nHP);        // the stat block's HP value
    virtual void SetTitle(uint16_t nTitleID); // the title (achievement) line of the overhead label
    virtual bool HasStatBlock();
    virtual void SetStat(int32_t nStat, int32_t nValue); // eStat, through the block's setter
    virtual void SetMoveSpeed(float fSpeed);             // sBASE_STAT::SetMoveSpeed
    virtual void SetExp(uint64_t nExp);
    virtual void SetMonsterField(int32_t nField, int64_t nValue); // eMonsterField
    // The label gets the text and is re-coloured.
    virtual void SetLabelText(const wchar_t* szText);

    // --- battle, hits and conditions ---
    virtual void EnterBattle();                               // fires game event 286
    virtual void SetHitDisplay(int32_t nKind, int32_t nValue); // the hit-display property; (0, 0) resets it
    virtual void RefreshHitDisplay();
    virtual bool HasAttachedKind(int32_t nKind); // the attached-object list holds an entry of the kind
    virtual uint32_t GetCondition();             // the condition flags
    virtual void SetCondition(uint32_t nFlags);

    // --- tamer state and riding ---
    virtual void SetStateValue(uint32_t nValue);
    virtual void ChangeState(uint32_t nA, uint8_t nKind, uint32_t nB); // the state-change record {a, kind, b}
    virtual bool IsRiding();
    virtual void EndRide();               // the ride ends (the own tamer leaves its ride state)
    virtual void PlayRideEnd(int32_t nStep); // the own tamer's ride-end step
    virtual void SetRideBit(bool bSet);   // bit 0 of the state flags
    virtual void Refresh();               // the own tamer re-reads what the player data holds
    virtual void ReadFatigue();           // the own character re-reads its fatigue counters
    virtual void ResetFatigueStats(int32_t nIndex); // resets the stats the fatigue entry names

    // --- place, movement and control ---
    virtual void LockControl();   // no input or path moves the character until UnlockControl
    virtual void UnlockControl();
    virtual void SetPos(float fX, float fY); // on the ground at (x, y)
    virtual void ResetPath();                // CsC_PathProp::ResetPath: the walk in progress ends
    virtual void WalkTo(float fX, float fY); // the path property walks to the point
    virtual void SetRun(bool bRun);          // the path property's run flag
    // Clears the byte a portal request clears on the player's focus character.
    virtual void ClearPortalWait();

    // --- look ---
    virtual void SetAnimation(uint32_t nAniID, float fSpeed); // CsC_AniProp
    virtual void StopAnimation();                              // the animation stands still
    virtual void AddTableEffect(const char* szFile);           // CsC_EffectProp::AddTableEffect
    virtual void SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue); // CTamer::SetParts
    // CsC_EffectProp::AddEffect: a file effect with its scale and flags, raised above the ground.
    virtual void AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise);
    virtual float GetEffectScale(); // the size factor times the table scale; 0 when absent
    virtual float GetHeight();
    virtual void PlaySound(const char* szFile); // at the object
    virtual bool PlayEmotion(uint32_t nEmotionID); // false when the emotion table lacks it
    // CTamer::PlayEventItem: the event-item animation and the item's "Event\\<name>.nif" effect.
    virtual void PlayEventItem(uint32_t nItemID);
    // The own tamer tells the player of an item (a slot record) by a message code.
    virtual void NoticeItem(const cItemData& kItem, int32_t nCode);
    // Money picked up by a tamer of the object id: the base (the amount with its extra) and the bonus
    // reach the purse; the own tamer ends its pick-up when it is the picker.
    virtual void OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus);

    // --- partners ---
    virtual void GetEnchantStat(sENCHANT_STAT& kStat); // CPelko::GetEnchantStat (left as it was when absent)
    virtual void SetEnchantStat(const sENCHANT_STAT& kStat);
    virtual uint32_t GetStateWord(); // the own partner's state word
    virtual void SetGauge(float fGauge); // the own partner's gauge (a float of its stat block)
    virtual void RestartHold();          // the gauge's hold time starts again from now
    // Another player's partner: the model change to the type key with its evolution slot, name, scale
    // and value byte.
    virtual void ChangeModel(uint32_t nTypeKey, int32_t nSlot, const wchar_t* szName, float fScale, uint8_t nValue);
    virtual void StartModelChange(uint32_t nModelID, bool bFlag); // forms 0 to 7
    virtual void StartSecondModelChange(uint32_t nModelID);       // forms 8 and above
    virtual void SetTypeKeyLow(uint16_t nLow);                    // the type key's low 15 bits
    virtual void NotifyPartnerChanged(uint32_t nModelID);         // the owning tamer
    // The first word of the current evolution entry's slot (CPelkoUser::GetCurEvolEntry, GetEvolSlot);
    // false when there is none.
    virtual bool GetEvoSlotWord(uint32_t& nWord);
    virtual void SetEvoSlotWord(uint32_t nWord);

    // The own partner's evolution data takes the slot count and the 17-slot array and refreshes (the
    // quick evolution window included).
    virtual void SetEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]);
    virtual void ShowLevelEffect(); // CPelko::ShowLevelEffect
    // CPelko::ShowLevelEffect and its two companions: the level and enchant effect models follow the
    // partner's scale and enchant state.
    virtual void RefreshLevelEffects();
    virtual void RefreshScaleEffect(); // the scale-dependent level effect alone
    // The own partner takes the look of a creature of the creature table; only this client sees it.
    virtual void ChangeLook(uint32_t nCreatureID);
    virtual float GetScale();     // the current scale; 0 when absent
    virtual float GetModelSize(); // the model's size; 0 when absent
    virtual void SetCurrentScale(float fScale); // CsC_AvObject::SetScale without the base flag
    virtual uint32_t GetSlotValue(); // the own partner's slot value; 0 when absent
    // A move-speed value of the server applied to the character's condition container.
    virtual void ApplyConditionValue(uint32_t nValue);
    // Every running skill cooldown ends at once (start -100000000, finished at the current tick).
    virtual void EndSkillCooldowns();
    // The own partner's running skill cooldowns end; the system line says so.
    virtual void ResetSkillCooldowns(const wchar_t* szLine);

    // --- characters coming into view ---
    virtual void SetLevel(int32_t nLevel);
    virtual void SetScale(float fScale);          // CsC_AvObject::SetScale with the base flag
    virtual void SetLinkedIndex(uint16_t nIndex); // a tamer's partner index, a partner's owner index
    // The overhead label drops its guild text; a non-empty name is shown and the value kept.
    virtual void SetGuild(const wchar_t* szName, uint32_t nValue);
    virtual void SetLabelMark(uint8_t nMark);
    virtual int32_t GetTeam(); // the tamer's team value; 0 none
    virtual void SetCostume(uint32_t nItemID);   // the costume id the tamer keeps
    virtual uint32_t GetStateFlags();            // CTamer::GetStateFlags; 0 when absent
    virtual void Hide();                         // the shown flag is cleared
    virtual void SetBalloon(const wchar_t* szText, int32_t nStyle); // the talk balloon
    virtual void ResetAttack();                  // the attack property is reset
    virtual void StartCasting();                 // the monster's casting state
    virtual void SetControlLock(int32_t nSlot, bool bLock);
    // --- a monster's timed dummies (ground objects that end after their time) ---
    virtual void RemoveTimedDummies();
    // A dummy at (x, y, z) with a file effect keyed by the skill, its flags, scale and time in seconds.
    virtual void AddTimedDummy(float fX, float fY, float fZ, const char* szEffect, uint32_t nKey, uint32_t nFlags,
                               float fScale, float fSeconds);
    // --- a monster's skills ---
    // The object's play-animation operation; with bNextSequence the actor's next sequence is the same.
    virtual void PlayAnimation(uint32_t nAniID, float fSpeed, bool bNextSequence);
    virtual void SetAnimationFlagged(uint32_t nAniID, float fSpeed, int32_t nFlag); // CsC_AniProp::SetAnimation
    virtual void SetSkillState(int32_t nState);                                     // CMonster::SetSkillState
    virtual bool HasEffectProperty();
    virtual bool HasAttackProperty();
    // CsC_EffectProp::AddKeyedEffect: the effect replaces any other under the key; it is made at scale 1
    // with its lifetime in seconds (0: until removed), then takes the scale and is raised by fRaise.
    virtual void AddKeyedEffect(const char* szFile, uint32_t nKey, uint32_t nFlags, float fLifetime, float fScale,
                                float fRaise);
    virtual void RemoveKeyedEffect(uint32_t nKey); // CsC_AvObject::RemoveKeyedEffect
    // CsC_EffectProp::AddLinkEffect: a link from one object to another made at a position.
    virtual void AddLinkEffect(IGameCharacter* pFrom, IGameCharacter* pTo, const char* szFile, float fWidth,
                               float fLifetime, const float (&aPosition)[3]);
    // The attack property's multi-target list: cleared, an object added (its entry index answered, -1
    // when absent), and a hit record queued for an entry (the arguments of AddHitInfo).
    virtual void ClearMultiTargets();
    virtual int32_t AddMultiTarget(IGameCharacter* pTarget);
    virtual void AddMultiHit(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                             const float (&aTarget)[3], IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                             uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra);
    // --- guild, party and tamer state ---
    virtual void ShowGuildName(const wchar_t* szGuildName); // the overhead label shows the guild name
    // cTalkBalloon::SetBalloon over the character with a style, shown for fSeconds.
    virtual void SetTimedBalloon(const wchar_t* szText, int32_t nStyle, float fSeconds);
    // A tamer state animation; the tamer may decline to play it.
    virtual void PlayStateAnimation(uint32_t nAniID);
    virtual bool IsBattle(); // CPelko::IsBattle: the partner is fighting
    // --- seal companion (a tamer) ---
    virtual void RemoveSealCompanion();
    virtual void CreateSealCompanion(uint32_t nModelID, float fSize); // at the tamer's place
    // The buff container's option list: the index gets the end time (a new entry, or the old one's time).
    virtual void SetBuffOption(uint32_t nOption, uint32_t nEndTime);

    // --- skills ---
    virtual void AddSkill(uint32_t nSkillCode, uint32_t nValue);
    virtual void RemoveSkill(uint32_t nSkillCode);
    virtual bool HasSkill(uint32_t nSkillCode); // the skill list holds an entry of the code
    // The entry's cooldown starts at dStart (server seconds) and lasts fLength seconds.
    virtual void StartSkillCooldown(uint32_t nSkillCode, double dStart, float fLength);
    virtual void ApplySkillEffects(uint32_t nSkillCode); // the list applies the skill's two effect values
    virtual void MarkSkillUsed(uint32_t nSkillCode, bool bEvent); // the entry is marked, with its event flag
    virtual int32_t FindSkillSlot(uint32_t nSkillCode); // cSkillList::FindSlot; -1 when absent
    // The slot's cooldown starts at the world clock's now and lasts fLength seconds.
    virtual void StartSlotCooldownNow(int32_t nSlot, float fLength);
    virtual void AddItemSkill(uint32_t nSkillCode); // cSkillList::AddItemSkill on the own partner
    // cSkillList::RememberItemSkill: the player data's item-skill table keeps the code under the
    // partner's current evolution entry.
    virtual void RememberItemSkill(uint32_t nSkillCode);
    // The own tamer's skill of a tamer skill slot runs on the player's current target.
    virtual void UseTamerSkillOnTarget(int32_t nSlot);

    // --- buffs ---
    virtual void RemoveBuff(uint32_t nBuffID); // cBuffList::RemoveBuff
    virtual void ClearBuffs();                 // the buff list and both buff containers
    virtual bool HasBuff(uint32_t nBuffID);
    virtual void SetBuffStack(uint32_t nBuffID, uint32_t nStack); // the buff's stack field
    // cBuffList::AddBuff.
    virtual void AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra);
    // One entry of the buff list: the buff, the skill code of its record and its group value.
    struct sBUFF_REF
    {
        uint32_t nBuffID = 0;
        uint32_t nSkillCode = 0;
        int32_t nGroup = 0;
    };
    virtual std::vector<sBUFF_REF> GetBuffList(); // empty when absent

    // --- combat: the load state, the attack animation and the attack property ---
    virtual bool IsLoaded();         // the load state is complete (63)
    virtual bool IsRangedAttacker(); // its attacks fly to the target
    virtual bool IsRangedAnimation(uint32_t nAniID); // CsC_AvObject::IsRangedAnimation
    virtual uint32_t GetAttackAnimation(int32_t nAttackKind);
    virtual float GetAttackInterval();                 // the stat block's attack time in seconds
    virtual float GetSequenceLength(uint32_t nAniID); // seconds at speed 1
    // The animation's attack event times (seconds at speed 1), at most nMax of them written; the count
    // the animation reports.
    virtual int32_t GetAttackEvents(uint32_t nAniID, float* pTimes, int32_t nMax);
    virtual bool GetWorldPosition(float& fX, float& fY, float& fZ); // false, leaving all, when absent
    virtual uint32_t GetAttribute(); // the first attribute (26: none)
    // The stat block's HP rate (0 to 255) and the rate the gauge shows.
    virtual int32_t GetHpRate();
    virtual int32_t GetShownHpRate();
    virtual void SetShownHpRate(int32_t nRate);
    virtual void AddHpRates(int32_t nDelta); // the HP rate and the shown rate both move by the step
    virtual void SetShownHP(int32_t nHP);
    virtual void AddHP(int32_t nDelta); // to the stat block's HP and shown HP
    virtual void AddDS(int32_t nDelta); // to the stat block's DS and shown DS
    // To the value only the player's tamer keeps in its stat block (the other blocks ignore it).
    virtual void AddTamerValue(int32_t nDelta);
    virtual void SetStun(bool bStun); // the stunned object stops its animation
    virtual void SetDieMark(bool bDead);
    // The attack property's damage record: kind, critical flag, monster flag, hit time (s), turn angle
    // (radians), the five values, activation, tick (or buff code), the record before it in the same
    // result, the attacker's ground position, the fast-timing flag and the attacker. The answer links
    // the next record of the result to this one (null when absent).
    virtual void* AddDamageInfo(int32_t nKind, int32_t nCritical, int32_t nMonster, float fHitTime, float fAngle,
                                const int32_t (&aValues)[5], int32_t nActivation, uint32_t nTick, void* pPrevious,
                                float fSourceX, float fSourceY, int32_t nFast, IGameCharacter* pAttacker);
    // The attack property's hit record of the owner's own attack.
    virtual void AddHitInfo(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                            const float (&aTarget)[3], IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                            uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra);
    virtual void DropQueuedHits(); // queued hits that have not started are dropped
    virtual void AddDieEvent();
    virtual void AddEventInfo(int32_t nKind, int32_t nA, int32_t nB, int32_t nC, int32_t nD);
    virtual IGameCharacter* GetAttackTarget(); // the attack property's target, or null
    virtual float GetAttackRange();            // the attack property's range value
    // The attack property starts over on the same target for a skill: the target is cleared, the state
    // word becomes 5, the hold byte is cleared, then the target is set with the distance, the skill
    // index and the range flag (which restarts the attack timer).
    virtual void RetargetForSkill(IGameCharacter* pTarget, float fDistance, int32_t nSkillIndex, bool bRangeFlag);

    // --- skill casting ---
    virtual void SetAllControlLocks(bool bLock);
    virtual uint32_t GetSkillCodeAt(int32_t nSlot); // the skill list's code at a slot; 0 when none
    virtual void UseSkill(int32_t nSlot);           // cSkillList::UseSkill
    virtual void ClearSkillCast();                   // the partner's skill-cast record
    virtual void ClearCastState();                   // the cast byte, cast index and hold byte
    virtual void EndSkill(bool bSuccess, int32_t nSkill); // the skill-ended operation
    virtual void SetDsAbsorbFlag(bool bSet);               // CPelko::SetDsAbsorbFlag
    virtual void ClearBuffShown(); // a monster's buff-shown byte
    virtual uint32_t GetAnimation(); // the animation playing (CsC_AniProp); 0 when absent
    virtual uint16_t GetLinkedIndex(); // a tamer's partner index; 0xFFFF when absent
    virtual void SetBuffQuiet(bool bQuiet); // the buff list's quiet flag (no notices while set)
    // --- items on a tamer ---
    virtual void ClearPickupTarget();  // the item the own tamer was walking to pick up
    virtual void ResetEquipment();     // the tamer's equipment-reset operation
    // The slot becomes the tamer's equipment part for its item, and the change plays.
    virtual void ChangeEquipment(const cItemData& kItem);
};

} // namespace net

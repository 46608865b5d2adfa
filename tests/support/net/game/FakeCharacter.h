/*
 * Answers a handler's questions from public fields through inline getters, which write nothing to
 * the call log, so a test fills the fields before it delivers a message. Sets such as skills,
 * buffs and attachedKinds turn questions into membership tests. Combat calls carry arrays and
 * pointers, for which there are typed Damage, Hit and Link records beside the log. Damage records
 * are linked to one another and to hits by address, so the container that holds them matters. The
 * pointers to other characters are borrowed, not owned.
 */
#pragma once
// The recording fake of a game character (net::IGameCharacter) the fake world hands the protocol's
// handlers: its calls go to the shared call log as lines that begin with its name and a colon, and it
// answers from the fields the test sets.

#include "client/network/GamePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameCharacter.h"
#include "support/net/game/CallLog.h"

#include <array>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Two names live here: m_name, fixed by the constructor, is the log's name for the character,
// while the public wide `name` is what a handler gets from GetName(). Setting `name` does not
// touch m_name, so a test may rename the character in the game and still find its log lines.
class FakeCharacter : public net::IGameCharacter
{
public:
    // Keeps a reference to the log, so the log must outlive the character. The log name and the
    // kind have no setter and stay as given here.
    FakeCharacter(CallLog& log, std::string name, int32_t kind) : m_log(log), m_name(std::move(name)), m_kind(kind) {}

    int32_t GetKind() override { return m_kind; }
    void SetHP(int32_t nHP) override;
    void SetTitle(uint16_t nTitleID) override;
    void LockControl() override;
    void UnlockControl() override;
    void SetPos(float fX, float fY) override;
    void ResetPath() override;
    void WalkTo(float fX, float fY) override;
    void SetRun(bool bRun) override;
    void ClearPortalWait() override;
    void SetAnimation(uint32_t nAniID, float fSpeed) override;
    void StopAnimation() override;
    void AddTableEffect(const char* szFile) override;
    void SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue) override;
    void RemoveBuff(uint32_t nBuffID) override;
    uint32_t GetModelID() override { return modelID; }
    uint32_t GetTypeKey() override { return typeKey; }
    // The pointer leads into `name` itself and holds only until the test changes that string or
    // the character goes.
    const wchar_t* GetName() override { return name.c_str(); }
    bool HasStatBlock() override { return hasStatBlock; }
    void SetStat(int32_t nStat, int32_t nValue) override;
    void SetMoveSpeed(float fSpeed) override;
    void SetExp(uint64_t nExp) override;
    void SetMonsterField(int32_t nField, int64_t nValue) override;
    void SetLabelText(const wchar_t* szText) override;
    void EnterBattle() override;
    void SetHitDisplay(int32_t nKind, int32_t nValue) override;
    void RefreshHitDisplay() override;
    bool HasAttachedKind(int32_t nKind) override { return attachedKinds.count(nKind) != 0; }
    // condition, stateWord and stateFlags are separate fields behind separate getters. A value a
    // test puts in one does not show in the other two.
    uint32_t GetCondition() override { return condition; }
    void SetCondition(uint32_t nFlags) override;
    void SetStateValue(uint32_t nValue) override;
    void ChangeState(uint32_t nA, uint8_t nKind, uint32_t nB) override;
    bool IsRiding() override { return riding; }
    void EndRide() override;
    void PlayRideEnd(int32_t nStep) override;
    void SetRideBit(bool bSet) override;
    void Refresh() override;
    void ReadFatigue() override;
    void ResetFatigueStats(int32_t nIndex) override;
    void AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise) override;
    float GetEffectScale() override { return effectScale; }
    float GetHeight() override { return height; }
    void PlaySound(const char* szFile) override;
    bool PlayEmotion(uint32_t nEmotionID) override;
    void PlayEventItem(uint32_t nItemID) override;
    void NoticeItem(const cItemData& kItem, int32_t nCode) override;
    void OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus) override;
    // Hands out a copy, so a handler that alters it changes nothing here until it calls
    // SetEnchantStat.
    void GetEnchantStat(sENCHANT_STAT& kStat) override { kStat = enchant; }
    void SetEnchantStat(const sENCHANT_STAT& kStat) override;
    uint32_t GetStateWord() override { return stateWord; }
    void SetGauge(float fGauge) override;
    void RestartHold() override;
    void ChangeModel(uint32_t nTypeKey, int32_t nSlot, const wchar_t* szName, float fScale, uint8_t nValue) override;
    void StartModelChange(uint32_t nModelID, bool bFlag) override;
    void StartSecondModelChange(uint32_t nModelID) override;
    void SetTypeKeyLow(uint16_t nLow) override;
    void NotifyPartnerChanged(uint32_t nModelID) override;
    bool GetEvoSlotWord(uint32_t& nWord) override;
    void SetEvoSlotWord(uint32_t nWord) override;
    void AddSkill(uint32_t nSkillCode, uint32_t nValue) override;
    void RemoveSkill(uint32_t nSkillCode) override;
    // Looks in `skills`, not in skillSlots, so a code that a test puts only in a slot is still
    // unknown to this question.
    bool HasSkill(uint32_t nSkillCode) override { return skills.count(nSkillCode) != 0; }
    void StartSkillCooldown(uint32_t nSkillCode, double dStart, float fLength) override;
    void ApplySkillEffects(uint32_t nSkillCode) override;
    void MarkSkillUsed(uint32_t nSkillCode, bool bEvent) override;
    uint16_t GetUID() override { return uid; }
    bool GetPosition(float& fX, float& fY) override;
    void ClearBuffs() override;
    void AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra) override;
    // partner care and seals
    void SetEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]) override;
    void ShowLevelEffect() override;
    // game-master answers
    void RefreshLevelEffects() override;
    void RefreshScaleEffect() override;
    void ChangeLook(uint32_t nCreatureID) override;
    float GetScale() override { return scale; }
    float GetModelSize() override { return modelSize; }
    void SetCurrentScale(float fScale) override;
    uint32_t GetSlotValue() override { return slotValue; }
    void ApplyConditionValue(uint32_t nValue) override;
    void EndSkillCooldowns() override;
    // Starts at 1, as modelSize does, so a size multiplied by an unset scale stays as it was.
    // effectScale and height start at 0 instead, and a test that depends on them has to set them.
    float scale = 1.0f;
    float modelSize = 1.0f;
    uint32_t slotValue = 0;
    void ResetSkillCooldowns(const wchar_t* szLine) override;
    void RemoveSealCompanion() override;
    void CreateSealCompanion(uint32_t nModelID, float fSize) override;
    void SetBuffOption(uint32_t nOption, uint32_t nEndTime) override;
    // characters coming into view
    void SetLevel(int32_t nLevel) override;
    void SetScale(float fScale) override;
    void SetLinkedIndex(uint16_t nIndex) override;
    void SetGuild(const wchar_t* szName, uint32_t nValue) override;
    void SetLabelMark(uint8_t nMark) override;
    int32_t GetTeam() override { return team; }
    int32_t team = 0;
    void SetCostume(uint32_t nItemID) override;
    uint32_t GetStateFlags() override { return stateFlags; }
    void Hide() override;
    void SetBalloon(const wchar_t* szText, int32_t nStyle) override;
    void ResetAttack() override;
    void StartCasting() override;
    void SetControlLock(int32_t nSlot, bool bLock) override;
    void RemoveTimedDummies() override;
    void AddTimedDummy(float fX, float fY, float fZ, const char* szEffect, uint32_t nKey, uint32_t nFlags, float fScale,
                       float fSeconds) override;
    bool HasBuff(uint32_t nBuffID) override { return buffs.count(nBuffID) != 0; }
    // a monster's skills
    void PlayAnimation(uint32_t nAniID, float fSpeed, bool bNextSequence) override;
    void SetAnimationFlagged(uint32_t nAniID, float fSpeed, int32_t nFlag) override;
    void SetSkillState(int32_t nState) override;
    bool HasEffectProperty() override { return hasEffectProperty; }
    bool HasAttackProperty() override { return hasAttackProperty; }
    void AddKeyedEffect(const char* szFile, uint32_t nKey, uint32_t nFlags, float fLifetime, float fScale,
                        float fRaise) override;
    void RemoveKeyedEffect(uint32_t nKey) override;
    void AddLinkEffect(net::IGameCharacter* pFrom, net::IGameCharacter* pTo, const char* szFile, float fWidth,
                       float fLifetime, const float (&aPosition)[3]) override;
    void ClearMultiTargets() override;
    int32_t AddMultiTarget(net::IGameCharacter* pTarget) override;
    void AddMultiHit(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                     const float (&aTarget)[3], net::IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                     uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra) override;
    // This and hasAttackProperty start true, so a fresh character takes the path of one that has
    // the property. A test of what a handler does without it sets the field to false.
    bool hasEffectProperty = true;
    bool hasAttackProperty = true;
    std::vector<net::IGameCharacter*> multiTargets;
    // One effect between two characters. The position is an array by value, since AddLinkEffect
    // gets a reference to the caller's array, which need not outlast the call.
    struct Link
    {
        net::IGameCharacter* from;
        net::IGameCharacter* to;
        std::array<float, 3> position;
    };
    std::vector<Link> links;
    void SetBuffStack(uint32_t nBuffID, uint32_t nStack) override;
    // guild, party and tamer state
    void ShowGuildName(const wchar_t* szGuildName) override;
    void SetTimedBalloon(const wchar_t* szText, int32_t nStyle, float fSeconds) override;
    void PlayStateAnimation(uint32_t nAniID) override;
    bool IsBattle() override { return inBattle; }
    float GetHeading() override { return heading; }
    float heading = 0.0f;
    bool inBattle = false;
    // Answers a copy of buffList. The set behind HasBuff is a separate container, so a test whose
    // handler asks both ways fills both with matching buffs.
    std::vector<sBUFF_REF> GetBuffList() override { return buffList; }
    // combat
    bool IsLoaded() override { return loaded; }
    // Speaks for the whole character and is not derived from the animations: with `ranged` set and
    // rangedAnimations empty, this is true while IsRangedAnimation is false for each id.
    bool IsRangedAttacker() override { return ranged; }
    bool IsRangedAnimation(uint32_t nAniID) override { return rangedAnimations.count(nAniID) != 0; }
    // With the base at 1000, kind 2 answers 1002. The sum is unsigned, so kind -1 wraps round to
    // 999. To make a kind's animation ranged, put the sum, not the kind, into rangedAnimations.
    uint32_t GetAttackAnimation(int32_t nAttackKind) override { return attackAniBase + static_cast<uint32_t>(nAttackKind); }
    float GetAttackInterval() override { return attackInterval; }
    // The id is ignored: each animation has the same length until the test changes the field.
    float GetSequenceLength(uint32_t) override { return sequenceLength; }
    int32_t GetAttackEvents(uint32_t nAniID, float* pTimes, int32_t nMax) override;
    bool GetWorldPosition(float& fX, float& fY, float& fZ) override;
    uint32_t GetAttribute() override { return attribute; }
    int32_t GetHpRate() override { return hpRate; }
    int32_t GetShownHpRate() override { return shownHpRate; }
    void SetShownHpRate(int32_t nRate) override;
    void AddHpRates(int32_t nDelta) override;
    void SetShownHP(int32_t nHP) override;
    void AddHP(int32_t nDelta) override;
    int32_t FindSkillSlot(uint32_t nSkillCode) override;
    void StartSlotCooldownNow(int32_t nSlot, float fLength) override;
    void AddItemSkill(uint32_t nSkillCode) override;
    void RememberItemSkill(uint32_t nSkillCode) override;
    void UseTamerSkillOnTarget(int32_t nSlot) override;
    void AddDS(int32_t nDelta) override;
    void AddTamerValue(int32_t nDelta) override;
    void SetStun(bool bStun) override;
    void SetDieMark(bool bDead) override;
    // The answer is an opaque address for the handler. It can come back as pPrevious of a later
    // record or as pLastDamage of a hit, and the records keep it as a const pointer, so a test can
    // follow the chain by comparing addresses.
    void* AddDamageInfo(int32_t nKind, int32_t nCritical, int32_t nMonster, float fHitTime, float fAngle,
                        const int32_t (&aValues)[5], int32_t nActivation, uint32_t nTick, void* pPrevious,
                        float fSourceX, float fSourceY, int32_t nFast, net::IGameCharacter* pAttacker) override;
    void AddHitInfo(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                    const float (&aTarget)[3], net::IGameCharacter* pTarget, float fStartSpeed, float fAccel,
                    uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex, int32_t nExtra) override;
    void DropQueuedHits() override;
    void AddDieEvent() override;
    void AddEventInfo(int32_t nKind, int32_t nA, int32_t nB, int32_t nC, int32_t nD) override;

    // The records the attack property received, in order.
    struct Damage
    {
        int32_t kind, critical, monster;
        float time, angle;
        // By value, since the caller's array of five may be gone when the test reads the record.
        std::array<int32_t, 5> values;
        int32_t activation;
        uint32_t tick;
        const void* previous;
        float sourceX, sourceY;
        int32_t fast;
        net::IGameCharacter* attacker;
    };
    // AddHitInfo and AddMultiHit take the same thirteen values in the same order, so one record
    // type serves both. Nothing in a record tells which of the two calls it came from.
    struct Hit
    {
        int32_t kind;
        uint32_t ani;
        float speed;
        const void* lastDamage;
        int32_t mapMonster;
        std::array<float, 3> target;
        net::IGameCharacter* targetObject;
        float startSpeed, accel;
        uint8_t ranged;
        int32_t attributeEffect, multiIndex, extra;
    };
    net::IGameCharacter* GetAttackTarget() override { return attackTarget; }
    float GetAttackRange() override { return attackRange; }
    void RetargetForSkill(net::IGameCharacter* pTarget, float fDistance, int32_t nSkillIndex, bool bRangeFlag) override;
    void SetAllControlLocks(bool bLock) override;
    uint32_t GetSkillCodeAt(int32_t nSlot) override;
    void UseSkill(int32_t nSlot) override;
    void ClearSkillCast() override;
    void ClearCastState() override;
    void EndSkill(bool bSuccess, int32_t nSkill) override;
    void SetDsAbsorbFlag(bool bSet) override;
    net::IGameCharacter* attackTarget = nullptr;
    float attackRange = 0.0f;
    // The position in the vector is the slot number: {11, 22} puts code 22 in slot 1. An unused
    // slot in the middle still needs an entry, or the later codes move down.
    std::vector<uint32_t> skillSlots; // the skill list's codes by slot

    // A deque keeps its elements where they are when it grows at the end. In a vector, growth
    // could move the records, and the addresses held in Damage::previous and Hit::lastDamage would
    // no longer lead to them. Erasing or clearing records breaks the links too.
    std::deque<Damage> damages; // a record's address is the link AddDamageInfo answers
    std::vector<Hit> hits;     // AddHitInfo's and AddMultiHit's records, in order
    const std::string& Name() const { return m_name; }
    void ClearBuffShown() override;
    uint32_t GetAnimation() override { return animation; }
    uint16_t GetLinkedIndex() override { return linkedIndex; }
    void SetBuffQuiet(bool bQuiet) override;
    void ClearPickupTarget() override;
    void ResetEquipment() override;
    void ChangeEquipment(const cItemData& kItem) override;

    // --- answers and state the test sets or reads ---
    uint32_t modelID = 0;
    uint32_t typeKey = 0;
    std::wstring name;
    bool hasStatBlock = true;
    std::set<int32_t> attachedKinds;
    uint32_t condition = 0;
    bool riding = false;
    uint32_t stateWord = 0;
    float effectScale = 0.0f;
    float height = 0.0f;
    sENCHANT_STAT enchant;
    bool hasEvoSlot = false;
    std::set<uint32_t> skills; // the skill codes the skill list holds
    uint16_t uid = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t evoSlotWord = 0;
    // Each row has the 14 bytes of one entry of SetEvoSlots' argument, and there is room for 17
    // rows. They start at zero, so a row that was never written reads as zeros.
    uint8_t evoSlots[17][14] = {}; // what SetEvoSlots gave
    uint32_t stateFlags = 0;
    std::set<uint32_t> buffs; // the buffs the list holds (AddBuff adds)
    std::vector<sBUFF_REF> buffList;
    // combat answers
    bool loaded = true;
    bool ranged = false;
    std::set<uint32_t> rangedAnimations;
    uint32_t attackAniBase = 1000; // the attack animation of a kind is the base plus the kind
    float attackInterval = 1.0f;
    float sequenceLength = 1.0f;
    std::vector<float> attackEvents{0.5f}; // event times at speed 1
    // Being apart from the list, the count can disagree with it: 3 here with one time in
    // attackEvents reports two events that have no time in the list. A test can use that to see
    // how a handler takes such an answer.
    int32_t reportedEvents = -1;           // the count GetAttackEvents answers; -1: the events' size
    // GetWorldPosition has a place for this third coordinate, while GetPosition takes just x and
    // y.
    float z = 0.0f;
    uint32_t attribute = 26;
    int32_t hpRate = 0;
    int32_t shownHpRate = 0;
    bool stunned = false;
    uint32_t animation = 0;   // GetAnimation's answer
    uint16_t linkedIndex = 0xFFFF; // GetLinkedIndex's answer

private:
    void Note(const std::string& text);

    CallLog& m_log;
    std::string m_name;
    int32_t m_kind;
};

} // namespace test

#pragma once
// Recording fakes of the game protocol's four ports (client/network/port). Every call a handler makes
// (and every window it asks for by type id) is written to one shared call log as a line such as "SetHP 40" or "AddTableEffect system\ClosedScene.nif"
// (a character's lines begin with its name and a colon), so a test reads what happened, and in which
// order, as text. The fakes answer from what the test placed in them (characters, shown windows, item
// slots).

#include "client/network/GamePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakeWindows.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

class CallLog
{
public:
    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Has(const std::string& line) const;
    int Count(const std::string& line) const;
    // The lines that begin with the prefix, in order.
    std::vector<std::string> StartingWith(const std::string& prefix) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

class FakeCharacter : public net::IGameCharacter
{
public:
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
    bool hasEffectProperty = true;
    bool hasAttackProperty = true;
    std::vector<net::IGameCharacter*> multiTargets;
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
    std::vector<sBUFF_REF> GetBuffList() override { return buffList; }
    // combat
    bool IsLoaded() override { return loaded; }
    bool IsRangedAttacker() override { return ranged; }
    bool IsRangedAnimation(uint32_t nAniID) override { return rangedAnimations.count(nAniID) != 0; }
    uint32_t GetAttackAnimation(int32_t nAttackKind) override { return attackAniBase + static_cast<uint32_t>(nAttackKind); }
    float GetAttackInterval() override { return attackInterval; }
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
        std::array<int32_t, 5> values;
        int32_t activation;
        uint32_t tick;
        const void* previous;
        float sourceX, sourceY;
        int32_t fast;
        net::IGameCharacter* attacker;
    };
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
    std::vector<uint32_t> skillSlots; // the skill list's codes by slot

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
    int32_t reportedEvents = -1;           // the count GetAttackEvents answers; -1: the events' size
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

class FakeGameWorld : public net::IGameWorld
{
public:
    explicit FakeGameWorld(CallLog& log) : m_log(log) {}

    // A character the world holds under an object id (and, for tamers, under its table index).
    FakeCharacter& AddObject(uint16_t uid, const std::string& name, int32_t kind);
    FakeCharacter& AddTamer(uint16_t index, const std::string& name, int32_t kind);
    FakeCharacter& SetTamerUser(const std::string& name);
    FakeCharacter& SetPelkoUser(int32_t place, const std::string& name);
    FakeCharacter& SetFocus(const std::string& name);
    // A partner of the partner table at an index.
    FakeCharacter& AddPelko(uint16_t index, const std::string& name, int32_t kind);
    FakeCharacter* target = nullptr;
    // A character of the kind whose name the test set (its name field).
    net::IGameCharacter* FindCharacterByName(const wchar_t* szName, int32_t nKind) override;
    std::map<uint32_t, int32_t> mapMonsterKinds; // monster type id to the map list's kind
    bool reachable = true;
    // Dummies are logged with their fields and made as characters named "dummy N" (N from 1 in order).
    net::IGameCharacter* AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag, float fLifetime) override;
    void DeleteDummiesOfOwner(uint16_t nOwner) override;
    std::vector<FakeCharacter*> dummies;

    net::IGameCharacter* FindObjectByUID16(uint16_t nUID) override;
    net::IGameCharacter* GetTamer(uint16_t nIndex) override;
    net::IGameCharacter* GetTamerUser() override { return m_tamerUser; }
    net::IGameCharacter* GetPelkoUser(int32_t nPlace) override;
    net::IGameCharacter* GetFocusCharacter() override { return m_focus; }
    net::IGameCharacter* GetPelko(uint16_t nIndex) override;
    net::IGameCharacter* GetTarget() override { return target; }
    void SetTarget(net::IGameCharacter* pTarget, bool bFlag) override;
    net::IGameCharacter* GetPelkoOfTamer(net::IGameCharacter* pTamer) override;
    std::map<net::IGameCharacter*, FakeCharacter*> tamerPelkos; // a tamer's partner
    void DeletePelko(uint16_t nIndex) override;
    void DeleteTamer(uint16_t nIndex) override;
    void DeleteMonster(uint16_t nIndex, int32_t nFade) override;
    void DeleteEmployment(uint16_t nIndex) override;
    void DeleteItem(uint16_t nIndex) override;
    int32_t GetMapMonsterKind(uint32_t nMonsterID) override;
    bool CanReach(float, float) override { return reachable; }
    // The terrain's free points: every point but those the test blocks.
    bool IsFreePoint(float fX, float fY) override { return blockedPoints.count({fX, fY}) == 0; }
    std::set<std::pair<float, float>> blockedPoints;
    float GetTerrainHeight(float, float) override { return terrainHeight; }
    uint32_t GetMapID() override { return mapID; }
    // The own tamer wears the wearer types of the set; wearerModels names the model a type requires.
    bool CanWearEx(uint32_t, int32_t nWearerType) override { return wearable.count(nWearerType) != 0; }
    uint32_t GetWearerModelID(int32_t nWearerType) override
    {
        const auto it = wearerModels.find(nWearerType);
        return it != wearerModels.end() ? it->second : 0;
    }
    std::set<int32_t> wearable;
    std::map<int32_t, uint32_t> wearerModels;
    uint32_t mapID = 0;
    // Creations are logged with their fields; each makes (or answers) a character named after its
    // class and index ("tamer 5", "pelko 0", "monster 7", "keeper 1") under its object id.
    bool IsTamerUser(uint16_t nIndex) override { return ownTamerIndexes.count(nIndex) != 0; }
    bool IsPelkoUser(uint16_t nIndex) override { return ownPelkoIndexes.count(nIndex) != 0; }
    net::IGameCharacter* CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName, const net::sTAMER_PART* pParts, int nParts,
                                     uint32_t nCreationWord) override;
    net::IGameCharacter* CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName) override;
    net::IGameCharacter* CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                       int32_t nInView) override;
    net::IGameCharacter* CreateEmployment(uint16_t nIndex, uint32_t nShopKind, float fX, float fY, uint32_t nFirst) override;
    void CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard) override;
    float terrainHeight = 0.0f;
    std::set<uint16_t> ownTamerIndexes;
    std::set<uint16_t> ownPelkoIndexes;
    std::vector<net::sTAMER_PART> lastTamerParts; // the parts list of the last CreateTamer
    void ResetDoorActors() override;
    void ApplyDoorActor(uint32_t nActorID, bool bOpen) override;

private:
    FakeCharacter& Make(const std::string& name, int32_t kind);
    FakeCharacter& Created(uint16_t uid, const std::string& name, int32_t kind);

    CallLog& m_log;
    std::vector<std::unique_ptr<FakeCharacter>> m_characters;
    std::map<uint16_t, FakeCharacter*> m_objects;
    std::map<uint16_t, FakeCharacter*> m_tamers;
    std::map<uint16_t, FakeCharacter*> m_pelkos;
    FakeCharacter* m_tamerUser = nullptr;
    std::array<FakeCharacter*, 3> m_pelkoUsers{};
    FakeCharacter* m_focus = nullptr;
};

class FakePlayerData : public net::IPlayerData
{
public:
    explicit FakePlayerData(CallLog& log) : m_log(log) {}

    void SetStartPosition(int32_t nX, int32_t nY) override;
    void SetStartCharInfo(eStartRecord eRecord, const sStartCharacterEntry& kEntry) override;
    void AddStartListEntry(int32_t nList, const sSTART_LIST_ENTRY& kEntry) override;
    void SetCreationWord(uint32_t nValue) override;
    void SetTamerWord(uint32_t nValue) override;
    void SetSkillCooldown(int32_t nPlace, uint32_t nSkillID, uint32_t nEnd) override;
    void StartItemCooldown(int32_t nItemType, int32_t nSubType, int32_t nGroup) override;
    void SetItemSkill(int32_t nPlace, uint32_t nItemID, uint32_t nValue, uint32_t nEnd) override;
    void SetPostLoadFlag(bool bSet) override;
    void ResetTactics() override;
    void SetTacticsCharInfo(int32_t nIndex, const sStartCharacterEntry& kEntry) override;
    void SetTacticsOpenSlots(int32_t nCount) override;
    bool GetTacticsName(int32_t nIndex, std::wstring& kName) override;
    void RemoveTactics(int32_t nIndex) override;
    void ChangeTactics(int32_t nIndex, const sStartCharacterEntry& kEntry) override;
    void RegisterRequest(int32_t nRequest) override;
    void CompleteRequest(int32_t nRequest, uint32_t nArgument) override;
    void CompletePartnerChange(int32_t nRequest, const sPartnerChange& kAnswer) override;
    void UnlockItemByType(int32_t nClass, int32_t nSubClass) override;
    void LockItem(uint32_t nItemID) override;
    void ClearWaitingItems() override;
    int32_t CountPendingRequests(int32_t nRequest) override;
    bool GetPendingRequestSkill(int32_t nRequest, int32_t& nSkillIndex) override;
    std::map<int32_t, int32_t> pendingCounts; // request kind to its pending count
    std::map<int32_t, int32_t> pendingSkills; // request kind to the skill index it carries
    uint16_t AddFatigue(int32_t nOwner, int32_t nIndex, uint16_t nDelta) override;
    uint32_t GetGuardWord() override { return guardWord; }
    void ResetOnServerNotice() override;
    bool HasEmptyInvenSlot() override { return hasEmptyInvenSlot; }
    void RefreshQuickSlots() override;
    void SetMoney(uint64_t nMoney) override;
    void AddMoney(uint64_t nAmount) override;
    bool HasQuest(uint32_t nQuestID) override { return quests.count(nQuestID) != 0; }
    void DropQuest(uint32_t nQuestID) override;
    void ResetRepeatableQuests() override;
    std::set<uint32_t> quests; // the quests the player holds
    void SetInvenSlotCount(uint16_t nCount) override;
    void RecountInvenPages() override;
    void SetItemSlot(eContainer eWhere, int32_t nIndex, const cItemData& kItem) override;
    bool GetItemSlot(eContainer eWhere, int32_t nIndex, cItemData& kItem) override;
    void SetDeviceSlot(const cItemData& kItem, int32_t nChipSlots, int32_t nExtraSlots) override;
    void SetPcRoomStatus(uint8_t nStatus) override;
    void SetPcRoomValue(uint32_t nValue) override;
    void SetQuestInfo(const uint8_t* pRecord) override;
    void ReplaceQuestInfo(const uint8_t* pRecord) override;
    void SetMapRegion(const uint8_t* pRegions) override;
    // partner care, evolution store and rewards
    void SetPelkoEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14]) override;
    void ClearTacticsSlot(int32_t nIndex) override;
    bool TakeItemOfType(int32_t nType, int32_t nSubType) override;
    void DecreaseItemById(uint32_t nItemID, uint32_t nCount) override;
    void MakeItem(uint32_t nItemID, uint32_t nCount) override;
    // item requests, the inventory and cash storage
    void ApplyItemMove(int32_t nFrom, int32_t nTo) override;
    void CancelItemMove(int32_t nFrom, int32_t nTo) override;
    void UnlockPos(int32_t nPosition) override;
    void OnItemUsed(int32_t nPosition, int32_t nTarget) override;
    void ExpireItemSlot(eContainer eWhere, int32_t nIndex) override;
    void AddInvenItem(const cItemData& kItem, bool bInsert) override;
    void SetEquipSlot(int32_t nIndex, const cItemData& kItem) override;
    void CompleteRequestItems(int32_t nRequest, int32_t nCount, const cItemData* pItems) override;
    void CompleteRequestValue(int32_t nRequest, uint32_t nResult, uint64_t nValue) override;
    uint32_t GetCashStateWord() override { return cashStateWord; }
    void RecheckQuests() override;
    void SetUseValue(int32_t nInvenIndex, uint32_t nValue) override;
    void UseItemByPos(int32_t nPosition) override;
    bool HasEmptyFourthSlot() override { return hasEmptyFourthSlot; }
    bool FourthContainerRefuses() override { return fourthRefuses; }
    bool fourthRefuses = false;
    void SetPcbangItems(const cItemData* pItems, int32_t nCount) override;

    // What was stored, for the tests to read.
    std::map<int32_t, sStartCharacterEntry> startRecords;    // by eStartRecord
    std::map<int32_t, sStartCharacterEntry> tacticsRecords;  // by index
    std::map<int32_t, std::vector<sSTART_LIST_ENTRY>> startLists;
    std::map<std::pair<int32_t, int32_t>, cItemData> slots; // (container, index)
    std::array<std::array<uint16_t, 3>, 2> fatigue{};      // [owner][index]
    uint32_t guardWord = 0;
    bool hasEmptyInvenSlot = true;
    bool hasItemOfType = false;     // TakeItemOfType's answer
    uint32_t cashStateWord = 0;
    bool hasEmptyFourthSlot = true;
    std::vector<cItemData> addedItems;   // what AddInvenItem and SetEquipSlot were given, in order
    std::vector<cItemData> requestItems; // the records of the last CompleteRequestItems
    uint8_t pelkoEvoSlots[17][14] = {}; // what SetPelkoEvoSlots gave

private:
    CallLog& m_log;
};

class FakeGameWindows : public net::IGameWindows
{
public:
    explicit FakeGameWindows(CallLog& log) : m_log(log) {}

    void StartWarning(float fMilliseconds) override;
    void RebuildQuestWindows() override;
    void ShowDamageNumber(int32_t nValue, float fX, float fY, float fZ, float fAngle, int32_t nStyle,
                          int32_t nFlag) override;
    net::IGameCharacter* GetTargetWindowObject() override { return targetWindowObject; }
    net::IGameCharacter* targetWindowObject = nullptr;
    struct Number
    {
        int32_t value;
        float x, y, z, angle;
        int32_t style, flag;
    };
    std::vector<Number> numbers;
    void SetLabelMark(uint8_t nMark) override;
    void ClearPopUpTarget() override;
    void ClosePersonStore() override;
    std::wstring GetNameWindowText() override { return nameWindowText; }
    std::wstring nameWindowText;
    bool IsOpenNpcWindow(int32_t) override { return npcWindowOpen; }
    bool HasParty() override { return hasParty; }
    bool npcWindowOpen = false;
    bool hasParty = false;
    void RefreshCaption() override;
    void RefreshMainButton() override;
    void SetTitleEditable(bool bEditable) override;
    void OnSellingStopped() override;
    void OnOwnShopListed() override;
    void OnListAnswer(uint32_t nResult) override;
    void OnCollectAnswer(uint32_t nResult) override;
    void OnWithdrawAnswer() override;
    void ReleaseQuestArrow(int32_t nTargetKind) override;
    // Each announcement, its texts as received (code page 949 bytes).
    struct Announcement
    {
        int32_t kind;
        std::array<std::string, 4> texts;
    };
    std::vector<Announcement> announcements;
    struct CardVote
    {
        uint32_t renewTime;
        std::array<uint32_t, 5> countsA, countsB;
    };
    std::vector<CardVote> cardVotes; // what SetCardVoteData gave
    void SetCardVoteData(uint32_t nRenewTime, const uint32_t (&aCountsA)[5], const uint32_t (&aCountsB)[5]) override;
    void CloseSeparate(int32_t nOwnerType) override;
    // The team-match data as the handlers left them.
    struct VantorMatch
    {
        std::string updateTime;
        uint32_t validUntil = 0;
        uint32_t totals[2] = {};
        uint32_t contribution = 0;
        uint16_t ranking = 0;
        int32_t team = 0;
        std::vector<net::sVANTOR_ROW> first, second;
        bool handInHeld = false; // the window holds a hand-in (inventory slot and count below)
        int32_t handInSlot = 0;
        uint32_t handInCount = 0;
    };
    VantorMatch vantor;
    void OpenVantorMatch() override;
    void SetVantorMatchTimes(const char* szUpdateTime, uint32_t nValidUntil) override;
    void SetVantorMatchTotal(int32_t nTeam, uint32_t nTotal) override;
    void SetVantorMatchOwn(uint32_t nContribution, uint16_t nRanking, int32_t nTeam) override;
    void SetVantorMatchLists(const net::sVANTOR_ROW (&aFirst)[net::kVantorRows],
                             const net::sVANTOR_ROW (&aSecond)[net::kVantorRows]) override;
    uint32_t GetVantorMatchContribution() override { return vantor.contribution; }
    void SetVantorMatchContribution(uint32_t nContribution) override;
    bool GetVantorMatchHandIn(int32_t& nInvenSlot, uint32_t& nCount) override;
    void ResetVantorMatchCount() override;
    void RefreshVantorMatch() override;
    void AddGlobalMessage(int32_t nKind, const char* szText1, const char* szText2, const char* szText3,
                          const char* szText4) override;
    void ClearBossList() override;
    void AddBoss(const sBOSS_ENTRY& kEntry) override;
    void UnbindHatchWindow() override;
    bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext) override;
    std::vector<FakePelkoTalk::sTALK> talks; // every partner line with the context it came with
    uint32_t GetTalkNpcID() override { return talkNpcID; }
    void ResetGotchaWindow() override;
    void OpenGotchaWindow(uint32_t nValue, uint32_t nCountSum, uint32_t nNext) override;
    void ApplyGotchaResult(const sGOTCHA_RESULT& kResult) override;
    void OpenInventoryWindows() override;
    void AddItemShowEntry(uint32_t nItemID) override;
    std::vector<sGOTCHA_RESULT> gotchaResults;
    uint32_t talkNpcID = 0;
    void ReadElementResult(int32_t nResult, cPacket& kPacket) override;
    void SetAccessoryValues(const sACCESSORY_VALUES& kValues, bool bRefresh) override;
    std::vector<uint32_t> elementWords;  // the first word ReadElementResult read of each frame
    std::vector<sACCESSORY_VALUES> accessories;
    void NotifyWindow(int32_t nType, int32_t nSubType, int32_t nEvent) override;
    void NotifyTamerWindow() override;
    void RefreshTamerNameAndGuild() override;
    void PlayInterfaceSound(int32_t nSound) override;
    void DeleteNameDialog() override;
    void RefreshOnServerNotice() override;
    void SetHatchStep(int32_t nStep) override;
    uint32_t GetEnchantItem() override { return enchantItem; }
    void EndEnchantWait() override;
    void NotifyEnchantStats() override;
    void RefreshEnchant() override;
    void PlayEnchant(int32_t nPlay, uint32_t nItem) override;
    void AddGuildMark(uint32_t nA, uint32_t nB, uint32_t nC) override;
    void AddMark(uint32_t nID, uint32_t nValue) override;
    void RemoveMark(uint32_t nID) override;
    void ClearRaidRank() override;
    void AddRaidRankRow(const sRAID_RANK_ROW& kRow) override;
    uint32_t GetEncyclopediaEntryID() override { return encyclopediaEntryID; }
    void NotifyCapsuleEvolution(bool bSuccess) override;
    void SetTacticsAniMode(int32_t nMode) override;
    bool IsShowSprite(int32_t nSubID) override { return shownSprites.count(nSubID) != 0; }
    void OpenSprite(int32_t nSubID, int32_t nOpenValue, int32_t nAutoOpen) override;
    void CloseSprite(int32_t nSubID) override;
    void RestartQuizTimer() override;
    void PlayInterfaceSoundFile(const char* szFile) override;
    std::set<int32_t> shownSprites; // the sprite sub ids that count as shown
    void StartTacticsAni(uint32_t nModelID) override;

    uint32_t enchantItem = 0;
    uint32_t encyclopediaEntryID = 0;
    std::vector<sRAID_RANK_ROW> raidRows;

private:
    CallLog& m_log;
};

// Installs the four fakes, and the shell's window service's fake (windows by type id, writing its lines
// to the same call log), for its lifetime and restores what was installed before.
class FakeGamePorts
{
public:
    FakeGamePorts();
    ~FakeGamePorts();
    FakeGamePorts(const FakeGamePorts&) = delete;
    FakeGamePorts& operator=(const FakeGamePorts&) = delete;

    CallLog log;
    FakeGameWorld world{log};
    FakePlayerData data{log};
    FakeGameWindows windows{log};
    FakeWindows byType;

private:
    net::IGameWorld* m_previousWorld;
    net::IPlayerData* m_previousData;
    net::IGameWindows* m_previousWindows;
};

} // namespace test

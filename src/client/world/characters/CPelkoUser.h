#pragma once
// The player's own partner (class 11): a partner with the full stat block, the 17 evolution slots of
// its evolution tree, skill use that waits for the server's answer, the reactions to its evolutions and
// model changes, a battle gauge that drains in partner battle play, and its own behaviour: it follows
// the tamer to a place of its own, attacks its target, approaches moving targets, walks to NPCs, holds
// still in battle play and obeys direct (keyboard) control. Up to three exist (the manager's own
// partner slots 0-2: 0 the main partner, 1 and 2 mercenaries), made by CCharMng::CreatePelkoUser and
// never pooled.
//
// Files: CPelkoUser.cpp (life, binding, the base operations, the frame), CPelkoUser_slots.cpp (evolution
// slots and their states, level up, attribute and element values), CPelkoUser_skills.cpp (skill use and
// its answer, slot skills, event messages, speech), CPelkoUser_behaviour.cpp (the behaviour states and
// their steps), CPelkoUser_follow.cpp (follow points, following, approach). Main thread only.

#include "client/network/port/IGameWindows.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CPelko.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CPelkoUser : public CPelko
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    static constexpr int32_t kSlotCount = 17;
    static constexpr uint32_t kSkillWaitMs = 3000;
    static constexpr uint32_t kIdleTalkMs = 60000;
    static constexpr uint32_t kNpcTalkMs = 10000;
    static constexpr uint32_t kDrainDelayMs = 5000;
    static constexpr uint32_t kRepathDelayMs = 200;
    static constexpr double kFollowInterval = 0.3;
    static constexpr double kNeverFollowed = -100000000.0;
    static constexpr float kStandRange = 2600.0f;
    static constexpr int32_t kServerSyncSkill = 34; // the partner skill request of the server-sync table

    // Slot state bits.
    enum eSLOT_STATE : uint32_t { SLOT_AVAILABLE = 1, SLOT_BLOCKED = 2, SLOT_LOCKED = 4, SLOT_RIDE = 0x100 };
    // Behaviour states.
    enum eBEHAVIOUR : int32_t {
        BH_STAND = 0,
        BH_FOLLOW = 1,
        BH_ATTACK = 2,
        BH_APPROACH = 3,
        BH_SKILL_WAIT = 4,
        BH_NPC = 5,
        BH_HOLD = 6,
        BH_DIRECT = 7,
    };

    // The player's partner's stat block: two gauges with their maxima, the experience, a second KV
    // gauge, six further values kept as the server sends them, the attack range and the battle gauge.
    class sUSER_STAT : public CsC_AvObject::sBASE_STAT
    {
    public:
        static constexpr int32_t kStart = 2147483647;
        static constexpr int kFurtherValues = 6;

        explicit sUSER_STAT(CsC_AvObject* pOwner) : sBASE_STAT(pOwner) {}

        int32_t GetMaxHP() const override { return m_nMaxHP; }
        int32_t GetMaxKV() const override { return m_nMaxKV; }
        int32_t GetHP() const override { return m_nHP2; }
        int32_t GetKV() const override { return m_nKV2; }
        float GetHPRate() const override { return Rate(m_nHP2, m_nMaxHP); }
        float GetKVRate() const { return Rate(m_nKV2, m_nMaxKV); }
        void SetMaxHP(int32_t n) { m_nMaxHP = n; }
        void SetMaxKV(int32_t n) { m_nMaxKV = n; }
        void AddMaxHP(int32_t nDelta) override; // not below 0
        void SetHP(int32_t n) override;         // the gauge, then the base's KV gauge with the same value
        void SetKV(int32_t n) override { m_nKV2 = n; }
        void AddHP(int32_t nDelta) override;    // clamped to 0 .. maximum HP
        void AddKV(int32_t nDelta) override;    // clamped to 0 .. maximum KV
        void AddKV2(int32_t nDelta);            // the second KV gauge, clamped the same way
        int32_t GetKV2() const { return m_nSecondKV; }
        void SetKV2(int32_t n) { m_nSecondKV = n; }
        int32_t GetValue(int i) const { return i >= 0 && i < kFurtherValues ? m_anValue[i] : 0; }
        void SetValue(int i, int32_t n)
        {
            if (i >= 0 && i < kFurtherValues)
                m_anValue[i] = n;
        }
        int32_t GetAttackRange() const { return m_nAttackRange; }
        void SetAttackRange(int32_t n) { m_nAttackRange = n; }
        float GetGauge() const { return m_fGauge; }
        void SetGauge(float f) { m_fGauge = f; }
        int32_t GetLastValue() const { return m_nLast; }
        void SetLastValue(int32_t n) { m_nLast = n; }
        int64_t GetInt64Value() const override { return m_nExp; }
        int64_t GetExp() const { return m_nExp; }
        void SetExp(int64_t n) { m_nExp = n; }

    private:
        static float Rate(int32_t nValue, int32_t nMax);
        static int32_t Clamp(int64_t nValue, int32_t nMax);

        int32_t m_nMaxHP = kStart;
        int32_t m_nMaxKV = kStart;
        int32_t m_nHP2 = kStart;
        int32_t m_nKV2 = kStart;
        int64_t m_nExp = kStart; // the low word starts full, the high word 0
        int32_t m_nSecondKV = 0;
        int32_t m_anValue[kFurtherValues] = {};
        int32_t m_nAttackRange = 0;
        float m_fGauge = 0.0f;
        int32_t m_nLast = 0;
    };

    // A timer of the skill wait.
    struct sWAIT_TIMER
    {
        uint32_t nStart = 0;
        uint32_t nDuration = kSkillWaitMs;
        uint8_t bRunning = 0;
    };

    CPelkoUser();
    ~CPelkoUser() override;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void PreDelete() override;
    // A new form of the same partner: the cooldowns of the form's skills come from the start record.
    void ChangeModel(uint32_t nModelID) override;
    using CPelko::ChangeModelEx;
    // A mercenary swap: the base id, the evolution tree and the cooldowns follow the mercenary record of
    // the tactics slot the change was started with.
    void ChangeModelEx(uint32_t nModelID, const wchar_t* pName) override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    int32_t OnControlTimer(int32_t nArg1, int32_t nArg2) override;
    void DeletePath() override;
    void OnPathDropped() override;
    void OnPathEnd() override;
    NiPoint3 KnockBack(NiPoint3& kOut, float fFromX, float fFromY) override;
    bool UseSkill(int32_t nSkillIndex, int32_t nTargetUID) override;
    bool OnSkillResult(int32_t nSuccess, int32_t nSkillIndex) override;
    void SetMoveAni() override;
    void OnAniStart(int32_t nAniID) override;
    bool OnAniEnd(int32_t nAniID) override;
    void SetBattle() override;
    void SetBattleEnd() override;
    void SetDieStat() override;
    void SetDie(uint8_t bDie) override;
    void SetLevel(int32_t nLevel) override;
    void SetSlotSkill(int32_t nA, int32_t nB, int32_t nC, int32_t nSlot) override;
    // Kind 3 carries a quest counter (quest, condition index, value); the others are the base's.
    void OnEventMessage(const sEVENT_MESSAGE& kMessage) override;
    float GetAttackRange() override;
    bool IsPlayVoice() override;
    NiColor GetNameColor() override;
    bool IsShowName() override;
    uint32_t GetBaseCreatureId() override { return m_nBaseID; }
    bool UpdateJointEvolution(float fDeltaTime) override;
    bool UpdateEvolution(float fDeltaTime) override;
    bool UpdateDegeneration(float fDeltaTime) override;
    bool UpdateModelChange(float fDeltaTime) override;
    bool UpdateChangeEnd(float fDeltaTime) override;
    bool StartEvolution(uint32_t nModelID, int32_t nFlag) override;
    bool StartDegeneration(uint32_t nModelID) override;
    bool StartModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale,
                          sBASE_STAT* pStat) override;
    bool SetModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale,
                        sBASE_STAT* pStat) override;
    bool ApplyModelChange() override;
    bool StartRide() override;

    // --- entering the world ---
    void InitUserOnGround(uint32_t nIDX, uint32_t nCreatureID, uint32_t nBaseID, int32_t nX, int32_t nY,
                          float fHeading, const wchar_t* pName, const sCREATE_INFO* pCreate, int32_t nSlotIndex,
                          int32_t nPlaceFlag);
    void InitUser(uint32_t nIDX, uint32_t nCreatureID, uint32_t nBaseID, float fX, float fY, float fZ, float fHeading,
                  const wchar_t* pName, const sCREATE_INFO* pCreate, int32_t nSlotIndex, int32_t nPlaceFlag);
    // After init and model changes: windows, warnings, the charge record; the floor object forgotten.
    void OnPartnerBound(int32_t nBind);
    // Without a game connection: "qvn.ini" [CHAR] "Dspeed" (move speed) and "Battle" (1: battle).
    void LoadDeveloperStats();
    void BindChargeRecord();

    // --- evolution slots (slot numbers outside 0-16 give null, false or 0) ---
    bool IsSlotOpened(int32_t nSlot) const;
    const sEVOLUTION_SLOT* GetEvolSlot(int32_t nSlot) const;
    sEVOLUTION_SLOT* GetEvolSlot(int32_t nSlot);
    uint32_t GetSlotState(int32_t nSlot, uint32_t nMask = 0xFFFFFFFFu) const;
    const CsEvolutionMng::sEVO_INFO* GetEvolTree() const { return m_pEvolTree; }
    const CsEvolutionMng::sCHARGE_SETTING* GetChargeRecord() const { return m_pChargeRecord; }
    const CsEvolutionMng::sCHARGE_ENTRY* GetChargeEntry() const { return m_pChargeEntry; }
    const sEVOLUTION_SLOT* GetCurEvolSlot() const;
    sEVOLUTION_SLOT* GetCurEvolSlot();
    const CsEvolutionMng::sEVO_SLOT* GetCurEvolEntry() const;
    // The slot number of the current form's tree entry; -1 without one.
    int32_t GetCurEvolSlotNumber() const;
    // The level of skill index 0-5 in a slot: indexes 0-4 are the slot record's bytes, index 5 its own
    // byte beside the record. 0 for a slot or index outside the ranges; setting one of those does nothing.
    static constexpr int32_t kSkillLevels = 6;
    int32_t GetSkillLevel(int32_t nSlot, int32_t nIndex) const;
    void SetSkillLevel(int32_t nSlot, int32_t nIndex, uint8_t nLevel);
    bool IsJointModel() const;
    void ComputeSlotStates(bool bQuiet, int32_t nFirst, int32_t nEnd);
    void RecomputeSlotStates();
    // A completed quest may open the slots that wait for it; the quick-evolution bar and the status
    // window follow.
    void OnQuestCompleted(uint32_t nQuestID);
    // Copies at most 16 records (from the block's second record on) into slots 1..count.
    void SetSlots(int32_t nCount, const sEVOLUTION_SLOT* pRecords);
    void OpenJointSlots(uint32_t nCreatureID);
    int32_t GetSlotCount() const { return m_nSlotCount; }
    int32_t GetOpenedSlotKind() const { return m_nOpenedSlotKind; }
    int32_t GetJointSlot() const { return m_nJointSlot; }
    void SetJointSlot(int32_t nSlot) { m_nJointSlot = nSlot; }
    // The partner's height in centimetres and its size ratio (1.0 the creature's own size).
    void SetSize(float fCentimetres, float fRatio)
    {
        m_fSizeCm = fCentimetres;
        m_fSizeRatio = fRatio;
    }
    float GetSizeCm() const { return m_fSizeCm; }
    float GetSizeRatio() const { return m_fSizeRatio; }
    // The 32-bit value the partner keeps from its character record, as received.
    int32_t GetRecordValue() const { return m_nRecordValue; }
    void SetRecordValue(int32_t nValue) { m_nRecordValue = nValue; }

    // --- attribute and element values ---
    void SetStartValues(const uint8_t (&abValues)[6]);
    void SetElementValues(const uint16_t (&anValues)[10]);
    int32_t GetElementValue(int32_t nIndex) const;
    int32_t GetAttributeValue(int32_t nKind) const;
    static int32_t GetAttributeCap(int32_t nType);
    bool HasSkillOfSlot(int32_t nSlot) const;

    // --- skills and speech ---
    void ResetSkillCooldowns();
    void TalkOnTarget();
    uint32_t GetQuestCreatureId() const;
    void ArmDrain();
    void DrainGauge(float fDeltaTime);
    void IdleTalk();
    // The partner's line through the world hooks (a value of 0: none).
    static void Talk(int32_t nTalkID);
    static void Talk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT& kContext);

    // --- behaviour (CPelkoUser_behaviour.cpp) ---
    bool CanAct(int32_t nKind);
    void SetBehaviour(int32_t nKind, CsC_AvObject* pTarget);
    void SetBehaviourBattle(int32_t nKind, CsC_AvObject* pTarget);
    // For kind 5 the target is the NPC to walk to.
    void SetBehaviourByMode(int32_t nKind, CsC_AvObject* pTarget);
    void MoveTo(float fX, float fY, float fZ, float fRange, int32_t nShowMark);
    void OnTargetRemoved(CsC_AvObject* pObject);
    void PlaceAtFollowPoint();
    void StopAttack(int32_t nFlag);
    bool AttackTarget(CsC_AvObject* pTarget);
    void Approach();
    NiPoint3 GetFollowPoint();
    void FollowStep();
    void WaitForTamer();
    bool IsFarFromTamer();
    void PathToFollowPoint();
    void ScheduleRepath();
    void StandStep();
    void AttackStep();
    void AttackStepBattle();
    void GoToNpc(uint32_t nNpcID);
    void NpcStep();
    void DirectControlStep();
    void UpdateFloorObject();
    const void* PickFloorObject();
    // The step of the current behaviour state.
    void BehaviourStep();
    // The approach distance for a target: d, scaled by how the target moves relative to the partner.
    static float ScaleApproach(float fDistance, bool bTargetWalking, bool bTargetRunning, float fAngle);

    // --- state ---
    sUSER_STAT* GetUserStat() const { return static_cast<sUSER_STAT*>(m_pBaseStat); }
    CMoveControl& GetMoveControl() { return m_kMoveControl; }
    int32_t GetSlotIndex() const { return m_nSlotIndex; }
    int32_t GetBehaviourState() const { return m_nBehaviour; }
    // The game time (seconds) of the last follow step; kNeverFollowed lets the next one start at once.
    double GetLastFollowTime() const { return m_dLastFollow; }
    void SetLastFollowTime(double dTime) { m_dLastFollow = dTime; }
    int32_t GetResumeState() const { return m_nResume; }
    void SetBehaviourState(int32_t nState) { m_nBehaviour = nState; }
    const sWAIT_TIMER& GetSkillWait() const { return m_kSkillWait; }
    uint32_t GetLastActionTick() const { return m_nLastActionTick; }
    void SetLastActionTick(uint32_t nTick) { m_nLastActionTick = nTick; }
    int32_t GetTacticsSlot() const { return m_nTacticsSlot; }
    const void* GetFloorObject() const { return m_pFloorObject; }
    CsC_AvObject* GetNpcTarget() const { return m_kNpcTarget.Get(); }
    int32_t GetNpcPhase() const { return m_nNpcPhase; }
    uint32_t GetDrainResumeTick() const { return m_nDrainResumeTick; }
    uint32_t GetPreviousBaseID() const { return m_nPrevBaseID; }

protected:
    // The player's tamer (null without one).
    static CsC_AvObject* PlayerTamer();
    // The target is cleared on the attack property: no target, attack index 5, not attacking.
    void ClearTarget();
    // Back to following (modes 1 and 3), as the stand step switches.
    void SwitchToFollow();
    void ResumeBehaviour();
    void AfterTransition();
    // A transition's end: the joint slot cleared when asked, the request completed, the behaviour resumed.
    void EndTransition(int32_t nRequest, bool bClearJoint);
    // A finished model change: the mercenary record of the tactics slot, then the status window.
    void AfterModelChange();
    void TurnToAttackTarget();
    bool IsPlayMode13() const;
    bool IsRestricted() const;
    void StartSkillWait();
    // Evolving into the model (flag 0) takes the tree entry's item from the inventory and, while a joint
    // evolution is pending, its fusion chip from the device.
    void ConsumeEvolutionCost(uint32_t nModelID);
    int32_t FindSlotOfCreature(uint32_t nCreatureID) const;
    // The running cooldowns a record keeps for the skills of the current form go to the main partner's
    // skill list; without bSecond only the first skill of each pair keeps its cooldown.
    void CopySkillCooldowns(const sCHAR_INFO& kRecord, bool bSecond);

    const void* m_pFloorObject = nullptr;
    sWAIT_TIMER m_kSkillWait;
    int32_t m_nSlotIndex = 0;
    int32_t m_nBehaviour = BH_FOLLOW;
    int32_t m_nResume = BH_FOLLOW;
    uint8_t m_bLowHPWarned = 0;
    uint8_t m_bLowKVWarned = 0;
    uint32_t m_nLastActionTick = 0;
    uint32_t m_nIdleTalkInterval = kIdleTalkMs;
    // A target that went back to its pool reads as gone.
    CsC_ObjectRef<CsC_AvObject> m_kNpcTarget;
    uint32_t m_nNpcID = 0;
    int32_t m_nNpcPhase = 0;
    uint32_t m_nNpcTalkTick = 0;
    uint32_t m_nNpcTalkInterval = kNpcTalkMs;
    int32_t m_nTacticsSlot = -1;
    uint32_t m_anSlotState[kSlotCount] = {};
    uint32_t m_nPrevBaseID = 0;
    uint32_t m_nBaseID = 0;
    int32_t m_nSlotCount = 0;
    sEVOLUTION_SLOT m_aSlot[kSlotCount] = {};
    uint8_t m_anSixthSkillLevel[kSlotCount] = {};
    float m_fSizeCm = 0.0f;
    float m_fSizeRatio = 1.0f;
    int32_t m_nOpenedSlotKind = 0;
    int32_t m_nJointSlot = 0;
    int32_t m_nRecordValue = 0;
    uint16_t m_anAttribute[3] = {};
    uint16_t m_anElement[10] = {};
    const CsEvolutionMng::sEVO_INFO* m_pEvolTree = nullptr;
    const CsEvolutionMng::sCHARGE_SETTING* m_pChargeRecord = nullptr;
    const CsEvolutionMng::sCHARGE_ENTRY* m_pChargeEntry = nullptr;
    uint32_t m_nDrainResumeTick = 0;
    uint32_t m_nDrainDelay = kDrainDelayMs;
    CMoveControl m_kMoveControl;
    int32_t m_anLastSent[2] = {};
    double m_dLastFollow = kNeverFollowed;
    double m_dFollowInterval = kFollowInterval;
    uint8_t m_bRepath = 0;
    uint32_t m_nRepathTick = 0;
    uint32_t m_nRepathDelay = kRepathDelayMs;
};

// The player's partner class of an object, or null.
CPelkoUser* AsPelkoUser(CsC_AvObject* pObject);

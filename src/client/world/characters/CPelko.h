#pragma once
// The world object of a partner creature, the creature that walks beside every tamer (class 12, kind 1
// of the 16-bit object id). The player's own partner derives from it.
//
// What it adds to the character object:
// - a battle state machine (idle, battle, five timed transitions, dead) driving the stance animations
//   and the evolution, degeneration and model-change sequences; while a transition runs, a wanted
//   state is kept as the restore state and taken when the transition ends;
// - a queue of model requests that arrive while the model is still loading, replayed one per
//   completed load;
// - riding: the tamer sits on the partner, which may show a ride model, and both play ride poses;
// - the creature-table binding (sound folder, attributes, ranges, attack type, calibration distances,
//   portrait, skills); a creature id without a record leaves the record null and every use answers
//   as if the record were empty (model 0, no sound folder, ranges 0, distances 300, no level or aura);
// - decoration effects in the effect slots (level band 0, enchant 1, size 2, team mark 5, aura 8),
//   shown while the partner-effects option is not 0, placed on the bones the evolution table names;
// - its overhead label, buff list, state word (condition) and enchant record.
//
// Files: CPelko.cpp (life, table binding, the base operations it answers), CPelko_state.cpp (battle
// states, stance animations, update and drawing), CPelko_requests.cpp (the request queue and the load
// step that replays it), CPelko_evolution.cpp (evolution, joint evolution, degeneration, model change,
// the evolution limit areas), CPelko_ride.cpp (riding, the display model, the ride tilt),
// CPelko_effects.cpp (the decoration effects, their tables and their bone placement). Main thread only;
// the load state is read under the object's load-state lock.

#include "client/object/CsC_AvObject.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"

#include "engine/main/math/NiColor.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class cCharImage;

class CPelko : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    enum eBATTLE_STATE : int32_t {
        BS_IDLE = 0,
        BS_BATTLE = 1,
        BS_EVOLUTION = 2,
        BS_JOINT_EVOLUTION = 3,
        BS_DEGENERATION = 4,
        BS_MODEL_CHANGE = 5,
        BS_CHANGE_END = 6,
        BS_DEAD = 7,
    };
    enum eRIDE_STATE : int32_t { RIDE_OFF = 1000, RIDE_ON = 1001 };
    enum eREQUEST_KIND : int32_t { REQ_EVOLUTION = 0, REQ_DEGENERATION = 1, REQ_MODEL_CHANGE = 2, REQ_DISPLAY_MODEL = 3 };
    // Effect slots of the decoration effects.
    enum eEFFECT_SLOT : int32_t { SLOT_LEVEL = 0, SLOT_ENCHANT = 1, SLOT_SIZE = 2, SLOT_TEAM = 5, SLOT_AURA = 8 };

    static constexpr int kNameChars = 33;
    static constexpr int kEnchantWords = 11;
    static constexpr int kEnchantKinds = 4; // words 1 to 4
    // The buff of the evolution limit areas and the message the player's riding partner gets there.
    static constexpr uint32_t kLimitAreaBuff = 50101;
    static constexpr int kLimitAreaMessage = 30016;
    static constexpr int32_t kLimitAreaRequest = 37;

    // A model request received while the model was not fully loaded (engine allocator).
    struct sPELKO_REQUEST : public NiMemObject
    {
        int32_t nKind = REQ_EVOLUTION;
        uint32_t nObjectIDX = 0;
        uint32_t nModelID = 0;            // target creature id; kind 3: the display model id
        float fScale = 1.0f;              // kind 2
        sBASE_STAT* pStat = nullptr;      // kind 2: the stat record of the change
        int32_t nLevel = 0;               // kinds 0 and 1: the partner's level when it was asked
        int32_t nValue = 0;               // kind 2
        wchar_t szName[kNameChars] = {};  // kind 2
        uint32_t nDisplayFlag = 0;        // kind 3: the display model id when one was asked, else 0
    };

    // The enchant record: word 0 a grade value, words 1-4 the four enchant levels, 5-10 further values.
    // Word 0 the total level, words 1-4 the levels and words 5-8 the values of the enchant kinds.
    struct sENCHANT_STAT
    {
        enum eKIND : int { KIND_AT = 0, KIND_BL = 1, KIND_CT = 2, KIND_EV = 3 };
        int32_t anWord[kEnchantWords] = {};

        int32_t GetLevel(int nKind) const { return anWord[1 + nKind]; }
        int32_t GetValue(int nKind) const { return anWord[1 + kEnchantKinds + nKind]; }
    };

    // Highest enchant level, how many are 15, how many exceed 11.
    struct sENCHANT_COUNT
    {
        int32_t nMax = 0;
        int32_t nFull = 0;
        int32_t nHigh = 0;
    };

    // The game events this class fires.
    struct sNAME_COLOR_QUERY
    {
        uint32_t nObjectID = 0;
        int32_t nResult = 0;
    };
    struct sTEAM_QUERY
    {
        int32_t nTeam = 0;
        int32_t nResult = 0;
    };

    CPelko();
    ~CPelko() override;
    CPelko(const CPelko&) = delete;
    CPelko& operator=(const CPelko&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void PreDelete() override;
    void ChangeModel(uint32_t nModelID) override;
    void ChangeModelEx(uint32_t nModelID, int32_t nUnused) override;
    // The model change with the new name the manager's second form passes (the player's partner also
    // takes the mercenary's evolution tree and cooldowns with it).
    virtual void ChangeModelEx(uint32_t nModelID, const wchar_t* pName);
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    void RenderLate() override;
    int32_t UpdateLoadState() override;
    void PreUpdate() override;
    const char* GetSoundDir() override;
    void* PlaySound(const char* szFile) override;
    void* PlayStaticSound(const char* szFile) override;
    void SetIdleAni() override;
    void SetMoveAni() override;
    void SetBattle() override;
    void SetBattleEnd() override;
    void SetDieStat() override;
    // Marbles of the kind (kind 1 is asked for as kind 0) burst from the partner and fly into the target.
    void SpawnAbsorbEffect(int32_t nKind, CsC_AvObject* pTarget, int32_t nCount) override;
    void SetLevel(int32_t nLevel) override;
    float GetAttackRange() override;
    float GetBodyRange() override;
    int32_t GetKind() override { return 1; }
    int32_t GetID() override;
    NiColor GetNameColor() override;
    uint32_t GetModelID() override;
    float GetToolHeight() override;
    int32_t GetAttackType() override;
    const wchar_t* GetName() override;
    bool IsShowName() override;
    float GetWalkDistance() override;
    float GetRunDistance() override;
    float GetBattleRunDistance() override;

    // --- partner operations ---
    virtual void InitFromTable(uint32_t nIDX, uint32_t nCreatureID, float fX, float fY, float fZ, float fHeading,
                               const wchar_t* pName, const sCREATE_INFO* pCreate);
    virtual void InitOnGround(uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY, float fHeading,
                              const wchar_t* pName, const sCREATE_INFO* pCreate);
    virtual uint32_t GetBaseCreatureId() { return 0; }
    virtual bool UpdateJointEvolution(float fDeltaTime);
    virtual bool UpdateEvolution(float fDeltaTime);
    virtual bool UpdateDegeneration(float fDeltaTime);
    virtual bool UpdateModelChange(float fDeltaTime);
    virtual bool UpdateChangeEnd(float fDeltaTime);
    // True when the change started (or was stored) on a loaded model, false when it was queued.
    virtual bool StartEvolution(uint32_t nModelID, int32_t nFlag);
    virtual bool StartDegeneration(uint32_t nModelID);
    virtual bool StartModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale,
                                  sBASE_STAT* pStat);
    virtual bool SetModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale,
                                sBASE_STAT* pStat);
    virtual bool ApplyModelChange();
    virtual uint32_t GetPendingModelId() const { return m_nPendingModelID; }
    virtual const wchar_t* GetPendingName() const { return m_szPendingName; }
    // True when the ride state changed.
    virtual bool StartRide();
    virtual bool EndRide();

    // --- riding and the display model ---
    // Shows another model while keeping the creature's table binding; queued while not loaded (false).
    bool ChangeDisplayModel(uint32_t nModelID, bool bKeep);
    void UpdateRideTilt();
    // The limit areas of the map (0: no map loaded, nothing happens).
    void CheckEvolutionLimitArea(int32_t nMapID);

    // --- table binding and decoration effects ---
    void SetTableRecord(uint32_t nCreatureID);
    void ShowLevelEffect();
    void ShowEnchantEffect();
    sENCHANT_COUNT CountEnchant() const;
    void ShowSizeEffect();
    void ShowQuorelAura();
    void ShowTeamMark();
    void RefreshEffects();
    // The effect files of the bands, null for none (the tables the Show operations use).
    static const char* LevelEffectFile(int32_t nLevel, int32_t nCreatureType);
    static const char* EnchantEffectFile(const sENCHANT_COUNT& kCount);
    static const char* SizeEffectFile(float fUserScale);
    // The effect of step 0 of an evolution to the model; empty when none.
    static std::string EvolutionEffectFile(uint32_t nModelID);
    // The aura's toe bone of an enchant bone name: up to five characters from its first "Bip", then
    // " L Toe0"; empty without "Bip" or with fewer than five characters from it.
    static std::string AuraBoneName(const char* szEnchantBone);
    // True while the partner-effects option is not 0.
    static bool IsEffectOptionOn();
    // The evolution-slot record of a creature in the evolution table; null without one.
    static const CsEvolutionMng::sEVO_SLOT* FindEvolutionSlot(uint32_t nCreatureID);

    // --- accessors ---
    int32_t GetBattleState() const { return m_nBattleState; }
    int32_t GetRestoreState() const { return m_nRestoreState; }
    int32_t GetStepIndex() const { return m_nStepIndex; }
    float GetStepTimer() const { return m_fStepTimer; }
    bool IsBattle() const { return m_nBattleState == BS_BATTLE; }
    bool IsDead() const { return m_nBattleState == BS_DEAD; }
    bool IsEvolving() const
    {
        return m_nBattleState == BS_EVOLUTION || m_nBattleState == BS_JOINT_EVOLUTION || m_nBattleState == BS_DEGENERATION;
    }
    bool IsRide() const { return m_nRideState == RIDE_ON; }
    // The tamer of the owner index, or null.
    CsC_AvObject* GetOwnerTamer() const;
    int32_t GetRideState() const { return m_nRideState; }
    int32_t GetOwnerTamerIDX() const { return m_nOwnerTamerIDX; }
    void SetOwnerTamerIDX(int32_t nIDX) { m_nOwnerTamerIDX = nIDX; }
    uint8_t GetSkillFlag() const { return m_bSkillFlag; }
    void SetSkillFlag(uint8_t bFlag) { m_bSkillFlag = bFlag; }
    int32_t GetTeam() const { return m_nTeam; }
    void SetTeam(int32_t nTeam) { m_nTeam = nTeam; }
    const CsPelkoMng::sINFO* GetTableInfo() const { return m_pTableInfo; }
    cSkillList* GetSkillList() { return &m_kSkillList; }
    cBuffList* GetBuffList() { return &m_kBuffList; }
    cStateFlags* GetCondition() { return &m_kCondition; }
    void SetCondition(uint32_t nFlags) { m_kCondition.Set(nFlags); }
    sENCHANT_STAT* GetEnchantStat() const { return m_pEnchant.get(); }
    // The size ratio the server gives the partner (its user scale).
    float GetSizeRatio() const { return m_fUserScale; }
    cCharImage* GetPortrait() const { return m_pPortrait; }
    cCharLabel* GetLabel() { return &m_kLabel; }
    const CsPelkoMng::sRIDE* GetRideRecord() const { return m_pRideRecord; }
    bool IsTableType(int32_t nType) const;
    const std::string& GetAuraBoneName() const { return m_strAuraBone; }
    size_t GetRequestCount() const { return m_kRequests.size(); }
    const sPELKO_REQUEST* GetRequest(size_t nIndex) const { return m_kRequests[nIndex]; }

protected:
    // Every Start operation: a battle ends (event 287), a state outside the transitions becomes
    // nTransition, a running transition keeps its state; step and timer restart.
    void EnterTransition(int32_t nTransition);
    // The ends of the state machine: event 287 when leaving battle, the state outside transitions.
    void LeaveBattleTo(int32_t nState);
    // The end of a transition: locks cleared, state = restore state, 901104 when standing.
    void FinishTransition();
    bool IsFullyLoaded() { return GetLoadState() == kLoadedState; }
    // The id of the world's loaded map; 0 without one.
    static int32_t LoadedMapID();
    void PlayStandOrMove();
    // The steps both evolutions share: after 1 s the fade out and step nNext (the timer keeps what ran
    // over); the last step, after 1.6 s the end sound, FinishTransition and the stand unless moving
    // (true: the evolution is over).
    void FadeOutAfterSecond(int nNext);
    bool EndEvolutionStep();
    bool IsPathMoving() const;
    sPELKO_REQUEST* PushRequest(int32_t nKind, uint32_t nModelID);
    void FreeRequests();
    // The effect that a transition plays at the partner's position through the world effect holder.
    void PlayWorldEffect(const char* szFile, float fScale);
    float EffectScale(float fFactor) const;
    void ClearAttackIntent();
    void PlayRidePose(bool bMoving);
    void PlaceSlotOnBone(int32_t nSlot, const char* szBone);

    std::string m_strAuraBone;
    int32_t m_nBattleState = BS_IDLE;
    int32_t m_nRideState = RIDE_OFF;
    const CsPelkoMng::sINFO* m_pTableInfo = nullptr;
    uint8_t m_bSkillFlag = 0;
    int32_t m_nOwnerTamerIDX = 0;
    uint32_t m_nPendingModelID = 0;
    wchar_t m_szPendingName[kNameChars] = {};
    float m_fStepTimer = 0.0f;
    float m_fChangeScale = 1.0f;
    sBASE_STAT* m_pChangeStat = nullptr;
    int32_t m_nStepIndex = 0;
    int32_t m_nRestoreState = BS_IDLE;
    std::deque<sPELKO_REQUEST*> m_kRequests;
    cSkillList m_kSkillList;
    cStateFlags m_kCondition;
    cBuffList m_kBuffList;
    int32_t m_nTeam = 0;
    std::unique_ptr<sENCHANT_STAT> m_pEnchant;
    cCharImage* m_pPortrait = nullptr;
    cCharLabel m_kLabel;
    const CsPelkoMng::sRIDE* m_pRideRecord = nullptr;
};

// The partner class of an object (the player's partner included), or null.
CPelko* AsPelko(CsC_AvObject* pObject);

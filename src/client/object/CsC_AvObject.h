#pragma once
// The base of every object that stands in the 3D world: world transform (position, heading, scale),
// six property slots, three timed control locks, the load state that tells when the model may be drawn,
// the node holder of the scene root, a small stat block, and the per-frame Update and Render. The game
// classes derive from it and override its virtual operations.
//
// Load state (m_nLoadState, only under m_csLoadState): 0x0F the loader finished a request (set by
// LoadComplete on the loader thread), 0x10 a finished model was applied, 0x20 the parts are ready,
// 0x100 the object is being released. 63 means fully loaded: only then is the scene root touched;
// transforms set before are stored and applied with the model.
//
// Files: CsC_AvObject.cpp (life cycle: construction, Init, ResetObject, ChangeModel, PreDelete, load
// results; sBASE_STAT), CsC_AvObject_update.cpp (Update, Render, UpdateLoadState, ApplyLoadedModel),
// CsC_AvObject_transform.cpp (position, heading, scale, turning, looking), CsC_AvObject_slots.cpp (the
// other virtual operations, attributes, control locks and timers, picking, sounds),
// CsC_AvObject_events.cpp (the reactions to animation ends and animation events: sounds, hit effects,
// projectiles).
//
// An object without a given property does what the layer can without it: without an animation or fade
// property it counts as fully shown, a fade-out as finished, and animations are not played; without a
// path property it neither walks nor is knocked back.

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_Object.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_Property.h"
#include "client/object/CsC_SequencePlayer.h"

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <memory>

class CsC_AlphaProp;
class CsC_AniProp;

// The character-sound flag (1 at start): the voices and motion sounds of animation events play only while
// it is set. The full-screen scenes clear it and set it back from the voice option.
extern uint8_t g_bCharSound;

class CsC_AvObject : public CsC_Object
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    static constexpr int32_t kLoadedState = 0x3F;
    enum eLOAD_STATE_BIT : int32_t {
        LS_LOADER_DONE = 0x0F,
        LS_MODEL_APPLIED = 0x10,
        LS_PARTS_READY = 0x20,
        LS_DELETING = 0x100,
    };
    static constexpr int32_t kControlSlots = 3;
    static constexpr uint32_t kNoAttribute = 26;

    // Property flags of the creation record.
    enum ePROP_FLAG : uint32_t {
        PF_ANIMATION = 0x1,
        PF_PATH_MASK = 0xF0, // 0x10 or 0x20: a path property; bit 0x20 is its mode
        PF_ATTACK = 0x100,
        PF_EFFECT = 0x1000,
        PF_MOVE_CONTROL = 0x10000,
    };
    static constexpr uint32_t kLoadOptionStatBlock = 0x1000;

    // The head of an object's load request.
    struct sCREATE_INFO
    {
        uint32_t dwPropFlags = 0;
        uint32_t dwLoadOption = 0;
        uint32_t dwNodeOption = 0; // geometry option for the node holder
    };

    struct sCONTROL
    {
        uint8_t bLock = 0;
        uint8_t bRunning = 0;
        uint32_t dwStartTick = 0;
        uint32_t dwDurationMs = 0;
        int32_t nArg1 = 0;
        int32_t nArg2 = 0;
    };

    // The record of OnEventMessage: kind 0 battle end, 1 slot skill (four values), 2 level (first value).
    struct sEVENT_MESSAGE
    {
        int32_t nValue = 0;
        int32_t nKind = 0;
        int32_t anValue[4] = {};
    };

    // The stat block of an in-world object; the base of the user stat blocks of the game classes.
    class sBASE_STAT : public NiMemObject
    {
    public:
        static constexpr int32_t kGaugeMax = 255;

        explicit sBASE_STAT(CsC_AvObject* pOwner);
        virtual ~sBASE_STAT();

        virtual int32_t GetMaxHP() const { return kGaugeMax; }
        virtual int32_t GetMaxKV() const { return kGaugeMax; }
        virtual int32_t GetHP() const { return m_nHP; }
        virtual int32_t GetKV() const { return m_nKV; }
        virtual float GetHPRate() const { return static_cast<float>(m_nHP) / static_cast<float>(kGaugeMax); }
        virtual void SetAttackSpeed(int32_t nMs) { m_nAttackSpeed = nMs; }
        virtual void SetHP(int32_t nValue); // stores it, then SetKV with the same value
        virtual void SetKV(int32_t nValue) { m_nKV = nValue; }
        virtual void AddHP(int32_t nDelta); // clamped to 0..255
        virtual void AddKV(int32_t nDelta); // clamped to 0..255
        // The third and fourth stat changes of a damage record: the base leaves both empty; the user
        // stat blocks raise the first gauge's maximum with the third.
        virtual void AddMaxHP(int32_t /*nDelta*/) {}
        virtual void AddMaxKV(int32_t /*nDelta*/) {}
        virtual int64_t GetInt64Value() const { return 0; }

        float GetMoveSpeed() const { return m_fMoveSpeed; }
        void SetMoveSpeed(float fSpeed) { m_fMoveSpeed = fSpeed; }
        float* GetMoveSpeedPtr() { return &m_fMoveSpeed; }
        bool IsBattle() const { return m_bBattle != 0; }
        int32_t GetAttackSpeed() const { return m_nAttackSpeed; }
        float GetAttackSpeedSec() const { return static_cast<float>(m_nAttackSpeed) * 0.001f; }

        CsC_AvObject* m_pOwner;
        int32_t m_nLevel;
        int32_t m_nHP; // the base treats it as a fraction of 255
        int32_t m_nKV = 0;
        float m_fMoveSpeed = 400.0f;
        uint8_t m_bBattle = 0;
        int32_t m_nAttackSpeed = 0; // milliseconds
        uint8_t m_bFatigue = 0;     // 1 while the server marks the character fatigued
    };

    CsC_AvObject();
    ~CsC_AvObject() override;

    // --- slots of CsC_Object ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void PreDelete() override;
    bool CanDelete() override;
    void ChangeModel(uint32_t nModelID) override;
    void ChangeModelEx(uint32_t nModelID, int32_t nUnused) override;
    void SetLoadResult(sLOAD_RESULT* pRecord) override;
    void LoadComplete(int32_t nKind, int32_t nCount) override;
    void ApplyLoadedModel(int32_t nCallerClassID) override;

    // --- slots 13 to 77 ---
    virtual void ApplyPendingLoads();                                       // 13
    virtual void Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                      const sCREATE_INFO* pCreate);                         // 14
    virtual void Update(float fDeltaTime, int32_t nUnused = 0);            // 15
    virtual int32_t Render();                                               // 16
    virtual void RenderLate() {}                                            // 17
    virtual void SetDeleteType(int32_t nType);                              // 18
    virtual bool IsDeleting(float fUnused);                                 // 19
    virtual void OnModelApplied() {}                                        // 20
    virtual int32_t UpdateLoadState();                                      // 21: 0, 1 or 2
    virtual bool IsPartsReady() { return true; }                            // 22
    virtual bool IsUrgentLoad() { return false; }                           // 23
    virtual int32_t OnControlTimer(int32_t nArg1, int32_t nArg2);           // 24
    virtual void PreUpdate() {}                                             // 25
    virtual void SetDestRotByDir(float fDX, float fDY, float fDZ);          // 26
    virtual void DeletePath();                                              // 27
    virtual void OnPathDropped() {}                                         // 28
    virtual void OnPathEnd() {}                                             // 29
    virtual NiPoint3 KnockBack(NiPoint3& kOut, float fFromX, float fFromY); // 30
    virtual const char* GetSoundDir() { return nullptr; }                   // 31
    virtual void* PlaySound(const char* /*szFile*/) { return nullptr; }     // 32
    virtual void* PlayStaticSound(const char* /*szFile*/) { return nullptr; } // 33
    virtual void* PlayAniSound(int32_t nAniID);                             // 34
    virtual bool UseSkill(int32_t, int32_t) { return false; }               // 35
    virtual bool OnSkillResult(int32_t, int32_t) { return false; }          // 36
    virtual void SetAnimation(int32_t nAniID, float fSpeed);                // 37
    virtual void SetDefaultAni();                                           // 38
    virtual void SetIdleAni();                                              // 39
    virtual void SetMoveAni();                                              // 40
    virtual bool AddEffect(const char* szFile, float fScale, uint32_t dwAttachFlags, bool bUrgent); // 41
    virtual void OnAniStart(int32_t nAniID);                                // 42
    virtual bool OnAniEnd(int32_t nAniID);                                  // 43
    virtual void OnAniEvent(int32_t nAniID, const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent,
                            CsC_SequencePlayer::sPLAY_STATE* pPlayState);   // 44
    virtual void SetBattle() {}                                             // 45
    virtual void SetBattleEnd() {}                                          // 46
    virtual void SetDieStat();                                              // 47
    virtual void SetDie(uint8_t bDie) { m_bDie = bDie; }                    // 48
    virtual void SpawnAbsorbEffect(int32_t, CsC_AvObject*, int32_t) {}      // 49
    virtual void OnEventMessage(const sEVENT_MESSAGE& kMessage);            // 50
    virtual void SetLevel(int32_t nLevel);                                  // 51
    virtual void SetSlotSkill(int32_t, int32_t, int32_t, int32_t) {}        // 52
    virtual float GetAttackRange() { return 0.0f; }                         // 53
    virtual float GetBodyRange() { return 0.0f; }                           // 54
    virtual void ReservedSlot55(int32_t) {}                                 // 55: nothing
    virtual int32_t GetServerTime() { return -1; }                          // 56
    virtual bool IsPlayVoice() { return false; }                            // 57
    virtual int32_t GetKind() { return 0; }                                 // 58
    virtual int32_t GetID() { return 0; }                                   // 59
    virtual NiColor GetNameColor() { return NiColor::BLACK; }               // 60
    virtual uint32_t GetSequenceModelID();                                  // 61
    virtual uint32_t GetModelID() { return m_nModelID; }                    // 62
    virtual float GetToolHeight() { return m_fModelHeight * m_fScale; }     // 63
    virtual float GetToolHeightInt();                                       // 64
    virtual float GetIdleDelay();                                           // 65: 8 to 17 s
    virtual int32_t GetIdleAniID();                                         // 66
    virtual int32_t GetAttackType() { return 0; }                           // 67
    virtual bool IsAttackType2() { return GetAttackType() == 2; }           // 68
    virtual float GetFadeDistance() { return 0.0f; }                        // 69
    virtual const wchar_t* GetName() { return nullptr; }                    // 70
    virtual bool IsShowName() { return false; }                             // 71
    virtual float GetAttackSpeedSec();                                      // 72
    virtual float GetWalkDistance() { return -1.0f; }                       // 73
    virtual float GetRunDistance() { return -1.0f; }                        // 74
    virtual float GetBattleRunDistance() { return -1.0f; }                  // 75
    virtual bool IsPickable();                                              // 76
    virtual void OnCriticalHit(CsC_AvObject*) {}                            // 77

    // --- what the attack playback asks of an effect object (the effect object overrides them; other
    // --- objects ignore them)
    // Its state: 0 running, 1 ending, 2 finished.
    virtual void SetEffectState(int32_t /*nState*/) {}
    // The next effect of a chain of linked effects, or null.
    virtual CsC_AvObject* GetNextLinkedEffect() { return nullptr; }
    // A projectile's target, the offset subtracted from its events' times, and the events it fires on
    // impact (hit events to the owner's hit handling, the others to its second handler).
    virtual void SetTarget(CsC_AvObject* /*pTarget*/) {}
    virtual void SetEventOffset(float /*fSeconds*/) {}
    virtual void AddHitEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* /*pEvent*/) {}
    virtual void AddOtherEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* /*pEvent*/) {}

    // --- the animation events' presentation (CsC_AvObject_events.cpp)
    // Footsteps, voices, partner sounds and the miss, critical and strength sounds of hits.
    void PlayEventSound(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent, const CsC_SequencePlayer::sPLAY_STATE* pPlayState,
                        CsC_AvObject* pTarget);
    // The hit effects of an attack event on this object (the attacker) toward the target (may be null).
    void PlayAttackEffects(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent,
                           const CsC_SequencePlayer::sPLAY_STATE* pPlayState, CsC_AvObject* pTarget);
    // The projectiles of the events that follow a launch event, with their impact and other events.
    void LaunchProjectiles(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent, CsC_SequencePlayer::sPLAY_STATE* pPlayState);
    // Whether the animation has hit events and the last of them has fired.
    bool HitEventsPassed();
    // Where a hit effect of the event appears: the event copied into one scratch record shared by every
    // object, placed near the target (or ahead of this object) with a random spread. The next call
    // overwrites it, so the effect must be created first.
    const CsC_LoadSequence::sTEXTKEY_EVENT* MakeHitPlacement(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent,
                                                              CsC_AvObject* pTarget);

    // --- transforms (main thread) ---
    void SetPos(float fX, float fY, float fZ);
    void SetPos(const NiPoint3& kPos) { SetPos(kPos.x, kPos.y, kPos.z); }
    void SetPosOnTerrain(float fX, float fY);
    void SetPosOnTerrain(float fX, float fY, float /*fIgnored*/) { SetPosOnTerrain(fX, fY); }
    const NiPoint3& GetPos() const { return m_vPos; }
    NiPoint3 GetCenterPos();
    void SetScale(float fScale, bool bKeep = false);
    float GetScale() const { return m_fScale; }
    void SetRotation(float fAngle, bool bSetDest = false);
    float GetRotation() const { return m_fRot; }
    float GetDestRot() const { return m_fDestRot; }
    const NiPoint3& GetDir() const { return m_vDir; }
    void SetRotationToward(float fX, float fY, float fUnused, bool bSetDest);
    void SetDestRotToward(const CsC_AvObject* pTarget);
    void SetDestRotTowardPos(float fX, float fY, float fZ);
    void LookAtPoint(const NiPoint3& kPoint);
    // The rotation that turns a model's front (-y) toward a direction.
    static NiMat3 TurnFrontToward(const NiPoint3& kDirection);
    void UpdateTurn(float fDeltaTime);
    void BuildRotation();

    // --- control locks and timers ---
    void SetControlLock(int32_t nIndex, uint8_t bValue); // an index above 2 is ignored
    void SetAllControlLocks(uint8_t bValue);
    void StartControlTimer(int32_t nIndex, float fSeconds, int32_t nArg1, int32_t nArg2);
    const sCONTROL& GetControl(int32_t nIndex) const { return m_Control[nIndex]; }
    bool IsControlLocked(int32_t nIndex) const { return m_Control[nIndex].bLock != 0; }

    // --- the rest ---
    bool PickTest(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance);
    uint32_t GetAttribute() const;
    bool HasAttributeAdvantage(const CsC_AvObject* pOther) const;
    bool HasAniEventValue100(int32_t nAniID);
    void RenderProperties();
    void RemoveSlotEffect(int32_t nSlot);
    // The property of slot 4 (only CsC_EffectProp has kind 4), or null.
    class CsC_EffectProp* GetEffectProp() const;
    void RemoveShaderEffect();
    void SetHighlightOutline();

    int32_t GetLoadState();
    bool IsLoaded() { return GetLoadState() == kLoadedState; }
    // Brings the animation alone to the object's own clock: the actor to the animation property's time,
    // then the scene root at that time. The clock itself, the properties, timers and load state stay as
    // they are. The frame's Update moves the actor of an object outside the world camera's view only
    // when an animation starts; a view that shows the object elsewhere (a window's model view, a
    // close-up) calls this so the model moves there. Nothing without an animation property or before the
    // model is loaded.
    void AdvanceAnimation();
    NiNode* GetRoot() const { return m_pNode->GetRoot(); }
    NiNode* GetNodeIfLoaded() { return IsLoaded() ? GetRoot() : nullptr; }
    CsC_NodeHolder* GetNodeHolder() const { return m_pNode.get(); }
    CsC_Property* GetProp(int32_t nKind) const { return m_pProp[nKind]; }
    // The property of slot 1 or 2 when it is of its class, else null.
    CsC_AniProp* GetAniProp() const;
    CsC_AlphaProp* GetAlphaProp() const;
    sBASE_STAT* GetBaseStat() const { return m_pBaseStat; }
    sLOAD_RESULT* GetLoadResult();

    // --- fields (the game classes read and write them directly) ---
    int32_t m_nDeleteType = 0;          // 0 fade out, 1 at once, other: the game class decides
    uint32_t m_nLoadedModelID = 0;      // the model id the applied model was requested for
    sCONTROL m_Control[kControlSlots];  // 0, 1: game logic; 2: stops turning
    NiPoint3 m_vPos{ 0.0f, 0.0f, 0.0f }; // z includes m_fHeightOffset
    float m_fHeightOffset = 0.0f;
    float m_fScale = 1.0f;              // m_fUserScale x m_fClassScale x m_fModelScale
    float m_fScaleSqrt = 1.0f;
    float m_fUserScale = 1.0f;
    float m_fClassScale = 1.0f;         // set by the game classes before Init
    float m_fModelScale = 1.0f;
    float m_fOrgScale = 1.0f;
    float m_fRot = 0.0f;                // heading about z, in [-pi, pi]; the model's front is -y
    float m_fPitch = 0.0f;
    float m_fDestRot = 0.0f;
    NiPoint3 m_vDir{ 0.0f, -1.0f, 0.0f };
    uint8_t m_bAniPause = 0;
    uint8_t m_bVisible = 0;
    NiAVObject* m_pPickNode = nullptr;  // inside the root; null when the model has none
    uint32_t m_nSeqModelID = 0;
    CsC_Property* m_pProp[CsC_Property::KIND_COUNT] = {};
    uint8_t m_bDie = 0;
    uint32_t m_eAttribute[4] = { kNoAttribute, kNoAttribute, kNoAttribute, kNoAttribute };
    uint8_t m_bEnableRender = 1;
    sBASE_STAT* m_pBaseStat = nullptr;
    sCREATE_INFO m_kCreate;
    uint32_t m_dwModelOption = 0;
    float m_fModelSize = 100.0f;
    float m_fModelHeight = 100.0f;
    uint8_t m_bShaderEffect = 0;

protected:
    // The animation property's clock, at which the animated parts of the root are updated.
    virtual float GetAnimationTime();
    // Model scale, size and height from the model table (1, 100, 100 for an unknown id).
    void ReadModelMetrics();
    void CallOnLoaded();
    // Takes a property of a kind from its free list into its slot, owned by this object.
    CsC_Property* AttachProperty(int32_t nKind);
    // Applies a transform to the root when loaded.
    void ApplyRootRotation(const NiMat3& kRotation);

    int32_t m_nLoadState = 0;
    sLOAD_RESULT* m_pLoadResult = nullptr;
    std::unique_ptr<CsC_NodeHolder> m_pNode;
};

// The facing vector of a heading: the z rotation by the angle applied to (0, -1, 0).
NiPoint3 CsC_FacingOfHeading(float fHeading);
// The heading whose facing points along (dx, dy) (z ignored).
float CsC_HeadingOfDir(float fDX, float fDY);

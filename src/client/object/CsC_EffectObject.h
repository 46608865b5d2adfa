#pragma once
// One visual effect in the world: a NIF model from "Data\Effect\" that plays its animation once or in a
// loop, placed at a point, following an owner, flying from its owner to a target along a curve (a
// projectile, which fires its queued attack events on impact) or stretched between two objects (a
// link). The effect property makes, owns and removes effect objects; they are pooled like every object
// of the layer and recycled by "DeleteChar".
//
// State: 0 running, 1 ending (fading while the queued events fire), 2 finished (the owning property
// removes it). Owner, target and linked objects are held with their use counters: an object that went
// back to its pool (and may stand for another character now) reads as gone.
//
// Files: CsC_EffectObject.cpp (construction, the four initialisations, setters, load step, render,
// reset), CsC_EffectObject_update.cpp (Update: follow, flight, link, impact and ending fade).
// Main thread, except ApplyPendingLoads, which "DeleteChar" may run through CanDelete.

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_SequencePlayer.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <deque>

class CsC_EffectObject : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    enum eSTATE : int32_t { STATE_RUNNING = 0, STATE_ENDING = 1, STATE_FINISHED = 2 };

    // Attach flags (m_dwAttach), by nibble.
    enum eATTACH : uint32_t {
        AT_LIFE_MASK = 0xF,          // 0 one-shot, 1 looping, other: no end by time
        AT_LOOP = 0x1,
        AT_MODE_MASK = 0xF0,
        AT_FOLLOW = 0x10,            // follow the owner every frame
        AT_FLIGHT = 0x20,            // projectile, or a link with AT_LINK
        AT_FOLLOW_ANI = 0x40,        // follow at a height that depends on the owner's animation
        AT_HEADING_MASK = 0xF00,
        AT_OWNER_HEADING = 0x100,
        AT_FACE_CAMERA = 0x200,
        AT_OWNER_PITCH = 0x300,      // the owner's heading and pitch
        AT_OFFSET_MASK = 0xF000,
        AT_OFFSET = 0x1000,          // add m_vOffset
        AT_SOURCE_MASK = 0xF0000,
        AT_SOURCE_CENTER = 0x10000,  // the owner's centre
        AT_SOURCE_HALF = 0x20000,    // the owner's position raised by half its height
        AT_SOURCE_TOP = 0x30000,     // the owner's position raised by its height
        AT_LINK = 0x40000,
        AT_ANI_MASK = 0xF000000,     // value 1: the effect ends when the owner's animation changes
        AT_ENDS_WITH_ANI = 0x1000000,
    };

    // The flight description, copied from the caller (the attack's play state).
    struct sFLIGHT
    {
        float fSpeed = 0.0f;   // initial speed
        float fAccel = 0.0f;   // acceleration
        int32_t nKind = 1;     // 1 projectile
        int32_t nCurve = -1;   // 12: a random side offset of the aim point
        int32_t nValue4 = 0;
        float fRate = 1.0f;    // animation speed
        int32_t nValue6 = 0;
        int32_t nValue7 = 0;
    };
    static constexpr int32_t kCurveRandomSide = 12;

    using sEVENT = CsC_LoadSequence::sTEXTKEY_EVENT;

    CsC_EffectObject();
    ~CsC_EffectObject() override;

    // --- overrides ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;         // the base reset, both event queues emptied, links dropped
    void ApplyPendingLoads() override;   // the effect's own load step
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    int32_t Render() override;           // the node holder only, when visible

    // --- slots 78 to 81 ---
    virtual void InitAt(CsC_AvObject* pOwner, float fX, float fY, float fZ, const sCREATE_INFO* pCreate); // 78
    virtual void InitOnOwner(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, uint32_t dwAttach);     // 79
    // The entry gives the attach flags, the offset, five values, a further value and the fade time (its
    // seven parameters in this order); the flight description may be null (the defaults).
    virtual void InitFromTable(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, const sEVENT* pEntry,
                               const sFLIGHT* pFlight);                                                 // 80
    virtual void InitLink(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, const NiPoint3& kPos);   // 81

    // --- member operations ---
    // Prepares a projectile toward the target (nothing more for null): aim point, heading, flight
    // length and the curve's control points.
    void SetTarget(CsC_AvObject* pTarget) override;
    // Moves the effect by the change of offset and stores the new one.
    void SetOffset(float fX, float fY, float fZ);
    void SetLink(CsC_AvObject* pA, CsC_AvObject* pB);
    void SetDelay(float fSeconds) { m_fDelay = fSeconds; }
    void SetEventOffset(float fSeconds) override { m_fEventOffset = fSeconds; }
    // The speed of the effect's animation clock.
    void SetAniSpeed(float fSpeed) { m_fAniSpeed = fSpeed; }
    void AddHitEvent(const sEVENT* pEvent) override { m_HitEvents.push_back(pEvent); }
    void AddOtherEvent(const sEVENT* pEvent) override { m_OtherEvents.push_back(pEvent); }
    uint32_t GetAttach() const { return m_dwAttach; }
    bool IsFinished() const { return m_eState == STATE_FINISHED; }

    int32_t GetState() const { return m_eState; }
    void SetState(int32_t eState) { m_eState = eState; }
    void SetEffectState(int32_t eState) override { SetState(eState); }
    CsC_AvObject* GetOwner() const { return m_pOwner.Get(); }
    CsC_AvObject* GetTarget() const { return m_pTarget.Get(); }
    float GetLifeTime() const { return m_fLifeTime; }
    float GetFlightLength() const { return m_fFlightLength; }
    float GetLinkScale() const { return m_fLinkScale; }
    float GetFlightTime() const { return m_fFlightTime; }
    const NiPoint3& GetOffset() const { return m_vOffset; }
    size_t GetHitEventCount() const { return m_HitEvents.size(); }
    size_t GetOtherEventCount() const { return m_OtherEvents.size(); }
    // The effect's animation clock: the animation property's when it has one, else its own.
    float GetEffectClock();

    int32_t m_bHoldEvents = 0;  // 1: the attack property keeps its event records
    uint32_t m_adwTableValue[5] = {};
    uint32_t m_dwTableExtra = 0;
    double m_dFadeTime = 0.0;   // seconds of the ending phase

private:
    // The load step in place of UpdateLoadState: applies a waiting model (lifetime or looping by the
    // attach flags) and answers whether the object is fully loaded.
    bool UpdateEffectLoadState();
    // Advances the animation clock (the animation property's PostUpdate, seen as visible).
    void AdvanceAnimation(float fDeltaTime);
    // Whether the frame goes on.
    bool FollowStep(float fDeltaTime);
    bool FlightStep(float fDeltaTime);
    void LinkStep();
    void ImpactStep(float fDeltaTime);
    void FadeStep();
    void ApplyHeading(CsC_AvObject* pOwner);
    // The owner's point the flags name (bits 16-19).
    NiPoint3 SourcePosition(CsC_AvObject* pOwner);
    // The offset to add (bits 12-15), rotated by the heading the flags name.
    NiPoint3 FollowOffset(CsC_AvObject* pOwner);
    void BeginInit(CsC_AvObject* pOwner);
    // The due events of one queue: hits to CsC_OnProjectileHit, the others to CsC_OnProjectileEvent.
    void FireDue(std::deque<const sEVENT*>& kQueue, bool bHits);

    CsC_ObjectRef<CsC_AvObject> m_pOwner;
    NiPoint3 m_vOffset{ 0.0f, 0.0f, 0.0f };
    uint32_t m_dwAttach = 0;
    float m_fLifeTime = 0.0f;
    float m_fDelay = 0.0f;
    double m_dStartTime = -100000000.0;
    int32_t m_eState = STATE_RUNNING;
    CsC_ObjectRef<CsC_AvObject> m_pTarget;
    CsC_ObjectRef<CsC_AvObject> m_pLinkA;
    CsC_ObjectRef<CsC_AvObject> m_pLinkB;
    NiPoint3 m_vAimOffset{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vLaunchPos{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vCurveStart{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vCurveEnd{ 0.0f, 0.0f, 0.0f };
    float m_fLinkScale = 0.0f;
    float m_fFlightLength = 0.0f;
    float m_fFlightTime = 0.0f;
    float m_fEventTime = 0.0f;
    float m_fEventOffset = 0.0f;
    std::deque<const sEVENT*> m_HitEvents;
    std::deque<const sEVENT*> m_OtherEvents;
    sFLIGHT m_Flight;
    float m_fOwnClock = 0.0f;  // the clock of an effect without an animation property
    float m_fAniSpeed = 1.0f;
};

// The effect object free list's next object, or a new one.
CsC_EffectObject* CsC_AllocEffectObject();

// The Catmull-Rom point at r in [0, 1] on the segment from p1 to p2, with p0 and p3 the outer control
// points: 0.5 (2 p1 + (p2 - p0) r + (2 p0 - 5 p1 + 4 p2 - p3) r^2 + (3 p1 - p0 - 3 p2 + p3) r^3).
NiPoint3 CsC_CatmullRomPoint(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3, float r);

// The eight values of an attack's play state read as a flight description, and back.
CsC_EffectObject::sFLIGHT CsC_FlightOfPlayState(const CsC_SequencePlayer::sPLAY_STATE& kState);
CsC_SequencePlayer::sPLAY_STATE CsC_PlayStateOfFlight(const CsC_EffectObject::sFLIGHT& kFlight);
// An arriving projectile's hit event shows the owner's hit effects on the target; its other events play
// the owner's event sounds there. The effect objects fire their due events through these two.
void CsC_OnProjectileHit(CsC_AvObject* pOwner, const CsC_EffectObject::sEVENT* pEvent,
                         const CsC_EffectObject::sFLIGHT& kFlight, CsC_AvObject* pTarget);
void CsC_OnProjectileEvent(CsC_AvObject* pOwner, const CsC_EffectObject::sEVENT* pEvent,
                           const CsC_EffectObject::sFLIGHT& kFlight, CsC_AvObject* pTarget);

#pragma once
// The base of every animation controller: timing parameters (frequency, phase, key-time range,
// cycle type), the conversion of application time into the controller's local time, and the link
// into its target's controller chain. Concrete controllers (animation, particles) define Update and
// AcceptsTarget and create their copies with CopyMembers.
//
// The controller does not hold its target; the target's chain holds the controller.

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiObjectNET;

class NiTimeController : public NiObject {
    NI_DECLARE_RTTI

public:
    // Bit 0: how local time runs.
    enum AnimType : uint16_t {
        APP_TIME = 0,  // from the application clock
        APP_INIT = 1,  // from 0 when the controller starts
    };
    // Bits 1-2: what happens outside the key-time range.
    enum CycleType : uint16_t {
        LOOP = 0,
        REVERSE = 1,  // back and forth
        CLAMP = 2,    // (3 behaves like CLAMP and has no name)
    };

    static constexpr uint16_t ANIMTYPE_MASK = 0x0001;
    static constexpr uint16_t CYCLETYPE_MASK = 0x0006;
    static constexpr uint16_t CYCLETYPE_POS = 1;
    static constexpr uint16_t ACTIVE_MASK = 0x0008;
    static constexpr uint16_t DIRECTION_MASK = 0x0010;     // play backwards
    static constexpr uint16_t MANAGER_CONTROLLED_MASK = 0x0020;  // cleared for files before 10.1.0.109
    static constexpr uint16_t COMPUTE_SCALED_TIME_MASK = 0x0040;  // skip updates with an unchanged time
    static constexpr uint16_t FORCE_UPDATE_MASK = 0x0080;
    static constexpr uint16_t DEFAULT_FLAGS = 0x004C;  // APP_TIME, CLAMP, active, bit 6

    static constexpr float TIME_NOT_SET = -3.402823466e+38f;  // the negative largest float
    static constexpr float LO_KEY_NOT_SET = 3.402823466e+38f;

    ~NiTimeController() override;  // releases the next controller

    // --- the virtual operations added after NiObject's, in this order ---
    // Sets the active bit and forgets the last time; an APP_INIT controller starts its clock at `time`.
    virtual void Start(float time);
    virtual void Stop();  // clears the active bit and the last time (and an APP_INIT start time)
    virtual void Update(float time) = 0;
    // Nothing for the present target. Otherwise leaves the old target's chain and, unless already in
    // it, joins the front of the new target's chain; a vertex-changing controller then has the new
    // target's vertex data marked volatile. Null only detaches.
    virtual void SetTarget(NiObjectNET* target);
    virtual bool AffectsTransform() const;  // false; transform-changing controllers answer true
    virtual bool ChangesVertices() const;   // false; vertex-changing controllers answer true
    // Local time for application time `time`: frequency, phase, then the cycle type over the key range.
    virtual float ComputeScaledTime(float time);
    virtual void OnPreDraw();               // nothing; geometry calls it before it is drawn
    virtual bool WritesToStream() const;    // true; a controller answering false is left out of saves
    virtual bool AcceptsTarget(NiObjectNET* target) const = 0;

    // Whether an update at `time` may be skipped: true while inactive, and (unless a forced update is
    // pending) when `time` is the last time or, with the scaled-time flag, when the newly computed
    // scaled time equals the stored one. A false answer clears the force flag and, with the
    // scaled-time flag, stores the new scaled time (GetLastScaledTime), the time interpolators get.
    bool SkipUpdate(float time);

    // --- fields ---
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType type);
    uint16_t GetCycleType() const { return (m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS; }
    void SetCycleType(uint16_t type);
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool active) { SetBit(ACTIVE_MASK, active); }
    bool GetPlayBackwards() const { return (m_usFlags & DIRECTION_MASK) != 0; }
    void SetPlayBackwards(bool backwards) { SetBit(DIRECTION_MASK, backwards); }
    bool GetComputeScaledTime() const { return (m_usFlags & COMPUTE_SCALED_TIME_MASK) != 0; }
    void SetComputeScaledTime(bool compute) { SetBit(COMPUTE_SCALED_TIME_MASK, compute); }
    bool GetForceUpdate() const { return (m_usFlags & FORCE_UPDATE_MASK) != 0; }
    void SetForceUpdate(bool force) { SetBit(FORCE_UPDATE_MASK, force); }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float phase) { m_fPhase = phase; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetKeyTimes(float low, float high) { m_fLoKeyTime = low; m_fHiKeyTime = high; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    void SetLastTime(float time) { m_fLastTime = time; }
    float GetScaledTime() const { return m_fScaledTime; }
    void SetScaledTime(float time) { m_fScaledTime = time; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }
    void SetLastScaledTime(float time) { m_fLastScaledTime = time; }

    NiObjectNET* GetTarget() const { return m_pkTarget; }
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* next) { m_spNext = next; }

    // Controllers from `first` to the end of its chain.
    static uint32_t CountChain(const NiTimeController* first);

    // Marks a target's vertex data volatile when a vertex-changing controller joins it. The core
    // library's installer (NiCoreLibraryInstall) sets NiGeometry's; until then such a controller
    // changes no data when it is attached.
    using MarkVerticesVolatileFunction = void (*)(NiObjectNET* target);
    static void SetMarkVerticesVolatileFunction(MarkVerticesVolatileFunction function);

    // --- NiObject operations ---
    // Next link, flags, frequency, phase, key times, target link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // Refuses a chain that loops back on itself and drops a target that does not hold the controller.
    void CompleteLoad(NifStream& stream) override;
    // The next link may be part of a loop that the failed load never reached to cut.
    void DropLinksOfFailedLoad() override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    // "NiTimeController", the times, "m_pkTarget", "anim type", "cycle type", "Active",
    // "Play Backwards"; without the NiObject lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiTimeController() = default;

    // Registers (this, copy), copies flags and times, maps the target onto its copy (when already
    // copied and of the same class) and clones the rest of the chain.
    void CopyMembers(NiTimeController* copy, NiCloneContext& context);

    // The target is being destroyed while the controller stays (held elsewhere); the base forgets it.
    // A controller that keeps plain pointers into the target's subtree drops them here too: they go
    // with the target.
    virtual void OnTargetDestroyed();

    uint16_t m_usFlags = DEFAULT_FLAGS;
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fLoKeyTime = LO_KEY_NOT_SET;
    float m_fHiKeyTime = TIME_NOT_SET;
    float m_fStartTime = TIME_NOT_SET;
    float m_fLastTime = TIME_NOT_SET;
    float m_fScaledTime = 0.0f;                // accumulated local time
    float m_fLastScaledTime = TIME_NOT_SET;    // of the last update that was not skipped
    NiObjectNET* m_pkTarget = nullptr;         // not a reference
    NiPointer<NiTimeController> m_spNext;

private:
    friend class NiObjectNET;  // walks and edits the chain; clears m_pkTarget when the target goes

    void SetBit(uint16_t mask, bool on) { m_usFlags = on ? (m_usFlags | mask) : (m_usFlags & ~mask); }
    NiTimeController* NextSavedController() const;
    // Steps 4 to 6 of ComputeScaledTime: the cycle type, the clamp and the direction.
    static float ApplyCycle(uint16_t cycleType, float low, float high, float scaled, bool backwards);
};

using NiTimeControllerPtr = NiPointer<NiTimeController>;

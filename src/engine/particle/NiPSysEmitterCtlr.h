#pragma once
// The only source of emitted particles: a modifier controller bound by name to one emitter of its
// particle system and driven by two interpolators, "BirthRate" (particles per unit of controller
// time, the inherited single interpolator) and "EmitterActive" (on/off). Every update it works out
// which particles should have been born since its previous update, on a regular grid of 1 / birth
// rate, and hands them with the ages they already have to NiPSysEmitter::EmitParticles. Particles
// emitted in an update become live at the system update of the same frame.
//
// The grid is anchored at time 0 for a constant birth rate, at the first birth-rate key for keyed
// rates, and at the key that switched the emitter on for keyed on/off tracks, so the births of one
// on-period do not depend on how the frames fall.
//
// Memory between updates: the last emission time and on/off state. Both are unset at creation, after
// Stop and whenever the application time runs backwards; the next update then only records them.
//
// Files before 10.1.0.104 store the two key lists in a NiPSysEmitterCtlrData block; the link step
// turns them into a NiFloatInterpolator and a NiBoolInterpolator and the block is dropped.

#include "engine/particle/NiPSysModifierCtlr.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class NiPSysEmitter;

class NiPSysEmitterCtlr : public NiPSysModifierCtlr {
    NI_DECLARE_STREAMABLE(NiPSysEmitterCtlr)

public:
    static constexpr uint16_t BIRTH_RATE_INDEX = 0;
    static constexpr uint16_t EMITTER_ACTIVE_INDEX = 1;
    static constexpr float EMISSION_TIME_UNSET = -FLT_MAX;
    static constexpr uint16_t MAX_BATCH = 0xFFFF;  // particles handed to the emitter by one emission step

    NiPSysEmitterCtlr() = default;
    ~NiPSysEmitterCtlr() override;

    // The shared names "BirthRate" and "EmitterActive"; made and dropped by the library's start-up
    // and shutdown.
    static void CreateInterpolatorNames();
    static void ReleaseInterpolatorNames();

    NiInterpolator* GetBirthRateInterpolator() const { return m_spInterpolator; }
    NiInterpolator* GetActiveInterpolator() const { return m_spActiveInterpolator; }
    float GetLastEmissionTime() const { return m_fLastEmissionTime; }
    bool GetLastActive() const { return m_bLastActive; }

    // One emission step over the grid anchor + k / rate (k = 1, 2, ...): the births after `previous`
    // (or after the anchor when it lies before it) up to min(`windowEnd`, `end`), each with its age
    // at that window end, go to the emitter with `emissionTime`. Nothing unless rate > 0,
    // end > anchor, anchor < windowEnd and end > previous. At most MAX_BATCH particles.
    void EmitForWindow(float emissionTime, float windowEnd, float previous, float anchor, float end, float rate);

    // --- NiTimeController operations ---
    void Stop() override;  // the last emission time becomes unset, then the base stop
    void Update(float time) override;
    // --- NiSingleInterpController / NiInterpController operations ---
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // the named modifier is an emitter
    uint16_t CountInterpolators() const override;                   // 2
    const char* InterpolatorNameAt(uint16_t index) const override;  // "BirthRate", "EmitterActive"
    // The index of a name compared without case; INVALID_INDEX for any other name.
    uint16_t FindInterpolatorIndex(const char* name) const override;
    NiInterpolator* InterpolatorAt(uint16_t index) const override;  // null outside 0 and 1
    void PutInterpolator(NiInterpolator* interpolator, uint16_t index) override;
    // Outside manager control: the birth-rate interpolator's time range widened to include the active
    // interpolator's.
    void RefreshKeyTimeBounds() override;
    void EnsureInterpolatorKeysAtRange(float begin, float end) override;  // both interpolators
    // A NiFloatInterpolator of 0 (index 0) or a NiBoolInterpolator of false (index 1).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;  // nothing
    // A NiBlendFloatInterpolator (index 0) or a NiBlendBoolInterpolator (index 1).
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    // Index 0: a NiFloatInterpolator or NiBlendFloatInterpolator; index 1: the bool pair.
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy gets a copy of both interpolators
    // The NiPSysModifierCtlr block, then the active interpolator's link (10.1.0.104 on; it must name a
    // bool interpolator) or, before, the link to a NiPSysEmitterCtlrData.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // converts the old data block
    bool RegisterForSave(NifStream& stream) override;  // then the active interpolator
    void SaveToStream(NifStream& stream) override;    // the newest form
    // The NiPSysModifierCtlr test, and both active interpolators absent or both equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiPSysModifierCtlr lines, the header "NiPSysEmitterCtlr" and the active interpolator's lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;  // then the active interpolator's

private:
    // The interpolator an update reads: a plain one itself, a blend's highest-weighted item with that
    // item's time.
    struct Source {
        NiInterpolator* m_pkInterpolator = nullptr;
        bool m_bFromBlend = false;
        float m_fItemTime = EMISSION_TIME_UNSET;
    };
    template <class Plain, class Blend>
    static bool ResolveSource(NiInterpolator* held, Source& source);

    // The paths of Update after the sources are known; S is the system's last update time.
    void EmitWithConstantActive(const Source& rate, const Source& active, float t, float systemTime);
    void WalkActiveKeys(const Source& rate, const Source& active, float t, float systemTime);
    float RateAt(const Source& rate, float time);
    bool ActiveAt(const Source& active, float time);

    NiInterpolatorPtr m_spActiveInterpolator;
    // Which birth-rate interpolator the previous update read; compared only, never followed.
    const NiInterpolator* m_pkLastBirthRate = nullptr;
    float m_fLastEmissionTime = EMISSION_TIME_UNSET;
    bool m_bLastActive = false;
    std::vector<float> m_kAges;  // reused by every emission step; grows by doubling
};

using NiPSysEmitterCtlrPtr = NiPointer<NiPSysEmitterCtlr>;

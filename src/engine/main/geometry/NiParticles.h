#pragma once
// A point-sprite set: geometry whose data are a NiParticlesData. The particle systems derive from
// it. Its data are always VOLATILE, and texture effects do not reach it: it keeps only the lights of
// the effect state pushed down to it.

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiParticlesData.h"

class NiParticles : public NiGeometry {
    NI_DECLARE_STREAMABLE(NiParticles)

public:
    NiParticles() = default;  // no data (what a load fills)
    explicit NiParticles(NiParticlesData* data) : NiGeometry(data) {}

    NiParticlesData* GetParticlesData() const;  // the data, or null

    // --- NiAVObject and NiGeometry operations ---
    // Lights only (NiLightsOnlyEffectState); the materials are not marked for a re-check.
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void RenderImmediate(NiRenderer* renderer) override;  // the NiGeometry step, then RenderPoints
    void CalculateConsistency(bool toolMode) override;    // VOLATILE whatever the flag; marks kept

    // --- NiObject operations (streaming and equality are NiGeometry's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
    void ResolveLinks(NifStream& stream) override;            // refuses data that are not particle data
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiParticlesPtr = NiPointer<NiParticles>;

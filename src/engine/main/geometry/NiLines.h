#pragma once
// A poly-line set: geometry whose data are a NiLinesData. Texture effects do not reach lines; they
// keep only the lights of the effect state pushed down to them.

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiLinesData.h"

class NiLines : public NiGeometry {
    NI_DECLARE_STREAMABLE(NiLines)

public:
    NiLines() = default;  // no data (what a load fills)
    explicit NiLines(NiLinesData* data) : NiGeometry(data) {}

    NiLinesData* GetLinesData() const;  // the data, or null

    // --- NiAVObject and NiGeometry operations ---
    // Lights only (NiLightsOnlyEffectState); the materials are not marked for a re-check.
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void RenderImmediate(NiRenderer* renderer) override;  // the NiGeometry step, then RenderLines

    // --- NiObject operations (streaming and equality are NiGeometry's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
    void ResolveLinks(NifStream& stream) override;            // refuses data that are not lines data
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiLinesPtr = NiPointer<NiLines>;

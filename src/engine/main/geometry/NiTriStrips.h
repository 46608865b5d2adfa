#pragma once
// Triangle strips: geometry whose data are a NiTriStripsData.

#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/geometry/NiTriStripsData.h"

#include <cstdint>

class NiTriStrips : public NiTriBasedGeom {
    NI_DECLARE_STREAMABLE(NiTriStrips)

public:
    NiTriStrips() = default;  // no data (what a load fills)
    explicit NiTriStrips(NiTriStripsData* data) : NiTriBasedGeom(data) {}

    NiTriStripsData* GetStripsData() const;  // the data, or null

    // --- NiTriBasedGeom and NiGeometry operations ---
    // Through the data's strip walk.
    void GetTriangleVertices(uint16_t index, NiPoint3*& p0, NiPoint3*& p1, NiPoint3*& p2) const override;
    void RenderImmediate(NiRenderer* renderer) override;  // the NiGeometry step, then RenderTristrips

    // --- NiObject operations (streaming and equality are NiGeometry's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
    void ResolveLinks(NifStream& stream) override;            // refuses data that are not strip data
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiTriStripsPtr = NiPointer<NiTriStrips>;

#pragma once
// Screen-space geometry of an older kind, kept so that files holding it load, save, clone and
// compare: a triangle shape (usually over a NiScreenGeometryData) that differs only by its name.

#include "engine/main/geometry/NiTriShape.h"

class NiScreenGeometry : public NiTriShape {
    NI_DECLARE_STREAMABLE(NiScreenGeometry)

public:
    NiScreenGeometry() = default;  // no data (what a load fills)
    explicit NiScreenGeometry(NiTriShapeData* data) : NiTriShape(data) {}

    // --- NiObject operations (the rest is NiTriShape's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
};

using NiScreenGeometryPtr = NiPointer<NiScreenGeometry>;

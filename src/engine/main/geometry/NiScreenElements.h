#pragma once
// Screen-space geometry: a triangle shape whose data, a NiScreenElementsData, hold polygons in
// normalised screen coordinates. Every sprite, button face, icon and text image of the UI owns one
// and draws it with Render; the full-screen render view draws its quad the same way.
//
// Drawing, loading, saving and equality are those of NiTriShape.

#include "engine/main/geometry/NiScreenElementsData.h"
#include "engine/main/geometry/NiTriShape.h"

class NiScreenElements : public NiTriShape {
    NI_DECLARE_STREAMABLE(NiScreenElements)

public:
    NiScreenElements() = default;  // no data (what a load fills)
    explicit NiScreenElements(NiScreenElementsData* data) : NiTriShape(data) {}

    NiScreenElementsData* GetScreenData() const;  // the data, or null when they are plain shape data

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiScreenElementsPtr = NiPointer<NiScreenElements>;

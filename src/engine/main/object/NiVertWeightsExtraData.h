#pragma once
// Kept only so that files that contain it load: it reads and writes no bytes at all (not even a
// name), and a named object drops every entry of this class from its list once its load completes.

#include "engine/main/object/NiExtraData.h"

class NiVertWeightsExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiVertWeightsExtraData)

public:
    NiVertWeightsExtraData() = default;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // nothing
    void SaveToStream(NifStream& stream) override;    // nothing
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

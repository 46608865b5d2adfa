#pragma once
// A named four-component vector (x, y, z, w floats; zero by default).

#include "engine/main/object/NiExtraData.h"

class NiVectorExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiVectorExtraData)

public:
    NiVectorExtraData() = default;

    void SetValue(float x, float y, float z, float w);
    const float* GetValue() const { return m_afVector; }  // x, y, z, w

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // four floats x, y, z, w
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and equal components
    // One line "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)" in a 55-byte buffer (cut when longer).
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_afVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

#pragma once
// A named colour (r, g, b, a floats; opaque black by default). The colour extra-data controller of
// the animation library drives it through SetValue.

#include "engine/main/object/NiExtraData.h"

class NiColorExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiColorExtraData)

public:
    NiColorExtraData() = default;

    void SetValue(float r, float g, float b, float a);
    float GetRed() const { return m_afColor[0]; }
    float GetGreen() const { return m_afColor[1]; }
    float GetBlue() const { return m_afColor[2]; }
    float GetAlpha() const { return m_afColor[3]; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;   // four floats r, g, b, a
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and equal components
    // "Color = (%5.3f,%5.3f,%5.3f,%5.3f)"
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_afColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

#pragma once
// Blends the floats of its items: the weighted mean of the items that give a value, renormalised
// over their weights (an item without a value does not pull the result towards 0).

#include "engine/animation/interpolators/NiBlendInterpolator.h"

class NiBlendFloatInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendFloatInterpolator)

public:
    NiBlendFloatInterpolator() = default;
    NiBlendFloatInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    float GetFloatValue() const { return m_fFloatValue; }  // of the last update; -FLT_MAX when none

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // False (with the invalid value) when no item gives a value; the last update time is always set.
    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsFloat

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the blend block, then the value
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal values
    // The blend lines, the header "NiBlendFloatInterpolator" and "m_fFloatValue".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendFloatInterpolator* copy, NiCloneContext& context) const;

private:
    float m_fFloatValue = INVALID_FLOAT;
};

using NiBlendFloatInterpolatorPtr = NiPointer<NiBlendFloatInterpolator>;

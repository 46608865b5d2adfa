#pragma once
// Blends the colours of its items channel by channel: the weighted mean of the items that give a
// value, renormalised over their weights.

#include "engine/animation/interpolators/NiBlendInterpolator.h"

class NiBlendColorInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendColorInterpolator)

public:
    NiBlendColorInterpolator() = default;
    NiBlendColorInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    const NiColorRGBA& GetColorValue() const { return m_kColorValue; }  // of the last update
    bool IsValueValid() const { return m_bValidValue; }

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // False (with the invalid colour) when no item gives a value; the last update time is always set.
    bool UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value) override;
    bool SupportsColor() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsColor

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The blend block, then the value; it counts as valid unless it is the invalid colour.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal values (not the valid flags)
    // The blend lines, the header "NiBlendColorInterpolator" and "m_kColorValue".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendColorInterpolator* copy, NiCloneContext& context) const;

private:
    NiColorRGBA m_kColorValue = INVALID_COLOR;
    bool m_bValidValue = false;
};

using NiBlendColorInterpolatorPtr = NiPointer<NiBlendColorInterpolator>;

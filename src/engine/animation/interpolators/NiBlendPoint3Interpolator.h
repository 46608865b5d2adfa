#pragma once
// Blends the points of its items: the weighted mean of the items that give a value, renormalised
// over their weights.

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/main/math/NiPoint3.h"

#include <cfloat>

class NiBlendPoint3Interpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendPoint3Interpolator)

public:
    static constexpr NiPoint3 INVALID_POINT3{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiBlendPoint3Interpolator() = default;
    NiBlendPoint3Interpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    const NiPoint3& GetPoint3Value() const { return m_kPoint3Value; }  // of the last update
    bool IsValueValid() const { return m_bValidValue; }

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // False (with the invalid point) when no item gives a value; the last update time is always set.
    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool SupportsPoint3() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsPoint3

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The blend block, then the value; it counts as valid unless it is the invalid point.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal values (not the valid flags)
    // The blend lines, the header "NiBlendPoint3Interpolator" and "m_kPoint3Value".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendPoint3Interpolator* copy, NiCloneContext& context) const;

private:
    NiPoint3 m_kPoint3Value = INVALID_POINT3;
    bool m_bValidValue = false;
};

using NiBlendPoint3InterpolatorPtr = NiPointer<NiBlendPoint3Interpolator>;

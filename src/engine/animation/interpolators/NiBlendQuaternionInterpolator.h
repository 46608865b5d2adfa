#pragma once
// Blends the rotations of its items: a running weighted average, renormalised to unit length after
// each item, with each rotation turned into the hemisphere of the average so far (q and -q are the
// same rotation and must not cancel). Items without a time or a value are skipped.

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/main/math/NiQuaternion.h"

#include <cfloat>

class NiBlendQuaternionInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendQuaternionInterpolator)

public:
    static constexpr NiQuaternion INVALID_QUATERNION{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiBlendQuaternionInterpolator() = default;
    NiBlendQuaternionInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    const NiQuaternion& GetQuaternionValue() const { return m_kQuaternionValue; }  // of the last update

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // False (with the invalid rotation) when no item gives a value; the last update time is always set.
    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool SupportsQuaternion() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsQuaternion

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the blend block, then the value (w, x, y, z)
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal values
    // The blend lines, the header "NiBlendQuaternionInterpolator" and "m_kQuaternionValue".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendQuaternionInterpolator* copy, NiCloneContext& context) const;

private:
    bool BlendValues(float time, NiObjectNET* target);

    NiQuaternion m_kQuaternionValue = INVALID_QUATERNION;
};

using NiBlendQuaternionInterpolatorPtr = NiPointer<NiBlendQuaternionInterpolator>;

#pragma once
// Blends the transforms of its items part by part: translations and scales are weighted means over
// the items that have that part (an item without it gives up its weight for that part only);
// rotations are summed with sign alignment and normalised. A part no item has stays absent.
//
// The multi-target transform controller holds these by value, one per driven object (with one extra
// reference each so that releasing a handed-out reference never frees an element).

#include "engine/animation/interpolators/NiBlendInterpolator.h"

class NiBlendTransformInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendTransformInterpolator)

public:
    NiBlendTransformInterpolator() = default;
    NiBlendTransformInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // True when any part of the result is valid; false (every part marker absent) when no item gives
    // a value. The last update time is always set.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsTransform

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The blend block; files before 10.1.0.110 follow it with a transform value that is not used.
    void LoadFromStream(NifStream& stream) override;
    // The blend lines and the header "NiBlendTransformInterpolator".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

    // The blend's state copied into `copy` (an element of another controller's array), registered
    // in the context as this blend's copy.
    void CopyInto(NiBlendTransformInterpolator& copy, NiCloneContext& context) const;

protected:
    // The blend path over the items that take part.
    bool BlendValues(float time, NiObjectNET* target, NiQuatTransform& value);
};

using NiBlendTransformInterpolatorPtr = NiPointer<NiBlendTransformInterpolator>;

#pragma once
// The base of controllers that animate one point or colour triple of their target: their
// interpolator must produce points.

#include "engine/animation/controllers/NiSingleInterpController.h"

class NiColor;
class NiPoint3;

class NiPoint3InterpController : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    // --- NiInterpController operations ---
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;  // a NiPoint3Interpolator of the target's value
    // A NiPoint3Interpolator is pinned to the target's value; any other interpolator is left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A new NiBlendPoint3Interpolator (the accumulate flag and the index are not used).
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsPoint3

    // --- the virtual operation added by this class ---
    virtual void ReadTargetValue(NiPoint3& value) const = 0;

    // The NiSingleInterpController lines and the header "NiPoint3InterpController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiPoint3InterpController() = default;

    // A colour carried as a point (r, g, b in x, y, z), each component clamped to [0, 1].
    static NiColor ClampedColor(const NiPoint3& value);
};

#pragma once
// The base of controllers that animate one float of their target (alpha, a morph weight, a dimmer,
// an extra-data float ...): their interpolator must produce floats.

#include "engine/animation/controllers/NiSingleInterpController.h"

class NiFloatInterpController : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    // --- NiInterpController operations ---
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;  // a NiFloatInterpolator of the target's value
    // A NiFloatInterpolator is pinned to the target's value; any other interpolator is left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A new NiBlendFloatInterpolator (the accumulate flag and the index are not used).
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsFloat

    // --- the virtual operation added by this class ---
    virtual void ReadTargetValue(float& value) const = 0;  // the animated value as the target holds it

    // The NiSingleInterpController lines and the header "NiFloatInterpController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiFloatInterpController() = default;
};

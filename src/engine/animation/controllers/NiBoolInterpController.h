#pragma once
// The base of controllers that switch one on/off state of their target (visibility, a particle
// modifier's activity): their interpolator must produce bools.

#include "engine/animation/controllers/NiSingleInterpController.h"

class NiBoolInterpController : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    // --- NiInterpController operations ---
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;  // a NiBoolInterpolator of the target's value
    // A NiBoolInterpolator is pinned to the target's value; any other interpolator is left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A new NiBlendBoolInterpolator (the accumulate flag and the index are not used).
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsBool

    // --- the virtual operation added by this class ---
    virtual void ReadTargetValue(bool& value) const = 0;

    // The NiSingleInterpController lines and the header "NiBoolInterpController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiBoolInterpController() = default;
};

/*
 * Gives controllers of one float their interpolator handling, built on a single question to the
 * derived class: what the target holds now. ReadTargetValue answers it, and the pose methods
 * freeze that number into a constant NiFloatInterpolator, either a new one or the one passed in.
 */
#include "engine/animation/controllers/NiFloatInterpController.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"

NI_IMPLEMENT_RTTI(NiFloatInterpController, NiSingleInterpController);

NiInterpolator* NiFloatInterpController::MakePoseInterpolator(uint16_t)
{
    float value = 0.0f;
    // The start value of 0 is what the pose gets if an override leaves its argument untouched.
    ReadTargetValue(value);
    return new NiFloatInterpolator(value);
}

void NiFloatInterpController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator);
    if (!floatInterpolator) {
        return;
    }
    float value = 0.0f;
    ReadTargetValue(value);
    // Replaces the constant inside the caller's interpolator; no new object is made.
    floatInterpolator->SetConstantValue(value);
}

NiBlendInterpolator* NiFloatInterpController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                    float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatInterpController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsFloat();
}

void NiFloatInterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

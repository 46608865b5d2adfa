/*
 * Connects controllers of an on/off state to interpolators that yield bools. Both pose methods
 * fetch the target's present state through ReadTargetValue, which a concrete subclass supplies,
 * and store it as a constant; the other two methods create the matching blend interpolator and
 * turn away interpolators without bool support.
 */
#include "engine/animation/controllers/NiBoolInterpController.h"

#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"

NI_IMPLEMENT_RTTI(NiBoolInterpController, NiSingleInterpController);

NiInterpolator* NiBoolInterpController::MakePoseInterpolator(uint16_t)
{
    // This false is what the pose holds if an implementation of ReadTargetValue leaves its
    // argument untouched.
    bool value = false;
    ReadTargetValue(value);
    return new NiBoolInterpolator(value);
}

void NiBoolInterpController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    auto* boolInterpolator = NiTypeCastTo<NiBoolInterpolator>(interpolator);
    if (!boolInterpolator) {
        return;
    }
    bool value = false;
    ReadTargetValue(value);
    boolInterpolator->SetConstantValue(value);
}

NiBlendInterpolator* NiBoolInterpController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                   float weightThreshold, uint8_t arraySize)
{
    return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiBoolInterpController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    // The pointer is tested before the call, so a null interpolator is refused, not dereferenced.
    return interpolator && interpolator->SupportsBool();
}

void NiBoolInterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

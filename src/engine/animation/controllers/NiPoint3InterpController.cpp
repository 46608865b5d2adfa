/*
 * Supplies the point-valued interpolators for controllers that animate a triple on their target.
 * Subclasses provide ReadTargetValue, and both pose methods use it to turn the target's current
 * value into a constant.
 */
#include "engine/animation/controllers/NiPoint3InterpController.h"

#include "engine/animation/interpolators/NiBlendPoint3Interpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/main/math/NiColor.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiPoint3InterpController, NiSingleInterpController);

NiInterpolator* NiPoint3InterpController::MakePoseInterpolator(uint16_t)
{
    // Starting from zero gives the pose a defined value even if ReadTargetValue writes nothing.
    NiPoint3 value(0.0f, 0.0f, 0.0f);
    ReadTargetValue(value);
    return new NiPoint3Interpolator(value);
}

void NiPoint3InterpController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    auto* pointInterpolator = NiTypeCastTo<NiPoint3Interpolator>(interpolator);
    if (!pointInterpolator) {
        return;
    }
    NiPoint3 value(0.0f, 0.0f, 0.0f);
    ReadTargetValue(value);
    pointInterpolator->SetConstantValue(value);
}

NiBlendInterpolator* NiPoint3InterpController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                     float weightThreshold, uint8_t arraySize)
{
    return new NiBlendPoint3Interpolator(managerControlled, weightThreshold, arraySize);
}

NiColor NiPoint3InterpController::ClampedColor(const NiPoint3& value)
{
    // Each component is limited separately, so (1.5, -0.2, 0.5) becomes (1, 0, 0.5).
    return NiColor(std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f), std::clamp(value.z, 0.0f, 1.0f));
}

bool NiPoint3InterpController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    // Asks for the ability to produce points, not for a class, so an accepted interpolator may
    // still be one that MatchPoseToTarget leaves alone.
    return interpolator && interpolator->SupportsPoint3();
}

void NiPoint3InterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

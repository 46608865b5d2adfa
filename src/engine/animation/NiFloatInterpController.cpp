#include "engine/animation/NiFloatInterpController.h"

#include "engine/animation/NiFloatInterpolator.h"

NI_IMPLEMENT_RTTI(NiFloatInterpController, NiSingleInterpController);

NiInterpolator* NiFloatInterpController::MakePoseInterpolator(uint16_t)
{
    float value = 0.0f;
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
    floatInterpolator->SetConstantValue(value);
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

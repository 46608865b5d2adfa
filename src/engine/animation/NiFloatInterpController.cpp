/*
 * Supplies float controllers with interpolators: a pose holding the target's present value, a
 * blend interpolator, or one built from an old data link. ReadTargetValue feeds both pose methods,
 * and AcceptsInterpolator admits only interpolators that can produce floats.
 */
#include "engine/animation/NiFloatInterpController.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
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
    // An interpolator of another kind is left as it is. For a float one, SetConstantValue also
    // drops the key data, so the pose replaces the animation.
    auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator);
    if (!floatInterpolator) {
        return;
    }
    float value = 0.0f;
    ReadTargetValue(value);
    floatInterpolator->SetConstantValue(value);
}

NiBlendInterpolator* NiFloatInterpController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                    float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

void NiFloatInterpController::ResolveOldFloatData(NifStream& stream)
{
    auto* data = static_cast<NiFloatData*>(ResolveOldDataLink(stream, NiFloatData::ms_kRTTI));
    if (!data) {
        return;
    }
    // The smart pointer holds the new interpolator while it collapses. Old data with a single key
    // of 0.5 ends up as a bare pose of 0.5 without a data block.
    NiPointer<NiFloatInterpolator> interpolator(new NiFloatInterpolator(data));
    interpolator->CollapseConstant();
    m_spInterpolator = interpolator;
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

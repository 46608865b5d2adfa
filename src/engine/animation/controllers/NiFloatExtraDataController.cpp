/*
 * Drives a single-float extra data from a float interpolator. An update samples the interpolator
 * at the scaled time and stores the result in the extra data bound by the base class, while the
 * pose methods read that stored number back to make or adjust a constant interpolator. Loading and
 * link resolving both extend the base class with a step for the data link of older files.
 */
#include "engine/animation/controllers/NiFloatExtraDataController.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiFloatExtraData.h"

NI_IMPLEMENT_RTTI(NiFloatExtraDataController, NiExtraDataController);

namespace {

// Shared by both pose methods, so a new pose and a matched one agree; without a bound
// NiFloatExtraData the pose value is 0.
float BoundValue(NiExtraData* extraData)
{
    const auto* data = NiTypeCastTo<NiFloatExtraData>(extraData);
    return data ? data->GetValue() : 0.0f;
}

} // namespace

void NiFloatExtraDataController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    // When the interpolator yields nothing, the extra data keeps the number from the last
    // successful update.
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    // Extra data is bound by name, whatever its type, so this cast keeps the float from being
    // written to another kind of extra data.
    if (auto* data = NiTypeCastTo<NiFloatExtraData>(m_spExtraData)) {
        data->SetValue(value);
    }
}

NiInterpolator* NiFloatExtraDataController::MakePoseInterpolator(uint16_t)
{
    return new NiFloatInterpolator(BoundValue(m_spExtraData));
}

void NiFloatExtraDataController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    if (auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator)) {
        // Overwrites the constant of the interpolator passed in; no new one is made, so existing
        // references to it see the changed pose.
        floatInterpolator->SetConstantValue(BoundValue(m_spExtraData));
    }
}

NiBlendInterpolator* NiFloatExtraDataController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                       float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatExtraDataController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsFloat();
}

NiObject* NiFloatExtraDataController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatExtraDataController();
    // Copies the name but not the binding, which the inherited CloneFixup sets up once the copy
    // has a target.
    CopyMembers(copy, context);
    return copy;
}

void NiFloatExtraDataController::LoadFromStream(NifStream& stream)
{
    NiExtraDataController::LoadFromStream(stream);
    // Has to come after the base block, since an old file stores its data link behind it.
    ReadOldDataLink(stream);
}

void NiFloatExtraDataController::ResolveLinks(NifStream& stream)
{
    NiExtraDataController::ResolveLinks(stream);
    // Runs second so that the base class takes its own links first; swapping the two calls would
    // hand each the other's links.
    ResolveOldFloatData(stream);
}

void NiFloatExtraDataController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraDataController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

/*
 * Drives a light's dimmer from a float interpolator: Update asks for the value at the scaled time
 * and stores it in the light, and ReadTargetValue supplies the current dimmer in the other
 * direction.
 */
#include "engine/animation/controllers/NiLightDimmerController.h"

#include "engine/main/scene/NiLight.h"

NI_IMPLEMENT_RTTI(NiLightDimmerController, NiFloatInterpController);

void NiLightDimmerController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float dimmer = 0.0f;
    // A false answer means there is no value to apply, so the light and its revision stay as they
    // were and the initial 0 is never written.
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), dimmer)) {
        return;
    }
    if (auto* light = NiTypeCastTo<NiLight>(GetTarget())) {
        light->SetDimmer(dimmer);
        light->IncRevisionID();
    }
}

bool NiLightDimmerController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiLight::ms_kRTTI, target);
}

void NiLightDimmerController::ReadTargetValue(float& value) const
{
    const auto* light = NiTypeCastTo<NiLight>(GetTarget());
    value = light ? light->GetDimmer() : 0.0f;
}

NiObject* NiLightDimmerController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLightDimmerController();
    CopyMembers(copy, context);
    return copy;
}

void NiLightDimmerController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiFloatInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

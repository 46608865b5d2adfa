/*
 * Drives one float field of a modifier from an interpolator. Update passes the value at the scaled
 * time to the derived class's SetTargetValue, and GetTargetValue supplies the field's present
 * value when a pose interpolator is made or matched. For old data, LoadFromStream reads a link
 * that ResolveLinks takes up after the base's own links.
 */
#include "engine/particle/NiPSysModifierFloatCtlr.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"

NI_IMPLEMENT_RTTI(NiPSysModifierFloatCtlr, NiPSysModifierCtlr);

void NiPSysModifierFloatCtlr::Update(float time)
{
    // Must come first: a false result ends the update before the interpolator is used, and the
    // scaled time is read only after this call.
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    if (m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        SetTargetValue(value);
    }
}

NiInterpolator* NiPSysModifierFloatCtlr::MakePoseInterpolator(uint16_t)
{
    float value = 0.0f;
    // When the field cannot be read, the interpolator is built without a value, so the placeholder
    // 0 does not become a pose.
    if (!GetTargetValue(value)) {
        return new NiFloatInterpolator();
    }
    return new NiFloatInterpolator(value);
}

void NiPSysModifierFloatCtlr::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator);
    float value = 0.0f;
    if (floatInterpolator && GetTargetValue(value)) {
        floatInterpolator->SetConstantValue(value);
    }
}

NiBlendInterpolator* NiPSysModifierFloatCtlr::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                    float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiPSysModifierFloatCtlr::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsFloat();
}

void NiPSysModifierFloatCtlr::LoadFromStream(NifStream& stream)
{
    NiPSysModifierCtlr::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiPSysModifierFloatCtlr::ResolveLinks(NifStream& stream)
{
    // The base resolves first, matching the order in which LoadFromStream read the links.
    NiPSysModifierCtlr::ResolveLinks(stream);
    ResolveOldFloatData(stream);
}

void NiPSysModifierFloatCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifierCtlr::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

/*
 * Drives one on/off field of a modifier from an interpolator. Update carries values from the
 * interpolator to the derived class's SetTargetValue; GetTargetValue serves the other direction,
 * when a pose interpolator is made from the field or matched to it. LoadFromStream and
 * ResolveLinks work as a pair, the first reading the old data link and the second turning it into
 * an interpolator.
 */
#include "engine/particle/NiPSysModifierBoolCtlr.h"

#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/interpolators/NiBoolTimelineInterpolator.h"

NI_IMPLEMENT_RTTI(NiPSysModifierBoolCtlr, NiPSysModifierCtlr);

void NiPSysModifierBoolCtlr::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    bool value = false;
    // When UpdateBool returns false the field keeps its last value; the starting false above is
    // not written.
    if (m_spInterpolator->UpdateBool(GetLastScaledTime(), GetTarget(), value)) {
        SetTargetValue(value);
    }
}

NiInterpolator* NiPSysModifierBoolCtlr::MakePoseInterpolator(uint16_t)
{
    bool value = false;
    if (!GetTargetValue(value)) {
        return new NiBoolInterpolator();
    }
    return new NiBoolInterpolator(value);
}

void NiPSysModifierBoolCtlr::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    auto* boolInterpolator = NiTypeCastTo<NiBoolInterpolator>(interpolator);
    bool value = false;
    // The field is read only once the cast has succeeded, and if it cannot be read the
    // interpolator keeps its present pose.
    if (boolInterpolator && GetTargetValue(value)) {
        boolInterpolator->SetConstantValue(value);
    }
}

NiBlendInterpolator* NiPSysModifierBoolCtlr::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                   float weightThreshold, uint8_t arraySize)
{
    return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiPSysModifierBoolCtlr::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsBool();
}

void NiPSysModifierBoolCtlr::LoadFromStream(NifStream& stream)
{
    NiPSysModifierCtlr::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiPSysModifierBoolCtlr::ResolveLinks(NifStream& stream)
{
    NiPSysModifierCtlr::ResolveLinks(stream);
    auto* data = static_cast<NiBoolData*>(ResolveOldDataLink(stream, NiBoolData::ms_kRTTI));
    // Without old data the interpolator set by the base step stays; with it, the new one takes its
    // place, so this must follow the base call.
    if (data) {
        m_spInterpolator = new NiBoolTimelineInterpolator(data);
    }
}

void NiPSysModifierBoolCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifierCtlr::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

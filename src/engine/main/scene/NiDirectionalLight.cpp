/*
 * Derives a world-space light direction from the light's rotation and bumps the revision whenever
 * it is recomputed, so users of the light can notice the change.
 */
#include "engine/main/scene/NiDirectionalLight.h"

NI_IMPLEMENT_RTTI(NiDirectionalLight, NiLight);

NiDirectionalLight::NiDirectionalLight()
{
    SetEffectType(DIR_LIGHT);
}

void NiDirectionalLight::UpdateWorldData()
{
    // Must come first, since the direction is read from the world rotation it refreshes.
    NiLight::UpdateWorldData();
    m_kWorldDir = GetWorldRotate().GetCol(0);  // the model direction is +X
    IncRevisionID();
}

NiObject* NiDirectionalLight::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiDirectionalLight();
    CopyMembers(copy, context);
    return copy;
}

void NiDirectionalLight::CopyMembers(NiDirectionalLight* copy, NiCloneContext& context)
{
    NiLight::CopyMembers(copy, context);
    // Gives the copy a usable direction before its own first update.
    copy->m_kWorldDir = m_kWorldDir;
}

void NiDirectionalLight::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiLight::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

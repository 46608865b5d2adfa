/*
 * Marks a light as ambient on construction and leaves its streaming and equality to NiLight,
 * adding only a clone of the right type and a debug header.
 */
#include "engine/main/scene/NiAmbientLight.h"

NI_IMPLEMENT_RTTI(NiAmbientLight, NiLight);

NiAmbientLight::NiAmbientLight()
{
    SetEffectType(AMBIENT_LIGHT);
}

NiObject* NiAmbientLight::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiAmbientLight();
    CopyMembers(copy, context);
    return copy;
}

// The class has no fields of its own, so the base copy is complete.
void NiAmbientLight::CopyMembers(NiAmbientLight* copy, NiCloneContext& context)
{
    NiLight::CopyMembers(copy, context);
}

void NiAmbientLight::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiLight::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

/*
 * Implements a light with three attenuation factors on top of NiLight. Cloning, loading, saving,
 * comparing and debug listing each let NiLight do its part first and then handle the three factors
 * in the same order.
 */
#include "engine/main/scene/NiPointLight.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiPointLight, NiLight);

NiPointLight::NiPointLight()
{
    SetEffectType(POINT_LIGHT);
}

void NiPointLight::UpdateWorldData()
{
    NiLight::UpdateWorldData();
    // The revision rises on every world update, even when the position did not change, so a reader
    // that compares revisions may see a change where there is none.
    IncRevisionID();
}

NiObject* NiPointLight::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPointLight();
    // The copy starts with the constructor's effect type and default factors, which CopyMembers
    // then overwrites.
    CopyMembers(copy, context);
    return copy;
}

void NiPointLight::CopyMembers(NiPointLight* copy, NiCloneContext& context)
{
    NiLight::CopyMembers(copy, context);
    copy->m_fAtten0 = m_fAtten0;
    copy->m_fAtten1 = m_fAtten1;
    copy->m_fAtten2 = m_fAtten2;
}

void NiPointLight::LoadFromStream(NifStream& stream)
{
    NiLight::LoadFromStream(stream);
    // The factors have no tags in the stream, so this order must stay the same as in SaveToStream.
    stream.Read(m_fAtten0);
    stream.Read(m_fAtten1);
    stream.Read(m_fAtten2);
}

void NiPointLight::SaveToStream(NifStream& stream)
{
    NiLight::SaveToStream(stream);
    stream.Write(m_fAtten0);
    stream.Write(m_fAtten1);
    stream.Write(m_fAtten2);
}

bool NiPointLight::IsEqualTo(const NiObject* other) const
{
    if (!NiLight::IsEqualTo(other)) {
        return false;
    }
    const auto* light = static_cast<const NiPointLight*>(other);
    // The comparison is exact, without a tolerance; a NaN factor makes a light unequal even to
    // itself.
    return m_fAtten0 == light->m_fAtten0 && m_fAtten1 == light->m_fAtten1 && m_fAtten2 == light->m_fAtten2;
}

void NiPointLight::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiLight::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fAtten0", m_fAtten0));
    strings.Add(DebugStringFloat("m_fAtten1", m_fAtten1));
    strings.Add(DebugStringFloat("m_fAtten2", m_fAtten2));
}

/*
 * Carries the dimmer and colours of a light through copying, streaming and comparison, and has the
 * renderer drop the light at destruction. Each step runs the NiDynamicEffect part first, so base
 * data precedes the light's own in the stream, and load and save must keep one field order.
 */
#include "engine/main/scene/NiLight.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiLight, NiDynamicEffect);

NiLight::~NiLight()
{
    // The derived part of the light is already destroyed here, so the renderer can treat the
    // pointer only as a NiLight.
    NiRenderer::RemoveEffect(this);
}

void NiLight::SetAmbientColor(const NiColor& color)
{
    m_kAmb = color;
    IncRevisionID();
}

void NiLight::SetDiffuseColor(const NiColor& color)
{
    m_kDiff = color;
    IncRevisionID();
}

void NiLight::LoadFromStream(NifStream& stream)
{
    NiDynamicEffect::LoadFromStream(stream);
    stream.Read(m_fDimmer);
    m_kAmb.LoadBinary(stream);
    m_kDiff.LoadBinary(stream);
    m_kSpec.LoadBinary(stream);
}

void NiLight::SaveToStream(NifStream& stream)
{
    NiDynamicEffect::SaveToStream(stream);
    stream.Write(m_fDimmer);
    m_kAmb.SaveBinary(stream);
    m_kDiff.SaveBinary(stream);
    m_kSpec.SaveBinary(stream);
}

bool NiLight::IsEqualTo(const NiObject* other) const
{
    if (!NiDynamicEffect::IsEqualTo(other)) {
        return false;
    }
    // This unchecked cast depends on the base comparison having refused null and other types.
    const auto* light = static_cast<const NiLight*>(other);
    return m_fDimmer == light->m_fDimmer && m_kAmb == light->m_kAmb && m_kDiff == light->m_kDiff &&
           m_kSpec == light->m_kSpec;
}

void NiLight::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiDynamicEffect::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fDimmer", m_fDimmer));
    strings.Add(m_kAmb.DebugString("m_kAmb"));
    strings.Add(m_kDiff.DebugString("m_kDiff"));
    strings.Add(m_kSpec.DebugString("m_kSpec"));
}

void NiLight::CopyMembers(NiLight* copy, NiCloneContext& context)
{
    NiDynamicEffect::CopyMembers(copy, context);
    // Writes the fields directly, so copying colours does not move the copy's revision.
    copy->m_fDimmer = m_fDimmer;
    copy->m_kAmb = m_kAmb;
    copy->m_kDiff = m_kDiff;
    copy->m_kSpec = m_kSpec;
}

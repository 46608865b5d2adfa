/*
 * Keeps the cone of a spot light and its world direction on top of the point light's data. The
 * setters and the loader store each angle together with its cosine, so readers of the cosines need
 * no trigonometry. The direction is derived from the world rotation on every world update and is
 * therefore neither streamed nor compared.
 */
#include "engine/main/scene/NiSpotLight.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiSpotLight, NiPointLight);

NiSpotLight::NiSpotLight()
{
    SetEffectType(SPOT_LIGHT);
}

// For example, 60 degrees gives about 0.5 and 0 degrees gives 1, which matches the default
// cosines.
float NiSpotLight::DegreesCos(float degrees)
{
    constexpr float PI = 3.1415927f;
    return std::cos(degrees * PI / 180.0f);
}

// Angle and cosine must change together, since nothing recomputes the cosine when it is read.
void NiSpotLight::SetSpotAngle(float degrees)
{
    m_fOuterSpotAngle = degrees;
    m_fOuterSpotAngleCos = DegreesCos(degrees);
}

void NiSpotLight::SetInnerSpotAngle(float degrees)
{
    m_fInnerSpotAngle = degrees;
    m_fInnerSpotAngleCos = DegreesCos(degrees);
}

void NiSpotLight::UpdateWorldData()
{
    NiPointLight::UpdateWorldData();
    // Read after the base update, so that the column comes from the current world rotation.
    m_kWorldDir = GetWorldRotate().GetCol(0);  // the model direction is +X
    IncRevisionID();
}

NiObject* NiSpotLight::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSpotLight();
    CopyMembers(copy, context);
    return copy;
}

void NiSpotLight::CopyMembers(NiSpotLight* copy, NiCloneContext& context)
{
    NiPointLight::CopyMembers(copy, context);
    copy->m_kWorldDir = m_kWorldDir;
    copy->m_fOuterSpotAngle = m_fOuterSpotAngle;
    copy->m_fInnerSpotAngle = m_fInnerSpotAngle;
    copy->m_fSpotExponent = m_fSpotExponent;
    // The cosines are copied as they are, which keeps them paired with the angles above.
    copy->m_fOuterSpotAngleCos = m_fOuterSpotAngleCos;
    copy->m_fInnerSpotAngleCos = m_fInnerSpotAngleCos;
}

void NiSpotLight::LoadFromStream(NifStream& stream)
{
    NiPointLight::LoadFromStream(stream);
    stream.Read(m_fOuterSpotAngle);
    // Older files hold no inner angle; the member keeps its value, 0 on a new light, whose cosine
    // is 1.
    if (stream.GetFileVersion() >= NIF_VERSION_20_2_0_5) {
        stream.Read(m_fInnerSpotAngle);
    }
    stream.Read(m_fSpotExponent);
    m_fOuterSpotAngleCos = DegreesCos(m_fOuterSpotAngle);
    m_fInnerSpotAngleCos = DegreesCos(m_fInnerSpotAngle);
    SetRevisionID(GetRevisionID() + 2);
}

void NiSpotLight::SaveToStream(NifStream& stream)
{
    NiPointLight::SaveToStream(stream);
    stream.Write(m_fOuterSpotAngle);
    stream.Write(m_fInnerSpotAngle);
    stream.Write(m_fSpotExponent);
}

bool NiSpotLight::IsEqualTo(const NiObject* other) const
{
    if (!NiPointLight::IsEqualTo(other)) {
        return false;
    }
    const auto* light = static_cast<const NiSpotLight*>(other);
    // Exact float comparison: angles that differ by a rounding step are unequal.
    return m_fOuterSpotAngle == light->m_fOuterSpotAngle && m_fSpotExponent == light->m_fSpotExponent &&
           m_fInnerSpotAngle == light->m_fInnerSpotAngle;
}

void NiSpotLight::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPointLight::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kWorldDir.DebugString("m_kWorldDir"));
    strings.Add(DebugStringFloat("m_fOuterSpotAngle", m_fOuterSpotAngle));
    strings.Add(DebugStringFloat("m_fInnerSpotAngle", m_fInnerSpotAngle));
    strings.Add(DebugStringFloat("m_fSpotExponent", m_fSpotExponent));
}

/*
 * Adds to the velocity of live particles a push along their offset from the field object, scaled
 * by the magnitude and the time since each one's last update. Positions and update stamps are only
 * read here, so moving the particles is left to other code. The radial type is the one setting
 * this class adds, and cloning, streaming and the debug listing handle it after the base class's
 * part.
 */
#include "engine/particle/NiPSysRadialFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

#include <algorithm>
#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysRadialFieldModifier, NiPSysFieldModifier);

void NiPSysRadialFieldModifier::Update(float time, NiPSysData* data)
{
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 || !m_pkFieldObj) {
        return;
    }
    const NiPoint3 fieldPosition = FieldTransform().m_Translate;
    // The distance matters only for the range cut or the falloff. A radial type of 0 would make
    // the divisor max(1, 0) = 1, so falloff then counts as off.
    const bool attenuated = m_bUseMaxDistance || (m_fAttenuation != 0.0f && m_fRadialType != 0.0f);
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        const float dt = time - info.m_fLastUpdate;
        if (dt == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - fieldPosition;
        float scale = m_fMagnitude * dt;
        if (attenuated) {
            const float distanceSquared = offset.Dot(offset);
            if (BeyondMaxDistanceSquared(distanceSquared)) {
                continue;
            }
            if (m_fAttenuation != 0.0f && distanceSquared != 0.0f) {
                // Halving the exponent turns the squared distance into d^attenuation without a
                // square root. With magnitude 2, dt 0.5, attenuation 2, radial type 1 and d = 4,
                // scale is 1 / 16 and the push is 4 / 16 = 0.25.
                scale /= std::max(1.0f, std::pow(distanceSquared, m_fAttenuation * 0.5f) * m_fRadialType);
            }
        }
        info.m_kVelocity += offset * scale;
    }
}

NiObject* NiPSysRadialFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysRadialFieldModifier();
    CopyMembers(copy, context);
    copy->m_fRadialType = m_fRadialType;
    return copy;
}

void NiPSysRadialFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysFieldModifier::LoadFromStream(stream);
    stream.Read(m_fRadialType);
}

void NiPSysRadialFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    stream.Write(m_fRadialType);
}

void NiPSysRadialFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("RadialType", m_fRadialType));
}

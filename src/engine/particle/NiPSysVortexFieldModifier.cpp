/*
 * Pushes particles around an axis that passes through the field object. Update turns the stored
 * direction by the field's rotation, finds each active particle's offset from the axis, and adds a
 * velocity scaled by magnitude, elapsed time and distance. The direction is kept, copied and
 * streamed as given and normalized only in a local copy.
 */
#include "engine/particle/NiPSysVortexFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysVortexFieldModifier, NiPSysFieldModifier);

void NiPSysVortexFieldModifier::Update(float time, NiPSysData* data)
{
    if (m_fMagnitude == 0.0f || m_kDirection == NiPoint3::ZERO || data->GetActiveVertexCount() == 0 ||
        !m_pkFieldObj) {
        return;
    }
    const NiTransform transform = FieldTransform();
    NiPoint3 axis = transform.m_Rotate * m_kDirection;
    axis.Normalize();
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        // The particle's last update time is read but not advanced here, and a particle already at
        // this time gains nothing.
        const float dt = time - info.m_fLastUpdate;
        if (dt == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - transform.m_Translate;
        // Removes the part of the offset along the axis. For axis (0, 0, 1) and offset (3, 0, 4)
        // the radial part is (3, 0, 0) and the swirl (0, 1, 0).
        const NiPoint3 radial = offset - axis * axis.Dot(offset);
        // On the axis there is no sideways direction to normalize, so the swirl stays zero.
        const NiPoint3 swirl = radial == NiPoint3::ZERO ? radial : axis.UnitCross(radial);
        float scale = m_fMagnitude * dt;
        if (m_fAttenuation != 0.0f) {
            // The distance is measured to the field object, not to the axis: offset (3, 0, 4)
            // counts as 5. With magnitude 10, a step of 0.5 and attenuation 1, the scale is 5 / 5
            // = 1. Distance zero is skipped because it would make the divisor zero for a positive
            // attenuation.
            const float distance = offset.Length();
            if (distance == 0.0f || (m_bUseMaxDistance && distance > m_fMaxDistance)) {
                continue;
            }
            scale /= std::pow(distance, m_fAttenuation);
        } else if (m_bUseMaxDistance) {
            const float distance = offset.Length();
            if (distance == 0.0f || distance > m_fMaxDistance) {
                continue;
            }
        }
        info.m_kVelocity += swirl * scale;
    }
}

NiObject* NiPSysVortexFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysVortexFieldModifier();
    CopyMembers(copy, context);
    copy->m_kDirection = m_kDirection;
    return copy;
}

void NiPSysVortexFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysFieldModifier::LoadFromStream(stream);
    m_kDirection.LoadBinary(stream);
}

void NiPSysVortexFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    m_kDirection.SaveBinary(stream);
}

bool NiPSysVortexFieldModifier::IsEqualTo(const NiObject* other) const
{
    return NiPSysFieldModifier::IsEqualTo(other) &&
           m_kDirection == static_cast<const NiPSysVortexFieldModifier*>(other)->m_kDirection;
}

void NiPSysVortexFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kDirection.DebugString("Direction"));
}

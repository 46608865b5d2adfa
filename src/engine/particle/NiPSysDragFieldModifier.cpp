/*
 * Damps the velocities of the live particles in place, in one pass per update. Update has two
 * loops: the first handles direction or attenuation and needs the field's transform and a true
 * distance, while the second does uniform drag and fetches the field position only for a distance
 * limit. Both take the time step from the particle's own last update, leave that stamp unchanged
 * and hand the resulting fraction to Damp. Cloning, streaming and comparison handle the base
 * class's part first, then the two direction members.
 */
#include "engine/particle/NiPSysDragFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

NI_IMPLEMENT_RTTI(NiPSysDragFieldModifier, NiPSysFieldModifier);

namespace {

// Takes m of the velocity away: all of it when m reaches 1.
void Damp(NiPoint3& velocity, float m)
{
    // A negative m also passes this test and lengthens the velocity: m = -0.1 gives 1.1 times the
    // old value. Stopping at 1 keeps a long time step from reversing the motion.
    if (m < 1.0f) {
        velocity -= velocity * m;
    } else {
        velocity = NiPoint3::ZERO;
    }
}

} // namespace

void NiPSysDragFieldModifier::Update(float time, NiPSysData* data)
{
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 || !m_pkFieldObj) {
        return;
    }
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    if (m_bUseDirection || m_fAttenuation != 0.0f) {
        const NiTransform transform = FieldTransform();
        NiPoint3 direction;
        // A zero direction gives nothing to measure the motion against, so it counts as undirected
        // and along stays 1 below.
        const bool directed = m_bUseDirection && m_kDirection != NiPoint3::ZERO;
        if (directed) {
            direction = transform.m_Rotate * m_kDirection;
            direction.Normalize();
        }
        for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
            NiParticleInfo& info = infos[i];
            const float dt = time - info.m_fLastUpdate;
            if (dt == 0.0f) {
                continue;
            }
            const float distance = (positions[i] - transform.m_Translate).Length();
            if (m_bUseMaxDistance && distance > m_fMaxDistance) {
                continue;
            }
            float along = 1.0f;
            if (directed) {
                NiPoint3 unitVelocity = info.m_kVelocity;
                unitVelocity.Normalize();
                along = unitVelocity.Dot(direction);
            }
            // With dt 0.1, Magnitude 2, along 1, Attenuation 0.5 and distance 2 the fraction is
            // 0.2 / 2 = 0.1, so a tenth of the velocity goes.
            Damp(info.m_kVelocity, dt * m_fMagnitude * along / (m_fAttenuation * distance + 1.0f));
        }
        return;
    }
    NiPoint3 fieldPosition;
    if (m_bUseMaxDistance) {
        fieldPosition = FieldTransform().m_Translate;
    }
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        const float dt = time - info.m_fLastUpdate;
        if (dt == 0.0f) {
            continue;
        }
        const float m = dt * m_fMagnitude;
        // Without attenuation the distance serves only the limit, so the squared length is enough
        // and no square root is taken.
        if (m_bUseMaxDistance && (m == 0.0f || BeyondMaxDistanceSquared((positions[i] - fieldPosition).SqrLength()))) {
            continue;
        }
        Damp(info.m_kVelocity, m);
    }
}

NiObject* NiPSysDragFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysDragFieldModifier();
    CopyMembers(copy, context);
    copy->m_bUseDirection = m_bUseDirection;
    copy->m_kDirection = m_kDirection;
    return copy;
}

void NiPSysDragFieldModifier::LoadFromStream(NifStream& stream)
{
    // The order must stay that of SaveToStream: base data, flag, direction.
    NiPSysFieldModifier::LoadFromStream(stream);
    stream.Read(m_bUseDirection);
    m_kDirection.LoadBinary(stream);
}

void NiPSysDragFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    stream.Write(m_bUseDirection);
    m_kDirection.SaveBinary(stream);
}

bool NiPSysDragFieldModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysFieldModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* drag = static_cast<const NiPSysDragFieldModifier*>(other);
    return m_bUseDirection == drag->m_bUseDirection && m_kDirection == drag->m_kDirection;
}

void NiPSysDragFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("Use Direction", m_bUseDirection));
    strings.Add(m_kDirection.DebugString("Direction"));
}

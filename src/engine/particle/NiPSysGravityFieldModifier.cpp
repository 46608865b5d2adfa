/*
 * Applies the field's acceleration by adding to the velocities in each particle's info, scaled by
 * the time since that particle's last update. Update turns the direction into the system's space
 * and takes a short path when neither distance setting is in use, otherwise weighs each particle
 * by its distance from the field object. The direction is held twice, as given and at unit length.
 * Loading and cloning both go through SetDirection so that the two agree.
 */
#include "engine/particle/NiPSysGravityFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

#include <algorithm>
#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysGravityFieldModifier, NiPSysFieldModifier);

// The given vector is kept unscaled because saving, comparing and the debug lines use it. The unit
// copy is derived from it, so writing m_kDirection alone would leave the long path of Update on
// the old direction.
void NiPSysGravityFieldModifier::SetDirection(const NiPoint3& direction)
{
    m_kDirection = direction;
    m_kUnitDirection = direction;
    m_kUnitDirection.Normalize();
}

void NiPSysGravityFieldModifier::Update(float time, NiPSysData* data)
{
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 || !m_pkFieldObj) {
        return;
    }
    const NiTransform transform = FieldTransform();
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    // Without cut-off or attenuation the acceleration is the same for all particles, so it is
    // worked out once and no distance is measured.
    if (!m_bUseMaxDistance && m_fAttenuation == 0.0f) {
        NiPoint3 gravity = transform.m_Rotate * m_kDirection;
        gravity.Normalize();
        gravity *= m_fMagnitude;
        for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
            const float dt = time - infos[i].m_fLastUpdate;
            if (dt != 0.0f) {
                infos[i].m_kVelocity += gravity * dt;
            }
        }
        return;
    }
    const NiPoint3 unit = transform.m_Rotate * m_kUnitDirection;
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        const float dt = time - info.m_fLastUpdate;
        if (dt == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - transform.m_Translate;
        const float distanceSquared = offset.Dot(offset);
        if (BeyondMaxDistanceSquared(distanceSquared)) {
            continue;
        }
        float scale = m_fMagnitude * dt;
        // The exponent is halved because it is applied to the squared distance, which saves a
        // square root. With Attenuation 1 and a distance of 10, pow(100, 0.5) gives 10 and the
        // push is a tenth. The max keeps the divisor from strengthening the push at close range.
        // At distance zero the division is skipped, since a negative Attenuation would make the
        // power infinite.
        if (m_fAttenuation != 0.0f && distanceSquared != 0.0f) {
            scale /= std::max(1.0f, std::pow(distanceSquared, m_fAttenuation * 0.5f));
        }
        info.m_kVelocity += unit * scale;
    }
}

NiObject* NiPSysGravityFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysGravityFieldModifier();
    CopyMembers(copy, context);
    copy->SetDirection(m_kDirection);
    return copy;
}

void NiPSysGravityFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysFieldModifier::LoadFromStream(stream);
    NiPoint3 direction;
    direction.LoadBinary(stream);
    SetDirection(direction);
}

void NiPSysGravityFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    m_kDirection.SaveBinary(stream);
}

bool NiPSysGravityFieldModifier::IsEqualTo(const NiObject* other) const
{
    return NiPSysFieldModifier::IsEqualTo(other) &&
           m_kDirection == static_cast<const NiPSysGravityFieldModifier*>(other)->m_kDirection;
}

void NiPSysGravityFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kDirection.DebugString("Direction"));
}

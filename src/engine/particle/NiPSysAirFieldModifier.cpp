/*
 * Speeds up particles that lag behind a stream of air. Update combines the field object's
 * transform, the unit direction and the field's own motion into one air velocity, then adds a
 * share of it to particles that are slow along it. SetDirection keeps the raw vector and its unit
 * form in step, so loading and cloning both go through it. The last field position and time carry
 * over from one update to the next, because inherited motion needs an earlier update to measure
 * from.
 */
#include "engine/particle/NiPSysAirFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysAirFieldModifier, NiPSysFieldModifier);

void NiPSysAirFieldModifier::SetDirection(const NiPoint3& direction)
{
    m_kDirection = direction;
    m_kUnitDirection = direction;
    m_kUnitDirection.Normalize();
    // A zero direction has no unit vector, so X stands in for it, while m_kDirection stays zero
    // and is what gets saved and compared. For (0, 3, 4) the unit vector is (0, 0.6, 0.8).
    if (m_kUnitDirection == NiPoint3::ZERO) {
        m_kUnitDirection = NiPoint3::UNIT_X;
    }
}

void NiPSysAirFieldModifier::Update(float time, NiPSysData* data)
{
    if (data->GetActiveVertexCount() == 0 || !m_pkFieldObj) {
        return;
    }
    const NiTransform transform = FieldTransform();
    const NiPoint3 fieldPosition = transform.m_Translate;
    const NiPoint3 direction = m_bInheritRotation ? transform.m_Rotate * m_kUnitDirection : m_kUnitDirection;
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();

    // Without attenuation, inherited motion or spread, one air velocity serves every particle, so
    // this branch skips the per-particle target and falloff.
    if (m_fAttenuation == 0.0f && m_fInheritVelocity == 0.0f && !m_bEnableSpread) {
        if (m_fMagnitude == 0.0f) {
            return;
        }
        // Not used in this branch, but recorded so that turning on Inherit Velocity later measures
        // from this update and not from an older one.
        m_fLastUpdateTime = time;
        m_kLastFieldPosition = fieldPosition;
        const NiPoint3 air = direction * m_fMagnitude;
        for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
            NiParticleInfo& info = infos[i];
            const float dt = time - info.m_fLastUpdate;
            if (dt == 0.0f || BeyondMaxDistanceSquared((positions[i] - fieldPosition).SqrLength())) {
                continue;
            }
            // Negative when the particle's speed along the air is below the air's own. With air
            // (2, 0, 0), velocity (1, 5, 0) gives -2 and is pushed, while (3, 0, 0) gives 2 and is
            // left alone.
            if (air.Dot(info.m_kVelocity - air) < 0.0f) {
                info.m_kVelocity += air * (m_fAirFriction * dt);
            }
        }
        return;
    }

    NiPoint3 fieldVelocity;
    // Both stored values must come from an earlier update, and time must have moved, or the
    // division would be by zero. A field that moved 2 units in 0.5 seconds with Inherit Velocity
    // 0.5 adds 2 units per second.
    if (m_kLastFieldPosition.x != NONE && m_fLastUpdateTime != NONE && time != m_fLastUpdateTime) {
        fieldVelocity = (fieldPosition - m_kLastFieldPosition) * m_fInheritVelocity / (time - m_fLastUpdateTime);
    }
    // Stored after the motion is measured and before the zero-air return, so the history stays
    // current even while no air blows.
    m_fLastUpdateTime = time;
    m_kLastFieldPosition = fieldPosition;
    const NiPoint3 air = direction * m_fMagnitude + fieldVelocity;
    const float airSquared = air.Dot(air);
    if (airSquared == 0.0f) {
        return;
    }
    const float speed = std::sqrt(airSquared);
    const NiPoint3 airUnit = air / speed;
    // Cosine of the cone's half angle: Spread 0.5 gives 45 degrees, about 0.707, and a particle is
    // inside when its outward direction has at least that cosine with the air.
    const float cone = m_bEnableSpread ? std::cos(m_fSpread * 1.5707964f) : 0.0f;
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        const float dt = time - info.m_fLastUpdate;
        if (dt == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - fieldPosition;
        if (BeyondMaxDistanceSquared(offset.Dot(offset))) {
            continue;
        }
        NiPoint3 target = air;
        if (m_bEnableSpread) {
            NiPoint3 outward = offset;
            outward.Normalize();
            if (airUnit.Dot(outward) < cone) {
                continue;
            }
            target = outward * speed;
        }
        // The negated test also skips a particle whose dot product is NaN.
        if (!(target.Dot(info.m_kVelocity - target) < 0.0f)) {
            continue;
        }
        float k = dt;
        if (m_bUseMaxDistance && m_fAttenuation != 0.0f && m_fMaxDistance > 0.0f) {
            // The falloff shortens the time step: at distance 5 of 10 with attenuation 2, the
            // particle gets 0.25 of the push.
            k = dt * std::pow(1.0f - offset.Length() / m_fMaxDistance, m_fAttenuation);
        }
        info.m_kVelocity += target * (m_fAirFriction * k);
    }
}

NiObject* NiPSysAirFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysAirFieldModifier();
    CopyMembers(copy, context);
    // Rebuilds the unit vector in the copy, so it needs no line of its own here.
    copy->SetDirection(m_kDirection);
    copy->m_fAirFriction = m_fAirFriction;
    copy->m_fInheritVelocity = m_fInheritVelocity;
    copy->m_bInheritRotation = m_bInheritRotation;
    copy->m_bComponentOnly = m_bComponentOnly;
    copy->m_bEnableSpread = m_bEnableSpread;
    copy->m_fSpread = m_fSpread;
    return copy;
}

void NiPSysAirFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysFieldModifier::LoadFromStream(stream);
    NiPoint3 direction;
    direction.LoadBinary(stream);
    SetDirection(direction);
    stream.Read(m_fAirFriction);
    stream.Read(m_fInheritVelocity);
    stream.Read(m_bInheritRotation);
    stream.Read(m_bComponentOnly);
    stream.Read(m_bEnableSpread);
    stream.Read(m_fSpread);
}

void NiPSysAirFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    // Only the raw direction is written, since loading derives the unit vector again. The fields
    // follow the order in which LoadFromStream reads them.
    m_kDirection.SaveBinary(stream);
    stream.Write(m_fAirFriction);
    stream.Write(m_fInheritVelocity);
    stream.Write(m_bInheritRotation);
    stream.Write(m_bComponentOnly);
    stream.Write(m_bEnableSpread);
    stream.Write(m_fSpread);
}

bool NiPSysAirFieldModifier::IsEqualTo(const NiObject* other) const
{
    return NiPSysFieldModifier::IsEqualTo(other) &&
           m_kDirection == static_cast<const NiPSysAirFieldModifier*>(other)->m_kDirection;
}

void NiPSysAirFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kDirection.DebugString("Direction"));
    strings.Add(m_kUnitDirection.DebugString("Unit Direction"));
    strings.Add(DebugStringFloat("AirFriction", m_fAirFriction));
    strings.Add(DebugStringFloat("Inherit Velocity", m_fInheritVelocity));
    strings.Add(DebugStringBool("Inherit Rotation", m_bInheritRotation));
    strings.Add(DebugStringBool("Component Only", m_bComponentOnly));
    strings.Add(DebugStringBool("Enable Spread", m_bEnableSpread));
    strings.Add(DebugStringFloat("Spread", m_fSpread));
}

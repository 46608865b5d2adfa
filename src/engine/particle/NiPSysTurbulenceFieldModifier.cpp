/*
 * Adds random velocity to the particles in range, at most once per period of update time. Update
 * compares the time with the last kick and the period, then visits the active particles. The
 * period is derived from the frequency, so loading and cloning go through SetFrequency to keep the
 * two in step.
 */
#include "engine/particle/NiPSysTurbulenceFieldModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysRandom.h"

NI_IMPLEMENT_RTTI(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier);

void NiPSysTurbulenceFieldModifier::SetFrequency(float frequency)
{
    m_fFrequency = frequency;
    // Frequency 4 gives a period of 0.25. The lower limit also catches zero and negative values,
    // which would otherwise give a division by zero or a negative period.
    m_fPeriod = frequency < 0.0001f ? 10000.0f : 1.0f / frequency;
}

void NiPSysTurbulenceFieldModifier::Update(float time, NiPSysData* data)
{
    // The initial kick time is so low that adding the period leaves it far below a usual time, so
    // the first update kicks. Time running backwards kicks as well. A long step gives one kick,
    // and missed periods are not made up.
    if (m_fLastKickTime <= time && time < m_fLastKickTime + m_fPeriod) {
        return;
    }
    m_fLastKickTime = time;
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 || !m_pkFieldObj) {
        return;
    }
    NiPoint3 fieldPosition;
    if (m_fAttenuation != 0.0f || m_bUseMaxDistance) {
        fieldPosition = FieldTransform().m_Translate;
    }
    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        float scale = m_fMagnitude;
        if (m_fAttenuation != 0.0f) {
            const float distance = (positions[i] - fieldPosition).Length();
            if (m_bUseMaxDistance && distance > m_fMaxDistance) {
                continue;
            }
            // Magnitude 6, attenuation 0.5 and distance 4 give 6 / 3 = 2. The added 1 keeps the
            // divisor from being zero at the field object.
            scale = m_fMagnitude / (m_fAttenuation * distance + 1.0f);
        } else if (m_bUseMaxDistance && BeyondMaxDistanceSquared((positions[i] - fieldPosition).SqrLength())) {
            continue;
        }
        // Drawn after the range tests, so skipped particles use up no random numbers, and in
        // separate statements so that the order x, y, z is fixed.
        const float x = NiPSysSymmetricRandom();
        const float y = NiPSysSymmetricRandom();
        const float z = NiPSysSymmetricRandom();
        infos[i].m_kVelocity += NiPoint3(x, y, z) * scale;
    }
}

NiObject* NiPSysTurbulenceFieldModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysTurbulenceFieldModifier();
    CopyMembers(copy, context);
    copy->SetFrequency(m_fFrequency);
    return copy;
}

void NiPSysTurbulenceFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysFieldModifier::LoadFromStream(stream);
    float frequency = 0.0f;
    stream.Read(frequency);
    SetFrequency(frequency);
}

void NiPSysTurbulenceFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysFieldModifier::SaveToStream(stream);
    stream.Write(m_fFrequency);
}

bool NiPSysTurbulenceFieldModifier::IsEqualTo(const NiObject* other) const
{
    return NiPSysFieldModifier::IsEqualTo(other) &&
           m_fFrequency == static_cast<const NiPSysTurbulenceFieldModifier*>(other)->m_fFrequency;
}

void NiPSysTurbulenceFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysFieldModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Frequency", m_fFrequency));
}

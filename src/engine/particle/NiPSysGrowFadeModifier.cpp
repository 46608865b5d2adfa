/*
 * Sets each live particle's size from its age, as the smaller of a grow ramp and a fade ramp. Each
 * ramp applies only to particles whose generation equals the one set for it, and otherwise counts
 * as 1. The size is computed afresh and overwrites the old value, so repeated updates do not
 * compound.
 */
#include "engine/particle/NiPSysGrowFadeModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

NI_IMPLEMENT_RTTI(NiPSysGrowFadeModifier, NiPSysModifier);

void NiPSysGrowFadeModifier::Update(float, NiPSysData* data)
{
    float* sizes = data->GetSizes();
    if (!sizes) {
        return;
    }
    const NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        const NiParticleInfo& info = infos[i];
        float grow = 1.0f;
        // With a grow time of 2, an age of 0.5 gives 0.25, and from age 2 on the factor stays 1.
        // The test against 0 guards the division.
        if (info.m_usGeneration == m_usGrowGeneration && m_fGrowTime > info.m_fAge && m_fGrowTime != 0.0f) {
            grow = info.m_fAge / m_fGrowTime;
        }
        const float left = info.m_fLifeSpan - info.m_fAge;
        float fade = 1.0f;
        // The ramp starts once less life is left than the fade time: a life span of 5, an age of
        // 4.5 and a fade time of 2 leave 0.5, so the factor is 0.25.
        if (info.m_usGeneration == m_usFadeGeneration && m_fFadeTime > left && m_fFadeTime != 0.0f) {
            fade = left / m_fFadeTime;
        }
        // The ramps overlap when a life is shorter than both times together. With life span, grow
        // time and fade time all 1, the size peaks at 0.5 halfway. The floor below also catches a
        // negative fade, which arises when the age has passed the life span.
        float size = grow < fade ? grow : fade;
        if (size < 0.0001f) {
            size = 0.0001f;
        }
        sizes[i] = size;
    }
}

NiObject* NiPSysGrowFadeModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysGrowFadeModifier();
    CopyMembers(copy, context);
    copy->m_fGrowTime = m_fGrowTime;
    copy->m_usGrowGeneration = m_usGrowGeneration;
    copy->m_fFadeTime = m_fFadeTime;
    copy->m_usFadeGeneration = m_usFadeGeneration;
    return copy;
}

void NiPSysGrowFadeModifier::LoadFromStream(NifStream& stream)
{
    // Base fields come first, then these four in the same order as SaveToStream writes them.
    NiPSysModifier::LoadFromStream(stream);
    stream.Read(m_fGrowTime);
    stream.Read(m_usGrowGeneration);
    stream.Read(m_fFadeTime);
    stream.Read(m_usFadeGeneration);
}

void NiPSysGrowFadeModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_fGrowTime);
    stream.Write(m_usGrowGeneration);
    stream.Write(m_fFadeTime);
    stream.Write(m_usFadeGeneration);
}

bool NiPSysGrowFadeModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* modifier = static_cast<const NiPSysGrowFadeModifier*>(other);
    return m_fGrowTime == modifier->m_fGrowTime && m_usGrowGeneration == modifier->m_usGrowGeneration &&
           m_fFadeTime == modifier->m_fFadeTime && m_usFadeGeneration == modifier->m_usFadeGeneration;
}

void NiPSysGrowFadeModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Grow Time", m_fGrowTime));
    strings.Add(DebugStringUShort("Grow Generation", m_usGrowGeneration));
    strings.Add(DebugStringFloat("Fade Time", m_fFadeTime));
    strings.Add(DebugStringUShort("Fade Generation", m_usFadeGeneration));
}

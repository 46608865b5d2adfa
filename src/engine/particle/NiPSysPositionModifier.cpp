/*
 * Brings the active particles up to the update time, each by the time elapsed since its own last
 * update.
 */
#include "engine/particle/NiPSysPositionModifier.h"

#include "engine/particle/NiPSysData.h"

NI_IMPLEMENT_RTTI(NiPSysPositionModifier, NiPSysModifier);

void NiPSysPositionModifier::Update(float time, NiPSysData* data)
{
    // Comes before the arrays and the count are fetched, so that the loop covers the new
    // particles.
    data->CommitAddedParticles();
    NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        // At time 2, a particle last updated at 1.5 with velocity 4 moves by 2. The stamp must
        // follow the move, or the elapsed time would be 0.
        positions[i] += info.m_kVelocity * (time - info.m_fLastUpdate);
        info.m_fLastUpdate = time;
    }
}

NiObject* NiPSysPositionModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysPositionModifier();
    CopyMembers(copy, context);
    return copy;
}

void NiPSysPositionModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

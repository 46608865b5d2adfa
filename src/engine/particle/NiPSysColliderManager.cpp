/*
 * Tests every live particle against the collider chain over the time since the last system update,
 * and records in each particle's last update how far its motion has been dealt with. The chain is
 * prepared once, before the first search, and then searched per particle; a hit is resolved at
 * once because a collider remembers only its latest one. The other methods deal with the first
 * collider alone, which passes the work along the chain itself.
 */
#include "engine/particle/NiPSysColliderManager.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysColliderManager, NiPSysModifier);

NiPSysColliderManager::~NiPSysColliderManager() = default;

void NiPSysColliderManager::SetColliders(NiPSysCollider* collider)
{
    m_spColliders = collider;
    if (collider) {
        // Only the first collider is given the manager; those after it keep the one they have, and
        // without one they find no system when they spawn.
        collider->SetManager(this);
    }
}

void NiPSysColliderManager::Update(float time, NiPSysData* data)
{
    // Without a system the interval is empty, since it starts and ends at `time`.
    const float previous = m_pkSystem ? m_pkSystem->GetLastUpdateTime() : time;
    if (m_spColliders && data->GetActiveVertexCount() != 0) {
        m_spColliders->PrepareFrame();
    }
    NiParticleInfo* infos = data->GetParticleInfo();
    // The count is read anew on each pass and `i` advances only at the end, because Resolve can
    // remove particles. If particle 2 of 5 dies, particle 4 moves to index 2, and index 2 is
    // tested again with 4 live.
    for (uint16_t i = 0; i < data->GetActiveVertexCount();) {
        float end = time;
        NiPSysCollider* hit = m_spColliders ? m_spColliders->FindCollision(previous, end, data, i) : nullptr;
        if (hit) {
            const uint16_t liveBefore = data->GetActiveVertexCount();
            hit->Resolve(time, data, i);
            // Resolve returns nothing, so a death shows only as a smaller live count.
            if (data->GetActiveVertexCount() < liveBefore) {
                continue;  // the particle died; the one moved into its index still has to be tested
            }
        } else {
            // With no hit the whole step is still to be moved. For a step from 1.9 to 2.0, a
            // particle that hits at 1.95 gets 1.95 and has 0.05 left to travel from the collision
            // point; one that misses gets 1.9.
            end = previous;
        }
        infos[i].m_fLastUpdate = end;
        ++i;
    }
}

NiObject* NiPSysColliderManager::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysColliderManager();
    CopyMembers(copy, context);
    if (m_spColliders) {
        // The cloned colliders name the original manager until CloneFixup has run.
        copy->m_spColliders = static_cast<NiPSysCollider*>(m_spColliders->CreateClone(context));
    }
    return copy;
}

void NiPSysColliderManager::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    if (m_spColliders && !context.IsProcessed(m_spColliders)) {
        m_spColliders->CloneFixup(context);
    }
}

void NiPSysColliderManager::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    stream.ReadLinkId();
}

void NiPSysColliderManager::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    NiObject* first = stream.GetNextLinkedObject();
    if (first && !NiIsKindOf(NiPSysCollider::ms_kRTTI, first)) {
        stream.SetReadError("a collider manager's first collider is not a collider.");
        return;
    }
    m_spColliders = static_cast<NiPSysCollider*>(first);
}

bool NiPSysColliderManager::RegisterForSave(NifStream& stream)
{
    if (!NiPSysModifier::RegisterForSave(stream)) {
        return false;
    }
    if (m_spColliders) {
        m_spColliders->RegisterForSave(stream);
    }
    return true;
}

void NiPSysColliderManager::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_spColliders);
}

bool NiPSysColliderManager::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const NiPSysCollider* theirs = static_cast<const NiPSysColliderManager*>(other)->m_spColliders;
    // With either chain missing, the two are equal only if both are missing.
    if (!m_spColliders || !theirs) {
        return !m_spColliders && !theirs;
    }
    return m_spColliders->IsEqualTo(theirs);
}

void NiPSysColliderManager::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_spColliders) {
        m_spColliders->CollectDebugStrings(strings);
    }
}

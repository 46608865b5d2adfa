/*
 * Keeps a container of meshes in step with an array of particles and recycles the meshes of dead
 * ones. Slot i of the container belongs to particle i, so each operation that moves, adds or drops
 * particles does the same to the slots around the base class call. A removed mesh goes to the pool
 * of its particle's generation, from where it can be taken out again. Loading, link resolving and
 * saving must treat the block's fields in the same order.
 */
#include "engine/particle/NiMeshPSysData.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/particle/NiPSysSceneLink.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiMeshPSysData, NiPSysData);

namespace {

constexpr uint32_t NIF_VERSION_10_1_0_1 = NifPackVersion(10, 1, 0, 1);  // pools on the stream

} // namespace

NiMeshPSysData::NiMeshPSysData() = default;

NiMeshPSysData::NiMeshPSysData(uint16_t capacity, bool hasColors, bool hasRadii, bool hasSizes, bool hasRotations)
    : NiPSysData(capacity, hasColors, hasRadii, hasSizes, hasRotations), m_spContainer(new NiNode())
{
}

NiMeshPSysData::~NiMeshPSysData() = default;

// --- pools ---

bool NiMeshPSysData::HasPool(uint32_t generation) const
{
    // A generation can lack a pool in two ways: its index lies past the array, or its entry is
    // null, as a load leaves it for a stored capacity of 0. The other pool methods rely on this
    // test before they dereference an entry.
    return generation < m_kPools.size() && m_kPools[generation];
}

uint32_t NiMeshPSysData::GetPoolCapacity(uint32_t generation) const
{
    return HasPool(generation) ? m_kPools[generation]->m_uiCapacity : 0;
}

uint32_t NiMeshPSysData::GetPoolSize(uint32_t generation) const
{
    return HasPool(generation) ? static_cast<uint32_t>(m_kPools[generation]->m_kMeshes.size()) : 0;
}

void NiMeshPSysData::SetPoolCount(uint32_t count)
{
    // Shrinking destroys the surplus pools and drops their references to the meshes. An equal
    // count changes nothing.
    if (count <= m_kPools.size()) {
        m_kPools.resize(count);
        return;
    }
    // With a default size of 4, going from 1 to 3 pools adds generations 1 and 2, each empty with
    // room for 4. The capacity is copied at this moment, so a later change of the default leaves
    // existing pools alone. Null entries below the old count stay null.
    while (m_kPools.size() < count) {
        auto pool = std::make_unique<Pool>();
        pool->m_uiCapacity = m_uiDefaultPoolSize;
        m_kPools.push_back(std::move(pool));
    }
}

void NiMeshPSysData::ReturnToPool(uint32_t generation, NiAVObjectPtr mesh)
{
    if (!mesh || !HasPool(generation)) {
        return;
    }
    Pool& pool = *m_kPools[generation];
    // The limit is tested before the push, so a pool never grows past its capacity here. Without
    // room the parameter keeps the reference and drops it on return.
    if (pool.m_kMeshes.size() < pool.m_uiCapacity) {
        pool.m_kMeshes.push_back(std::move(mesh));
    }
}

NiAVObjectPtr NiMeshPSysData::TakeFromPool(uint32_t generation)
{
    if (!HasPool(generation) || m_kPools[generation]->m_kMeshes.empty()) {
        return nullptr;
    }
    std::vector<NiAVObjectPtr>& meshes = m_kPools[generation]->m_kMeshes;
    // Moving the pointer out before the pop hands the pool's own reference to the caller; the pool
    // keeps no trace of the mesh.
    NiAVObjectPtr mesh = std::move(meshes.back());
    meshes.pop_back();
    return mesh;
}

void NiMeshPSysData::FillPool(uint32_t generation, NiAVObject* mesh)
{
    if (!mesh || !HasPool(generation)) {
        return;
    }
    Pool& pool = *m_kPools[generation];
    // Only the missing meshes are made: a pool of capacity 8 that holds 3 gets 5 clones. The
    // source mesh itself is not pooled.
    while (pool.m_kMeshes.size() < pool.m_uiCapacity) {
        pool.m_kMeshes.emplace_back(static_cast<NiAVObject*>(mesh->Clone()));
    }
}

// --- particles and meshes ---

void NiMeshPSysData::RemoveParticle(uint16_t index)
{
    if (index >= m_usActiveVertices) {
        return;
    }
    // Read before the base class removes the particle, because afterwards this index may describe
    // the particle moved into the hole. Without particle info the mesh counts as generation 0.
    const uint16_t generation = m_pkParticleInfo ? m_pkParticleInfo[index].m_usGeneration : 0;
    // Also taken before the base call, which changes the active count.
    const auto last = static_cast<uint16_t>(m_usActiveVertices - 1);
    NiPSysData::RemoveParticle(index);
    if (!m_spContainer) {
        return;
    }
    NiAVObjectPtr removed;
    if (index == last) {
        removed = m_spContainer->DetachChildAtIndex(index);
    } else {
        // With 5 particles and index 1 removed, the mesh in slot 4 is taken out first, then the
        // dead one in slot 1, and the former goes into slot 1. Slot 4 is left empty, matching the
        // new count of 4. The local pointers keep both meshes alive while they are in no slot.
        NiAVObjectPtr moved = m_spContainer->DetachChildAtIndex(last);
        removed = m_spContainer->DetachChildAtIndex(index);
        m_spContainer->SetChildAt(index, moved);
    }
    ReturnToPool(generation, std::move(removed));
}

void NiMeshPSysData::CommitAddedParticles()
{
    if (m_spContainer) {
        // The range must be read before the base class commits it. A base of 10 with 3 added
        // particles shows the meshes in slots 10, 11 and 12.
        const uint32_t end = uint32_t{m_usAddedParticlesBase} + m_usNumAddedParticles;
        for (uint32_t i = m_usAddedParticlesBase; i < end; ++i) {
            if (NiAVObject* mesh = m_spContainer->GetAt(i)) {
                mesh->SetAppCulled(false);  // born hidden by the mesh update modifier
            }
        }
    }
    NiPSysData::CommitAddedParticles();
}

void NiMeshPSysData::SetActiveVertexCount(uint16_t count)
{
    if (m_spContainer) {
        // Uses the old active count, so the base call has to come after the loop. Going from 8 to
        // 3 empties slots 3 to 7; a higher count empties none.
        for (uint32_t i = count; i < m_usActiveVertices; ++i) {
            m_spContainer->DetachChildAtIndex(i);
        }
    }
    NiPSysData::SetActiveVertexCount(count);
}

// --- copies ---

NiObject* NiMeshPSysData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiMeshPSysData();
    CopyDataInto(copy, context);
    if (m_spContainer) {
        // The container is cloned in the same context as the data, so that links between the
        // copied objects can be settled together in CloneFixup.
        copy->m_spContainer = static_cast<NiNode*>(m_spContainer->CreateClone(context));
    }
    copy->m_bFillPoolsOnLoad = m_bFillPoolsOnLoad;
    return copy;
}

void NiMeshPSysData::CloneFixup(NiCloneContext& context)
{
    NiPSysData::CloneFixup(context);
    // The container may already have been reached by another path in this cloning pass; the test
    // avoids running its fixup twice.
    if (m_spContainer && !context.IsProcessed(m_spContainer)) {
        m_spContainer->CloneFixup(context);
    }
}

// --- NIF block ---

void NiMeshPSysData::LoadFromStream(NifStream& stream)
{
    // Drops what an earlier use of the object left, so a failed load does not keep old pools or an
    // old container.
    m_kPools.clear();
    m_spContainer = nullptr;
    NiPSysData::LoadFromStream(stream);
    if (stream.HasReadError()) {
        return;
    }
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_1) {
        uint32_t defaultSize = 0;
        stream.Read(defaultSize);
        // The base class has read the particle capacity by now, and the limit depends on it: a
        // stored size of 50 with 20 particles becomes 20.
        m_uiDefaultPoolSize = std::min<uint32_t>(defaultSize, m_usVertices);
        stream.Read(m_bFillPoolsOnLoad);
        uint32_t count = 0;
        if (!stream.ReadCount(count, sizeof(uint32_t))) {
            return;
        }
        m_kPools.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t capacity = 0;
            stream.Read(capacity);
            // A stored 0 leaves the entry null. SaveToStream writes 0 for a null entry, so the
            // state survives a round trip.
            if (capacity != 0) {
                m_kPools[i] = std::make_unique<Pool>();
                m_kPools[i]->m_uiCapacity = std::min<uint32_t>(capacity, m_usVertices);
            }
        }
    } else {
        // The default size must be set first, since SetPoolCount gives it to the new pool.
        m_uiDefaultPoolSize = m_usVertices;
        SetPoolCount(1);
    }
    stream.ReadLinkId();
}

void NiMeshPSysData::ResolveLinks(NifStream& stream)
{
    NiPSysData::ResolveLinks(stream);
    // Links come back in the order in which their ids were read, so the base class takes its own
    // first. A null link is valid and leaves the data without a container.
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOfClass<NiNode>(linked)) {
        stream.SetReadError("a mesh particle system's container is not a node.");
        return;
    }
    m_spContainer = static_cast<NiNode*>(linked);
}

bool NiMeshPSysData::RegisterForSave(NifStream& stream)
{
    if (!NiPSysData::RegisterForSave(stream)) {
        return false;
    }
    if (m_spContainer) {
        m_spContainer->RegisterForSave(stream);
    }
    return true;
}

void NiMeshPSysData::SaveToStream(NifStream& stream)
{
    NiPSysData::SaveToStream(stream);
    stream.Write(m_uiDefaultPoolSize);
    stream.Write(m_bFillPoolsOnLoad);
    stream.Write(static_cast<uint32_t>(m_kPools.size()));
    for (uint32_t i = 0; i < m_kPools.size(); ++i) {
        // Only capacities are stored, not the pooled meshes.
        stream.Write(GetPoolCapacity(i));
    }
    stream.WriteLinkId(m_spContainer);
}

bool NiMeshPSysData::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiMeshPSysData*>(other);
    return NiPSysLinksEqual(m_spContainer, data->m_spContainer);
}

void NiMeshPSysData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

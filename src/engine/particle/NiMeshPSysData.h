#pragma once
// The particle data of a mesh particle system: besides the particle arrays, a container node whose
// child i is the mesh drawn for particle i, and per-generation pools of spare meshes for reuse.
//
// The meshes follow the particles: a removal moves the last particle's mesh into the hole and pools
// the removed one; a commit shows the meshes of the particles that become live; lowering the active
// count (a reset) lets the meshes above it go without pooling. Empty container slots are skipped by
// every pass. The meshes themselves are made, placed and animated by NiPSysMeshUpdateModifier.
//
// Each pool has a fixed capacity, never above the particle capacity N (no generation needs more spare
// meshes than there are particles); a mesh returned to a full or missing pool is released.

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysData.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiMeshPSysData : public NiPSysData {
    NI_DECLARE_STREAMABLE(NiMeshPSysData)

public:
    NiMeshPSysData();  // no particles, no container (what a load fills)
    // NiPSysData's arrays of `capacity` particles, an empty container and no pools.
    NiMeshPSysData(uint16_t capacity, bool hasColors, bool hasRadii, bool hasSizes, bool hasRotations);
    ~NiMeshPSysData() override;

    NiNode* GetContainerNode() const { return m_spContainer; }
    void SetContainerNode(NiNode* container) { m_spContainer = container; }
    bool GetFillPoolsOnLoad() const { return m_bFillPoolsOnLoad; }
    void SetFillPoolsOnLoad(bool fill) { m_bFillPoolsOnLoad = fill; }
    uint32_t GetDefaultPoolSize() const { return m_uiDefaultPoolSize; }
    void SetDefaultPoolSize(uint32_t size) { m_uiDefaultPoolSize = size; }

    // --- pools ---
    uint32_t GetPoolCount() const { return static_cast<uint32_t>(m_kPools.size()); }
    bool HasPool(uint32_t generation) const;
    uint32_t GetPoolCapacity(uint32_t generation) const;  // 0 without a pool
    uint32_t GetPoolSize(uint32_t generation) const;      // meshes held; 0 without a pool
    // Frees the pools beyond n with their meshes, or adds empty pools of the default size up to n.
    void SetPoolCount(uint32_t count);
    // Pools the mesh when its generation has a pool with room; the reference handed in goes either
    // way, so a mesh that finds no room is freed unless someone else holds it. Null: nothing.
    void ReturnToPool(uint32_t generation, NiAVObjectPtr mesh);
    // The last mesh of the generation's pool, taken out; null when there is none.
    NiAVObjectPtr TakeFromPool(uint32_t generation);
    // Fills the generation's pool to its capacity with copies of `mesh`.
    void FillPool(uint32_t generation, NiAVObject* mesh);
    // Calls `function` on every pooled mesh.
    template <class F>
    void ForEachPooledMesh(F&& function) const
    {
        for (const auto& pool : m_kPools) {
            for (size_t i = 0; pool && i < pool->m_kMeshes.size(); ++i) {
                function(pool->m_kMeshes[i].Get());
            }
        }
    }

    // --- the particle operations, keeping the container in step ---
    void RemoveParticle(uint16_t index) override;
    void CommitAddedParticles() override;  // the new particles' meshes are shown, then committed
    void SetActiveVertexCount(uint16_t count) override;  // the meshes at and above it are released

    // --- NiObject operations ---
    // The NiPSysData copy, a clone of the container with its meshes and the fill flag; no pools.
    NiObject* CreateClone(NiCloneContext& context) override;
    // From 10.1.0.1 the default pool size, the fill flag and the pool capacities (a count past the
    // block fails the load; capacities and the default size are cut to N); before it one pool of N.
    // Then the container's link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a container that is not a node fails the load
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newest layout
    // The NiPSysData comparison and the containers (data without one equal only data without one).
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    struct Pool {
        std::vector<NiAVObjectPtr> m_kMeshes;
        uint32_t m_uiCapacity = 0;
    };

    NiNodePtr m_spContainer;
    bool m_bFillPoolsOnLoad = false;
    uint32_t m_uiDefaultPoolSize = 0;
    std::vector<std::unique_ptr<Pool>> m_kPools;  // null: that generation has no pool
};

using NiMeshPSysDataPtr = NiPointer<NiMeshPSysData>;

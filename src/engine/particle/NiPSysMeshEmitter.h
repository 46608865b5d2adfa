#pragma once
// An emitter that places new particles on scene meshes: at a vertex, at the centre or anywhere on a
// face, or at the centre or anywhere on an edge, following a skinned mesh in its current pose, and
// aims them along the surface normal, in a random direction or along a fixed axis. Only the
// placement differs from the other emitters (life span, colour, radius and size are the base's).
//
// Draws per placement, in this order: the mesh; then the path's own (vertex; or triangle, raw edge
// value, surface values; a skinned path draws its partition first); then the velocity type's.
//
// Meshes are counted references. A skinned mesh's partition is cached per mesh: the skin's own (when
// it fits the skin and the mesh) or one built on first use; it is kept for the emitter's life.
// When nothing can be placed (no usable mesh, no positions, an unsupported kind of geometry) the
// particle starts at the system's origin with the velocity the emitter drew.

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/particle/NiPSysEmitter.h"

#include <cstdint>
#include <vector>

class NiPSysMeshEmitter : public NiPSysEmitter {
    NI_DECLARE_STREAMABLE(NiPSysMeshEmitter)

public:
    enum InitVelocityType : uint32_t {
        NI_VELOCITY_USE_NORMALS = 0,
        NI_VELOCITY_USE_RANDOM = 1,
        NI_VELOCITY_USE_DIRECTION = 2,
    };
    enum EmissionType : uint32_t {
        NI_EMIT_FROM_VERTICES = 0,
        NI_EMIT_FROM_FACE_CENTER = 1,
        NI_EMIT_FROM_EDGE_CENTER = 2,
        NI_EMIT_FROM_FACE_SURFACE = 3,
        NI_EMIT_FROM_EDGE_SURFACE = 4,
    };

    NiPSysMeshEmitter();
    ~NiPSysMeshEmitter() override;

    // Null is ignored. Fills the first empty slot or appends; caches the skin's partition when the
    // mesh is skinned and has one; marks the mesh's data to keep positions, normals, indices and
    // bone data (keep flags 0x33) so that the renderer leaves them readable.
    void AddEmitterMesh(NiGeometry* mesh);
    uint32_t GetEmitterMeshCount() const { return static_cast<uint32_t>(m_kMeshes.size()); }  // slots
    NiGeometry* GetEmitterMeshAt(uint32_t index) const;              // null for an empty slot
    NiSkinPartition* GetCachedPartitionAt(uint32_t index) const;     // null while none is cached

    uint32_t GetInitVelocityType() const { return m_eInitVelocityType; }
    void SetInitVelocityType(uint32_t type) { m_eInitVelocityType = type; }
    uint32_t GetEmissionType() const { return m_eEmissionType; }
    void SetEmissionType(uint32_t type) { m_eEmissionType = type; }
    const NiPoint3& GetEmissionAxis() const { return m_kEmissionAxis; }
    void SetEmissionAxis(const NiPoint3& axis) { m_kEmissionAxis = axis; }

    void PlaceNewParticle(NiPoint3& position, NiParticleInfo& info) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // meshes follow in CloneFixup
    void LoadFromStream(NifStream& stream) override;           // mesh links, both types, the axis
    void ResolveLinks(NifStream& stream) override;             // a link to anything but a geometry fails
    void CompleteLoad(NifStream& stream) override;             // keep flags of meshes linked after us
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;  // the copy gets the meshes' copies

private:
    struct MeshSlot {
        NiGeometryPtr m_spMesh;
        NiSkinPartitionPtr m_spPartition;  // the cache; empty until known
    };
    struct Placement;  // the point and velocity a path produced (in the mesh's model space)

    NiSkinPartition* PartitionFor(MeshSlot& slot);
    bool PlaceOnMesh(MeshSlot& slot, Placement& placement);
    bool PlacePlain(NiGeometry* mesh, Placement& placement);
    bool PlaceSkinned(NiGeometry* mesh, const NiSkinPartition& partition, Placement& placement);

    std::vector<MeshSlot> m_kMeshes;
    uint32_t m_eInitVelocityType = NI_VELOCITY_USE_NORMALS;
    uint32_t m_eEmissionType = NI_EMIT_FROM_VERTICES;
    NiPoint3 m_kEmissionAxis{1.0f, 0.0f, 0.0f};
};

using NiPSysMeshEmitterPtr = NiPointer<NiPSysMeshEmitter>;

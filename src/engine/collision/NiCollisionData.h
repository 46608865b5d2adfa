#pragma once
// The collision object the collision library attaches to a scene object: how the object takes part
// in collision tests (collision mode) and how a result spreads through the scene graph (propagation
// mode), its bounding volume in model and world space, its velocities, and, for triangle-level
// tests, a world-space copy of its geometry's vertices with an oriented-box tree over its triangles.
//
// Made by the NIF reader ("NiCollisionData", registered by the library's start-up) or by world code
// with the scene object. The scene object owns it (NiAVObject::SetCollisionObject) and calls
// UpdateWorldData from its world update; the world volume follows there at once, the world vertices
// only when UpdateWorldVertices is called (they are marked stale until then).
//
// Files: NiCollisionData.cpp (volumes, vertices, tree, cloning), NiCollisionData_stream.cpp (NIF
// block, equality, debug lines).

#include "engine/collision/NiTreeContact.h"
#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class NiBoundingVolume;
class NiBoxTree;

class NiCollisionData : public NiCollisionObject
{
    NI_DECLARE_STREAMABLE(NiCollisionData)

public:
    enum PropagationMode : uint32_t {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3,
    };
    enum CollisionMode : uint32_t {
        NOTEST = 0,
        USE_OBB = 1,
        USE_TRI = 2,
        USE_ABV = 4,
        USE_NIBOUND = 8,
    };
    // Geometry data keep flags set for a geometry tested by boxes or triangles: the renderer keeps
    // positions, normals, indices and bone data in memory for the collision code.
    static constexpr uint8_t COLLISION_KEEP_FLAGS = 0x33;

    // What InitFromStreamBound (through Initialize) reads its volume with.
    struct StreamBoundRecord
    {
        NiAVObject* m_pkSceneObject;
        uint32_t m_uiPropagationMode;
        bool m_bHasVolume;
        NifStream* m_pkStream; // positioned at a bounding-volume block when m_bHasVolume
    };

    NiCollisionData(); // no scene object, PROPAGATE_ALWAYS, NOTEST, no volume
    // Attaches itself to the scene object at once.
    explicit NiCollisionData(NiAVObject* sceneObject);
    ~NiCollisionData() override; // frees the world vertices, both volumes and the tree

    // "PROPAGATE_ON_SUCCESS" ... "PROPAGATE_NEVER", "NOTEST" ... "USE_NIBOUND"; "UNKNOWN!!!" otherwise.
    static const char* GetPropagationModeLabel(uint32_t mode);
    static const char* GetCollisionModeLabel(uint32_t mode);

    // --- modes and velocities ---
    uint32_t GetPropagationMode() const { return m_ePropagationMode; }
    void SetPropagationMode(uint32_t mode) { m_ePropagationMode = mode; }
    uint32_t GetCollisionMode() const { return m_eCollisionMode; }
    void SetCollisionMode(uint32_t mode) { m_eCollisionMode = mode; } // marks nothing (see SetSceneGraphObject)
    const NiPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    void SetLocalVelocity(const NiPoint3& velocity) { m_kLocalVelocity = velocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const NiPoint3& velocity) { m_kWorldVelocity = velocity; }

    // --- volumes ---
    NiBoundingVolume* GetModelSpaceABV() const { return m_pkModelABV; }
    NiBoundingVolume* GetWorldSpaceABV() const { return m_pkWorldABV; }
    // Deletes the old model and world volumes and takes ownership of `volume` (null for none). The
    // world volume becomes a volume of the same kind, placed at once when there is a scene object.
    void SetModelSpaceABV(NiBoundingVolume* volume);

    // --- world vertices and the oriented-box tree (geometry scene objects only) ---
    // Allocates the world vertex array once, sized by the geometry data's vertex count (nothing for
    // no vertices), and marks it stale.
    void CreateWorldVertices();
    // When stale: the model vertices carried by the world transform, as many as the data's active
    // vertex count but never more than the array holds (the data may have been replaced since).
    void UpdateWorldVertices();
    // Builds the tree once, over the triangles of a triangle list or strips (triangles with a
    // repeated corner dropped), making the world vertices current first. Nothing for other objects
    // or a mesh without triangles.
    void CreateOBB(int binSize);
    NiBoxTree* GetOBBTree() const { return m_pkOBBTree; }
    NiPoint3* GetWorldVertices() const { return m_pkWorldVertices; }
    uint16_t GetWorldVertexCount() const { return m_usNumVertices; }
    uint16_t GetTriangleCount() const { return m_usNumTriangles; }
    bool GetWorldVerticesNeedUpdate() const { return m_bWorldVerticesNeedUpdate; }

    // --- the tree queries' callback (NiTreeContact.h) ---
    NiCollideCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }
    void SetCollideCallback(NiCollideCallback callback, void* data = nullptr)
    {
        m_pfnCollideCallback = callback;
        m_pvCollideCallbackData = data;
    }

    // Scene object, propagation mode and, when the record says so, the volume read from its stream.
    void InitFromStreamBound(const StreamBoundRecord& record);

    // --- NiCollisionObject operations ---
    // The base, then, for geometry with data under USE_OBB or USE_TRI (the mode at this moment), the
    // data's keep flags gain COLLISION_KEEP_FLAGS.
    void SetSceneGraphObject(NiAVObject* owner) override;
    // The world volume from the model volume and the scene object's world transform; the world
    // vertices become stale. Velocities are left alone.
    void UpdateWorldData() override;
    void RecreateWorldData() override;            // nothing
    void Initialize(void* creationData) override; // InitFromStreamBound of a StreamBoundRecord

    // --- NiObject operations ---
    // A new record with the modes and a copy of the model volume; no velocities, callback or scene
    // object. A copy of a record with a tree gets its own tree (bin size 1) in CloneFixup, once it is
    // attached to the copied geometry.
    NiObject* CreateClone(NiCloneContext& context) override;
    void CloneFixup(NiCloneContext& context) override;
    // Propagation and collision mode (older files' mode numbers translated), then the volume.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // Same scene-object presence, modes, and volumes both absent or equal.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiCollisionData* copy, NiCloneContext& context);

private:
    // The class's own debug lines: the modes with their labels, the model volume, the velocities.
    void AddViewerStrings(NiDebugStringList& strings) const;

    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    uint32_t m_ePropagationMode = PROPAGATE_ALWAYS;
    uint32_t m_eCollisionMode = NOTEST;
    NiBoundingVolume* m_pkModelABV = nullptr; // owned
    NiBoundingVolume* m_pkWorldABV = nullptr; // owned; same kind as the model volume
    NiBoxTree* m_pkOBBTree = nullptr;         // owned; its leaves point into m_pkWorldVertices
    NiCollideCallback m_pfnCollideCallback = nullptr;
    void* m_pvCollideCallbackData = nullptr;
    NiPoint3* m_pkWorldVertices = nullptr; // NiNewArray of m_usNumVertices points
    bool m_bWorldVerticesNeedUpdate = false;
    uint16_t m_usNumVertices = 0;
    uint16_t m_usNumTriangles = 0;
};

using NiCollisionDataPtr = NiPointer<NiCollisionData>;

#pragma once
// A binary tree of oriented boxes over the triangles of one mesh: every node bounds a group of the
// triangles with a box fitted to them, every leaf (NiBoxTreeLeaf) exactly one triangle. Two meshes
// are tested against each other, or a ray against a mesh, by descending only into box pairs that
// overlap.
//
// Ownership: a tree belongs to one collision data record (NiCollisionData), which builds it with
// CreateOBB and deletes it with itself. The leaves point into that record's world vertex array, which
// must outlive the tree and keep its place.
//
// Motion: each tree brings the motion of its mesh to the pair queries: an interval length, a
// constant velocity over it, and the revision of the mesh's world transform. All three are 0 after
// construction (every pair query is then a static overlap test) and only the owner changes them.
// Node boxes follow the mesh's world transform lazily: a query that reaches a node whose revision
// differs from the one it was given recomputes that node's world box.
//
// TRAP: queries write node world boxes; one tree must not be queried from two threads at once.

#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiAVObject;
class NiBoxTreeNode;
class NiPicker;

class NiBoxTree : public NiMemObject
{
public:
    // Builds the tree over `triangleCount` triangles (index triples into both vertex arrays). Null
    // when there is no triangle, an index is not below `vertexCount` (the length of both arrays), an
    // array is missing, or the build's scratch memory cannot be had. A bin size below 1 counts as 1:
    // a node whose range spans fewer than bin size + 1 triangles is not split.
    static NiBoxTree* Create(uint16_t triangleCount, const uint16_t* triangles, uint16_t vertexCount,
                             const NiPoint3* modelVertices, NiPoint3* worldVertices, int binSize);

    NiBoxTree(const NiBoxTree&) = delete;
    NiBoxTree& operator=(const NiBoxTree&) = delete;

    // --- the virtual operations, in their fixed order ---
    virtual ~NiBoxTree(); // deletes the root, which deletes its subtree
    // Whether the two meshes touch during the interval, down to the depths (negative: no limit, 0:
    // stop descending) and never comparing triangles. False for the tree itself.
    virtual bool TestCollision(NiBoxTree* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB);
    // Reports every contact found, depth first (this tree's nodes before the other's), to the
    // callbacks of objectA and objectB (NiTreeContact.h); triangle pairs are compared only with both
    // depths negative. `found` is set at the first contact and never cleared. Returns the code that
    // ended the search (1 or 2), or 0; 0 at once for the tree itself.
    virtual int FindCollisions(NiBoxTree* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                               NiAVObject* geometryB, int depthA, int depthB, bool& found);
    // Adds a record to the picker for every leaf triangle the ray (origin + t direction, t >= 0)
    // hits, with its distance, point and, when the picker wants normals, unit normal; sets `hit` on
    // a hit (never clears it). The caller supplies the revision. Always 0.
    virtual int PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit,
                        NiAVObject* geometry, uint32_t revision);

    NiBoxTreeNode* GetRoot() const { return m_pkRoot; } // a leaf for a single triangle

    // --- motion, set by the owner ---
    float GetTimeInterval() const { return m_fTimeInterval; }
    void SetTimeInterval(float interval) { m_fTimeInterval = interval; }
    const NiPoint3& GetVelocity() const { return m_kVelocity; }
    void SetVelocity(const NiPoint3& velocity) { m_kVelocity = velocity; }
    uint32_t GetRevision() const { return m_uiRevision; }
    void SetRevision(uint32_t revision) { m_uiRevision = revision; }

private:
    NiBoxTree() = default;

    NiBoxTreeNode* m_pkRoot = nullptr;
    float m_fTimeInterval = 0.0f;
    NiPoint3 m_kVelocity;
    uint32_t m_uiRevision = 0;
};

#pragma once
// A node of an oriented-box tree (NiBoxTree): a box fitted to a range of the mesh's triangles and
// two children, or none for a node that was not split (a bin node, possible only with a bin size
// above 1). Leaves (NiBoxTreeLeaf) bound one triangle each.
//
// Every node holds its box twice: the model box, fixed by the build, and the world box, the model box
// carried by the mesh's world transform. The world box is recomputed only when a query reaches the
// node with a transform revision other than the one it was last computed for (UpdateWorldBoxFor);
// nodes a query does not reach keep their old world boxes.
//
// Files: NiBoxTreeNode.cpp (build, world box), NiBoxTreeNode_box.cpp (the box operations),
// NiBoxTreeNode_query.cpp (pair and ray queries, contact reports).

#include "engine/collision/NiBoxBV.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiAVObject;
class NiBoxTree;
class NiPicker;
class NiTransform;
struct NiTreeContact;

class NiBoxTreeNode : public NiMemObject
{
public:
    // What a build reads: the mesh (index triples into both vertex arrays) and, per triangle, its
    // model-space area and centroid.
    struct BuildInput
    {
        NiBoxTree* tree;
        const uint16_t* triangles;
        const NiPoint3* modelVertices;
        NiPoint3* worldVertices; // the leaves keep pointers into it
        const float* areas;
        const NiPoint3* centroids;
        int binSize; // at least 1
    };

    // An inner node over the triangles index[first..last] (first < last), split while a range spans
    // bin size + 1 triangles or more. Parts of one triangle become leaves. The back parts are built
    // iteratively, the front parts recursively; `index` and `scratch` (both as long as the mesh's
    // triangle count) exchange roles at each level and both are overwritten.
    NiBoxTreeNode(const BuildInput& input, int first, int last, uint16_t* index, uint16_t* scratch);
    NiBoxTreeNode(const NiBoxTreeNode&) = delete;
    NiBoxTreeNode& operator=(const NiBoxTreeNode&) = delete;

    // --- the virtual operations, in their fixed order ---
    virtual ~NiBoxTreeNode(); // deletes the first child and, when there is one, the second
    virtual bool IsLeaf() const { return false; }
    // A (this) against B (other) with the two meshes' geometry, depths and revisions (see
    // NiBoxTree::TestCollision). False when B is missing or the boxes do not overlap.
    virtual bool TestPair(NiBoxTreeNode* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB,
                          uint32_t revisionA, uint32_t revisionB);
    // The find form (see NiBoxTree::FindCollisions): the code that ended the search, or 0.
    virtual int FindPair(NiBoxTreeNode* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                         NiAVObject* geometryB, int depthA, int depthB, uint32_t revisionA, uint32_t revisionB,
                         bool& found);
    // An inner node passes the ray to its children when it hits the box; always 0.
    virtual int PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit,
                        NiAVObject* geometry, uint32_t revision);

    // A triangle's centroid as the build takes it: the sum of the corners times the single-precision
    // third (0.33333334).
    static NiPoint3 Centroid(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2)
    {
        return (p0 + p1 + p2) * 0.33333334f;
    }

    bool HasChild() const { return m_apkChild[0] || m_apkChild[1]; }
    NiBoxTreeNode* GetChild(int i) const { return m_apkChild[i]; } // i is 0 or 1
    NiBoxTree* GetTree() const { return m_pkTree; }
    const NiBoxBV& GetModelBox() const { return m_kModelBox; }
    const NiBoxBV& GetWorldBox() const { return m_kWorldBox; }
    uint32_t GetRevision() const { return m_uiRevision; } // of the last world-box update; 0 after the build

    // --- world box ---
    // centre = t + s R centre, axes = R axes (not scaled), extents = s extents.
    void UpdateWorldBox(const NiTransform& transform);
    // Recomputes the world box with the geometry's world transform when `revision` differs from the
    // node's, and stores the revision. A null geometry leaves the box as it is.
    void UpdateWorldBoxFor(NiAVObject* geometry, uint32_t revision);

    // --- box operations, on the world boxes (NiBoxTreeNode_box.cpp) ---
    // Whether the boxes touch during the interval of this node's tree, each moving with its own
    // tree's velocity (BoxBoxOverlap).
    bool BoxesOverlap(NiBoxTreeNode& other);
    // The moment and place the boxes start to touch, over the fifteen box axes only (unlike
    // BoxBoxFirstContact: no motion axes, no tolerance on the entry time, the point not moved onto
    // the boxes). Boxes touching at the start give time 0 and the midpoint of the two centres. False
    // when an axis separates them over the whole interval.
    bool FindBoxContact(const NiBoxTreeNode& other, float& time, NiPoint3& point) const;
    // The unit normal at a point: a box flat along an axis (normalised extent at most 0.0001, first
    // such axis) answers that axis unsigned, whatever side the point is on; otherwise the gradient of
    // the box's inscribed ellipsoid. May be the zero vector.
    NiPoint3 BoxNormalAt(const NiPoint3& point) const;
    // Slab test of the ray origin + t direction, t >= 0, against the world box (extents taken as
    // absolute values); a direction within 1e-7 of a face plane misses when the origin lies outside
    // that slab.
    bool RayHitsBox(const NiPoint3& origin, const NiPoint3& direction) const;

protected:
    explicit NiBoxTreeNode(NiBoxTree* tree); // no box yet, no children

    // Both boxes brought up to date for their geometry and revision, then BoxesOverlap.
    bool EnterPair(NiBoxTreeNode& other, NiAVObject* geometryA, NiAVObject* geometryB, uint32_t revisionA,
                   uint32_t revisionB);
    // A box-level contact of this node and `other` handed to the callbacks: at time 0 at the
    // midpoint of the centres when both trees stand still, else where FindBoxContact puts it (0
    // without a contact, `found` untouched).
    int ReportBoxContact(const NiBoxTreeNode& other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                         NiAVObject* geometryB, bool& found) const;
    // Side A's callback, then side B's with the objects and normals exchanged (B runs even when A
    // answered 2). 2 when either answered 2, else 1 when either answered non-zero, else 0.
    static int DispatchContact(NiTreeContact& contact);

    // Depth of the next level: one less, a negative depth (no limit) staying negative.
    static int Deeper(int depth) { return depth < 0 ? depth : depth - 1; }

    // The spread of points along three axes, measured from an origin; both ends start at 0, so the
    // origin always lies in the box.
    struct Spread
    {
        float low[3] = {0.0f, 0.0f, 0.0f};
        float high[3] = {0.0f, 0.0f, 0.0f};
        void Add(const NiPoint3& offset, const NiPoint3 (&axes)[3]);
    };
    // The model box over the spread (extents its half-lengths, the centre moved from the origin to
    // its middle), the world box equal to it (the identity).
    void SetBox(const NiPoint3& origin, const NiPoint3 (&axes)[3], const Spread& spread);

    NiBoxBV m_kModelBox;
    NiBoxBV m_kWorldBox;
    NiBoxTree* m_pkTree;
    NiBoxTreeNode* m_apkChild[2] = {nullptr, nullptr};
    uint32_t m_uiRevision = 0;

private:
    // Fits this node's model box (and the world box, for the identity) to index[first..last].
    void FitBox(const BuildInput& input, const uint16_t* index, int first, int last);
    // Splits source[first..last] into destination: a non-empty front part [first, frontEnd] and a
    // non-empty back part [backStart, last] (the back part in reverse order of visit).
    void Partition(const BuildInput& input, int first, int last, const uint16_t* source, uint16_t* destination,
                   int& frontEnd, int& backStart) const;
    static void Build(NiBoxTreeNode* node, const BuildInput& input, int first, int last, uint16_t* index,
                      uint16_t* scratch);
};

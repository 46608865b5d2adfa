// NiBoxTree: the build's top level and the tree-level queries.
#include "engine/collision/NiBoxTree.h"

#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/collision/NiBoxTreeNode.h"

#include <cstddef>

namespace {

// The build's four scratch arrays, from the engine allocator, freed when the build ends.
class BuildScratch
{
public:
    // The arrays are raw, uninitialised memory of one element per triangle; Create fills the
    // areas, centroids and index before the build reads them. A failed allocation shows up only
    // through IsComplete.
    explicit BuildScratch(uint16_t count)
        : m_pfAreas(static_cast<float*>(NiMemAlloc(sizeof(float) * count))),
          m_pkCentroids(static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * count))),
          m_pusIndex(static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * count))),
          m_pusScratch(static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * count)))
    {
    }
    ~BuildScratch()
    {
        NiMemFree(m_pfAreas);
        NiMemFree(m_pkCentroids);
        NiMemFree(m_pusIndex);
        NiMemFree(m_pusScratch);
    }
    // The destructor frees all four arrays, so a copy would free them a second time.
    BuildScratch(const BuildScratch&) = delete;
    BuildScratch& operator=(const BuildScratch&) = delete;

    bool IsComplete() const { return m_pfAreas && m_pkCentroids && m_pusIndex && m_pusScratch; }

    float* m_pfAreas;
    NiPoint3* m_pkCentroids;
    uint16_t* m_pusIndex;
    uint16_t* m_pusScratch;
};

} // namespace

// Builds the tree in one call, or returns null for missing input, an index out of range or a
// failed scratch allocation. The world vertices must outlive the tree, since its leaves point into
// them.
NiBoxTree* NiBoxTree::Create(uint16_t triangleCount, const uint16_t* triangles, uint16_t vertexCount,
                             const NiPoint3* modelVertices, NiPoint3* worldVertices, int binSize)
{
    if (triangleCount == 0 || !triangles || !modelVertices || !worldVertices) {
        return nullptr;
    }
    // The leaves keep pointers into the world vertices: an index past them would point outside.
    for (size_t i = 0; i < 3u * triangleCount; ++i) {
        if (triangles[i] >= vertexCount) {
            return nullptr;
        }
    }

    // A single triangle needs no splitting, so the root is itself a leaf and no scratch memory is
    // taken.
    if (triangleCount < 2) {
        auto* tree = new NiBoxTree();
        tree->m_pkRoot = new NiBoxTreeLeaf(tree, triangles, modelVertices, worldVertices, 0);
        return tree;
    }

    BuildScratch scratch(triangleCount);
    // Checked before the tree is allocated, so this return has only the scratch arrays to release,
    // which their destructor does.
    if (!scratch.IsComplete()) {
        return nullptr;
    }
    for (uint16_t i = 0; i < triangleCount; ++i) {
        const NiPoint3& p0 = modelVertices[triangles[3 * i]];
        const NiPoint3& p1 = modelVertices[triangles[3 * i + 1]];
        const NiPoint3& p2 = modelVertices[triangles[3 * i + 2]];
        // Half the length of the cross product of two edges is the area: a right triangle with
        // legs 3 and 4 gives 0.5 * 12 = 6.
        scratch.m_pfAreas[i] = 0.5f * (p2 - p0).Cross(p1 - p0).Length();
        scratch.m_pkCentroids[i] = NiBoxTreeNode::Centroid(p0, p1, p2);
        // The index starts in the triangles' own order.
        scratch.m_pusIndex[i] = i;
    }

    auto* tree = new NiBoxTree();
    const NiBoxTreeNode::BuildInput input = {
        tree,
        triangles,
        modelVertices,
        worldVertices,
        scratch.m_pfAreas,
        scratch.m_pkCentroids,
        binSize < 1 ? 1 : binSize,
    };
    // The range includes both ends, so five triangles give 0 to 4. The scratch arrays are freed
    // when this function returns, so nodes must not hold on to them.
    tree->m_pkRoot = new NiBoxTreeNode(input, 0, triangleCount - 1, scratch.m_pusIndex, scratch.m_pusScratch);
    return tree;
}

NiBoxTree::~NiBoxTree()
{
    delete m_pkRoot;
}

bool NiBoxTree::TestCollision(NiBoxTree* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB)
{
    // A tree is not tested against itself.
    if (!other || other == this) {
        return false;
    }
    // Each tree hands over its own revision along with its root. The root is used without a check
    // because Create sets it in every tree it returns.
    return m_pkRoot->TestPair(other->m_pkRoot, geometryA, geometryB, depthA, depthB, m_uiRevision, other->m_uiRevision);
}

int NiBoxTree::FindCollisions(NiBoxTree* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                              NiAVObject* geometryB, int depthA, int depthB, bool& found)
{
    if (!other || other == this) {
        // found is left as the caller set it, so it must be initialised before the call.
        return 0;
    }
    return m_pkRoot->FindPair(other->m_pkRoot, objectA, objectB, geometryA, geometryB, depthA, depthB, m_uiRevision,
                              other->m_uiRevision, found);
}

int NiBoxTree::PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit,
                       NiAVObject* geometry, uint32_t revision)
{
    // The revision comes from the caller here, not from m_uiRevision as in the pair queries.
    return m_pkRoot->PickRay(origin, direction, picker, hit, geometry, revision);
}

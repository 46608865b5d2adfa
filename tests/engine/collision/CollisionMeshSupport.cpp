/*
 * Builds engine meshes from plain arrays for the collision tests. The arrays are copied into
 * engine memory, handed to a shape or strips object, and the object is placed and updated so that
 * its world transform is current. For tree tests the shape also gets collision data, from which an
 * oriented-box tree is built. The remaining helpers gather a tree's leaves and trace a leaf back
 * to the triangle it came from.
 */
#include "CollisionMeshSupport.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace test {

namespace {

// An engine-allocated copy, as the data classes take their arrays; null for none.
template <class T> T* EngineCopy(const std::vector<T>& values)
{
    if (values.empty()) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    // Copies raw bytes without running constructors, so T must be a plain value type such as a
    // point, a colour or an index.
    std::memcpy(static_cast<void*>(copy), values.data(), sizeof(T) * values.size());
    return copy;
}

template <class Geometry> void Place(Geometry* geometry, const NiTransform& world)
{
    geometry->SetLocalTransform(world);
    // Setting the local transform is not enough: Update carries it into the world transform the
    // queries use.
    geometry->Update(0.0f);
}

} // namespace

NiTriShapePtr MakeShape(const MeshArrays& arrays, const NiTransform& world)
{
    NiTriShapePtr shape = new NiTriShape(
        static_cast<uint16_t>(arrays.vertices.size()), EngineCopy(arrays.vertices), EngineCopy(arrays.normals),
        EngineCopy(arrays.colors), EngineCopy(arrays.textures), arrays.textures.empty() ? 0 : 1, 0,
        static_cast<uint16_t>(arrays.triangles.size() / 3), EngineCopy(arrays.triangles));
    Place(shape.Get(), world);
    return shape;
}

NiTriStripsPtr MakeStrips(const MeshArrays& arrays, const NiTransform& world)
{
    uint16_t triangles = 0;
    for (uint16_t length : arrays.stripLengths) {
        // A strip of n indices makes n - 2 triangles, so lengths 5 and 4 give 3 + 2 = 5. Each
        // strip needs at least 2 indices, or the total comes out wrong.
        triangles = static_cast<uint16_t>(triangles + (length - 2));
    }
    auto* data = new NiTriStripsData(static_cast<uint16_t>(arrays.vertices.size()), EngineCopy(arrays.vertices),
                                     EngineCopy(arrays.normals), EngineCopy(arrays.colors), EngineCopy(arrays.textures),
                                     arrays.textures.empty() ? 0 : 1, 0, triangles,
                                     static_cast<uint16_t>(arrays.stripLengths.size()), EngineCopy(arrays.stripLengths),
                                     EngineCopy(arrays.triangles));
    NiTriStripsPtr strips = new NiTriStrips(data);
    Place(strips.Get(), world);
    return strips;
}

MeshArrays Triangles(const std::vector<NiPoint3>& corners)
{
    MeshArrays arrays;
    arrays.vertices = corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        arrays.triangles.push_back(static_cast<uint16_t>(i));
    }
    return arrays;
}

NiTransform Placed(const NiPoint3& offset, float scale)
{
    NiTransform transform;
    transform.m_Translate = offset;
    transform.m_fScale = scale;
    return transform;
}

TreeMesh MakeTreeMesh(const MeshArrays& arrays, const NiTransform& world, int binSize)
{
    TreeMesh mesh;
    mesh.shape = MakeShape(arrays, world);
    mesh.data = new NiCollisionData();
    mesh.data->SetCollisionMode(NiCollisionData::USE_TRI);
    // The data must be attached before CreateOBB, since the tree is built from the shape's
    // geometry.
    mesh.shape->SetCollisionObject(mesh.data);
    mesh.data->CreateOBB(binSize);
    if (mesh.Tree()) {
        // A revision the nodes have not seen: the first query places their boxes by the shape.
        mesh.Tree()->SetRevision(1);
    }
    return mesh;
}

int LeafTriangle(const NiBoxTreeLeaf& leaf, const NiPoint3* worldVertices)
{
    // A leaf points into the world vertex array, so the pointer difference is a vertex index:
    // vertex 6 belongs to triangle 6 / 3 = 2.
    return static_cast<int>(leaf.GetVertices()[0] - worldVertices) / 3;
}

void CollectLeaves(const NiBoxTreeNode* node, std::vector<const NiBoxTreeLeaf*>& leaves)
{
    // A missing child or an empty tree adds nothing.
    if (!node) {
        return;
    }
    if (node->IsLeaf()) {
        leaves.push_back(static_cast<const NiBoxTreeLeaf*>(node));
        return;
    }
    CollectLeaves(node->GetChild(0), leaves);
    CollectLeaves(node->GetChild(1), leaves);
}

} // namespace test

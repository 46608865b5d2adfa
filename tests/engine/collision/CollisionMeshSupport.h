#pragma once
// Meshes for the tests of collision data, oriented-box trees and picking, built in code: triangle
// lists and strips with optional normals, colours and texture coordinates, placed by a transform and
// updated, optionally with collision data and its tree.

#include "engine/collision/NiCollisionData.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <cstdint>
#include <vector>

class NiBoxTree;
class NiBoxTreeLeaf;
class NiBoxTreeNode;

namespace test {

struct MeshArrays
{
    std::vector<NiPoint3> vertices;
    std::vector<uint16_t> triangles;    // index triples (lists) or the strips' indices one after another
    std::vector<uint16_t> stripLengths; // strips only
    std::vector<NiPoint3> normals;
    std::vector<NiColorRGBA> colors;
    std::vector<NiPoint2> textures; // one set
};

// A triangle list (or strips) over the arrays, placed by `world` as a root and updated.
NiTriShapePtr MakeShape(const MeshArrays& arrays, const NiTransform& world = NiTransform::IDENTITY);
NiTriStripsPtr MakeStrips(const MeshArrays& arrays, const NiTransform& world = NiTransform::IDENTITY);

// Triangles given by their corners: one list vertex per corner, triangle i made of vertices 3i..3i+2.
MeshArrays Triangles(const std::vector<NiPoint3>& corners);

// A translation by `offset` (with a uniform scale).
NiTransform Placed(const NiPoint3& offset, float scale = 1.0f);

// A shape with collision data (USE_TRI) whose tree is built with the bin size; the world vertices
// follow the shape's placement, and so do the node boxes from the first query on (tree revision 1).
struct TreeMesh
{
    NiTriShapePtr shape;
    NiCollisionData* data = nullptr; // owned by the shape
    NiBoxTree* Tree() const { return data->GetOBBTree(); }
};
TreeMesh MakeTreeMesh(const MeshArrays& arrays, const NiTransform& world = NiTransform::IDENTITY, int binSize = 1);

// The triangle of a leaf, as its position in the world vertex array's triples (the leaves of
// Triangles() meshes point to vertices 3i..3i+2).
int LeafTriangle(const NiBoxTreeLeaf& leaf, const NiPoint3* worldVertices);
// Every leaf below the node, first children first.
void CollectLeaves(const NiBoxTreeNode* node, std::vector<const NiBoxTreeLeaf*>& leaves);

} // namespace test

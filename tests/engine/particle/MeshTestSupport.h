#pragma once
// Meshes for the mesh emitter and mesh particle tests, built in code: triangle lists, poly-lines,
// a counting mesh that reports its destruction, and a skinned triangle posed by two bones.

#include "engine/main/geometry/NiLines.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiTriShape.h"

#include <cstdint>
#include <vector>

namespace test {

// A triangle list over `positions` (three indices per triangle); every vertex gets `normal` when
// given, and `color` when given.
NiPointer<NiTriShape> MakeTriangles(const std::vector<NiPoint3>& positions, const std::vector<uint16_t>& indices,
                                    const NiPoint3* normal = nullptr, const NiColorRGBA* color = nullptr);
// A poly-line through `positions`, every vertex joined to the next.
NiPointer<NiLines> MakeLine(const std::vector<NiPoint3>& positions);

// A triangle mesh that counts how many of its kind are alive; its copies count too.
class CountingMesh : public NiTriShape {
    NI_DECLARE_RTTI

public:
    explicit CountingMesh(NiTriShapeData* data);
    ~CountingMesh() override;
    NiObject* CreateClone(NiCloneContext& context) override;

    static int s_iAlive;
};
NiPointer<CountingMesh> MakeCountingMesh();

// Three vertices (0,0,0), (1,0,0), (0,1,0) with normal +z: vertex 0 follows bone 0, vertex 1 bone 1,
// vertex 2 both by half. The bones hang under `root` (the root parent); bone 1 is moved up by 2 in z,
// so the posed vertices are (0,0,0), (1,0,2) and (0,1,1).
struct SkinnedTriangle {
    NiPointer<NiNode> root;
    NiPointer<NiTriShape> mesh;
    NiPointer<NiNode> bones[2];
    static const NiPoint3 POSED[3];
};
SkinnedTriangle MakeSkinnedTriangle();

} // namespace test

/*
 * Builds small geometries for the particle tests from plain vectors. Vertex and index values are
 * copied into engine-allocated arrays before a data object receives them, so the caller's vectors
 * may die afterwards. MakeShapeData is the shared step beneath plain triangles, counting meshes
 * and the skinned triangle, which adds two bones with weights and updates the root once.
 */
#include "MeshTestSupport.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <algorithm>
#include <cstring>

namespace test {
namespace {

template <class T>
T* EngineCopy(const std::vector<T>& values)
{
    // At least one element is allocated, so an empty vector still yields a real array. The bytes
    // are copied with memcpy, so T must be trivially copyable.
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * std::max<size_t>(values.size(), 1)));
    if (!values.empty()) {
        std::memcpy(static_cast<void*>(array), values.data(), sizeof(T) * values.size());
    }
    return array;
}

NiTriShapeData* MakeShapeData(const std::vector<NiPoint3>& positions, const std::vector<uint16_t>& indices,
                              const NiPoint3* normal, const NiColorRGBA* color)
{
    // The count is stored in 16 bits, so callers must stay at or below 65535 positions.
    const auto count = static_cast<uint16_t>(positions.size());
    NiPoint3* normals = normal ? EngineCopy(std::vector<NiPoint3>(count, *normal)) : nullptr;
    NiColorRGBA* colors = color ? EngineCopy(std::vector<NiColorRGBA>(count, *color)) : nullptr;
    uint16_t* list = indices.empty() ? nullptr : EngineCopy(indices);
    auto* data = new NiTriShapeData(count, EngineCopy(positions), normals, colors, nullptr, 0, 0,
                                    static_cast<uint16_t>(indices.size() / 3), list);
    NiBound bound;
    bound.ComputeFromData(count, positions.data());
    data->SetBound(bound);
    return data;
}

} // namespace

NiPointer<NiTriShape> MakeTriangles(const std::vector<NiPoint3>& positions, const std::vector<uint16_t>& indices,
                                    const NiPoint3* normal, const NiColorRGBA* color)
{
    return new NiTriShape(MakeShapeData(positions, indices, normal, color));
}

NiPointer<NiLines> MakeLine(const std::vector<NiPoint3>& positions)
{
    // A flag of 1 joins a vertex to the next one, so the last gets 0: three points give 1, 1, 0
    // and two segments. The list must not be empty, because back() needs an element.
    std::vector<uint8_t> flags(positions.size(), 1);
    flags.back() = 0;
    return new NiLines(new NiLinesData(static_cast<uint16_t>(positions.size()), EngineCopy(positions), nullptr,
                                       nullptr, nullptr, 0, 0, EngineCopy(flags)));
}

NI_IMPLEMENT_RTTI(CountingMesh, NiTriShape);

int CountingMesh::s_iAlive = 0;

CountingMesh::CountingMesh(NiTriShapeData* data) : NiTriShape(data)
{
    ++s_iAlive;
}

CountingMesh::~CountingMesh()
{
    --s_iAlive;
}

NiObject* CountingMesh::CreateClone(NiCloneContext& context)
{
    // Going through the constructor raises s_iAlive for the copy, which balances the decrement in
    // its destructor.
    auto* copy = new CountingMesh(nullptr);
    CopyMembers(copy, context);
    return copy;
}

NiPointer<CountingMesh> MakeCountingMesh()
{
    return new CountingMesh(MakeShapeData({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}, {0, 1, 2},
                                          nullptr, nullptr));
}

const NiPoint3 SkinnedTriangle::POSED[3] = {NiPoint3(0, 0, 0), NiPoint3(1, 0, 2), NiPoint3(0, 1, 1)};

SkinnedTriangle MakeSkinnedTriangle()
{
    SkinnedTriangle skinned;
    skinned.root = new NiNode();
    for (int i = 0; i < 2; ++i) {
        skinned.bones[i] = new NiNode();
        skinned.root->AttachChild(skinned.bones[i]);
    }
    skinned.bones[1]->SetTranslate(NiPoint3(0.0f, 0.0f, 2.0f));
    const NiPoint3 up(0.0f, 0.0f, 1.0f);
    skinned.mesh = MakeTriangles({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}, {0, 1, 2}, &up);
    skinned.root->AttachChild(skinned.mesh);

    NiSkinDataPtr skinData = new NiSkinData(2, NiTransform());
    // Entries are vertex index and weight. Vertex 2 appears under both bones with 0.5, so its
    // weights add up to 1 and its posed height is 0.5 * 0 + 0.5 * 2 = 1, as in POSED.
    const NiSkinData::BoneVertData first[] = {{0, 1.0f}, {2, 0.5f}};
    const NiSkinData::BoneVertData second[] = {{1, 1.0f}, {2, 0.5f}};
    skinData->SetBoneVertData(0, 2, first);
    skinData->SetBoneVertData(1, 2, second);
    NiAVObject* bones[] = {skinned.bones[0], skinned.bones[1]};
    skinned.mesh->SetSkinInstance(new NiSkinInstance(skinData, skinned.root, bones));
    skinned.root->Update(0.0f);
    return skinned;
}

} // namespace test

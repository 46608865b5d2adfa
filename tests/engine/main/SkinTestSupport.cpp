/*
 * Builds small meshes and skin data from plain vectors and registers the skin classes for loading.
 * The mesh helper gives the engine object newly allocated arrays, so the caller's vectors stay
 * independent of it.
 */
#include "SkinTestSupport.h"

#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

namespace test {

void RegisterSkinClasses()
{
    NifStream::RegisterStreamableClass("NiSkinData", NiSkinData::CreateObject);
    NifStream::RegisterStreamableClass("NiSkinInstance", NiSkinInstance::CreateObject);
    NifStream::RegisterStreamableClass("NiSkinPartition", NiSkinPartition::CreateObject);
}

namespace {

// An empty vector becomes a null pointer, which is how the mesh is told that it has no normals.
// The elements are assigned into raw memory, so T should be a plain value type.
template <class T> T* CopyToEngine(const std::vector<T>& values)
{
    if (values.empty()) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

} // namespace

NiPointer<NiTriShapeData> MakeTriangleData(const std::vector<NiPoint3>& positions,
                                           const std::vector<std::array<uint16_t, 3>>& triangles,
                                           const std::vector<NiPoint3>& normals, uint16_t nbtMethod)
{
    // Triangles are flattened into one index list: {0,1,2} and {2,1,3} become 0,1,2,2,1,3.
    std::vector<uint16_t> list;
    for (const auto& triangle : triangles) {
        list.insert(list.end(), triangle.begin(), triangle.end());
    }
    return NiPointer<NiTriShapeData>(new NiTriShapeData(
        static_cast<uint16_t>(positions.size()), CopyToEngine(positions), CopyToEngine(normals), nullptr, nullptr, 0,
        nbtMethod, static_cast<uint16_t>(triangles.size()), CopyToEngine(list)));
}

// Bone b takes the list bones[b]. Vertex numbers and list lengths are 16-bit.
NiPointer<NiSkinData> MakeSkinData(const std::vector<BoneWeights>& bones, const NiTransform& rootParentToSkin)
{
    NiPointer<NiSkinData> skin(new NiSkinData(static_cast<uint32_t>(bones.size()), rootParentToSkin));
    for (uint32_t b = 0; b < bones.size(); ++b) {
        std::vector<NiSkinData::BoneVertData> entries;
        for (const auto& [vertex, weight] : bones[b]) {
            entries.push_back({vertex, weight});
        }
        skin->SetBoneVertData(b, static_cast<uint16_t>(entries.size()), entries.data());
    }
    return skin;
}

} // namespace test

#pragma once
// Skinning test helpers: the registry entries of the three skin classes (until the core library
// registers them) and triangle meshes made from plain arrays.

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace test {

void RegisterSkinClasses();

// A triangle list over the positions (copied); normals, when given, are the whole normal array
// (3 x positions with `nbtMethod`).
NiPointer<NiTriShapeData> MakeTriangleData(const std::vector<NiPoint3>& positions,
                                           const std::vector<std::array<uint16_t, 3>>& triangles,
                                           const std::vector<NiPoint3>& normals = {}, uint16_t nbtMethod = 0);

// One bone's (vertex, weight) list.
using BoneWeights = std::vector<std::pair<uint16_t, float>>;

// Skin data with identity transforms and one list per bone.
NiPointer<NiSkinData> MakeSkinData(const std::vector<BoneWeights>& bones,
                                   const NiTransform& rootParentToSkin = NiTransform());

} // namespace test

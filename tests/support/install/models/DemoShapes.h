#pragma once
// The plain shapes of the demo world's models: textured boxes, named nodes, and a box skinned to one
// bone. Everything is made of engine objects for the engine's NIF writer.

#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiPointer.h"

#include <cstdint>

class NiNode;
class NiTriShape;

namespace demo {

// A node of the name at the position (relative to its parent).
NiNode* NamedNode(const char* name, const NiPoint3& position = NiPoint3(0.0f, 0.0f, 0.0f));
// A box from `low` to `high`, texture coordinates over each face, a checkered texture of the colour
// (0xRRGGBB) kept inside the model, and a material of the colour.
NiTriShape* TexturedBox(const char* name, const NiPoint3& low, const NiPoint3& high, uint32_t colour);
// The box skinned to `bone` below `root` (its vertices in the bone's space).
NiTriShape* SkinnedBox(const char* name, NiNode* root, NiNode* bone, const NiPoint3& low, const NiPoint3& high,
                       uint32_t colour);

} // namespace demo

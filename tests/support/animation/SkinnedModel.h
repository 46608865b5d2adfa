#pragma once
// A skinned test model with a three-level bone LOD controller, for the tests of the animation
// library and of the layers that load actors.
//
// "Scene Root" holds the chain "Bip01" -> "Spine" -> "Head" and two skinned meshes, "BodyHigh" and
// "BodyLow". The controller on the root has three levels: bone groups {Head}, {Spine}, {Bip01};
// skin groups {(BodyHigh, high)}, {(BodyLow, low1)}, {(BodyLow, low2)}; both meshes managed.

#include "engine/animation/controllers/NiBoneLODController.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShape.h"

namespace test {

struct SkinnedModel {
    NiPointer<NiNode> root;
    NiNode* bip = nullptr;
    NiNode* spine = nullptr;
    NiNode* head = nullptr;
    NiTriShape* bodyHigh = nullptr;
    NiTriShape* bodyLow = nullptr;
    NiBoneLODController* lod = nullptr;

    // Finds the named parts (and the first bone LOD controller of the root) under `root`.
    static SkinnedModel Wrap(NiNode* root);
};

// The controller is stored at level `level` (-1: none selected, and nothing applied yet).
SkinnedModel BuildSkinnedModel(int32_t level = -1);

// A one-triangle shape named `name` with corners (0, 0, 0), (1, 0, 0), (0, 1, 0).
NiTriShape* NamedTriangle(const char* name);

// A one-bone skin instance over `bone` with `root` as root parent.
NiSkinInstance* MakeSkinInstance(NiNode* root, NiNode* bone);

} // namespace test

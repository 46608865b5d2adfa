#pragma once
// An animated test model and KF clips for the tests of the animation library and of the layers that
// play animations (KFM actors, character objects): a small scene graph, sequences built in memory
// from a plain description, and NIF/KF files written by the engine's own stream writer.
//
// The model: "Scene Root" with children "Bip01" (whose child is "Arm") and "Body"; "Body" carries a
// material property (alpha 1) animated by an alpha controller with a constant interpolator.

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiPoint3.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct AnimatedModel {
    NiPointer<NiNode> root;
    NiNode* bip = nullptr;   // "Bip01"
    NiNode* arm = nullptr;   // "Arm", below "Bip01"
    NiNode* body = nullptr;  // "Body"
    NiMaterialProperty* material = nullptr;  // on "Body"

    // Finds the named parts under `root` (a loaded or cloned model).
    static AnimatedModel Wrap(NiNode* root);
};

AnimatedModel BuildAnimatedModel();

// One animated slot of a clip: a node moving linearly from `from` at the clip's begin to `to` at its
// end, or (alpha) the material alpha of "Body" going from from.x to to.x.
struct ClipTrack {
    ClipTrack(std::string objectName, const NiPoint3& start, const NiPoint3& finish, bool fadesAlpha = false,
              std::string type = {})
        : object(std::move(objectName)), from(start), to(finish), alpha(fadesAlpha), controllerType(std::move(type))
    {
    }

    std::string object;
    NiPoint3 from;
    NiPoint3 to;
    bool alpha = false;
    std::string controllerType;  // empty: the kind's own ("NiTransformController" / "NiAlphaController")
};

struct ClipSpec {
    explicit ClipSpec(std::string clipName = {}) : name(std::move(clipName)) {}

    std::string name;
    float begin = 0.0f;
    float end = 1.0f;
    uint32_t cycle = NiControllerSequence::CLAMP;
    std::vector<ClipTrack> tracks;
    std::vector<std::pair<float, std::string>> textKeys;
};

// A sequence of the clip: one entry per track with its own interpolator and target ID, no
// controllers, grow-by 1.
NiPointer<NiControllerSequence> BuildClip(const ClipSpec& spec);

// NIF files written by the engine's stream writer; false when the write failed.
bool WriteNifFile(const std::string& path, std::initializer_list<NiObject*> tops);

} // namespace test

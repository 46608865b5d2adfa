#pragma once
// Camera animation files for the tests of the world engine's attach camera: a "Scene Root" holding a
// node (named "Camera01" unless told otherwise) whose first child is a camera moved in a straight line
// by a transform controller, saved with the engine's stream writer.

#include "engine/main/math/NiMat3.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiPoint3.h"

#include <string>

namespace test {

struct CameraFileSpec {
    float duration = 1.0f;          // the controller's key times run from 0 to this
    NiPoint3 from{0.0f, 0.0f, 0.0f};  // the camera's local translation at 0
    NiPoint3 to{0.0f, 0.0f, 0.0f};    // and at the duration
    NiMat3 rotation = NiMat3::IDENTITY;  // the camera's fixed local rotation
    std::string nodeName = "Camera01";
    bool withCamera = true;         // false: the node holds a plain node instead
};

NiPointer<NiNode> BuildCameraScene(const CameraFileSpec& spec);
// False when the write failed.
bool WriteCameraFile(const std::string& path, const CameraFileSpec& spec);

}  // namespace test

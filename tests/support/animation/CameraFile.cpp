/*
 * Builds a scene in which a camera, or a plain node in its place, slides between two points, and
 * saves it on request. The moving object is placed first, then driven by keys, interpolator and
 * controller. Saving runs the same builder, so file and in-memory scene match.
 */
#include "support/animation/CameraFile.h"

#include "support/animation/AnimatedModel.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/scene/NiCamera.h"

namespace test {

NiPointer<NiNode> BuildCameraScene(const CameraFileSpec& spec)
{
    NiPointer<NiNode> root = new NiNode();
    root->SetName(NiSharedString("Scene Root"));
    auto* holder = new NiNode();
    holder->SetName(NiSharedString(spec.nodeName.c_str()));
    root->AttachChild(holder);

    NiAVObject* moving = nullptr;
    if (spec.withCamera)
        moving = new NiCamera();
    else
        moving = new NiNode();
    moving->SetRotate(spec.rotation);
    moving->SetTranslate(spec.from);
    holder->AttachChild(moving);

    // Two linear keys give constant speed: from (0, 0, 0) to (10, 0, 0) over 2 seconds, the object
    // is at (5, 0, 0) after 1.
    AnimKey* keys = AnimKeyOps::CreateKeys(PositionKey::CONTENT, AnimKeyType::Linear, 2);
    auto* typed = static_cast<PositionKey*>(keys);
    typed[0].m_fTime = 0.0f;
    typed[0].SetValue(spec.from);
    typed[1].m_fTime = spec.duration;
    typed[1].SetValue(spec.to);
    auto* data = new NiTransformData();
    data->ReplacePositionKeys(keys, 2, AnimKeyType::Linear);
    auto* controller = new NiTransformController();
    controller->PutInterpolator(new NiTransformInterpolator(data), 0);
    controller->RefreshKeyTimeBounds();
    controller->SetTarget(moving);
    root->Update(0.0f);
    return root;
}

bool WriteCameraFile(const std::string& path, const CameraFileSpec& spec)
{
    // The smart pointer keeps the scene alive until the write has finished.
    NiPointer<NiNode> root = BuildCameraScene(spec);
    return WriteNifFile(path, {root});
}

}  // namespace test

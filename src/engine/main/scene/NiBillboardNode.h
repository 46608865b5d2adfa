#pragma once
// A node that turns its subtree toward the camera just before it is culled. The turn changes only
// the world rotation (the local transform is untouched), so it lasts until the next update or cull.
//
// Modes: ALWAYS_FACE_CAMERA turns the node's z axis toward the viewer keeping "up" as close to the
// camera's up as it can; ROTATE_ABOUT_UP turns only about the node's y axis; RIGID_FACE_CAMERA takes
// the camera's axes as they are; the *_CENTER modes aim at the camera position instead of along its
// viewing direction.

#include "engine/main/scene/NiNode.h"

#include <cstdint>

class NiCamera;

class NiBillboardNode : public NiNode {
    NI_DECLARE_STREAMABLE(NiBillboardNode)

public:
    enum FaceMode : uint16_t {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4,
    };
    static constexpr uint16_t MODE_MASK = 0x0007;
    static constexpr uint16_t UPDATE_CONTROLLERS_MASK = 0x0008;  // controllers run in the re-update

    NiBillboardNode();

    FaceMode GetMode() const { return static_cast<FaceMode>(m_uBillboardFlags & MODE_MASK); }
    void SetMode(FaceMode mode);
    uint16_t GetBillboardFlags() const { return m_uBillboardFlags; }

    // The rotation toward the camera, as OnVisible applies it (world transform recomputed first).
    void RotateToCamera(const NiCamera& camera);

    void UpdateSubtree(float time, bool runControllers) override;
    void UpdateSubtreeSelected(float time) override;
    void UpdateSubtreeRigid(float time) override;
    void UpdateWorldBound() override;  // grown to be centred on the node's world translation
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags; the controllers bit is set after
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // NiNode and the mode bits
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBillboardNode* copy, NiCloneContext& context);
    // The camera's view (a), up (b) and right (c) axes turned so that a points from `centre` to the
    // camera. False when the camera stands at the centre.
    static bool FaceCenterBasis(const NiCamera& camera, const NiPoint3& centre, NiPoint3& a, NiPoint3& b, NiPoint3& c);
    bool HasChild() const;

    uint16_t m_uBillboardFlags = ROTATE_ABOUT_UP | UPDATE_CONTROLLERS_MASK;
    float m_fLastUpdateTime = 0.0f;
};

using NiBillboardNodePtr = NiPointer<NiBillboardNode>;

#pragma once
// The rig the game camera and the slot cameras orbit with: a target node at the target point, rotated
// Mz(yaw) * Mx(-pitch), holding the engine camera at (0, -distance, 0) with the fixed rotation
// Mx(-pi/2) * My(-pi/2), so the eye looks at the target. Heading and pitch are wrapped; the pitch stays
// within its limits of the elevation (-pitch) while they are on. Main thread.

#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiMemObject.h"

class CsGBOrbitRig : public NiMemObject
{
public:
    // Wraps both angles, limits the pitch and turns the target node (which is not updated here).
    void SetRotation(float fYaw, float fPitch);
    void SetRotationFromMatrix(const NiMat3& kRotation);
    // A zero direction leaves the rotation as it is.
    void LookAlong(const NiPoint3& kDirection);
    // The target node to (x, y, z + height offset); nothing is written when it is there already. The
    // caller updates the node.
    void SetTargetPos(float fX, float fY, float fZ);
    // Limits of -pitch; they take effect at the next rotation.
    void SetPitchLimit(float fMin, float fMax);
    float GetPitchLimitMin() const { return m_fPitchLimitMin; }
    float GetPitchLimitMax() const { return m_fPitchLimitMax; }

    NiCamera* GetCamera() const { return m_spCamera; }
    NiNode* GetTargetNode() const { return m_spTargetNode; }

    // Read directly by the screens and the player's tamer.
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    float m_fHeightOffset = 0.0f;

protected:
    CsGBOrbitRig() = default;
    ~CsGBOrbitRig() = default;
    CsGBOrbitRig(const CsGBOrbitRig&) = delete;
    CsGBOrbitRig& operator=(const CsGBOrbitRig&) = delete;

    NiCameraPtr m_spCamera;
    NiNodePtr m_spTargetNode;
    float m_fPitchLimitMin = 0.0f;
    float m_fPitchLimitMax = 0.0f;
    bool m_bPitchLimit = false;
};

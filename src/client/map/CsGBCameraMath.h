#pragma once
// The arithmetic the game camera and the slot cameras share: the angle wrap, the orbit rig's rotations,
// the perspective frustum from a field of view, the six culling planes of a frustum seen from a camera
// and the sphere test against them, and the heading and pitch of a rotation or a viewing direction.

#include "engine/main/math/NiFrustum.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPlane.h"

class NiAVObject;
class NiCamera;
class NiRenderer;

namespace CsGBCameraMath {

// The wrap's own single-precision constants (not pi and 2 pi rounded): pi wraps to about -3.1415913.
constexpr float kWrapLimit = 3.141592f;
constexpr float kWrapStep = 6.283184f;

// Kept in [-3.141592, 3.141592] by adding or subtracting 6.283184. A non-finite angle gives 0; one too
// large for the steps to change it is reduced with fmod first.
float WrapAngle(float fAngle);

// The pitch kept within limits of the elevation (-pitch): below min it becomes -min, above max -max.
float LimitPitch(float fPitch, float fMin, float fMax);

// The orbit node's rotation for a heading and a pitch: Mz(yaw) * Mx(-pitch).
NiMat3 OrbitRotation(float fYaw, float fPitch);
// The engine camera's fixed rotation inside the orbit node, Mx(-pi/2) * My(-pi/2): it looks along the
// node's +y with +z up.
NiMat3 EyeRotation();
struct sYAW_PITCH
{
    float fYaw = 0.0f;
    float fPitch = 0.0f;
};
// The heading (Z angle) and pitch (minus the X angle) of a rotation; its Y angle is dropped.
sYAW_PITCH YawPitchOf(const NiMat3& kRotation);
// Those of the rotation that turns +y onto the direction; false (nothing written) for a zero direction.
bool YawPitchAlong(const NiPoint3& kDirection, sYAW_PITCH& kAngles);

// Width / height of the renderer's default render target; false (nothing written) without one.
bool RenderTargetAspect(NiRenderer* pRenderer, float& fAspect);

// The perspective frustum of a vertical field of view in degrees and an aspect (width / height).
NiFrustum ViewFrustum(float fFOV, float fAspect, float fNear, float fFar);

// The six planes, near, far, left, right, top, bottom, normals pointing inward.
struct sCULL_PLANES
{
    enum
    {
        NEAR_PLANE,
        FAR_PLANE,
        LEFT_PLANE,
        RIGHT_PLANE,
        TOP_PLANE,
        BOTTOM_PLANE,
        PLANE_COUNT
    };
    NiPlane m_akPlane[PLANE_COUNT];

    // From a frustum (perspective or orthographic) and the camera's world transform.
    void Build(const NiFrustum& kFrustum, const NiCamera& kCamera);
    // False when the object's world bound lies wholly outside one plane (N.c - constant <= -r).
    bool Contains(const NiAVObject& kObject) const;
    // The same for a sphere.
    bool ContainsSphere(const NiPoint3& kCentre, float fRadius) const;
};

} // namespace CsGBCameraMath

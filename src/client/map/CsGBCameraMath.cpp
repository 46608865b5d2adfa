/*
 * Pure calculations for camera angles, frusta and culling, with no state beyond the planes a
 * caller keeps. Pitch is the negative of elevation throughout, and yaw is a turn about Z from the
 * +y axis. A perspective frustum holds its sides as slopes per unit of distance, and
 * sCULL_PLANES::Build turns those into inward planes for the sphere test. The planes are a
 * snapshot and must be built again after the camera or frustum changes.
 */
#include "client/map/CsGBCameraMath.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/math/NiQuaternion.h"
#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/main/render/NiRenderer.h"

#include <cmath>

namespace CsGBCameraMath {

namespace {

// Beyond this many steps the loops would crawl (or, for huge values, never end).
constexpr float kLoopBound = kWrapStep * 1024.0f;

NiPlane PlaneThrough(const NiPoint3& kNormal, const NiPoint3& kPoint)
{
    return NiPlane(kNormal, kPoint);
}

// The result is perpendicular to the frustum edge D + slope * axis and has unit length, so plane
// distances are true distances. For a left slope of -0.75 and sign 1 it is (R + 0.75 D) / 1.25; a
// point one unit straight ahead gets 0.6, which is inside.
NiPoint3 SidePlaneNormal(const NiPoint3& kAxis, const NiPoint3& kDirection, float fSlope, float fSign)
{
    // (axis - slope * D) / sqrt(1 + slope^2), with the sign choosing the side.
    const NiPoint3 kRaw = (kAxis - kDirection * fSlope) * fSign;
    return kRaw * (1.0f / std::sqrt(1.0f + fSlope * fSlope));
}

} // namespace

float WrapAngle(float fAngle)
{
    if (!std::isfinite(fAngle))
        return 0.0f;
    // fmod keeps the sign and leaves less than one step, so the loops below then run at most once.
    if (std::fabs(fAngle) > kLoopBound)
        fAngle = std::fmod(fAngle, kWrapStep);
    // An angle of 4 becomes -2.283184, and -4 becomes 2.283184.
    while (fAngle > kWrapLimit)
        fAngle -= kWrapStep;
    while (fAngle < -kWrapLimit)
        fAngle += kWrapStep;
    return fAngle;
}

float LimitPitch(float fPitch, float fMin, float fMax)
{
    // The limits apply to elevation, so the sign flips on the way in and out. With limits 0.1 to
    // 1.2, a pitch of -1.5 is an elevation of 1.5 and comes back as -1.2.
    const float fElevation = -fPitch;
    if (fMin > fElevation)
        return -fMin;
    if (fElevation > fMax)
        return -fMax;
    return fPitch;
}

NiMat3 OrbitRotation(float fYaw, float fPitch)
{
    NiMat3 kYaw, kElevation;
    kYaw.MakeZRotation(fYaw);
    kElevation.MakeXRotation(-fPitch);
    // The order matters: the tilt about X happens first and the heading then turns the tilted
    // result about Z, which keeps the horizon level. YawPitchOf takes the angles apart in the same
    // order.
    return kYaw * kElevation;
}

NiMat3 EyeRotation()
{
    NiMat3 kX, kY;
    kX.MakeXRotation(-1.5707964f);
    kY.MakeYRotation(-1.5707964f);
    return kX * kY;
}

sYAW_PITCH YawPitchOf(const NiMat3& kRotation)
{
    float fZ = 0.0f, fX = 0.0f, fY = 0.0f;
    kRotation.ToEulerAnglesZXY(fZ, fX, fY);
    return sYAW_PITCH{fZ, -fX};
}

bool YawPitchAlong(const NiPoint3& kDirection, sYAW_PITCH& kAngles)
{
    NiPoint3 kUnit = kDirection;
    // Written as a negated test so that a NaN length fails too, before the output is touched.
    if (!(kUnit.Normalize() > 0.0f))
        return false;
    NiMat3 kRotation;
    const float d = kUnit.y;
    if (std::fabs(d) < 0.9998f) {
        // With d the cosine of the angle from +y, t is twice the cosine of half that angle, so t /
        // 2 and axis / t form a unit quaternion without trigonometry. For +x, d is 0 and t is
        // 1.414, giving w 0.707 and z -0.707, a quarter turn.
        const float t = std::sqrt((d + 1.0f) * 2.0f);
        const NiPoint3 kAxis = NiPoint3(0.0f, 1.0f, 0.0f).Cross(kUnit);
        NiQuaternion(t * 0.5f, kAxis.x / t, kAxis.y / t, kAxis.z / t).ToMatrix(kRotation);
    } else if (d < 0.0f) {
        // Near -y, t approaches zero and the division above would break down, so directions within
        // about 1.1 degrees of it get a plain half turn about Z.
        kRotation.MakeZRotation(-3.1415927f);
    } else {
        kRotation.MakeIdentity();
    }
    kAngles = YawPitchOf(kRotation);
    return true;
}

bool RenderTargetAspect(NiRenderer* pRenderer, float& fAspect)
{
    NiRenderTargetGroup* pGroup = pRenderer != nullptr ? pRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (pGroup == nullptr || pGroup->GetHeight(0) == 0)
        return false;
    fAspect = static_cast<float>(pGroup->GetWidth(0)) / static_cast<float>(pGroup->GetHeight(0));
    return true;
}

NiFrustum ViewFrustum(float fFOV, float fAspect, float fNear, float fFar)
{
    // Half the angle gives the slope of the top edge. At 90 degrees and aspect 1.5, t is 1 and the
    // sides are at -1.5 and 1.5.
    const float t = std::tan(fFOV * 0.017453292f * 0.5f);
    return NiFrustum(-fAspect * t, fAspect * t, t, -t, fNear, fFar, false);
}

void sCULL_PLANES::Build(const NiFrustum& kFrustum, const NiCamera& kCamera)
{
    const NiPoint3 kD = kCamera.GetWorldDirection();
    const NiPoint3 kU = kCamera.GetWorldUpVector();
    const NiPoint3 kR = kCamera.GetWorldRightVector();
    const NiPoint3 kL = kCamera.GetWorldLocation();

    m_akPlane[NEAR_PLANE] = PlaneThrough(kD, kL + kD * kFrustum.m_fNear);
    m_akPlane[FAR_PLANE] = PlaneThrough(-kD, kL + kD * kFrustum.m_fFar);
    // Orthographic extents are offsets in world units, so each side plane is shifted sideways; in
    // the perspective case below, all four side planes pass through the eye.
    if (kFrustum.m_bOrtho) {
        m_akPlane[LEFT_PLANE] = PlaneThrough(kR, kL + kR * kFrustum.m_fLeft);
        m_akPlane[RIGHT_PLANE] = PlaneThrough(-kR, kL + kR * kFrustum.m_fRight);
        m_akPlane[TOP_PLANE] = PlaneThrough(-kU, kL + kU * kFrustum.m_fTop);
        m_akPlane[BOTTOM_PLANE] = PlaneThrough(kU, kL + kU * kFrustum.m_fBottom);
        return;
    }
    m_akPlane[LEFT_PLANE] = PlaneThrough(SidePlaneNormal(kR, kD, kFrustum.m_fLeft, 1.0f), kL);
    m_akPlane[RIGHT_PLANE] = PlaneThrough(SidePlaneNormal(kR, kD, kFrustum.m_fRight, -1.0f), kL);
    m_akPlane[TOP_PLANE] = PlaneThrough(SidePlaneNormal(kU, kD, kFrustum.m_fTop, -1.0f), kL);
    m_akPlane[BOTTOM_PLANE] = PlaneThrough(SidePlaneNormal(kU, kD, kFrustum.m_fBottom, 1.0f), kL);
}

bool sCULL_PLANES::Contains(const NiAVObject& kObject) const
{
    const NiBound& kBound = kObject.GetWorldBound();
    return ContainsSphere(kBound.GetCenter(), kBound.GetRadius());
}

bool sCULL_PLANES::ContainsSphere(const NiPoint3& kCentre, float fRadius) const
{
    for (const NiPlane& kPlane : m_akPlane) {
        // A sphere that just touches a plane from outside is rejected: with radius 10, a distance
        // of -10 fails and -9 passes. Passing all six planes does not prove visibility, since a
        // large sphere near a corner can straddle two planes.
        if (kPlane.Distance(kCentre) <= -fRadius)
            return false;
    }
    return true;
}

} // namespace CsGBCameraMath

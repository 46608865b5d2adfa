#include "client/ui/ICameraView.h"

#include "base/InstalledSeam.h"

#include "engine/main/scene/NiCamera.h"

#include <cmath>

namespace UI {

NiCamera* ICameraView::GetWorldCamera() { return nullptr; }
bool ICameraView::GetActiveCameraAxes(NiMat3& /*kAxes*/) { return false; }
NiPoint3 ICameraView::GetActiveCameraPos() { return {0.0f, 0.0f, 0.0f}; }
float ICameraView::GetCameraFov() { return 3.14159265358979f / 4.0f; }

NiPoint3 ICameraView::GetCameraPos() { return {0.0f, 0.0f, 0.0f}; }
NiMat3 ICameraView::GetCameraRotation() { return NiMat3::IDENTITY; }
float ICameraView::GetCameraHeading() { return 0.0f; }
NiPoint3 ICameraView::GetCameraTarget() { return {0.0f, 0.0f, 0.0f}; }
void ICameraView::SetCameraTarget(const NiPoint3& /*kTarget*/) {}
void ICameraView::StartTurn(float /*fTargetYaw*/, float /*fSpeed*/) {}
void ICameraView::TurnCameraAlong(const NiPoint3& /*kDirection*/) {}
void ICameraView::RotateCamera(int /*nDeltaX*/, int /*nDeltaY*/) {}
void ICameraView::ZoomCamera(float /*fDelta*/) {}
void ICameraView::SetCameraDistanceLevel(int32_t /*nLevel*/) {}
void ICameraView::SetCameraZoomSpeed(float /*fSpeed*/) {}
void ICameraView::SetCameraHeightOffset(float /*fOffset*/) {}
void ICameraView::SetCameraRotation(float /*fYaw*/, float /*fPitch*/) {}
void ICameraView::SetCameraCurrentDistance(float /*fDistance*/) {}
void ICameraView::UpdateCameraNode() {}
void ICameraView::ResetCamera(const sCAMERA_RESET& /*kReset*/) {}
bool ICameraView::GetCameraDistanceRange(float& /*fMin*/, float& /*fMax*/) { return false; }
void ICameraView::SetCameraDistanceRange(float /*fMin*/, float /*fMax*/) {}
void ICameraView::SetCameraDistance(float /*fDistance*/) {}
float ICameraView::GetCameraDistance() { return 0.0f; }
float ICameraView::GetCameraPitch() { return 0.0f; }
void ICameraView::SetCameraPitchLimit(float /*fMin*/, float /*fMax*/) {}
void ICameraView::SetCameraSpeeds(float /*fTurnSpeed*/, float /*fZoomFactor*/) {}
void ICameraView::PlayCameraEffect(const char* /*szFile*/) {}

bool ICameraView::IsVisible(NiAVObject* pObject)
{
    const NiCamera* pCamera = GetWorldCamera();
    // Without a camera nothing is culled: objects keep updating as if in view.
    if (pCamera == nullptr)
        return true;
    if (pObject == nullptr)
        return false;
    const NiBound& kBound = pObject->GetWorldBound();
    return IsBoundInViewVolume(*pCamera, kBound.GetCenter(), kBound.GetRadius());
}

void ICameraView::RenderSortList(CsGBSubCamera* /*pCamera*/) {}

CsGBSubCamera* ICameraView::GetSubCamera(int32_t /*nSlot*/) { return nullptr; }

NiCamera* ICameraView::PlaceSubCamera(CsGBSubCamera* /*pCamera*/, const sSUB_CAMERA_PLACEMENT& /*kPlacement*/)
{
    return nullptr;
}

bool ICameraView::TurnSlotCamera(int32_t /*nSlot*/, float /*fYaw*/, float /*fPitch*/, NiPoint3& /*kDir*/)
{
    return false;
}

NiCamera* ICameraView::PlaceSlotCamera(int32_t /*nSlot*/, float /*fDistance*/, const NiPoint3& /*kTarget*/)
{
    return nullptr;
}

void ICameraView::SetSlotCameraHeightOffset(int32_t /*nSlot*/, float /*fOffset*/) {}
void ICameraView::SetSlotCameraDistanceLimit(int32_t /*nSlot*/, bool /*bOn*/) {}

void ICameraView::SetMaterialColor(NiAVObject* /*pNode*/, float /*fR*/, float /*fG*/, float /*fB*/) {}
void ICameraView::SetMaterialAlpha(NiAVObject* /*pNode*/, float /*fAlpha*/) {}
void ICameraView::SetTimeControllers(NiAVObject* /*pNode*/, bool /*bAppInit*/, int32_t /*nCycleType*/) {}
void ICameraView::StartTimeControllers(NiAVObject* /*pNode*/, float /*fTime*/) {}

namespace {
InstalledSeam<ICameraView> s_kCameraView;

// Signed distance of a point (x right, y up, z depth, in the camera's frame) inside a side plane through
// the eye that meets depth 1 at `edge` along an axis: positive inside.
float InsideSide(float fAxis, float fDepth, float fEdge, bool bUpperEdge)
{
    const float fNorm = std::sqrt(1.0f + fEdge * fEdge);
    return (bUpperEdge ? fEdge * fDepth - fAxis : fAxis - fEdge * fDepth) / fNorm;
}
} // namespace

ICameraView& GetCameraView()
{
    return s_kCameraView.Get();
}

ICameraView* SetCameraView(ICameraView* pView)
{
    return s_kCameraView.Set(pView);
}

bool IsBoundInViewVolume(const NiCamera& kCamera, const NiPoint3& kCentre, float fRadius)
{
    const NiPoint3 kOffset = kCentre - kCamera.GetWorldLocation();
    const float fDepth = kOffset.Dot(kCamera.GetWorldDirection());
    const float fUp = kOffset.Dot(kCamera.GetWorldUpVector());
    const float fRight = kOffset.Dot(kCamera.GetWorldRightVector());
    const NiFrustum& kFrustum = kCamera.GetViewFrustum();
    if (fDepth < kFrustum.m_fNear - fRadius || fDepth > kFrustum.m_fFar + fRadius)
        return false;
    if (kFrustum.m_bOrtho) {
        return fRight >= kFrustum.m_fLeft - fRadius && fRight <= kFrustum.m_fRight + fRadius &&
               fUp >= kFrustum.m_fBottom - fRadius && fUp <= kFrustum.m_fTop + fRadius;
    }
    return InsideSide(fRight, fDepth, kFrustum.m_fLeft, false) >= -fRadius &&
           InsideSide(fRight, fDepth, kFrustum.m_fRight, true) >= -fRadius &&
           InsideSide(fUp, fDepth, kFrustum.m_fBottom, false) >= -fRadius &&
           InsideSide(fUp, fDepth, kFrustum.m_fTop, true) >= -fRadius;
}

} // namespace UI

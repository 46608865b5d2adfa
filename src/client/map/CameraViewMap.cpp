// The camera view's camera in use and the game camera's orbit: where it stands and looks, its turns,
// zoom, distance, pitch and speeds.
#include "client/map/CameraViewMap.h"

#include "client/map/CsGBCamera.h"

#include <cmath>

// Null means no game camera or none in use; the readers built on this method test for that before
// touching the camera. Because it asks for the active camera, their answers follow an attached
// camera file while one plays.
NiCamera* CameraViewMap::GetWorldCamera()
{
    return g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
}

// World quads lie in the plane of the camera's up and right axes: first column up, second right.
bool CameraViewMap::GetActiveCameraAxes(NiMat3& kAxes)
{
    // The pointer is fetched once and tested before any column is written, so on false kAxes still
    // holds what the caller put there. The third column, the view direction, completes the basis
    // and is the normal of the quads' plane.
    NiCamera* pCamera = GetWorldCamera();
    if (pCamera == nullptr)
        return false;
    kAxes.SetCol(0, pCamera->GetWorldUpVector());
    kAxes.SetCol(1, pCamera->GetWorldRightVector());
    kAxes.SetCol(2, pCamera->GetWorldDirection());
    return true;
}

NiPoint3 CameraViewMap::GetActiveCameraPos()
{
    NiCamera* pCamera = GetWorldCamera();
    return pCamera != nullptr ? pCamera->GetWorldLocation() : UI::ICameraView::GetActiveCameraPos();
}

// The vertical field of view of a perspective camera (its frustum's top edge at depth 1).
float CameraViewMap::GetCameraFov()
{
    // An orthographic frustum has no opening angle, so it gets the same interface answer as a
    // missing camera.
    NiCamera* pCamera = GetWorldCamera();
    if (pCamera == nullptr || pCamera->GetViewFrustum().m_bOrtho)
        return UI::ICameraView::GetCameraFov();
    const NiFrustum& kFrustum = pCamera->GetViewFrustum();
    // The edges are signed tangents, so subtracting the bottom angle adds the half below the axis,
    // and an off-centre frustum works too. The result is in radians: top 1 and bottom -1 give
    // 0.785 + 0.785 = 1.571, which is 90 degrees.
    return std::atan(kFrustum.m_fTop) - std::atan(kFrustum.m_fBottom);
}

NiPoint3 CameraViewMap::GetCameraPos()
{
    // Uses GetCamera, not GetActiveNiCamera, so the position stays that of the orbiting game
    // camera even while an attached camera file is in use. GetActiveCameraPos is the one that
    // follows the file.
    const NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetCamera() : nullptr;
    return pCamera != nullptr ? pCamera->GetWorldTranslate() : UI::ICameraView::GetCameraPos();
}

NiMat3 CameraViewMap::GetCameraRotation()
{
    // Taken from the same camera as GetCameraPos, so position and rotation form a matching pair;
    // mixing either with the active camera's values would combine two viewpoints while a file
    // plays.
    const NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetCamera() : nullptr;
    return pCamera != nullptr ? pCamera->GetWorldRotate() : UI::ICameraView::GetCameraRotation();
}

float CameraViewMap::GetCameraHeading()
{
    return g_pCamera != nullptr ? g_pCamera->m_fYaw : UI::ICameraView::GetCameraHeading();
}

NiPoint3 CameraViewMap::GetCameraTarget()
{
    // A null target covers both a missing game camera and a missing node, so g_pCamera can be used
    // below without a second test.
    const NiNode* pTarget = g_pCamera != nullptr ? g_pCamera->GetTargetNode() : nullptr;
    if (pTarget == nullptr)
        return UI::ICameraView::GetCameraTarget();
    NiPoint3 kTarget = pTarget->GetTranslate();
    // Only the height is corrected: a node at z 120 with an offset of 20 answers 100. x and y are
    // the node's own local translation.
    kTarget.z -= g_pCamera->m_fHeightOffset;
    return kTarget;
}

void CameraViewMap::SetCameraTarget(const NiPoint3& kTarget)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetTargetPos(kTarget.x, kTarget.y, kTarget.z);
}

void CameraViewMap::StartTurn(float fTargetYaw, float fSpeed)
{
    // The zero is the delay, so the turn starts without waiting. SetCameraSpeeds goes through the
    // same call, so each of the two replaces the auto-rotation target and speed the other handed
    // over.
    if (g_pCamera != nullptr)
        g_pCamera->StartAutoRotate(0.0f, fTargetYaw, fSpeed);
}

void CameraViewMap::TurnCameraAlong(const NiPoint3& kDirection)
{
    if (g_pCamera != nullptr)
        g_pCamera->LookAlong(kDirection);
}

void CameraViewMap::RotateCamera(int nDeltaX, int nDeltaY)
{
    if (g_pCamera != nullptr)
        g_pCamera->RotateByMouse(nDeltaX, nDeltaY);
}

void CameraViewMap::ZoomCamera(float fDelta)
{
    if (g_pCamera != nullptr)
        g_pCamera->ZoomBy(fDelta);
}

void CameraViewMap::SetCameraDistanceLevel(int32_t nLevel)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetDistanceLevel(nLevel, true);
}

void CameraViewMap::SetCameraZoomSpeed(float fSpeed)
{
    // Written straight to the field as an absolute speed. A later SetCameraSpeeds overwrites it
    // with a value worked out from the base speed.
    if (g_pCamera != nullptr)
        g_pCamera->m_fZoomSpeed = fSpeed;
}

void CameraViewMap::SetCameraHeightOffset(float fOffset)
{
    // GetCameraTarget subtracts this same field, so its answer shifts as soon as the offset is
    // stored, even before the target node moves.
    if (g_pCamera != nullptr)
        g_pCamera->m_fHeightOffset = fOffset;
}

void CameraViewMap::SetCameraRotation(float fYaw, float fPitch)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetRotation(fYaw, fPitch);
}

void CameraViewMap::SetCameraCurrentDistance(float fDistance)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetCurrentDistance(fDistance);
}

void CameraViewMap::UpdateCameraNode()
{
    NiNode* pTarget = g_pCamera != nullptr ? g_pCamera->GetTargetNode() : nullptr;
    // Recomputes world transforms from the target node down without running controllers. The
    // engine camera hangs below this node, so GetCameraPos and GetCameraRotation, which read world
    // values, depend on such an update after a local change.
    if (pTarget != nullptr)
        pTarget->Update(0.0f, false);
}

void CameraViewMap::ResetCamera(const sCAMERA_RESET& kReset)
{
    if (g_pCamera == nullptr)
        return;
    // The request is copied field by field into the camera's own setup type, which keeps the
    // interface free of it. A field added to sCAMERA_RESET has no effect until it is copied here
    // as well.
    sCAMERA_SETUP kSetup;
    kSetup.s_fDist = kReset.fDistance;
    kSetup.s_fNear = kReset.fNear;
    kSetup.s_fFar = kReset.fFar;
    kSetup.s_fFOV = kReset.fFOV;
    kSetup.s_fTargetX = kReset.kTarget.x;
    kSetup.s_fTargetY = kReset.kTarget.y;
    kSetup.s_fTargetZ = kReset.kTarget.z;
    kSetup.s_fYaw = kReset.fYaw;
    kSetup.s_fPitch = kReset.fPitch;
    g_pCamera->Reset(&kSetup);
}

bool CameraViewMap::GetCameraDistanceRange(float& fMin, float& fMax)
{
    // The interface decides both the return value and what happens to the two outputs here, so
    // callers should check the result before using the range.
    if (g_pCamera == nullptr)
        return UI::ICameraView::GetCameraDistanceRange(fMin, fMax);
    fMin = g_pCamera->GetMinDistance();
    fMax = g_pCamera->GetMaxDistance();
    return true;
}

void CameraViewMap::SetCameraDistanceRange(float fMin, float fMax)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetDistanceRange(fMin, fMax);
}

void CameraViewMap::SetCameraDistance(float fDistance)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetDistance(fDistance);
}

float CameraViewMap::GetCameraDistance()
{
    return g_pCamera != nullptr ? g_pCamera->GetCurrentDistance() : UI::ICameraView::GetCameraDistance();
}

float CameraViewMap::GetCameraPitch()
{
    return g_pCamera != nullptr ? g_pCamera->m_fPitch : UI::ICameraView::GetCameraPitch();
}

void CameraViewMap::SetCameraPitchLimit(float fMin, float fMax)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetPitchLimit(fMin, fMax);
}

void CameraViewMap::SetCameraSpeeds(float fTurnSpeed, float fZoomFactor)
{
    // Both steps below read fields of the camera, so the test comes first and neither speed is
    // kept for a camera created later.
    if (g_pCamera == nullptr)
        return;
    // Aimed at the present heading the auto-rotation only takes the speed.
    g_pCamera->StartAutoRotate(0.0f, g_pCamera->m_fYaw, fTurnSpeed);
    // Scaled from the base speed, not the present one, so repeated calls do not add up: base 10
    // with factor 1.5 gives 15 each time, never 22.5.
    g_pCamera->m_fZoomSpeed = g_pCamera->m_fBaseZoomSpeed * fZoomFactor;
}

void CameraViewMap::PlayCameraEffect(const char* szFile)
{
    // A null name is dropped here and leaves any effect already playing as it is.
    if (g_pCamera != nullptr && szFile != nullptr)
        g_pCamera->PlayAttachCamera(szFile, false);
}

#pragma once
// The camera and view service (UI::ICameraView) as the world engine answers it: the game camera
// (g_pCamera) with its orbit, its slot cameras and the camera in use (an attached camera file's while one
// plays), the sorted list (g_SortList) and the scene walks over a node's materials and controllers
// (nsCSGBFUNC). Without the game camera every camera operation gives the interface's "no camera" answer.
// The map's install file (InstallMap) installs the one instance.
//
// Files: CameraViewMap.cpp (the camera in use and the game camera's orbit), CameraViewMap_slots.cpp
// (visibility, the sorted list, the slot cameras, a node's look, the installation).

#include "client/ui/ICameraView.h"

class CameraViewMap final : public UI::ICameraView
{
public:
    // --- the camera in use (CsGBCamera::GetActiveNiCamera) ---
    NiCamera* GetWorldCamera() override;
    bool GetActiveCameraAxes(NiMat3& kAxes) override;
    NiPoint3 GetActiveCameraPos() override;
    float GetCameraFov() override; // its perspective frustum's top and bottom edges at depth 1

    // --- the game camera's own engine camera and orbit ---
    NiPoint3 GetCameraPos() override;    // the engine camera's world position
    NiMat3 GetCameraRotation() override; // the engine camera's world rotation
    float GetCameraHeading() override;   // the yaw
    NiPoint3 GetCameraTarget() override; // the orbit's target point (without its height offset)
    void SetCameraTarget(const NiPoint3& kTarget) override;
    void StartTurn(float fTargetYaw, float fSpeed) override; // the auto-rotation without a delay
    void TurnCameraAlong(const NiPoint3& kDirection) override;
    void RotateCamera(int nDeltaX, int nDeltaY) override; // a mouse drag (CsGBCamera::RotateByMouse)
    void ZoomCamera(float fDelta) override;
    void SetCameraDistanceLevel(int32_t nLevel) override;
    void SetCameraZoomSpeed(float fSpeed) override;
    void SetCameraHeightOffset(float fOffset) override;
    void SetCameraRotation(float fYaw, float fPitch) override;
    void SetCameraCurrentDistance(float fDistance) override;
    void UpdateCameraNode() override;
    void ResetCamera(const sCAMERA_RESET& kReset) override;
    bool GetCameraDistanceRange(float& fMin, float& fMax) override;
    void SetCameraDistanceRange(float fMin, float fMax) override;
    void SetCameraDistance(float fDistance) override;
    float GetCameraDistance() override;
    float GetCameraPitch() override;
    void SetCameraPitchLimit(float fMin, float fMax) override;
    void SetCameraSpeeds(float fTurnSpeed, float fZoomFactor) override;
    // The game camera plays the camera file as an offset to its own motion (not cinematic).
    void PlayCameraEffect(const char* szFile) override;

    // --- what is seen and drawn (CameraViewMap_slots.cpp) ---
    bool IsVisible(NiAVObject* pObject) override; // the game camera's planes and occluders
    void RenderSortList(CsGBSubCamera* pCamera) override;

    // --- slot cameras (null and false when the camera or the slot is missing) ---
    CsGBSubCamera* GetSubCamera(int32_t nSlot) override;
    NiCamera* PlaceSubCamera(CsGBSubCamera* pCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlacement) override;
    bool TurnSlotCamera(int32_t nSlot, float fYaw, float fPitch, NiPoint3& kDir) override;
    NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3& kTarget) override;
    void SetSlotCameraHeightOffset(int32_t nSlot, float fOffset) override;
    void SetSlotCameraDistanceLimit(int32_t nSlot, bool bOn) override;

    // --- the look of a node (the scene walks; they need no camera) ---
    void SetMaterialColor(NiAVObject* pNode, float fR, float fG, float fB) override;
    void SetMaterialAlpha(NiAVObject* pNode, float fAlpha) override;
    void SetTimeControllers(NiAVObject* pNode, bool bAppInit, int32_t nCycleType) override;
    void StartTimeControllers(NiAVObject* pNode, float fTime) override;
};

// The one instance, installed by InstallMap.
UI::ICameraView& GetCameraViewMap();

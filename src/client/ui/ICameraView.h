#pragma once
// The camera and view of the game world, which the world engine (the map library) owns: the game camera
// (where it stands and looks, its heading, pitch, target, turns, zoom and distance settings, its field of
// view), the slot cameras the previews and close-ups draw through, whether a node is in view, the draw of
// the world's sorted list, and the look of a node's materials and controllers. Called by ui (world
// quads, previews, the game input, the overlays over characters), object, world and the windows; the
// map library implements it (CameraViewMap) and start-up installs it with the world engine; tests
// install the recording fake. Main thread only.
//
// The game camera has two engine cameras that can differ: its own, and the one in use, which is an
// attached camera file's while one plays (GetWorldCamera). Operations say which they read.
//
// By default there is no camera: no camera in use, the camera at the origin looking along the identity
// rotation with heading, pitch and distance 0 and a 45 degree field of view, no slot camera (nothing
// placed, no preview or close-up drawn), every node visible, nothing drawn, every setter does nothing.
//
// Slot cameras are incomplete types here: callers hand them on, never open them.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsGBSubCamera;
class NiAVObject;
class NiCamera;

namespace UI {

// Where a preview puts a slot camera: its target, either a rotation (yaw, pitch) or a direction to look
// along, its distance and the aspect of the picture it fills (width, height).
struct sSUB_CAMERA_PLACEMENT
{
    NiPoint3 kTarget{0.0f, 0.0f, 0.0f};
    bool bLookAlong = false;  // true: kLookDir; false: fYaw and fPitch
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    NiPoint3 kLookDir{0.0f, -1.0f, 0.0f};
    float fDistance = 0.0f;
    float fAspectWidth = 1.0f;
    float fAspectHeight = 1.0f;
};

class ICameraView
{
public:
    // The game camera's set-up: eye distance, near and far planes, field of view (degrees), target, yaw
    // and pitch; a reset clears its motion too.
    struct sCAMERA_RESET
    {
        float fDistance = 1000.0f;
        float fNear = 1.0f;
        float fFar = 200000.0f;
        float fFOV = 45.0f;
        NiPoint3 kTarget{0.0f, 0.0f, 0.0f};
        float fYaw = 0.0f;
        float fPitch = 0.0f;
    };

    virtual ~ICameraView() = default;

    // --- the camera in use ---
    // The engine camera in use (an attached camera file's while one plays); null without a camera.
    virtual NiCamera* GetWorldCamera();
    // Its axes as world quads need them: column 0 up, column 1 right, column 2 the viewing direction.
    // False (the matrix untouched) without a camera.
    virtual bool GetActiveCameraAxes(NiMat3& kAxes);
    // Its position (the origin without a camera) and vertical field of view in radians (a perspective
    // camera's; 45 degrees without one or for an orthographic one).
    virtual NiPoint3 GetActiveCameraPos();
    virtual float GetCameraFov();

    // --- the game camera's own engine camera and orbit ---
    virtual NiPoint3 GetCameraPos();
    // Its world rotation (first column the viewing direction, third the right-hand one).
    virtual NiMat3 GetCameraRotation();
    virtual float GetCameraHeading(); // the yaw
    // The point the camera orbits (without its height offset), and moving it.
    virtual NiPoint3 GetCameraTarget();
    virtual void SetCameraTarget(const NiPoint3& kTarget);
    // Starts turning the camera to the heading at the speed (radians per second), at once; nothing when
    // it is within 0.01 radian of it.
    virtual void StartTurn(float fTargetYaw, float fSpeed);
    // Turns the camera to look along the direction (a zero direction keeps its heading).
    virtual void TurnCameraAlong(const NiPoint3& kDirection);
    // A mouse drag turns the camera by the difference; a zoom step (the negated mouse-wheel value, or a
    // scene's step) moves the distance it eases to.
    virtual void RotateCamera(int nDeltaX, int nDeltaY);
    virtual void ZoomCamera(float fDelta);
    // A view-range level applied at once (the eye jumps to the level's range), the speed the distance
    // follows a zoom with, the height its target is raised by, its rotation, its present distance (at
    // once) and the update of its node.
    virtual void SetCameraDistanceLevel(int32_t nLevel);
    virtual void SetCameraZoomSpeed(float fSpeed);
    virtual void SetCameraHeightOffset(float fOffset);
    virtual void SetCameraRotation(float fYaw, float fPitch);
    virtual void SetCameraCurrentDistance(float fDistance);
    virtual void UpdateCameraNode();
    virtual void ResetCamera(const sCAMERA_RESET& kReset);
    // The distance range; false (values untouched) without a camera.
    virtual bool GetCameraDistanceRange(float& fMin, float& fMax);
    virtual void SetCameraDistanceRange(float fMin, float fMax);
    // The distance the eye eases to at the zoom speed, and the eye's present distance and pitch.
    virtual void SetCameraDistance(float fDistance);
    virtual float GetCameraDistance();
    virtual float GetCameraPitch();
    // The limits of the eye's elevation (-pitch).
    virtual void SetCameraPitchLimit(float fMin, float fMax);
    // The turning speed (radians per second) and the zoom speed as a factor of its base value.
    virtual void SetCameraSpeeds(float fTurnSpeed, float fZoomFactor);
    // The camera plays an effect of the file name.
    virtual void PlayCameraEffect(const char* szFile);

    // --- what is seen and drawn ---
    // Whether a node is in view of the game camera (its culling planes and occluders). Default: its world
    // bound against the view volume of GetWorldCamera (false for no node); visible without a camera.
    virtual bool IsVisible(NiAVObject* pObject);
    // Draws and empties the world's sorted render list (what node holders queued) with the slot camera's
    // view (null: the camera in use).
    virtual void RenderSortList(CsGBSubCamera* pCamera);

    // --- slot cameras (the talk scene's portraits take slot 11) ---
    // Slot camera nSlot; null without it.
    virtual CsGBSubCamera* GetSubCamera(int32_t nSlot);
    // Places the slot camera and answers the engine camera to hand the renderer; null (nothing placed)
    // without it.
    virtual NiCamera* PlaceSubCamera(CsGBSubCamera* pCamera, const sSUB_CAMERA_PLACEMENT& kPlacement);
    // Turns slot camera nSlot to (yaw, pitch), updates it and gives its world viewing direction; false
    // without it.
    virtual bool TurnSlotCamera(int32_t nSlot, float fYaw, float fPitch, NiPoint3& kDir);
    // Puts slot camera nSlot at the distance from the target and updates it; its engine camera, or null.
    virtual NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3& kTarget);
    // The height slot camera nSlot's target is raised by, and whether its distance is held within its range.
    virtual void SetSlotCameraHeightOffset(int32_t nSlot, float fOffset);
    virtual void SetSlotCameraDistanceLimit(int32_t nSlot, bool bOn);

    // --- the look of a node ---
    // The colour and the alpha of every material under the node.
    virtual void SetMaterialColor(NiAVObject* pNode, float fR, float fG, float fB);
    virtual void SetMaterialAlpha(NiAVObject* pNode, float fAlpha);
    // Its time controllers: application time when bAppInit (the controllers wait to be started), and the
    // cycle type.
    virtual void SetTimeControllers(NiAVObject* pNode, bool bAppInit, int32_t nCycleType);
    // Starts those controllers at the time (an application-init controller's clock begins there).
    virtual void StartTimeControllers(NiAVObject* pNode, float fTime);
};

// The installed implementation, or the base one when none is installed.
ICameraView& GetCameraView();
// Installs an implementation (null restores the base one) and returns the one it replaces (or null).
ICameraView* SetCameraView(ICameraView* pView);

// Whether a world bound (centre, radius) reaches into the camera's view volume (perspective or
// orthographic; the bound may touch a plane from outside by its radius).
bool IsBoundInViewVolume(const NiCamera& kCamera, const NiPoint3& kCentre, float fRadius);

} // namespace UI

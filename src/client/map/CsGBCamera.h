#pragma once
// The one third-person camera of the game world (g_pCamera, made by the engine facade). It orbits a
// target point at a distance with a heading (yaw) and a pitch (the eye's elevation is -pitch), eases the
// zoom, turns by itself toward a heading, answers whether an object is inside the view and not hidden
// behind one of the map's occluders, and owns the occlusion culler, the fourteen slot cameras and the
// attach camera that plays camera files. Every renderer of the world
// takes its engine camera from GetActiveNiCamera. Main thread.
//
// Rotation, direction, target and pitch limits come with the orbit rig (CsGBOrbitRig).
//
// Files: CsGBCamera.cpp (set-up and rig, slots, attach camera), CsGBCamera_motion.cpp (rotation,
// distance, auto-rotation, the per-frame update and the pull-in against terrain and doors),
// CsGBCamera_sight.cpp (fading the objects that block the view), CsGBCamera_visibility.cpp (frustum and culling
// planes), CsGBCamera_state.cpp (saved state).

#include "client/map/CsGBCameraMath.h"
#include "client/map/CsGBOrbitRig.h"
#include "client/map/NiOcclusionCuller.h"
#include "client/map/sCAMERA_SETUP.h"

#include <cstdint>

class CsGBAttachCamera;
class CsGBSubCamera;
class NiCapsuleBV;
class NiRenderer;

class CsGBCamera : public CsGBOrbitRig
{
public:
    static constexpr int kSubCameraCount = 14;
    static constexpr float kDefaultMinDistance = 250.0f; // the range before a screen sets one
    static constexpr float kDefaultMaxDistance = 1500.0f;

    enum eAUTO_ROTATE
    {
        AUTO_ROTATE_IDLE = 0,
        AUTO_ROTATE_WAIT = 1,
        AUTO_ROTATE_TURN = 2,
    };

    // --- life (CsGBCamera.cpp) ---
    CsGBCamera(); // becomes g_pCamera
    ~CsGBCamera(); // the occluders go too
    CsGBCamera(const CsGBCamera&) = delete;
    CsGBCamera& operator=(const CsGBCamera&) = delete;

    // The slot cameras (slots 1 to 13 initialised), the set-up (defaults when null), the rig with the
    // aspect of the renderer's default target, the sight node; then Reset with null.
    void Init(NiRenderer* pRenderer, const sCAMERA_SETUP* pSetup);
    // width / height for this camera and every slot; a zero height keeps the aspect.
    void SetAspect(float fWidth, float fHeight);
    void SetFOV(float fDegrees); // the slots are not touched
    // Applies the set-up (null: the stored one) and clears the motion state, desired distance included.
    void Reset(const sCAMERA_SETUP* pSetup);
    void ResetMotion(bool bFull);
    // Releases the rig and the attach camera; the slots stay until destruction.
    void Destroy();

    // --- turns and distance (CsGBCamera_motion.cpp) ---
    void RotateBy(float fYawDelta, float fPitchDelta);
    // Mouse movement: cancels auto-rotation and turns by the sensitivity at once.
    void RotateByMouse(int nDeltaX, int nDeltaY);
    // Turns toward the heading after the delay, at the speed (radians per second); nothing when already
    // within 0.01 radian of it.
    void StartAutoRotate(float fDelay, float fTargetYaw, float fSpeed);
    void SetDistance(float fDistance);               // desired distance, always clamped to the range
    void ZoomBy(float fDelta);                       // clamped only while the distance limit is on
    void SetCurrentDistance(float fDistance);        // the eye moves at once
    void SetDistanceRange(float fMin, float fMax);
    // Range 250 to the level's view range; with bJump the eye starts at the maximum and eases back.
    void SetDistanceLevel(int nLevel, bool bJump);
    static float GetViewRangeDistance(int nLevel);
    void SetCollisionCheck(bool bCheck) { m_bCollisionCheck = bCheck; }
    bool IsCollisionCheckOn() const { return m_bCollisionCheck; }
    // The frame: collision, zoom, auto-rotation and node update (skipped while a cinematic file plays),
    // then the attach camera, then the occluders for the own engine camera.
    void Update(float fDeltaTime);

    // --- visibility (CsGBCamera_visibility.cpp) ---
    // False for null, app-culled, a world bound wholly outside a culling plane, or hidden behind an
    // occluder.
    bool IsVisible(NiAVObject* pObject) const;
    // False when the sphere lies wholly outside a culling plane (no occluders asked).
    bool IsSphereInView(const NiPoint3& kCentre, float fRadius) const
    {
        return m_kPlanes.ContainsSphere(kCentre, fRadius);
    }
    void ClearOccluders();
    // The occluders under the model (nothing for null); their models are app-culled.
    void AddOccluders(NiAVObject* pObject);
    NiOcclusionCuller* GetOcclusionCuller() const { return m_spOcclusionCuller; }
    void UpdateFrustumPlanes();
    void SetCullFar(float fFar); // only the culling record's far plane
    void RestoreCullFar();
    // True once the engine camera's far plane was set back to the set-up's.
    bool SyncFarPlane();

    // --- saved state (CsGBCamera_state.cpp) ---
    void SaveState();
    void RestoreState();

    // --- companions (CsGBCamera.cpp) ---
    CsGBSubCamera* GetSubCamera(int nIndex) const; // null outside 0 to 13
    // The attach camera's animated camera while a file plays, else the engine camera.
    NiCamera* GetActiveNiCamera() const;
    void PlayAttachCamera(const char* szName, bool bCinematic);

    const sCAMERA_SETUP& GetSetup() const { return m_kSetup; }
    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    float GetAspect() const { return m_fAspect; }
    float GetCurrentDistance() const { return m_fCurrentDistance; }
    float GetDesiredDistance() const { return m_fDesiredDistance; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    int GetAutoRotateState() const { return m_nAutoRotateState; }
    bool IsCollisionActive() const { return m_bCollisionActive; }
    NiNode* GetSightNode() const { return m_spSightNode; }

    // Read and written directly by the screens and the player's tamer.
    float m_fZoomSpeed = 0.0f;     // units per second the distance follows the desired one
    float m_fBaseZoomSpeed = 0.0f; // copied into the zoom speed by the screens
    float m_fRotationSpeed = 0.0f; // radians per mouse unit

private:
    struct sSTATE
    {
        sCAMERA_SETUP s_kSetup; // its near and far stay at the defaults
        float s_fHeightOffset = 0.0f;
        bool s_bPitchLimit = false;
        bool s_bDistanceLimit = false;
        float s_fAspect = 1.0f;
    };

    bool HasRig() const { return m_spCamera != nullptr && m_spTargetNode != nullptr; }
    void ApplyViewFrustum(); // from the set-up's fov and the aspect, handed to the engine camera
    void MoveEye();          // the engine camera to (0, -current distance, 0)
    void UpdateCollision();
    void UpdateDistance(float fDeltaTime);
    void UpdateAutoRotate(float fDeltaTime);
    void UpdateSightBlockers(float fDeltaTime);

    sCAMERA_SETUP m_kSetup;
    sSTATE m_kSaved;
    NiFrustum m_kViewFrustum;
    float m_fAspect = 1.0f;
    CsGBCameraMath::sCULL_PLANES m_kPlanes;
    NiCapsuleBV* m_pSightCapsule = nullptr; // owned by the sight node's collision data
    NiNodePtr m_spSightNode;
    float m_fMinDistance = kDefaultMinDistance;
    float m_fMaxDistance = kDefaultMaxDistance;
    bool m_bDistanceLimit = false;
    float m_fCurrentDistance = 0.0f;
    float m_fDesiredDistance = 0.0f;
    bool m_bCollisionActive = false;
    float m_fCollisionDistance = 0.0f;
    bool m_bCollisionCheck = true;
    int32_t m_nAutoRotateState = AUTO_ROTATE_IDLE;
    float m_fAutoRotateDelay = 0.0f;
    float m_fAutoRotateTargetYaw = 0.0f;
    float m_fAutoRotateSpeed = 0.0f;
    CsGBAttachCamera* m_pAttachCamera = nullptr;
    NiOcclusionCullerPtr m_spOcclusionCuller = new NiOcclusionCuller;
    CsGBSubCamera* m_apSubCamera[kSubCameraCount] = {};
};

extern CsGBCamera* g_pCamera;

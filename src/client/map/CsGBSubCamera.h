#pragma once
// A slot camera: a small orbit camera without collision, zoom easing or occlusion, owned by the game
// camera (CsGBCamera::GetSubCamera, slots 0 to 13). Slot 0 is the shadow map's orthographic light
// camera; the others belong to the windows that draw a 3D preview into a texture. Its user drives it:
// target, rotation or direction (CsGBOrbitRig), distance, aspect, then UpdateNode, then it renders with
// GetCamera. Main thread.

#include "client/map/CsGBCameraMath.h"
#include "client/map/CsGBOrbitRig.h"
#include "client/map/sCAMERA_SETUP.h"

class NiRenderer;

class CsGBSubCamera : public CsGBOrbitRig
{
public:
    CsGBSubCamera(); // the camera and its target node exist; limits off, height offset 0

    // Set-up (defaults when null), aspect from the renderer's default target, both frustums, the viewport
    // and the rig; then Reset with null.
    void Init(NiRenderer* pRenderer, const sCAMERA_SETUP* pSetup);
    // The set-up (when given) applied: fixed eye rotation, distance, rotation, target, node update at time
    // 0 with controllers and the planes of the view frustum.
    void Reset(const sCAMERA_SETUP* pSetup);

    // Clamped only while the distance limit is on; the eye moves at once.
    void SetDistance(float fDistance);
    void SetDistanceRange(float fMin, float fMax); // turns the distance limit on
    void SetDistanceLimit(bool bOn) { m_bDistanceLimit = bOn; }
    // A zero height keeps the aspect.
    void SetAspect(float fWidth, float fHeight);
    // Half extents of the orthographic frustum, with the set-up near and far.
    void SetOrthoFrustum(float fHalfWidth, float fHalfHeight);
    void UpdateFrustumPlanes(bool bOrtho);
    // Only the planes: no app-cull or occlusion test. False for null.
    bool IsVisible(NiAVObject* pObject) const;
    void UpdateNode(); // the target node at time 0 without controllers

    const sCAMERA_SETUP& GetSetup() const { return m_kSetup; }
    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    const NiFrustum& GetOrthoFrustum() const { return m_kOrthoFrustum; }
    float GetAspect() const { return m_fAspect; }
    float GetDistance() const { return m_fDistance; }
    bool IsInitialised() const { return m_bInitialised; }

private:
    sCAMERA_SETUP m_kSetup;
    float m_fAspect = 1.0f;
    NiFrustum m_kViewFrustum;
    NiFrustum m_kOrthoFrustum{true};
    CsGBCameraMath::sCULL_PLANES m_kPlanes;
    float m_fDistance = 0.0f;
    float m_fDistanceMin = 0.0f;
    float m_fDistanceMax = 0.0f;
    bool m_bDistanceLimit = false;
    bool m_bInitialised = false;
};

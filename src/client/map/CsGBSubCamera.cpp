/*
 * Keeps a camera on an orbit by making it a child of a target node: the node carries the target
 * position, and the camera sits behind it on the node's negative Y axis at the current distance.
 * Init builds the frustums and hangs the camera on the node, then Reset places both. Later setters
 * change only local values, so UpdateNode must run before the new position counts in world space,
 * and UpdateFrustumPlanes after that, before IsVisible is asked.
 */
#include "client/map/CsGBSubCamera.h"

#include <algorithm>

CsGBSubCamera::CsGBSubCamera()
{
    m_spCamera = new NiCamera;
    m_spTargetNode = new NiNode;
}

void CsGBSubCamera::Init(NiRenderer* pRenderer, const sCAMERA_SETUP* pSetup)
{
    m_kSetup = pSetup != nullptr ? *pSetup : sCAMERA_SETUP();
    CsGBCameraMath::RenderTargetAspect(pRenderer, m_fAspect);
    m_kViewFrustum = CsGBCameraMath::ViewFrustum(m_kSetup.s_fFOV, m_fAspect, m_kSetup.s_fNear, m_kSetup.s_fFar);
    // Only the projection kind and depth range are set here; the extents come from
    // SetOrthoFrustum.
    m_kOrthoFrustum.m_bOrtho = true;
    m_kOrthoFrustum.m_fNear = m_kSetup.s_fNear;
    m_kOrthoFrustum.m_fFar = m_kSetup.s_fFar;
    m_spCamera->SetViewFrustum(m_kViewFrustum);
    m_spCamera->SetViewPort(NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    // A second Init finds the camera already attached and must not attach it again.
    if (m_spCamera->GetParent() != m_spTargetNode)
        m_spTargetNode->AttachChild(m_spCamera);
    m_bInitialised = true;
    Reset(nullptr);
}

void CsGBSubCamera::Reset(const sCAMERA_SETUP* pSetup)
{
    if (pSetup != nullptr)
        m_kSetup = *pSetup;
    m_spCamera->SetRotate(CsGBCameraMath::EyeRotation());
    // Written directly, so the distance limit does not apply to the set-up's own distance.
    m_fDistance = m_kSetup.s_fDist;
    m_spCamera->SetTranslate(NiPoint3(0.0f, -m_fDistance, 0.0f));
    SetRotation(m_kSetup.s_fYaw, m_kSetup.s_fPitch);
    m_spTargetNode->SetTranslate(NiPoint3(m_kSetup.s_fTargetX, m_kSetup.s_fTargetY, m_kSetup.s_fTargetZ));
    // The planes are built from the camera, so the node update has to come first.
    m_spTargetNode->Update(0.0f, true);
    UpdateFrustumPlanes(false);
}

void CsGBSubCamera::SetDistance(float fDistance)
{
    // The inner max keeps the bounds in the order std::clamp requires: a range of 10 to 4 becomes
    // 10 to 10, and every distance ends as 10.
    if (m_bDistanceLimit)
        fDistance = std::clamp(fDistance, m_fDistanceMin, std::max(m_fDistanceMin, m_fDistanceMax));
    m_fDistance = fDistance;
    m_spCamera->SetTranslate(NiPoint3(0.0f, -fDistance, 0.0f));
}

void CsGBSubCamera::SetDistanceRange(float fMin, float fMax)
{
    // The current distance is not clamped here; the range takes effect at the next SetDistance.
    m_fDistanceMin = fMin;
    m_fDistanceMax = fMax;
    m_bDistanceLimit = true;
}

void CsGBSubCamera::SetAspect(float fWidth, float fHeight)
{
    if (fHeight == 0.0f)
        return;
    m_fAspect = fWidth / fHeight;
    m_kViewFrustum = CsGBCameraMath::ViewFrustum(m_kSetup.s_fFOV, m_fAspect, m_kSetup.s_fNear, m_kSetup.s_fFar);
    // This also puts the camera back on the perspective frustum if SetOrthoFrustum had switched
    // it.
    m_spCamera->SetViewFrustum(m_kViewFrustum);
}

void CsGBSubCamera::SetOrthoFrustum(float fHalfWidth, float fHalfHeight)
{
    m_kOrthoFrustum = NiFrustum(-fHalfWidth, fHalfWidth, fHalfHeight, -fHalfHeight, m_kSetup.s_fNear, m_kSetup.s_fFar,
                                true);
    m_spCamera->SetViewFrustum(m_kOrthoFrustum);
}

void CsGBSubCamera::UpdateFrustumPlanes(bool bOrtho)
{
    // The planes are a snapshot: after the camera moves or its frustum changes they stay as they
    // were until the next call.
    m_kPlanes.Build(bOrtho ? m_kOrthoFrustum : m_kViewFrustum, *m_spCamera);
}

bool CsGBSubCamera::IsVisible(NiAVObject* pObject) const
{
    return pObject != nullptr && m_kPlanes.Contains(*pObject);
}

void CsGBSubCamera::UpdateNode()
{
    m_spTargetNode->Update(0.0f, false);
}

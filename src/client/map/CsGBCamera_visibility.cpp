/*
 * Decides whether an object is worth drawing, and keeps the culling volume apart from the camera's
 * own frustum. IsVisible relies on planes built from m_kViewFrustum and on occluders gathered
 * beforehand. SetCullFar changes that culling volume alone, while SyncFarPlane changes the camera.
 */
#include "client/map/CsGBCamera.h"

bool CsGBCamera::IsVisible(NiAVObject* pObject) const
{
    if (pObject == nullptr || pObject->GetAppCulled())
        return false;
    // The plane test comes first, so the occlusion culler is asked only about objects inside the
    // view.
    if (!m_kPlanes.Contains(*pObject))
        return false;
    return !m_spOcclusionCuller->IsOccluded(m_spCamera, pObject);
}

void CsGBCamera::ClearOccluders()
{
    m_spOcclusionCuller->RemoveAll();
}

void CsGBCamera::AddOccluders(NiAVObject* pObject)
{
    if (pObject != nullptr)
        m_spOcclusionCuller->FindOccluders(pObject, false);
}

void CsGBCamera::UpdateFrustumPlanes()
{
    if (m_spCamera != nullptr)
        m_kPlanes.Build(m_kViewFrustum, *m_spCamera);
}

void CsGBCamera::SetCullFar(float fFar)
{
    m_kViewFrustum.m_fFar = fFar;
    UpdateFrustumPlanes();
}

void CsGBCamera::RestoreCullFar()
{
    SetCullFar(m_kSetup.s_fFar);
}

bool CsGBCamera::SyncFarPlane()
{
    if (m_spCamera == nullptr || m_spCamera->GetViewFrustum().m_fFar == m_kSetup.s_fFar)
        return false;
    NiFrustum kFrustum = m_spCamera->GetViewFrustum();
    kFrustum.m_fFar = m_kSetup.s_fFar;
    m_spCamera->SetViewFrustum(kFrustum);
    return true;
}

// The world engine's answers to the enchant card scene: the game camera's set-up, range, distance, pitch
// limits and speeds, the pick through a screen point, a subtree's material colour and the sorted list.
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/nsCSGBFUNC.h"

void CsGBWorld::ResetCamera(const sCAMERA_RESET& kReset)
{
    if (g_pCamera == nullptr)
        return;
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

bool CsGBWorld::GetCameraDistanceRange(float& fMin, float& fMax)
{
    if (g_pCamera == nullptr)
        return CsC_World::GetCameraDistanceRange(fMin, fMax);
    fMin = g_pCamera->GetMinDistance();
    fMax = g_pCamera->GetMaxDistance();
    return true;
}

void CsGBWorld::SetCameraDistanceRange(float fMin, float fMax)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetDistanceRange(fMin, fMax);
}

void CsGBWorld::SetCameraDistance(float fDistance)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetDistance(fDistance);
}

float CsGBWorld::GetCameraDistance()
{
    return g_pCamera != nullptr ? g_pCamera->GetCurrentDistance() : CsC_World::GetCameraDistance();
}

float CsGBWorld::GetCameraPitch()
{
    return g_pCamera != nullptr ? g_pCamera->m_fPitch : CsC_World::GetCameraPitch();
}

void CsGBWorld::SetCameraPitchLimit(float fMin, float fMax)
{
    if (g_pCamera != nullptr)
        g_pCamera->SetPitchLimit(fMin, fMax);
}

void CsGBWorld::SetCameraSpeeds(float fTurnSpeed, float fZoomFactor)
{
    if (g_pCamera == nullptr)
        return;
    // Aimed at the present heading the auto-rotation only takes the speed.
    g_pCamera->StartAutoRotate(0.0f, g_pCamera->m_fYaw, fTurnSpeed);
    g_pCamera->m_fZoomSpeed = g_pCamera->m_fBaseZoomSpeed * fZoomFactor;
}

bool CsGBWorld::PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY)
{
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    if (pCamera == nullptr || pNode == nullptr || nScreenX < 0 || nScreenY < 0)
        return CsC_World::PickRay(pNode, nScreenX, nScreenY);
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    if (!pCamera->PickRayFromScreen(static_cast<uint32_t>(nScreenX), static_cast<uint32_t>(nScreenY), kOrigin, kDir))
        return false;
    return nsCSGBFUNC::PickRay(g_pPick, pNode, kOrigin, kDir, false);
}

void CsGBWorld::SetMaterialColor(NiAVObject* pRoot, float fR, float fG, float fB)
{
    nsCSGBFUNC::SetMaterialColor(pRoot, fR, fG, fB);
}

void CsGBWorld::RenderSortList()
{
    if (NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr)
        g_SortList.Render(pCamera);
}

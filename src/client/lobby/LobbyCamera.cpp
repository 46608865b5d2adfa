#include "client/lobby/LobbyCamera.h"

#include "client/map/CsGBCamera.h"
#include "client/map/sCAMERA_SETUP.h"

void SetLobbyCamera()
{
    if (g_pCamera == nullptr)
        return;
    sCAMERA_SETUP kSetup;
    kSetup.s_fDist = 380.0f;
    kSetup.s_fNear = 1.0f;
    kSetup.s_fFar = 100000.0f;
    kSetup.s_fFOV = 45.0f;
    kSetup.s_fTargetX = 0.0f;
    kSetup.s_fTargetY = 0.0f;
    kSetup.s_fTargetZ = 0.0f;
    kSetup.s_fYaw = 0.0f;
    kSetup.s_fPitch = 0.0f;
    // Reset also turns the distance and pitch limits off.
    g_pCamera->Reset(&kSetup);
    g_pCamera->m_fHeightOffset = 0.0f;
    if (NiNode* pTarget = g_pCamera->GetTargetNode())
        pTarget->Update(0.0f);
}

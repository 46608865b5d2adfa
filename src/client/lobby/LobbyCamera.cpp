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
    g_pCamera->Reset(&kSetup);
    // No distance or pitch limit and no height offset (also for a camera without its rig yet).
    g_pCamera->ResetMotion(false);
    if (NiNode* pTarget = g_pCamera->GetTargetNode())
        pTarget->Update(0.0f);
}

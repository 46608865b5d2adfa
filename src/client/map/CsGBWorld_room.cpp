// The world engine's answer to the enchant card scene's pick through a screen point of the camera in use.
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBCamera.h"
#include "client/map/nsCSGBFUNC.h"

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

// CsGBWorld's doors and the camera turns the build of the player's characters asks for.
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapDoors.h"

bool CsGBWorld::FindDoorNear(float fX, float fY, NiPoint3& kPos)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::FindDoorNear(fX, fY, kPos);
    const CsGBObject* pDoor = g_pTerrainRoot->FindNearestNamedObject(MapDoors::kDoorName, fX, fY);
    const NiNode* pNode = pDoor != nullptr ? pDoor->GetNode() : nullptr;
    if (pNode == nullptr)
        return false;
    kPos = pNode->GetWorldTranslate();
    return true;
}

void CsGBWorld::SetDoorState(int32_t nObjectID, bool bOpen)
{
    MapDoors::SetDoorState(nObjectID, bOpen);
}

void CsGBWorld::SetAllDoors(bool bOpen)
{
    MapDoors::SetAllDoors(bOpen);
}

void CsGBWorld::TurnCameraAlong(const NiPoint3& kDirection)
{
    if (g_pCamera != nullptr)
        g_pCamera->LookAlong(kDirection);
}

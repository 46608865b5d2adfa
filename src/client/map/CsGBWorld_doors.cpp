// CsGBWorld's doors and the map objects' places and sequences.
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapDoors.h"

#include <cmath>

bool CsGBWorld::FindDoorNear(float fX, float fY, NiPoint3& kPos)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::FindDoorNear(fX, fY, kPos);
    const CsGBObject* pDoor = g_pTerrainRoot->FindNearestNamedObject(MapDoors::kDoorName, fX, fY);
    const NiNode* pNode = pDoor != nullptr ? pDoor->GetNode() : nullptr;
    // With no matching door, or a door that has no node, the answer is false and kPos stays
    // untouched.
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

// Has no base fallback: a missing map and an unknown id both return false and leave the three
// outputs unwritten.
bool CsGBWorld::GetMapObjectPlacement(int32_t nObjectID, float& fX, float& fY, float& fSize)
{
    const CsGBObject* pObject = g_pTerrainRoot != nullptr ? g_pTerrainRoot->FindObject(nObjectID) : nullptr;
    if (pObject == nullptr)
        return false;
    const CsGBObject::sINFO& kInfo = pObject->GetInfo();
    fX = kInfo.afTranslate[0];
    fY = kInfo.afTranslate[1];
    // The sign of the scale is dropped so that the size is never negative: a scale of -1.5 gives
    // 1.5.
    fSize = std::fabs(kInfo.fScale);
    return true;
}

void CsGBWorld::SetMapObjectAnimation(int32_t nObjectID, int32_t nSequence)
{
    MapDoors::SetMapObjectAnimation(nObjectID, nSequence);
}

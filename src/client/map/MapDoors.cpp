/*
 * Opens and closes doors by giving their actors a new target animation. Every change starts at
 * FindActor, which goes from object id to actor property; SetAllDoors feeds it the ids from the
 * map-object table. State is read from the actor itself, so nothing is stored here.
 */
#include "client/map/MapDoors.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/table/CsMapObjectMng.h"

#include <vector>

namespace MapDoors {

namespace {

// The actor of a map object of the loaded map; null without a map, the object or an actor property.
CsGBObjProp_Actor* FindActor(int32_t nObjectID, CsGBObject** ppObject = nullptr)
{
    CsGBObject* pObject = g_pTerrainRoot != nullptr ? g_pTerrainRoot->FindObject(nObjectID) : nullptr;
    CsGBObjProp* pProperty = pObject != nullptr ? pObject->FindProperty(CsGBObjProp::ACTOR) : nullptr;
    // The type is confirmed before the static_cast below, which checks nothing itself.
    if (pProperty == nullptr || pProperty->GetType() != CsGBObjProp::ACTOR)
        return nullptr;
    if (ppObject != nullptr)
        *ppObject = pObject;
    return static_cast<CsGBObjProp_Actor*>(pProperty);
}

} // namespace

void SetDoorState(int32_t nObjectID, bool bOpen)
{
    CsGBObject* pObject = nullptr;
    CsGBObjProp_Actor* pActor = FindActor(nObjectID, &pObject);
    if (pActor == nullptr || pActor->spActor == nullptr || !CsGBTerrainRoot::IsNamed(*pObject, kDoorName))
        return;
    // Decisions use the target sequence, so repeating a request is harmless: the first opening
    // turns target 1 into 3, and a second finds 3 and does nothing.
    const int32_t nTarget = pActor->spActor->GetTargetID();
    if (bOpen && nTarget == kClosed)
        pActor->SetTargetAnimation(kOpen);
    else if (!bOpen && (nTarget == kOpening || nTarget == kOpen))
        pActor->SetTargetAnimation(kClosed);
}

void SetMapObjectAnimation(int32_t nObjectID, int32_t nSequenceID)
{
    // No name or state test here, so it works on actors that are not doors.
    if (CsGBObjProp_Actor* pActor = FindActor(nObjectID))
        pActor->SetTargetAnimation(nSequenceID);
}

bool GetDoorCandidates(std::vector<uint32_t>& kIDs)
{
    kIDs.clear();
    if (g_pTerrainRoot == nullptr || g_pMapObjectMng == nullptr)
        return false;
    const CsMapObjectMng::ObjectMap* pObjects = g_pMapObjectMng->GetMapObjects(g_pTerrainRoot->GetMapID());
    if (pObjects == nullptr)
        return false;
    CsMapObjectMng::GetObjectKeys(*pObjects, kIDs);
    return true;
}

void SetAllDoors(bool bOpen)
{
    std::vector<uint32_t> kIDs;
    // The result can be ignored because failure leaves the list empty. The ids include objects of
    // other kinds, which SetDoorState passes over by name.
    GetDoorCandidates(kIDs);
    for (uint32_t nID : kIDs)
        SetDoorState(static_cast<int32_t>(nID), bOpen);
}

} // namespace MapDoors

// Rays against the loaded map: the terrain and pickables for the camera, and the named objects (doors)
// the camera and the player's movement stop at.
#include "client/map/CsGBTerrainRoot.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/animation/NiKfmActor.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"

#include <cmath>

namespace {

// The actor animation a named object plays while it stands closed.
constexpr int32_t kClosedAnimation = 1;
// How far short of a blocking named object the approach point stops.
constexpr float kApproachGap = 80.0f;
// Rays against a named object run this far above its node.
constexpr float kNamedRayLift = 50.0f;

bool PlaysAnimation(const CsGBObject& kObject, int32_t nAnimationID)
{
    const auto* pActor = static_cast<const CsGBObjProp_Actor*>(kObject.FindProperty(CsGBObjProp::ACTOR));
    return pActor && pActor->spActor != nullptr && pActor->spActor->GetCurrentID() == nAnimationID;
}

// The nearest hit of the object alone along the ray, or null.
NiPickRecord* PickSingle(CsGBObject& kObject, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick)
        return nullptr;
    nsCSGBFUNC::SetPickOptions(false, 0, true, false);
    kObject.m_bPicked = 0;
    kObject.PickOnce(*g_pPick, kOrigin, kDir);
    return nsCSGBFUNC::GetFirstPick();
}

} // namespace

NiPickRecord* CsGBTerrainRoot::PickTerrain(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick)
        return nullptr;
    m_RootNode.ClearPickMarks();
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    m_RootNode.PickForCamera(*g_pPick, kOrigin, kDir);
    return nsCSGBFUNC::GetFirstPick();
}

CsGBObject* CsGBTerrainRoot::FirstClosedNamedObject(const char* szName) const
{
    for (CsGBObject* pObject : m_NamedObjects)
        if (pObject->GetNode() && IsNamed(*pObject, szName) && PlaysAnimation(*pObject, kClosedAnimation))
            return pObject;
    return nullptr;
}

NiPickRecord* CsGBTerrainRoot::PickNamedObject(const char* szName, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    CsGBObject* pObject = FirstClosedNamedObject(szName);
    return pObject ? PickSingle(*pObject, kOrigin, kDir) : nullptr;
}

NiPickRecord* CsGBTerrainRoot::PickNamedObjectWithin(const char* szName, const NiPoint3& kOrigin,
                                                     const NiPoint3& kDir, float fMaxDistance)
{
    NiPickRecord* pHit = PickNamedObject(szName, kOrigin, kDir);
    return pHit && pHit->m_fDistance <= fMaxDistance ? pHit : nullptr;
}

bool CsGBTerrainRoot::GetNamedObjectApproach(NiPoint3& kOut, const char* szName, const NiPoint3& kFrom,
                                             const NiPoint3& kTo)
{
    for (CsGBObject* pObject : m_NamedObjects)
    {
        NiNode* pNode = pObject->GetNode();
        if (!pNode || !IsNamed(*pObject, szName) || !PlaysAnimation(*pObject, kClosedAnimation))
            continue;
        const float fZ = pNode->GetWorldTranslate().z + kNamedRayLift;
        const NiPoint3 kOrigin(kFrom.x, kFrom.y, fZ);
        NiPoint3 kDir(kTo.x - kFrom.x, kTo.y - kFrom.y, 0.0f);
        const float fLength = std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y);
        if (fLength <= 0.0f)
            continue;
        kDir = NiPoint3(kDir.x / fLength, kDir.y / fLength, 0.0f);
        const NiPickRecord* pHit = PickSingle(*pObject, kOrigin, kDir);
        if (!pHit || pHit->m_fDistance > fLength)
            continue;
        const float fShort = pHit->m_fDistance - kApproachGap;
        kOut = NiPoint3(std::trunc(kOrigin.x + kDir.x * fShort), std::trunc(kOrigin.y + kDir.y * fShort),
                        kOrigin.z + kDir.z * fShort);
        return true;
    }
    return false;
}

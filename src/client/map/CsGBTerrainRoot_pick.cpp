// Rays against the loaded map: the terrain and pickables for the camera, and the named objects (doors)
// the camera and the player's movement stop at.
#include "client/map/CsGBTerrainRoot.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/scene/NiCamera.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The actor animation a named object plays while it stands closed.
constexpr int32_t kClosedAnimation = 1;
// How far short of a blocking named object the approach point stops.
constexpr float kApproachGap = 80.0f;
// Rays against a named object run this far above its node.
constexpr float kNamedRayLift = 50.0f;

// The nearest hit of the object alone along the ray, or null.
NiPickRecord* PickSingle(CsGBObject& kObject, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick)
        return nullptr;
    nsCSGBFUNC::SetPickOptions(false, 0, true, false);
    // Reset so that a mark left by an earlier pass, such as PickOwnObjects, does not carry into
    // this pick.
    kObject.m_bPicked = 0;
    kObject.PickOnce(*g_pPick, kOrigin, kDir);
    return nsCSGBFUNC::GetFirstPick();
}

} // namespace

NiPickRecord* CsGBTerrainRoot::PickTerrain(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick)
        return nullptr;
    // The marks are cleared before the tree is walked, so each camera pick starts without those of
    // the last one.
    m_RootNode.ClearPickMarks();
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    m_RootNode.PickForCamera(*g_pPick, kOrigin, kDir);
    return nsCSGBFUNC::GetFirstPick();
}

// Tests only the first closed object of that name in list order; when the ray misses it, the
// others are not tried.
NiPickRecord* CsGBTerrainRoot::PickNamedObject(const char* szName, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    const std::vector<CsGBObject*> kClosed = ClosedNamedObjects(szName);
    return kClosed.empty() ? nullptr : PickSingle(*kClosed.front(), kOrigin, kDir);
}

NiPickRecord* CsGBTerrainRoot::PickNamedObjectWithin(const char* szName, const NiPoint3& kOrigin,
                                                     const NiPoint3& kDir, float fMaxDistance)
{
    // The limit is applied after the pick and is inclusive: a hit exactly at fMaxDistance still
    // counts.
    NiPickRecord* pHit = PickNamedObject(szName, kOrigin, kDir);
    return pHit && pHit->m_fDistance <= fMaxDistance ? pHit : nullptr;
}

namespace {

// The level ray from one point toward another at the object's height + 50; false when the two points
// coincide in X and Y.
bool NamedRay(const CsGBObject& kObject, const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kOrigin,
              NiPoint3& kDir, float& fLength)
{
    // The ray's height comes from the object, not from the two points, so their z values play no
    // part and the ray stays level.
    const float fZ = kObject.GetNode()->GetWorldTranslate().z + kNamedRayLift;
    kOrigin = NiPoint3(kFrom.x, kFrom.y, fZ);
    const float dx = kTo.x - kFrom.x;
    const float dy = kTo.y - kFrom.y;
    fLength = std::sqrt(dx * dx + dy * dy);
    // Written as a negated comparison so that a NaN length is rejected too, before the divisions
    // below. From (0, 0) to (300, 400) the length is 500 and the direction (0.6, 0.8, 0).
    if (!(fLength > 0.0f))
        return false;
    kDir = NiPoint3(dx / fLength, dy / fLength, 0.0f);
    return true;
}

} // namespace

// Collects, in the order of m_NamedObjects, the objects that have a node, bear the name and play
// the closed animation. NamedRay reads the node without a check and relies on this filter. The
// pointers stay owned elsewhere.
std::vector<CsGBObject*> CsGBTerrainRoot::ClosedNamedObjects(const char* szName) const
{
    std::vector<CsGBObject*> kOut;
    for (CsGBObject* pObject : m_NamedObjects)
        if (pObject->GetNode() && IsNamed(*pObject, szName) && CsGBObjProp_Actor::Plays(*pObject, kClosedAnimation))
            kOut.push_back(pObject);
    return kOut;
}

// Finds the point short of a closed object that blocks the way from kFrom to kTo. The first object
// in list order whose hit lies between the two points decides, even if a later one is nearer; kOut
// is untouched when the result is false.
bool CsGBTerrainRoot::GetNamedObjectApproach(NiPoint3& kOut, const char* szName, const NiPoint3& kFrom,
                                             const NiPoint3& kTo)
{
    for (CsGBObject* pObject : ClosedNamedObjects(szName))
    {
        NiPoint3 kOrigin;
        NiPoint3 kDir;
        float fLength = 0.0f;
        if (!NamedRay(*pObject, kFrom, kTo, kOrigin, kDir, fLength))
            continue;
        const NiPickRecord* pHit = PickSingle(*pObject, kOrigin, kDir);
        // A hit beyond kTo does not block this move.
        if (!pHit || pHit->m_fDistance > fLength)
            continue;
        const float fShort = pHit->m_fDistance - kApproachGap;
        // X and Y lose their fraction toward zero. Starting at x = 10.5 along +x with a hit at
        // 200, fShort is 120 and 130.5 becomes 130. Z is the lifted ray height, not the ground's.
        kOut = NiPoint3(std::trunc(kOrigin.x + kDir.x * fShort), std::trunc(kOrigin.y + kDir.y * fShort), kOrigin.z);
        return true;
    }
    return false;
}

// Unlike GetNamedObjectApproach, this compares all closed objects of the name and reports the
// nearest hit. kHit is written only when the result is true.
bool CsGBTerrainRoot::PickMapObjectByName(const char* szName, const NiPoint3& kFrom, const NiPoint3& kTo,
                                          NiPoint3& kHit)
{
    bool bHit = false;
    float fNearest = 0.0f;
    for (CsGBObject* pObject : ClosedNamedObjects(szName))
    {
        NiPoint3 kOrigin;
        NiPoint3 kDir;
        float fLength = 0.0f;
        if (!NamedRay(*pObject, kFrom, kTo, kOrigin, kDir, fLength))
            continue;
        const NiPickRecord* pRecord = PickSingle(*pObject, kOrigin, kDir);
        // On equal distances the earlier object in the list is kept.
        if (!pRecord || (bHit && pRecord->m_fDistance >= fNearest))
            continue;
        bHit = true;
        // Distance and point are copied out here because the next turn of the loop picks again
        // with the same g_pPick.
        fNearest = pRecord->m_fDistance;
        kHit = pRecord->m_kIntersection;
    }
    return bHit;
}

// fNearest is both input and output: the caller seeds it with the nearest distance known so far,
// and only a strictly closer hit lowers it. True means it was lowered, not merely that something
// was hit.
bool CsGBTerrainRoot::PickClosedNamedObjects(const std::vector<uint32_t>& kIDs, const char* szName,
                                             const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest)
{
    bool bLowered = false;
    for (uint32_t nID : kIDs)
    {
        // FindObject takes a signed id, so larger values are skipped rather than turned negative
        // by the cast.
        CsGBObject* pObject = nID <= static_cast<uint32_t>(INT32_MAX) ? FindObject(static_cast<int32_t>(nID)) : nullptr;
        if (!pObject || !pObject->GetNode() || !IsNamed(*pObject, szName) ||
            !CsGBObjProp_Actor::Plays(*pObject, kClosedAnimation))
            continue;
        const NiPickRecord* pRecord = PickSingle(*pObject, kOrigin, kDir);
        if (!pRecord || pRecord->m_fDistance >= fNearest)
            continue;
        fNearest = pRecord->m_fDistance;
        bLowered = true;
    }
    return bLowered;
}

CsGBObject* CsGBTerrainRoot::PickObject(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    const NiPickRecord* pHit = PickLeavesForGround(kOrigin, kDir);
    if (!pHit)
        return nullptr;
    // The owner is the object whose node lies on the hit geometry's way up to the root.
    const int32_t nSide = m_Info.nLeavesPerSide;
    // Climbing in the outer loop makes the closest owning ancestor win when nodes are nested. Each
    // step searches the objects of all leaves, and a hit on geometry that belongs to no object
    // ends in null.
    for (const NiAVObject* pNode = pHit->m_spObject; pNode; pNode = pNode->GetParent())
    {
        // The index runs row by row: with 4 leaves a side, index 6 is leaf (2, 1). The test for a
        // positive side matters for a negative one, whose square would still let the loop run.
        for (int32_t nIndex = 0; nSide > 0 && nIndex < nSide * nSide; ++nIndex)
        {
            const CsGBTerrainLeaf* pLeaf = m_RootNode.GetLeaf(nIndex % nSide, nIndex / nSide);
            if (!pLeaf)
                continue;
            for (const auto& kEntry : pLeaf->GetObjectMap(CsGBTerrainLeaf::MAP_ALL))
                if (kEntry.second->GetNode() == pNode)
                    return kEntry.second;
        }
    }
    return nullptr;
}

bool CsGBTerrainRoot::IsRayClearOfObjects(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick || m_OwnObjects.empty())
        return true;
    // PickOwnObjects sets no options itself, so they must be in place before it is called.
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    float fNearest = std::numeric_limits<float>::max();
    return !PickOwnObjects(kOrigin, kDir, fNearest);
}

// Returns true for any hit, even one that does not lower fNearest, in contrast to
// PickClosedNamedObjects.
bool CsGBTerrainRoot::PickOwnObjects(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest)
{
    bool bHit = false;
    for (const auto& kEntry : m_OwnObjects)
    {
        CsGBObject* pObject = kEntry.second;
        if (!g_pPick || !pObject || !pObject->GetNode())
            continue;
        pObject->m_bPicked = 1;
        if (!nsCSGBFUNC::PickRay(g_pPick, pObject->GetNode(), kOrigin, kDir, false))
            continue;
        bHit = true;
        const NiPickRecord* pRecord = nsCSGBFUNC::GetFirstPick();
        if (pRecord && pRecord->m_fDistance < fNearest)
            fNearest = pRecord->m_fDistance;
    }
    return bHit;
}

NiPickRecord* CsGBTerrainRoot::PickGround(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    // One of the map's own objects anywhere along the ray, in front of the ground or behind it,
    // makes the result null. The objects go first so that the record returned comes from the
    // ground pick, the last one made.
    return IsRayClearOfObjects(kOrigin, kDir) ? PickLeavesForGround(kOrigin, kDir) : nullptr;
}

NiPickRecord* CsGBTerrainRoot::PickGroundFromScreen(const NiCamera& kCamera, uint32_t nScreenX, uint32_t nScreenY)
{
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    if (!kCamera.PickRayFromScreen(nScreenX, nScreenY, kOrigin, kDir))
        return nullptr;
    return PickGround(kOrigin, kDir);
}

NiPickRecord* CsGBTerrainRoot::PickLeavesForGround(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!g_pPick)
        return nullptr;
    // Also drops marks left on the tree's objects before the leaves are walked.
    m_RootNode.ClearPickMarks();
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    m_RootNode.PickForGround(*g_pPick, kOrigin, kDir);
    return nsCSGBFUNC::GetFirstPick();
}

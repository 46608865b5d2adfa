// The map's objects as the game asks for them: by id, by actor name (doors and the like), by the key of
// their user data (doors a battle opens), and the regions of the map list around a position.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/sUDD.h"
#include "client/map/sUSER_DEFINE.h"

#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "pack/PackPathHash.h"

#include "engine/collision/NiBoundingVolume.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>

namespace {

// The actor animation of an open portal (a gate that lets the player through).
constexpr int32_t kOpenAnimation = 3;

// Folds only the letters A to Z; other bytes must match exactly. Both names must also end
// together, so "Gate" equals "GATE" but not "Gate1".
bool SameNameIgnoringCase(const char* szA, const char* szB)
{
    for (; *szA && *szB; ++szA, ++szB)
    {
        const auto a = static_cast<unsigned char>(*szA);
        const auto b = static_cast<unsigned char>(*szB);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return *szA == *szB;
}

// Stops at the first zero or at the array's end, so a completely filled field needs no terminator.
template <size_t N> std::wstring TextOf(const wchar_t (&szText)[N])
{
    return std::wstring(szText, wcsnlen(szText, N));
}

// The text when it is not empty, else the fallback.
template <size_t N, size_t M> std::wstring TextOr(const wchar_t (&szText)[N], const wchar_t (&szFallback)[M])
{
    return szText[0] ? TextOf(szText) : TextOf(szFallback);
}

CsGBObjProp_Actor* NamedActor(const CsGBObject& kObject, const char* szName)
{
    auto* pActor = static_cast<CsGBObjProp_Actor*>(kObject.FindProperty(CsGBObjProp::ACTOR));
    if (!pActor || !szName)
        return nullptr;
    // One byte longer than the field and zeroed, so a name using the full field still ends in a
    // zero.
    char szActor[sizeof(pActor->szName) + 1] = {};
    std::memcpy(szActor, pActor->szName, sizeof(pActor->szName));
    return SameNameIgnoringCase(szActor, szName) ? pActor : nullptr;
}

} // namespace

bool CsGBTerrainRoot::IsNamed(const CsGBObject& kObject, const char* szName)
{
    return NamedActor(kObject, szName) != nullptr;
}

// The map's own objects take precedence over an object with the same id in the tree.
CsGBObject* CsGBTerrainRoot::FindObject(int32_t nID) const
{
    const auto it = m_OwnObjects.find(nID);
    if (it != m_OwnObjects.end())
        return it->second;
    return m_RootNode.FindObject(nID);
}

void CsGBTerrainRoot::RemoveObject(int32_t nID)
{
    // The named list holds no reference: a removed object leaves it before the leaves let it go.
    std::erase_if(m_NamedObjects, [nID](const CsGBObject* pObject) { return pObject->GetInfo().nID == nID; });
    const auto it = m_OwnObjects.find(nID);
    if (it == m_OwnObjects.end())
    {
        m_RootNode.RemoveObject(nID);
        return;
    }
    // The pointer is saved before the entry goes, and the reference is dropped last, since that
    // may destroy the object.
    CsGBObject* pObject = it->second;
    m_OwnObjects.erase(it);
    pObject->DropRef();
}

// Reports changes only. REGION_UNKNOWN means nothing new and leaves both strings untouched;
// otherwise the new index is remembered and returned. Walking from region 2 into open ground gives
// REGION_OUTSIDE once with the map's own names, then REGION_UNKNOWN until a region is entered.
// Where circles overlap, the first in the list wins.
int32_t CsGBTerrainRoot::GetRegion(float fX, float fY, std::wstring& strName, std::wstring& strText)
{
    const CsMapListMng::sMAP* pMap = g_pMapListMng ? g_pMapListMng->FindMap(GetMapID()) : nullptr;
    if (!pMap)
        return REGION_UNKNOWN;
    if (g_pMapRegionMng)
    {
        const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(GetMapID());
        for (size_t i = 0; i < kRegions.size(); ++i)
        {
            const CsMapRegionMng::sREGION& kRegion = kRegions[i];
            if (!CsMapRegionMng::IsInCircle(kRegion.nCenterX, kRegion.nCenterY, kRegion.nRadius, fX, fY))
                continue;
            // Still in the region reported last, so the search ends here without looking at later
            // circles.
            if (static_cast<int32_t>(i) == m_nRegionIndex)
                return REGION_UNKNOWN;
            m_nRegionIndex = static_cast<int32_t>(i);
            strName = TextOr(kRegion.szName, pMap->szName);
            strText = TextOr(kRegion.szName2, pMap->szName2);
            return m_nRegionIndex;
        }
    }
    if (m_nRegionIndex == REGION_OUTSIDE)
        return REGION_UNKNOWN;
    m_nRegionIndex = REGION_OUTSIDE;
    strName = TextOf(pMap->szName);
    strText = TextOf(pMap->szName2);
    return REGION_OUTSIDE;
}

// Applies to every listed object whose actor has the name, not just the first.
void CsGBTerrainRoot::SetNamedObjectAnimation(int32_t nAnimationID, const char* szName)
{
    for (CsGBObject* pObject : m_NamedObjects)
    {
        CsGBObjProp_Actor* pActor = NamedActor(*pObject, szName);
        if (!pActor)
            continue;
        pActor->SetTargetAnimation(nAnimationID);
        g_bMapChanged = true;
    }
}

CsGBObject* CsGBTerrainRoot::FindNearestNamedObject(const char* szName, float fX, float fY) const
{
    CsGBObject* pNearest = nullptr;
    float fNearest = std::numeric_limits<float>::max();
    for (CsGBObject* pObject : m_NamedObjects)
    {
        NiNode* pNode = pObject->GetNode();
        if (!pNode || !NamedActor(*pObject, szName))
            continue;
        const float dx = pNode->GetWorldTranslate().x - fX;
        const float dy = pNode->GetWorldTranslate().y - fY;
        // Squared distances order the same way as real ones, so no root is needed: offsets 3 and 4
        // compare as 25. Height is ignored, and on a tie the earlier object stays.
        const float fDistance = dx * dx + dy * dy;
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            pNearest = pObject;
        }
    }
    return pNearest;
}

// Removes at most one object and reports whether it did. It returns right after the removal
// because RemoveObject changes the very map being walked, so the callers repeat the whole search
// until it finds nothing.
bool CsGBTerrainRoot::RemoveFirstWithKey(uint32_t dwKey, int32_t nUddKind, bool bObstacle)
{
    const auto holdsKey = [&](const CsGBObject& kObject) -> sUDD_BASE* {
        sUSER_DEFINE* pUserDefine = kObject.GetUserDefine();
        sUDD_BASE* pData = pUserDefine ? pUserDefine->Find(nUddKind) : nullptr;
        if (!pData)
            return nullptr;
        // The two kinds keep their key in different types, so the cast has to follow nUddKind.
        // Everything other than UDD_PATH is read as sUDD_ACT, so new kinds need a case here.
        const int32_t nKey = nUddKind == UDD_PATH ? static_cast<sUDD_PATH*>(pData)->nKey
                                                  : static_cast<sUDD_ACT*>(pData)->nKey;
        // The stored key is signed and the hash unsigned; the cast compares the bits, so -1
        // matches 0xFFFFFFFF.
        return static_cast<uint32_t>(nKey) == dwKey ? pData : nullptr;
    };
    const int32_t nSide = m_Info.nLeavesPerSide;
    for (int32_t nIndex = 0; nSide > 0 && nIndex < nSide * nSide; ++nIndex)
    {
        CsGBTerrainLeaf* pLeaf = m_RootNode.GetLeaf(nIndex % nSide, nIndex / nSide);
        if (!pLeaf)
            continue;
        for (const auto& kEntry : pLeaf->GetObjectMap(CsGBTerrainLeaf::MAP_ALL))
        {
            sUDD_BASE* pData = holdsKey(*kEntry.second);
            if (!pData)
                continue;
            // Must come before RemoveObject, which may destroy the object through which the data
            // was found.
            if (bObstacle)
                pData->Release();
            RemoveObject(kEntry.first);
            g_bMapChanged = true;
            return true;
        }
    }
    // Obstacles are looked for in the leaves only; the map's own objects are searched just for the
    // other kind.
    if (bObstacle)
        return false;
    for (const auto& kEntry : m_OwnObjects)
    {
        if (!holdsKey(*kEntry.second))
            continue;
        RemoveObject(kEntry.first);
        g_bMapChanged = true;
        return true;
    }
    return false;
}

// Does nothing unless nFlag is 0. The text key is hashed once, and every object whose UDD_ACT data
// carries that hash is removed.
void CsGBTerrainRoot::RemoveObjectsWithKey(int32_t nFlag, const char* szKey)
{
    if (nFlag != 0 || !szKey)
        return;
    const uint32_t dwKey = PackPathHash(szKey);
    while (RemoveFirstWithKey(dwKey, UDD_ACT, false))
    {
    }
}

// Works like RemoveObjectsWithKey, but matches UDD_PATH data and releases it before its object
// goes.
void CsGBTerrainRoot::RemoveObstaclesWithKey(int32_t nFlag, const char* szKey)
{
    if (nFlag != 0 || !szKey)
        return;
    const uint32_t dwKey = PackPathHash(szKey);
    while (RemoveFirstWithKey(dwKey, UDD_PATH, true))
    {
    }
}

// Takes the mover's volume from the tested object; if that is null, FirstTouching finds nothing.
const CsGBObj_Portal* CsGBTerrainRoot::FindPortalAt(const sPORTAL_TEST& kTest) const
{
    return FindPortalTouching(kTest.fX, kTest.fY, CsGBObjProp_ABV::WorldVolume(kTest.pObject), kTest.fTime);
}

template <class tAccept>
CsGBObject* CsGBTerrainRoot::FirstTouching(float fX, float fY, int nMap, NiBoundingVolume* pMover, float fTime,
                                           tAccept fnAccept) const
{
    // Only the leaf under the position is searched, so an object is found only if that leaf's map
    // lists it. A position off the map is clamped to the nearest edge leaf.
    const CsGBTerrainLeaf* pLeaf = GetLeafAt(fX, fY);
    if (!pLeaf || !pMover)
        return nullptr;
    const NiPoint3 kStill(0.0f, 0.0f, 0.0f);
    for (const auto& kEntry : pLeaf->GetObjectMap(static_cast<CsGBTerrainLeaf::eOBJECT_MAP>(nMap)))
    {
        CsGBObject* pObject = kEntry.second;
        if (!pObject || !pObject->FindProperty(CsGBObjProp::ABV))
            continue;
        NiBoundingVolume* pVolume = CsGBObjProp_ABV::VolumeOf(*pObject);
        // Both velocities are zero, so this asks whether the volumes overlap where they stand, not
        // whether they will meet.
        if (!pVolume || !NiBoundingVolume::PairOverlaps(fTime, pVolume, kStill, pMover, kStill))
            continue;
        if (fnAccept(*pObject))
            return pObject;
    }
    return nullptr;
}

const CsGBObj_Portal* CsGBTerrainRoot::FindPortalTouching(float fX, float fY, NiBoundingVolume* pMover,
                                                          float fTime) const
{
    // A portal without an actor counts as open at all times; one with an actor lets the mover
    // through only while it plays the open animation.
    const CsGBObject* pFound =
        FirstTouching(fX, fY, CsGBTerrainLeaf::MAP_PORTAL, pMover, fTime, [](const CsGBObject& kObject) {
            return kObject.GetType() == CsGBObject::PORTAL &&
                   (!kObject.FindProperty(CsGBObjProp::ACTOR) || CsGBObjProp_Actor::Plays(kObject, kOpenAnimation));
        });
    // The type test in the filter is what makes this downcast valid.
    return static_cast<const CsGBObj_Portal*>(pFound);
}

// Searches the camera fade map for the first touching object, leaving out portals, which
// FindPortalTouching handles.
CsGBObject* CsGBTerrainRoot::FindFloorObject(float fX, float fY, NiBoundingVolume* pMover) const
{
    return FirstTouching(fX, fY, CsGBTerrainLeaf::MAP_CAMERA_FADE, pMover, 0.0f, [](const CsGBObject& kObject) {
        return kObject.GetType() != CsGBObject::PORTAL;
    });
}

// The places of the loaded map the player's characters ask about: the portal they step into, the map
// object they stand in, the region they stand in and its weather.
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWeather.h"
#include "client/table/AreaMusic.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"

#include "engine/collision/NiSphereBV.h"

#include <string>

const void* CsGBWorld::PickPortal(const NiPoint3& kCenter, float fRadius)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::PickPortal(kCenter, fRadius);
    NiSphereBV kSphere(kCenter, fRadius);
    const CsGBObj_Portal* pPortal = g_pTerrainRoot->FindPortalTouching(kCenter.x, kCenter.y, &kSphere, 0.0f);
    // The portal event carries the portal's id.
    return pPortal != nullptr ? &pPortal->m_nPortalID : nullptr;
}

const void* CsGBWorld::PickFloorObject(const NiPoint3& kCenter, float fRadius)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::PickFloorObject(kCenter, fRadius);
    NiSphereBV kSphere(kCenter, fRadius);
    return g_pTerrainRoot->FindFloorObject(kCenter.x, kCenter.y, &kSphere);
}

int32_t CsGBWorld::GetMapRegion(float fX, float fY, sMAP_REGION& kOut)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::GetMapRegion(fX, fY, kOut);
    std::wstring strName;
    std::wstring strText;
    const int32_t nRegion = g_pTerrainRoot->GetRegion(fX, fY, strName, strText);
    // -2: the region did not change, or the map list lacks the map.
    if (nRegion < -1)
        return nRegion;
    const int32_t nMapID = g_pTerrainRoot->GetMapID();
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMapID) : nullptr;
    const CsMapRegionMng::sREGION* pRegion = nullptr;
    if (nRegion >= 0 && g_pMapRegionMng != nullptr) {
        const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(nMapID);
        if (static_cast<size_t>(nRegion) < kRegions.size())
            pRegion = &kRegions[static_cast<size_t>(nRegion)];
    }
    kOut.pMap = pMap;
    kOut.pRegion = pRegion;
    kOut.szMusic = pRegion != nullptr ? MusicOf(pRegion->szBGM) : nullptr;
    if (kOut.szMusic == nullptr && pMap != nullptr)
        kOut.szMusic = MusicOf(pMap->szBGM);
    return nRegion;
}

void CsGBWorld::SetWeatherEffect(int32_t nEffect, int32_t nIntensity)
{
    if (g_pWeather == nullptr)
        return;
    // Off: the weather fades out from its level; on: the kind's models, then the level to step toward.
    if (nEffect < 0)
    {
        g_pWeather->SetLevel(0);
        return;
    }
    g_pWeather->SetKind(nEffect);
    g_pWeather->SetLevel(nIntensity);
}

#include "client/windows/quest/map/MapWindows.h"

#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/windows/quest/map/cZoneMap.h"

namespace MapWindows {

namespace {

cSmallMap* ShownSmallMap()
{
    cSmallMap* pSmall = cGameInterface::GetWindowSafe<cSmallMap>();
    return pSmall != nullptr && pSmall->IsShowWindow() ? pSmall : nullptr;
}

} // namespace

void RefreshMapWindows()
{
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->ChangeMap();
    if (cSmallMap* pSmall = ShownSmallMap())
        pSmall->Build();
}

void SetMiniMapArrow(bool bShown)
{
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->SetOrganisationImage(!bShown);
}

void RefreshSmallMap()
{
    cSmallMap* pSmall = ShownSmallMap();
    if (pSmall == nullptr)
        return;
    if (g_pTerrainMng == nullptr && g_pTerrainRoot == nullptr)
        pSmall->Close(false);
    else
        pSmall->Build();
}

void ArrowTargetSet()
{
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->SetTrackingTarget();
}

void SetRegionName(const wchar_t* szName)
{
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->SetRegionName(szName);
}

void ArrowReleased()
{
    cZoneMap* pZone = cGameInterface::GetWindowSafe<cZoneMap>();
    if (pZone == nullptr)
        return;
    if (pZone->IsShowWindow())
        pZone->Close(false);
    pZone->SetFindMode(cZoneMap::FIND_GENERAL);
}

void SetZoneMapRegion(uint32_t nMapID, int32_t nRegion)
{
    if (cZoneMap* pZone = cGameInterface::GetWindowSafe<cZoneMap>())
        pZone->SetTamerRegion(nMapID, nRegion);
}

std::wstring GetMapNameText()
{
    const cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>();
    return pMini != nullptr ? pMini->GetMapName() : std::wstring();
}

} // namespace MapWindows

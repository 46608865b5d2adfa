/*
 * Passes news about the map, the tamer's region and the quest arrow on to the mini map, small map
 * and zone map. The functions keep no state: each looks its windows up again through
 * cGameInterface and skips those that are absent. The small map is only rebuilt while shown,
 * whereas the mini map and zone map are updated even when hidden.
 */
#include "client/windows/quest/map/MapWindows.h"

#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/windows/quest/map/cZoneMap.h"

namespace MapWindows {

namespace {

cSmallMap* ShownSmallMap()
{
    cSmallMap* pSmall = cGameInterface::GetWindowSafe<cSmallMap>();
    return pSmall != nullptr && pSmall->IsShowWindow() ? pSmall : nullptr;
}

// What the tamer's place is called: its region's name, else (no region, or one without a name) the map's.
std::wstring PlaceName(uint32_t nMapID, int32_t nRegion)
{
    const auto nMap = static_cast<int32_t>(nMapID);
    // A region index past the list falls back to the map's name like a missing region: with 3
    // regions, index 3 is already out of range.
    if (nRegion >= 0 && g_pMapRegionMng != nullptr) {
        const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(nMap);
        if (static_cast<size_t>(nRegion) < kRegions.size() && kRegions[static_cast<size_t>(nRegion)].szName[0] != L'\0')
            return HudRecords::FieldText(kRegions[static_cast<size_t>(nRegion)].szName);
    }
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMap) : nullptr;
    return pMap != nullptr ? HudRecords::FieldText(pMap->szName) : std::wstring();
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
    // The flag is inverted because SetOrganisationImage asks whether the tamer is inside the
    // centre, which is when the arrow is not shown.
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->SetOrganisationImage(!bShown);
}

void RefreshSmallMap()
{
    cSmallMap* pSmall = ShownSmallMap();
    if (pSmall == nullptr)
        return;
    // Either terrain object is enough to keep the window open; it closes only when both are gone.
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

void SetTamerRegion(uint32_t nMapID, int32_t nRegion)
{
    if (cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>())
        pMini->SetRegionName(PlaceName(nMapID, nRegion).c_str());
    if (cZoneMap* pZone = cGameInterface::GetWindowSafe<cZoneMap>())
        pZone->SetTamerRegion(nMapID, nRegion);
}

void ArrowReleased()
{
    cZoneMap* pZone = cGameInterface::GetWindowSafe<cZoneMap>();
    if (pZone == nullptr)
        return;
    if (pZone->IsShowWindow())
        pZone->Close(false);
    // Reached for a hidden zone map too, so a find mode left from an earlier target does not
    // survive until the window is next opened.
    pZone->SetFindMode(cZoneMap::FIND_GENERAL);
}

std::wstring GetMapNameText()
{
    const cMiniMap* pMini = cGameInterface::GetWindowSafe<cMiniMap>();
    return pMini != nullptr ? pMini->GetMapName() : std::wstring();
}

} // namespace MapWindows

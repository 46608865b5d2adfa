/*
 * Chooses the zone picture file for a map from the kind in its area record. GetZoneKind reads the
 * kind and GetZoneImagePath turns it into a path, with an empty string meaning that there is no
 * picture to load.
 */
#include "client/windows/quest/map/ZoneImages.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/table/CsWorldMapMng.h"
#include "client/windows/quest/map/cMiniMap.h"

namespace {

constexpr const char* kImageFolder = "Map\\__Map_Eng\\";
constexpr const char* kOrganisationImage = "KEST_IN_Zone.tga";
constexpr const char* kEmptyImage = "_EmptyZone.tga";

} // namespace

int GetZoneKind(uint32_t nMapID)
{
    const auto nArea = static_cast<uint16_t>(nMapID);
    if (g_pWorldMapMng == nullptr || !g_pWorldMapMng->HasArea(nArea))
        return -1;
    return g_pWorldMapMng->GetArea(nArea)->nMiniMapMode;
}

std::string GetZoneImagePath(uint32_t nMapID)
{
    const int nKind = GetZoneKind(nMapID);
    if (nKind == kEmptyZoneKind)
        return std::string(kImageFolder) + kEmptyImage;
    if (nKind != 0)
        return {};
    // Tested after the kind, so the card scene replaces the picture of a kind 0 map but not the
    // empty-zone one.
    if (cMiniMap::IsInOrganisationScene())
        return std::string(kImageFolder) + kOrganisationImage;
    char szName[260] = {};
    if (g_pTerrainRoot == nullptr || g_pTerrainRoot->GetZoneMapName(nMapID, szName, sizeof(szName)) == nullptr ||
        szName[0] == '\0')
        return {};
    return std::string(kImageFolder) + szName;
}

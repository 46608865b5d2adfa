#pragma once
// What the rest of the program asks of the map windows (the application's world and view hooks answer
// with these): each reaches the window through the window manager and does nothing without it.

#include <cstdint>
#include <string>

namespace MapWindows {
// After a map load: the mini map shows the loaded map; a shown small map is built for it.
void RefreshMapWindows();
// The organisation centre's card scene: the mini map drops (false) or restores (true) the player's arrow
// and shows the centre's image or the map's own.
void SetMiniMapArrow(bool bShown);
// A shown small map is built again for the current map, or closed while no map is loaded.
void RefreshSmallMap();
// The quest arrow took a new target: the mini map's cancel button and portrait follow it.
void ArrowTargetSet();
// The player's tamer entered a region (or the map's unnamed part, under the map's name).
void SetRegionName(const wchar_t* szName);
// The quest arrow let its target go: a shown zone map closes, and the zone map forgets its find mode.
void ArrowReleased();
// The player's tamer entered a region of a map: the zone map keeps it.
void SetZoneMapRegion(uint32_t nMapID, int32_t nRegion);
// The map name the mini map shows; empty without a mini map.
std::wstring GetMapNameText();
} // namespace MapWindows

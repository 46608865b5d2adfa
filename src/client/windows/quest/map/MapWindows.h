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
// The quest arrow let its target go: a shown zone map closes, and the zone map forgets its find mode.
void ArrowReleased();
// The region the player's tamer stands in (-1: none, the map's unnamed part): the mini map names it,
// or shows the map's name alone there or for a region without a name of its own, and the zone map keeps
// it. Told on every region change, the first check after entering a map included, so the region the
// tamer enters the map in is named too.
void SetTamerRegion(uint32_t nMapID, int32_t nRegion);
// The map name the mini map shows; empty without a mini map.
std::wstring GetMapNameText();
} // namespace MapWindows

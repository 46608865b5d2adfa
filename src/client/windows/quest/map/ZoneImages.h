#pragma once
// The zone picture of a map, as the small map and the zone map show it: by the kind byte of the map's
// area record, kind 4 has the empty-zone picture, kind 0 the map's own zone picture (the organisation
// centre's while its card scene is shown), any other kind and a map without an area record none.

#include <cstdint>
#include <string>

// The area kind of a map without a zone picture of its own.
constexpr int kEmptyZoneKind = 4;

// The kind byte of the map's area record; -1 without a record.
int GetZoneKind(uint32_t nMapID);
// The picture's path below the interface folder; empty when the map has none.
std::string GetZoneImagePath(uint32_t nMapID);

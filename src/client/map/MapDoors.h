#pragma once
// The doors of the loaded map: map objects whose actor (property 6) is named "door", in any letter case,
// and plays sequence 1 while closed, 2 while opening and 3 while open. Game code opens and closes one
// door by its map object id, or every door the map-object table lists for the loaded map (the object
// layer reaches both through CsC_World). Without a loaded map nothing happens. Main thread.

#include <cstdint>
#include <vector>

namespace MapDoors {

constexpr int32_t kClosed = 1;
constexpr int32_t kOpening = 2;
constexpr int32_t kOpen = 3;
constexpr char kDoorName[] = "door";

// Opening a closed door (target 1) aims it at 3; closing an opening or open one (2 or 3) aims it at 1.
// Every other case, an id the map lacks and an object that is no door change nothing.
void SetDoorState(int32_t nObjectID, bool bOpen);
// The map object's actor aims at the sequence; nothing without the object or its actor.
void SetMapObjectAnimation(int32_t nObjectID, int32_t nSequenceID);
// The door candidates of the loaded map: the object ids the map-object table lists for it, in key order
// (a copy, so a walk over them never holds the table); false, with the list empty, without a loaded map
// or an entry for it.
bool GetDoorCandidates(std::vector<uint32_t>& kIDs);
// SetDoorState for each object id the map-object table lists for the loaded map, in key order.
void SetAllDoors(bool bOpen);

} // namespace MapDoors

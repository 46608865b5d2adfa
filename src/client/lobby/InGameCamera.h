#pragma once
// The game camera's in-game view as a map is entered: the distance of the view-range level, near 1,
// far 200000, a 45 degree field of view, the target at the origin, heading pi (2 pi on map 4), an
// elevation of 18 degrees, that level as the distance level and an elevation kept between -35 and 70
// degrees. Nothing without the camera.

#include <cstdint>

void SetInGameCamera(int nViewRangeLevel, uint32_t nMapID);

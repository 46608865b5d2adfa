#pragma once
// Where a character the server places at whole-number x and y stands: on the terrain there.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

NiPoint3 GroundPoint(int32_t nX, int32_t nY);

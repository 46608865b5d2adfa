#pragma once
// The targets of the engine core's fuzz executable.

#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace engine_fuzz {

fuzz::Target NifTarget();                // NIF graphs
std::vector<fuzz::Target> ImageTargets();  // TGA, BMP, SGI, DDS and NIF images

} // namespace engine_fuzz

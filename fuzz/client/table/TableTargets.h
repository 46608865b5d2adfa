#pragma once
// The targets of the game data tables' fuzz executable.

#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace table_fuzz {

std::vector<fuzz::Target> TableTargets();

} // namespace table_fuzz

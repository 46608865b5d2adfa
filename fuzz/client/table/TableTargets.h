#pragma once
// The targets of the game data tables' fuzz executable.

#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace table_fuzz {

std::vector<fuzz::Target> TableTargets();
// Every other table that reads a binary file (GameTableTargets.cpp).
std::vector<fuzz::Target> GameTableTargets();

} // namespace table_fuzz

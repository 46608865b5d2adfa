#pragma once
#include "fuzz/support/FuzzDriver.h"

#include <vector>

// Inputs that once failed the particles target.
std::vector<fuzz::Bytes> ParticleRegressions();

#pragma once
// The targets of the animation library's fuzz executable that live in files of their own.

#include "fuzz/support/FuzzDriver.h"

namespace animation_fuzz {

fuzz::Target KfTarget();  // KF sequence files

} // namespace animation_fuzz

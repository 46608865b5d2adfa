#pragma once
// The target of the per-account and per-character settings files (CharacterSettingsTargets.cpp).

#include "fuzz/support/FuzzDriver.h"

fuzz::Target CharacterSettingsTarget();

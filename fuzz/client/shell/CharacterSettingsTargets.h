#pragma once
// The target of the per-account and per-character settings files (CharacterSettingsTargets.cpp).

#include "fuzz/support/FuzzDriver.h"

#include <filesystem>

fuzz::Target CharacterSettingsTarget();

// Writes an input as the file `relative` of the program folder, the fresh current folder a target runs in
// (InProgramFolder, ShellTargets.cpp), its parent folders made.
void WriteProgramFile(const std::filesystem::path& relative, const fuzz::Bytes& bytes);

#pragma once
// A map and the files beside it as one input: for each file, a byte naming which one (the map NIF, the
// ground, the movement grid, a texture stream), a 32-bit size and the bytes. A size past the end takes
// what is left; a file the bundle lacks is absent on the disk.

#include "fuzz/support/FuzzDriver.h"

namespace map_fuzz {

// The map at the path and the files beside it that exist, as a bundle.
fuzz::Bytes ReadBundle(const char* mapPath);
// Writes the bundle's files for the map at the path; false when it holds no map NIF.
bool WriteBundle(const char* mapPath, const fuzz::Bytes& bundle);
// Removes the map's files, those a load may have written beside it too.
void ClearBundle(const char* mapPath);

} // namespace map_fuzz

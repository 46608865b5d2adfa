#pragma once
// NIF files held in memory by tests: objects saved as the bytes of one file, and such bytes loaded.

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NifStream.h"

#include <cstdint>
#include <vector>

namespace test {

// The file of the top objects, in order (empty, with a test failure, when the save fails).
std::vector<uint8_t> SaveObjects(const std::vector<NiObject*>& tops);
bool LoadBytes(NifStream& stream, const std::vector<uint8_t>& bytes);

} // namespace test

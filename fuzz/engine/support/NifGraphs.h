#pragma once
// NIF graphs for the engine fuzz targets of the libraries above the core: saving and loading tops
// in memory, and the run such a target makes of an input (load, use the graph and a clone of it, save,
// load the save and save again to as many bytes, nothing left alive).

#include "fuzz/support/FuzzDriver.h"

#include "engine/main/object/NiObject.h"

#include <functional>
#include <vector>

namespace engine_fuzz {

// The tops as a NIF file; a save that fails is a fault (`what` names the graph in its message).
fuzz::Bytes SaveGraph(const std::vector<NiObjectPtr>& tops, const char* what);
// Loads the file's tops; false (noted) when it is refused.
bool LoadGraph(const fuzz::Bytes& bytes, std::vector<NiObjectPtr>& tops);

// Loads the input; when taken, saves it, hands each top and a clone of it to `use`, loads the save
// and saves that again: a save that does not load or saves to another size is a fault, as is any
// engine object left alive afterwards. True when the input was taken.
bool RunGraph(const fuzz::Bytes& input, const std::function<void(NiObject*)>& use);

} // namespace engine_fuzz

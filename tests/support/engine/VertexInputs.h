#pragma once
// Vertex input lists for tests: making one input by usage, writing a list with its end entry, and
// reading a list (up to its end entry) as text that assertions can compare.

#include "engine/main/render/NiVertexInputEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// An input on `stream` whose usage is a NiShaderDeclaration usage; extra data 0.
NiVertexInputEntry MakeInput(int32_t parameter, uint32_t dataType, uint32_t usage, int32_t usageIndex,
                             uint32_t stream = 0);
// Writes the inputs and the end entry after them (`entries` holds inputs.size() + 1).
void WriteInputs(NiVertexInputEntry* entries, const std::vector<NiVertexInputEntry>& inputs);
// "USAGE index" per input, e.g. "TEXCOORD 1", up to the end entry (at most `capacity` entries).
std::vector<std::string> InputNames(const NiVertexInputEntry* entries, uint32_t capacity = 16);

} // namespace test

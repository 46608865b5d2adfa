#pragma once
// Binary shader files (".NSB") built byte by byte in the layouts of the versions before the current one,
// which the engine's writer no longer writes: the header, a shader's start, requirements, an
// implementation's start and a whole one-implementation, one-pass file.

#include "support/ByteWriter.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace test::nsb {

// A text: its length, then its bytes.
void Str(ByteWriter& w, std::string_view text);
// Magic, version and (from the byte-order version) the little-endian byte.
void Header(ByteWriter& w, uint32_t version);
// Header, name "Old", no description, no user data, empty attribute tables and no packing
// definitions: what comes before the implementation count.
void ShaderStart(ByteWriter& w, uint32_t version);
// Requirements: pixel 2.0, vertex 2.0, (from the geometry version) geometry 4.0, then fixed values.
void Requirements(ByteWriter& w, uint32_t version);
// An implementation "Impl" up to its constant maps: index 0, requirements when asked, no packing
// definition, no render states.
void ImplementationStart(ByteWriter& w, uint32_t version, bool withRequirements);
// A pass of a version before the geometry programs: pixel program `pixelFiles` (the texts before the
// entry point), no pixel map, vertex program `vertexFiles` with entry "VSMain" and target "vs_1_1", no
// vertex map, no stages.
void OlderPass(ByteWriter& w, uint32_t version, const std::vector<std::string_view>& pixelFiles,
               const std::vector<std::string_view>& vertexFiles);
// A whole file of such a version with one implementation (with requirements) and one such pass.
std::vector<uint8_t> OlderFile(uint32_t version, const std::vector<std::string_view>& pixelFiles,
                               const std::vector<std::string_view>& vertexFiles);

} // namespace test::nsb

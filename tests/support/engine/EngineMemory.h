#pragma once
// What the engine allocator holds, for tests whose environment installs the tracking allocator.

#include <cstdint>

namespace test {

// Blocks live in the tracking allocator that EngineStartup was given.
uint64_t LiveEngineBlocks();

} // namespace test

#pragma once
// What the engine allocator holds, for tests whose environment installs the tracking allocator.

#include <cstdint>

namespace test {

// Blocks live in the tracking allocator that EngineStartup was given.
uint64_t LiveEngineBlocks();
// Blocks ever handed out by that allocator (frees do not lower it).
uint64_t TotalEngineBlocks();

} // namespace test

#pragma once
// The engine as the game starts it, for the engine fuzz targets: every core class registered (and
// those of the further libraries a target names), the memory tracker over the quarantine allocator
// (guard damage, bad frees, leaks and uses after free all show), and a check after each input that it
// left no engine object behind.

#include <cstdint>
#include <initializer_list>

namespace engine_fuzz {

// The first start installs the core library and then `libraries` (their Install functions) and starts
// the engine; later starts only count (a target's libraries must be named by the first one).
void StartEngine(std::initializer_list<int (*)()> libraries = {});
void StopEngine();

// Engine objects alive now. An input's work runs between two calls: when nothing of it is held any
// more, CheckNothingLeft reports any object it left behind as a fault.
uint32_t LiveObjects();
void CheckNothingLeft(uint32_t liveBefore);

} // namespace engine_fuzz

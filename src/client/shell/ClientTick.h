#pragma once
// The client's one millisecond clock: the network library's GetMilliseconds unless a test (or a tool)
// installs another source. Every tick-based timer of the client reads it, so a test can move time
// for all of them at once.

#include <cstdint>

using ClientTickFn = uint32_t (*)();

// Milliseconds from the current source; the difference of two readings is meaningful (unsigned
// 32-bit arithmetic), the absolute value is not.
uint32_t GetClientTick();

// Installs a source (null restores GetMilliseconds) and returns the previous one. Install before the
// timers that read it start, or in a test's set-up.
ClientTickFn SetClientTickSource(ClientTickFn pfnSource);

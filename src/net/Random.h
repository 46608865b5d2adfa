#pragma once
// Random numbers of the whole program. Not for anything secret: they mix rand() with the performance
// counter.

#include <cstdint>

// (rand() + the low 32 bits of the performance counter) & 0x0FFFFFFF: a value from 0 to 0x0FFFFFFF.
uint32_t GetRandom28();

// A value from a to b inclusive (the bounds may come in either order). When the two bounds are equal,
// or span 2^31 - 1 or more, the lower bound.
uint32_t RandomRange(uint32_t a, uint32_t b);

// A random number drawn once per process and returned unchanged afterwards.
uint32_t GetProcessRandomId();

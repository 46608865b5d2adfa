#pragma once
// Effects hand arrays of vectors over as four floats per element; the engine keeps them packed, as
// many floats per element as the vector has components (1 to 4).

#include <cstdint>

// Packs `count` four-float elements of `source` into `columns` floats each. Returns false, writing
// nothing, for a column count outside 1-4.
bool NiD3DXEffectPackArray(const float* source, float* destination, uint32_t columns, uint32_t count);
// The reverse: `columns` floats per element become four, the missing ones zero.
bool NiD3DXEffectUnpackArray(const float* source, float* destination, uint32_t columns, uint32_t count);

#include "engine/shaderlib/NiD3DXEffectArrayPacking.h"

#include <cstring>

bool NiD3DXEffectPackArray(const float* source, float* destination, uint32_t columns, uint32_t count)
{
    if (columns < 1 || columns > 4)
        return false;
    if (columns == 4) {
        memmove(destination, source, sizeof(float) * 4 * count);
        return true;
    }
    // Forward: each packed element lands at or before its source, so packing in place is safe.
    for (uint32_t element = 0; element < count; ++element)
        for (uint32_t c = 0; c < columns; ++c)
            destination[element * columns + c] = source[element * 4 + c];
    return true;
}

bool NiD3DXEffectUnpackArray(const float* source, float* destination, uint32_t columns, uint32_t count)
{
    if (columns < 1 || columns > 4)
        return false;
    if (columns == 4) {
        memmove(destination, source, sizeof(float) * 4 * count);
        return true;
    }
    // Backward, so that unpacking in place does not overwrite elements not yet read.
    for (uint32_t element = count; element-- > 0;) {
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (uint32_t c = 0; c < columns; ++c)
            values[c] = source[element * columns + c];
        memcpy(destination + element * 4, values, sizeof(values));
    }
    return true;
}

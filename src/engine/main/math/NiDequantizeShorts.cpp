/*
 * Maps 16-bit fractions to floats: 0 gives offset, 32767 gives offset + scale.
 */
#include "engine/main/math/NiDequantizeShorts.h"

void NiDequantizeShorts(const int16_t* values, float offset, float scale, float* out, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = offset + scale * (static_cast<float>(values[i]) / 32767.0f);
    }
}

#pragma once
// Expands values stored as 16-bit fractions of a range back into floats; the animation curves keep
// their control points in this form.

#include <cstdint>

// out[i] = offset + scale * (values[i] / 32767) for i below count. -32768 lands slightly below
// offset - scale, as stored.
void NiDequantizeShorts(const int16_t* values, float offset, float scale, float* out, uint32_t count);

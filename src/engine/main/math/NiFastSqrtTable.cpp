/*
 * Approximates square roots by halving the exponent and looking up the root's mantissa, with
 * std::sqrt used while no table exists.
 */
#include "engine/main/math/NiFastSqrtTable.h"

#include "engine/system/NiMemObject.h"

#include <bit>
#include <cmath>

uint32_t* NiFastSqrtTable::ms_puiTable = nullptr;

namespace {

constexpr uint32_t MANTISSA_MASK = 0x007FFFFFu;

uint32_t MantissaOfSqrt(double value)
{
    // The roots stored here lie from 1 up to below 2, so their exponent is constant and only the
    // mantissa is kept.
    return std::bit_cast<uint32_t>(static_cast<float>(std::sqrt(value))) & MANTISSA_MASK;
}

} // namespace

void NiFastSqrtTable::Create()
{
    if (ms_puiTable) {
        return;
    }
    auto* table = static_cast<uint32_t*>(NiMemAlloc(ENTRY_COUNT * sizeof(uint32_t)));
    if (!table) {
        return;
    }
    for (uint32_t i = 0; i < 128; ++i) {
        table[i] = MantissaOfSqrt(1.0 + i / 128.0);
        table[128 + i] = MantissaOfSqrt(2.0 + i / 64.0);
    }
    ms_puiTable = table;
}

void NiFastSqrtTable::Destroy()
{
    NiMemFree(ms_puiTable);
    ms_puiTable = nullptr;
}

float NiFastSqrtTable::Sqrt(float value)
{
    if (!ms_puiTable) {
        return std::sqrt(value);
    }
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFFu) - 127;
    uint32_t mantissa = bits & MANTISSA_MASK;
    if (exponent & 1) {
        mantissa |= 1u << 23;  // odd exponent: the root of 2..4 times a power of four
    }
    const uint32_t index = mantissa >> 16;
    // For 9 = 1.125 * 2^3 the odd exponent gives index 128 + 16, the root of 2.25, which is 1.5;
    // the halved exponent 1 makes it 3.
    const uint32_t rootBits = (static_cast<uint32_t>((exponent >> 1) + 127) << 23) | ms_puiTable[index];
    return std::bit_cast<float>(rootBits);
}

#pragma once
// The payload of game event 118: a current and a requested value and 32 state bytes, which the
// subscriber fills or reads. A sender that asks nothing fills the whole record with 0xFF bytes.

#include <cstdint>
#include <cstring>

struct sSTATE_QUERY
{
    static constexpr int kStateCount = 32;

    int32_t nCurrent;
    int32_t nRequested;
    uint8_t aState[kStateCount];

    // Every byte 0xFF: both values -1 and every state 255.
    static sSTATE_QUERY AllUnset()
    {
        sSTATE_QUERY kQuery;
        std::memset(&kQuery, 0xFF, sizeof(kQuery));
        return kQuery;
    }
};
static_assert(sizeof(sSTATE_QUERY) == 40);

#include "net/client/Fnv1a64.h"

#include <cstdio>
#include <cstring>

uint64_t Fnv1a64(const void* data, size_t size)
{
    constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
    constexpr uint64_t kPrime = 0x00000100000001B3ull;
    const auto* bytes = static_cast<const signed char*>(data);
    uint64_t hash = kOffsetBasis;
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<uint64_t>(static_cast<int64_t>(bytes[i]));
        hash *= kPrime;
    }
    return hash;
}

uint32_t CipherSeedHash(int seed)
{
    // Three 11-character numbers do not fit in 32 bytes; snprintf cuts such a text rather than overrun.
    char text[32];
    std::snprintf(text, sizeof text, "%d%d%d", seed, seed, seed);
    return static_cast<uint32_t>(Fnv1a64(text, std::strlen(text)));
}

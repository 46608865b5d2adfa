#pragma once
// A small, fast and fully deterministic random source (splitmix64): the same seed gives the same
// numbers on every machine and build, which the fuzz harness's reproducible seed numbers rely on.

#include <cstdint>

namespace fuzz {

class FuzzRandom {
public:
    explicit FuzzRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [0, bound); 0 when bound is 0.
    uint64_t Below(uint64_t bound) { return bound ? Next() % bound : 0; }
    bool OneIn(uint64_t n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

} // namespace fuzz

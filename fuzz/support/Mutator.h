#pragma once
// Deterministic changes to an input: the same seed number and seed inputs always give the same bytes.
//
// A seed number picks one of the first `mutated` inputs (number mod that count; the inputs after them
// only run unchanged), then one to eight edits: bit flips,
// bytes and 16- or 32-bit words set to values that sit on the edges of counts, sizes and signs, small
// additions to words, removed, repeated and inserted ranges, truncation, and a splice with the tail
// of another seed. Inputs never grow beyond kMaxInputSize.

#include "fuzz/support/FuzzRandom.h"

#include <cstdint>
#include <vector>

namespace fuzz {

class Mutator {
public:
    static constexpr size_t kMaxInputSize = 1u << 20;

    Mutator(const std::vector<std::vector<uint8_t>>& seeds, size_t mutated)
        : m_seeds(seeds), m_mutated(mutated ? mutated : seeds.size())
    {
    }

    // The input of `seedNumber`; numbers below the seed count give the inputs unchanged.
    std::vector<uint8_t> Make(uint64_t seedNumber) const;

private:
    void EditOnce(std::vector<uint8_t>& bytes, FuzzRandom& random) const;

    const std::vector<std::vector<uint8_t>>& m_seeds;
    size_t m_mutated;
};

} // namespace fuzz

#include "fuzz/support/Mutator.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace fuzz {

namespace {

// Values at the edges of counts, sizes, signs and the engine's own markers (the null link).
constexpr uint8_t kBytes[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF};
constexpr uint16_t kWords[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x00FF, 0x0100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
constexpr uint32_t kLongs[] = {0x00000000, 0x00000001, 0x00000002, 0x00000003, 0x00000004, 0x00000010,
                               0x000000FF, 0x00000100, 0x00001000, 0x00010000, 0x00100000, 0x02000001,
                               0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFE, 0xFFFFFFFF};

template <class T>
void Store(std::vector<uint8_t>& bytes, size_t at, T value)
{
    if (at + sizeof(T) <= bytes.size()) {
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
}

template <class T>
T Load(const std::vector<uint8_t>& bytes, size_t at)
{
    T value{};
    if (at + sizeof(T) <= bytes.size()) {
        std::memcpy(&value, bytes.data() + at, sizeof(T));
    }
    return value;
}

// A position for a value of `width` bytes, aligned to it half of the time (most fields are).
size_t Position(const std::vector<uint8_t>& bytes, size_t width, FuzzRandom& random)
{
    if (bytes.size() < width) {
        return 0;
    }
    size_t at = random.Below(bytes.size() - width + 1);
    if (random.OneIn(2)) {
        at -= at % width;
    }
    return at;
}

// A range length: mostly short, sometimes up to an eighth of the input.
size_t Length(const std::vector<uint8_t>& bytes, FuzzRandom& random)
{
    const size_t most = std::max<size_t>(1, random.OneIn(4) ? bytes.size() / 8 : 16);
    return 1 + random.Below(most);
}

} // namespace

std::vector<uint8_t> Mutator::Make(uint64_t seedNumber) const
{
    if (m_seeds.empty()) {
        return {};
    }
    if (seedNumber < m_seeds.size()) {
        return m_seeds[seedNumber];
    }
    FuzzRandom random(seedNumber * 0x2545F4914F6CDD1Dull + 1);
    std::vector<uint8_t> bytes = m_seeds[seedNumber % m_mutated];
    // One edit most often, up to eight.
    uint64_t edits = 1;
    while (edits < 8 && random.OneIn(2)) {
        ++edits;
    }
    for (uint64_t i = 0; i < edits; ++i) {
        EditOnce(bytes, random);
    }
    if (bytes.size() > kMaxInputSize) {
        bytes.resize(kMaxInputSize);
    }
    return bytes;
}

void Mutator::EditOnce(std::vector<uint8_t>& bytes, FuzzRandom& random) const
{
    if (bytes.empty()) {
        bytes.push_back(static_cast<uint8_t>(random.Next()));
        return;
    }
    switch (random.Below(12)) {
    case 0:
    case 1: {  // one bit
        const size_t at = random.Below(bytes.size());
        bytes[at] ^= static_cast<uint8_t>(1u << random.Below(8));
        break;
    }
    case 2:  // a byte on an edge, or any byte
        bytes[random.Below(bytes.size())] =
            random.OneIn(2) ? kBytes[random.Below(std::size(kBytes))] : static_cast<uint8_t>(random.Next());
        break;
    case 3:
        Store(bytes, Position(bytes, 2, random), kWords[random.Below(std::size(kWords))]);
        break;
    case 4:
    case 5:
        Store(bytes, Position(bytes, 4, random), kLongs[random.Below(std::size(kLongs))]);
        break;
    case 6: {  // a count or size one or a few off
        const size_t at = Position(bytes, 4, random);
        const int32_t delta = static_cast<int32_t>(random.Below(33)) - 16;
        Store(bytes, at, static_cast<uint32_t>(Load<uint32_t>(bytes, at) + static_cast<uint32_t>(delta)));
        break;
    }
    case 7: {  // a range removed
        const size_t at = random.Below(bytes.size());
        const size_t length = std::min(Length(bytes, random), bytes.size() - at);
        bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + length));
        break;
    }
    case 8: {  // a range repeated elsewhere
        const size_t from = random.Below(bytes.size());
        const size_t length = std::min(Length(bytes, random), bytes.size() - from);
        const std::vector<uint8_t> copy(bytes.begin() + static_cast<ptrdiff_t>(from),
                                        bytes.begin() + static_cast<ptrdiff_t>(from + length));
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(random.Below(bytes.size() + 1)), copy.begin(),
                     copy.end());
        break;
    }
    case 9: {  // bytes copied over others (fields shifted into each other's places)
        const size_t from = random.Below(bytes.size());
        const size_t to = random.Below(bytes.size());
        const size_t length = std::min({Length(bytes, random), bytes.size() - from, bytes.size() - to});
        std::memmove(bytes.data() + to, bytes.data() + from, length);
        break;
    }
    case 10:  // cut short
        bytes.resize(random.Below(bytes.size()));
        break;
    default: {  // spliced with the tail of another seed
        const std::vector<uint8_t>& other = m_seeds[random.Below(m_mutated)];
        const size_t keep = random.Below(bytes.size() + 1);
        const size_t from = random.Below(other.size() + 1);
        bytes.resize(keep);
        bytes.insert(bytes.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
        break;
    }
    }
}

} // namespace fuzz

#pragma once
// The key order of the second-password keypad. Each build shuffles the 19 characters with a generator
// of the keypad's own, seeded from the system's random source, so the order cannot be foretold from the
// clock and the C library's shared generator (which map effects draw from) is left alone. Tests fix
// the seed.

#include <cstdint>
#include <optional>
#include <string>

namespace Lobby {

inline constexpr wchar_t kKeypadCharacters[] = L"0123456789~!@#$%^&*";
inline constexpr int kKeypadKeyCount = 19;
static_assert(sizeof(kKeypadCharacters) / sizeof(wchar_t) == kKeypadKeyCount + 1, "19 keys");

// The characters shuffled: for k = 1 to 18 the one at k swaps with the one at (draw mod (k + 1)).
std::wstring ShuffleKeypad();
// Every later shuffle seeds its generator with the seed (none: the system's random source again).
void SetKeypadSeed(std::optional<uint32_t> kSeed);

} // namespace Lobby

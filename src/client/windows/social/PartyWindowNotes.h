#pragma once
// What the party windows (the party window, the loot notice windows) read of the party model's
// notifications: the 8-bit slots and flags its streams carry, read at the stream's read position.

#include <cstdint>

class ContentsStream;

namespace party_windows {

// The byte at the read position (0-255), which moves past it; nDefault when no byte remains.
int32_t ReadByte(ContentsStream& kStream, int32_t nDefault = -1);
// The 32-bit value at the read position; nDefault when fewer than 4 bytes remain.
int32_t ReadInt(ContentsStream& kStream, int32_t nDefault = -1);

} // namespace party_windows

#pragma once
// Which maps and which of their regions the player has opened: one byte per map number, bit 7 the map,
// bits 0-6 its regions. The player's opened-maps data holds two sets; the owner zeroes them.
//
// A map number outside 0-191 or a region outside 0-6 is a programmer's error (callers check numbers
// from the server first): it is reported with the assertion box, the operation answers false and reads
// or writes nothing.

#include <cstdint>

namespace nLimit {
constexpr int32_t Map = 192;
constexpr int32_t Region = 7;
} // namespace nLimit

class cMapRegion
{
public:
    cMapRegion() = default; // not zeroed: the owner clears the bytes

    bool IsOpened(int32_t nMapNo) const;
    // False unless the map is opened and the region is below 7; then the region's bit.
    bool IsOpened(int32_t nMapNo, int32_t nRegionNo) const;
    // False when the map is already opened; otherwise the byte becomes 0x80, which drops any region bit
    // set before.
    bool SetOpenMap(int32_t nMapNo);
    // False when IsOpened (map, region) already holds; otherwise sets the region's bit, without
    // opening the map (the bit reads as closed until the map opens, and SetOpenMap clears it).
    bool SetOpenRegion(int32_t nMapNo, int32_t nRegionNo);

    uint8_t* GetBytes() { return m_anMap; }
    const uint8_t* GetBytes() const { return m_anMap; }

private:
    uint8_t m_anMap[nLimit::Map];
};
static_assert(sizeof(cMapRegion) == nLimit::Map);

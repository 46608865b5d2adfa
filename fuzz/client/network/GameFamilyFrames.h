#pragma once
// The game client's frames by message family (GameFamilyFrames.cpp), for the game-dispatch seeds.

#include <cstdint>
#include <vector>

namespace network_fuzz {

struct FamilyFrame
{
    uint16_t type;
    std::vector<uint8_t> payload;
};

struct Family
{
    const char* name;
    std::vector<FamilyFrame> frames;
};

std::vector<Family> GameFamilies();

} // namespace network_fuzz

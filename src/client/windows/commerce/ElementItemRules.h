#pragma once
// What the element check and element attach windows share: which item types are element items, their
// costs from the element value, the money test and the player's tamer's celebration of a success.

#include "client/table/CsItemMng.h"

#include <cstdint>

namespace ElementItem {

constexpr int kFirstElementType = 120;
constexpr int kLastElementType = 127;
constexpr int32_t kSuccessAnimation = 901112;
constexpr uint32_t kEffectFlags = 16;

// Item types 120-127.
bool IsElement(const CsItemMng::sINFO& kRecord);
// Half the element value, the fraction dropped.
uint64_t CheckCost(const CsItemMng::sINFO& kRecord);
// One and a half times the element value (+0.0001 against rounding down), in 32 bits.
uint32_t DetachCost(const CsItemMng::sINFO& kRecord);
// The player's money is below the cost (no player data: short).
bool IsShort(uint64_t nCost);
// The player's tamer plays animation 901112, the sound and the effect (scale 1, flags 16).
void Celebrate(const char* pcSound, const char* pcEffect);

} // namespace ElementItem

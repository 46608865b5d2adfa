#pragma once
// Lookups and constants the formula sources share.

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTamerMng.h"

#include <cstdint>

namespace GameFormula {

// The single-precision factors, widened: 0.01f is slightly below one hundredth, which the added
// 0.0001f makes up for before a truncation.
inline constexpr double kF01 = static_cast<double>(0.01f);
inline constexpr double kF00001 = static_cast<double>(0.0001f);

// truncate(value × rate × 0.01 + 0.0001): a bonus at a rate in percent.
inline int64_t ScaleByRate(int64_t nValue, int32_t nRate)
{
    return static_cast<int64_t>(static_cast<double>(nValue * nRate) * kF01 + kF00001);
}

// The item id of an item code (its low 17 bits).
inline uint32_t ItemIdOf(uint32_t nItemCode) { return nItemCode & 0x1FFFFu; }

// Records by id; null when the table or the record is missing.
const CsPelkoMng::sINFO* FindPelko(uint32_t nPelkoId);
const CsSkillMng::sINFO* FindSkill(uint32_t nSkillCode);
const CsItemMng::sINFO* FindItem(uint32_t nItemCode);  // by the code's item id; null for 0
const CsTamerMng::sTAMER* FindTamer(uint32_t nTamerId);
// The partner base of the kind at the level (a level below 1 taken as 1).
const CsBaseMng::sLEVEL_BASE* FindPelkoBase(int32_t nLevel, int32_t nKind);

// Skills whose code / 100 is 21134 or 21137, or whose code / 1,000,000 lies from 3 to 7, count levels
// from 1 in their later apply entries and keep their buff effects in entries 1 and 2.
bool IsSpecialSkill(int32_t nCode);

// A timed item counts while its period's end is set (not -1) and lies after the server time; other
// items always count.
bool IsTimedItemRunning(const CsItemMng::sINFO& kItem, int32_t nTimeValue);

// The player's play mode; 0 without the player's data.
int32_t PlayMode();

} // namespace GameFormula

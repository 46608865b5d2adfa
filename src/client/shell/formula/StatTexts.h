#pragma once
// The display names and value suffixes of stat and effect types, as the item tooltips write them, and
// the one skill-code rule the buff formula shares with them. Every text passes through the English
// dictionary (TranslateKorToEng).

#include "client/table/CsSkillMng.h"

#include <cstddef>
#include <cstdint>

// Writes the name of a stat or effect type into the buffer (cut to its capacity, always terminated) and
// answers whether a value suffix should follow. Type 43 names only its sub-value 18 (other sub-values
// write nothing and still answer true); a type without a name writes " " and answers false.
bool GetStatName(int32_t nType, size_t nCapacity, wchar_t* szBuffer, int32_t nSubValue);

// Appends the unit text of a value of the type (nSign 0 for a rise, else a fall, as each type reads
// them) within the buffer's capacity; false, appending nothing, for a type without a unit.
bool GetStatSuffix(wchar_t* szBuffer, size_t nCapacity, int32_t nType, int32_t nSign);

// The buff formula starts at the skill's second effect for these skills (GameFormula::IsSpecialSkill).
bool SkillSkipsFirstEffect(const CsSkillMng::sINFO& kSkill);

#pragma once
// What the monster-skill messages share: the skill lookup, the types that hold their target, the size
// of a skill's ground effects and the growth of a stacking monster.

#include "client/table/CsMonsterMng.h"

#include <cstdint>

namespace net {

class IGameCharacter;

// The monster skill of an id; null without the table or the skill.
const CsMonsterMng::sSKILL* FindMonsterSkill(uint32_t nSkillID);

// Skill types 18 and 19 hold their target: one hit, no attack events, attack kind 15.
inline bool IsHeldSkillType(uint16_t nType) { return nType == 18 || nType == 19; }

// The scale of a skill's ground and warning effects: the range of its terms record / 800 when that
// range is above 0, else 1.
float TermsScaleOf(const CsMonsterMng::sSKILL& kSkill);

// A skill's marks come off an object: its keyed effects under the skill id and the skill id x 1000.
void RemoveSkillMarks(IGameCharacter& kObject, uint32_t nSkillID);

// The monster grows by the skill's scale step per stack (step x stack + 1) and a developer line names
// the growth buff, the stack and the step or the new scale; a step of 0 changes nothing and says so.
enum eGROWTH_LINE : int32_t { GROWTH_LINE_STEP, GROWTH_LINE_SCALE };
void GrowByStack(IGameCharacter& kMonster, uint32_t nSkillID, uint32_t nStack, eGROWTH_LINE eLine);

} // namespace net

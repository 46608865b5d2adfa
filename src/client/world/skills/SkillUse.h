#pragma once
// The free helpers of skill use (cSkillList::UseSkill): which objects a skill may attack, the map-area
// rule of tamer skills with the tamer skill request, and the animations of a skill. Main thread only.

#include <cstdint>

class CsC_AvObject;

// By the play mode: modes 1 and 3 accept monsters; mode 2 monsters and partners of another team than the
// player's partner; other modes nothing.
bool IsAttackableTarget(CsC_AvObject* pTarget);
// Area rule 1 refuses (message 30555 with the skill's name) on the maps the tamer skill lists, rule 2 on
// every map it does not list; any other rule sends nothing. Otherwise the tamer skill request (1327)
// goes out while a game server is connected. True when the rule let the skill through.
bool CheckSkillArea(int32_t nAreaRule, int32_t nTamerSkillIndex, const wchar_t* szSkillName);
// The first animation on the player's tamer and the second on its partner (speed 1.0), each when
// non-zero; a partner animation without a partner is skipped.
void PlaySkillAnis(int32_t nTamerAni, int32_t nPartnerAni);

#pragma once
// The tamer skills a window keeps under a kind in the player's tamer's keyed skills while it is open (the
// teleport list kind 2, the partner storage's information view kind 1): closing the window sends the kept
// skill's tamer-skill index to the game server (packet 1329) and forgets it.

#include <cstdint>

// The kind the teleport list keeps: the tamer skill that opened it fills it (cSkillList::UseSkill).
constexpr int32_t kKeyedSkillTeleport = 2;

// Sends the skill kept under the kind (nothing without a game connection or a tamer-skill record) and
// forgets it; nothing at all without a tamer, its skill list or a skill under the kind.
void SendKeyedTamerSkill(int32_t nKind);

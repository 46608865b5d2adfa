#pragma once
// The creature a tutorial step or condition names by a kind and a table id, as the pointer's conditions
// and the checks both look it up.

#include <cstdint>

class CsC_AvObject;

namespace TutorialTargets {

constexpr int32_t kNpc = 1;
constexpr int32_t kMonster = 2;

// Kind 1: the NPC of the id (NPC manager); kind 2: the monster of that type nearest the player's tamer
// (character manager). Null for another kind or when there is none.
CsC_AvObject* Find(int32_t nKind, int32_t nID);

} // namespace TutorialTargets

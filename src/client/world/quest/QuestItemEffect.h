#pragma once
// What a used quest item shows: by the quest effect the quest data gives for it, an effect model placed
// by the player's tamer (or on the current target), an animation, timed control locks and a sound.

#include <cstdint>

class CsC_AvObject;

namespace QuestItemEffect {

// Plays effect nEffectID on the tamer (and, for the one target effect, on the target). Nothing without a
// tamer, or without a target for the target effect.
void Play(uint32_t nEffectID, CsC_AvObject* pTamer, CsC_AvObject* pTarget);

} // namespace QuestItemEffect

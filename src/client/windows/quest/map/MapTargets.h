#pragma once
// The quest arrow's target as the map windows show it: the model whose portrait stands for it.

#include "client/ui/cQuestArrow.h"

#include <cstdint>

// The model id of the target's portrait: an NPC's and a monster's from their table records, a
// consignment merchant's as the consignment model answers game event 307. False for the other kinds and
// for an NPC or a monster the tables lack.
bool GetTargetModelID(const cQuestArrow::sTARGET& kTarget, uint32_t& nModelID);

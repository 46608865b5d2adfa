#pragma once
// The effect value of an item the player does not hold yet (shops, rewards): the value a fresh slot of
// the item would have now.

#include <cstdint>

// A fresh slot: the item id, the record's base effect value as rate byte and an end time of the game
// server's time plus the item's time limit; its cItemData::GetEffectValue. 0 for an item the table lacks.
int32_t GetItemEffectValue(uint32_t nItemID);

#pragma once
// Whether the player's partner creature is fighting: the finder windows close themselves then, and the
// slot bars shade the items that cannot be used in battle.

#include <cstdint>

// False without a partner.
bool IsPlayerPartnerInBattle();

// An item the item table marks as not usable in battle, while the player's partner fights.
bool IsItemBlockedInBattle(uint32_t nItemID);

#pragma once
// Whether the player's partner creature is fighting: the finder windows close themselves then.

// False without a partner.
bool IsPlayerPartnerInBattle();

#pragma once
// What the message boxes and the menus ask of the world about the player: whether the player data has a
// request under way, and how far an object stands from the player's tamer. Main thread only.

// True while one of the player data's busy flags is set; false without player data.
bool IsPlayerDataBusy();
// The ground-plane distance between the character manager's own tamer and the world object of the 16-bit
// id; false when either does not exist (or there is no character manager).
bool GetTamerDistanceTo(int nObjectId, float& fDistance);

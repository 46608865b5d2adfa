#pragma once
// What the game windows ask of the application (sWINDOWS_HOOKS: quitting, whether the player data has a
// request under way, and how far an object stands from the player's tamer, read from the character
// manager). Installed with the other seams at start-up and removed at shutdown.

void InstallWindowsHooks();
void RemoveWindowsHooks();

#pragma once
// The game windows' side of the application: the shell's message door (printing by code, closing boxes
// by code, whether the window manager exists) answered by the HUD's printer and message boxes. Installed
// with the other seams at start-up and removed at shutdown.

void InstallWindowsHooks();
void RemoveWindowsHooks();

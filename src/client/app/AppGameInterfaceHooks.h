#pragma once
// What the window manager asks of the game that the application answers (UI::GameInterfaceHooks),
// installed with the other seams at start-up and removed at shutdown.

void InstallGameInterfaceHooks();
void RemoveGameInterfaceHooks();

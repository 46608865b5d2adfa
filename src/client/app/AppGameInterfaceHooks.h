#pragma once
// What the window manager asks of the game that the application answers (UI::GameInterfaceHooks),
// installed with the other seams at start-up and removed at shutdown. Installing also registers the
// system windows' parts and dialogs with the windows library's tables (RegisterSystemWindows).

void InstallGameInterfaceHooks();
void RemoveGameInterfaceHooks();

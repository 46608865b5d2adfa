#pragma once
// What the lobby screens ask of the application and the windows (sLOBBY_HOOKS), installed by the
// application's initialisation and removed by its shutdown.

void InstallLobbyHooks();
void RemoveLobbyHooks();

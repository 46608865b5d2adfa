#pragma once
// What the lobby screens ask of the application and the windows (sLOBBY_HOOKS), installed by the
// application's initialisation and removed by its shutdown.

struct sLOBBY_HOOKS;

// The one implementation, installed by the application's install file (AppInstall.cpp).
sLOBBY_HOOKS& GetAppLobbyHooks();

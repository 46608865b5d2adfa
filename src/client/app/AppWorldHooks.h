#pragma once
// What the world library asks of the application and the windows (sWORLD_HOOKS), installed by the
// application's initialisation and removed by its shutdown.

struct sWORLD_HOOKS;

// The one implementation, installed by the application's install file (AppInstall.cpp).
sWORLD_HOOKS& GetAppWorldHooks();

#pragma once
// What the world library asks of the application and the windows (IWorldHost), installed by the
// application's initialisation and removed by its shutdown.

struct IWorldHost;

// The one implementation, installed by the application's install file (AppInstall.cpp).
IWorldHost& GetWorldHostApp();

#pragma once
// What the lobby screens ask of the application and the windows (ILobbyHost), installed by the
// application's initialisation and removed by its shutdown.

struct ILobbyHost;

// The one implementation, installed by the application's install file (AppInstall.cpp).
ILobbyHost& GetLobbyHostApp();

#pragma once
// The game windows' side of the game protocol's windows port (net::IGameWindows): the particular windows
// and scenes the handlers reach, through g_pGameIF and their own objects. Installed by the application's
// initialisation, removed at its shutdown.

namespace net {
class IGameWindows;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
net::IGameWindows& GetGameWindowsPort();

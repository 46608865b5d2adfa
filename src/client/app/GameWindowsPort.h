#pragma once
// The window manager's side of the game protocol's windows port (net::IGameWindows): windows by type
// through g_pGameIF. Installed by the application's initialisation, removed at its shutdown.

namespace net {
class IGameWindows;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
net::IGameWindows& GetGameWindowsPort();

#pragma once
// The window manager's side of the game protocol's windows port (net::IGameWindows): windows by type
// through g_pGameIF. Installed by the application's initialisation, removed at its shutdown.

void InstallGameWindowsPort();
void RemoveGameWindowsPort();

#pragma once
// The world's side of the game protocol's world port (net::IGameWorld): the characters and the map's
// door actors the game handlers reach. Installed by the application's initialisation, removed at its
// shutdown.

void InstallGameWorldPort();
void RemoveGameWorldPort();

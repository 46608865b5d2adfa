#pragma once
// The world's side of the game protocol's world port (net::IGameWorld): the characters and the map's
// door actors the game handlers reach. Installed by the application's initialisation, removed at its
// shutdown.

namespace net {
class IGameWorld;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
net::IGameWorld& GetGameWorldPort();

#pragma once
// The player data's side of the game protocol's player-data port (net::IPlayerData): the start data,
// the mercenaries, the items, quests and opened maps the game handlers write. Installed by the
// application's initialisation, removed at its shutdown.

namespace net {
class IPlayerData;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
net::IPlayerData& GetPlayerDataPort();

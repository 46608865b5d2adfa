#include "client/app/PlayerDataPort.h"

#include "client/network/port/IPlayerData.h"

namespace {

// The player's data manager answers here; until the world library (which holds it) is part of the
// program, the port's own answers (nothing stored, nothing found) stand.
class cPlayerDataPort final : public net::IPlayerData
{
};

cPlayerDataPort g_kPlayerDataPort;

} // namespace

void InstallPlayerDataPort()
{
    net::SetPlayerData(&g_kPlayerDataPort);
}

void RemovePlayerDataPort()
{
    if (&net::GetPlayerData() == &g_kPlayerDataPort)
        net::SetPlayerData(nullptr);
}

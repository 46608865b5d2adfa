#include "client/app/PlayerDataPort.h"

#include "client/network/port/IPlayerData.h"

namespace {

// The player's data manager answers here; until the world library (which holds it) is part of the
// program, the port's own answers (nothing stored, nothing found) stand.
class cPlayerDataPort final : public net::IPlayerData
{
};

cPlayerDataPort g_kPlayerDataPort;
net::IPlayerData* s_pReplaced = nullptr;

} // namespace

void InstallPlayerDataPort()
{
    s_pReplaced = net::SetPlayerData(&g_kPlayerDataPort);
}

void RemovePlayerDataPort()
{
    net::SetPlayerData(s_pReplaced);
    s_pReplaced = nullptr;
}

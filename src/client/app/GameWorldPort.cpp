#include "client/app/GameWorldPort.h"

#include "client/network/port/IGameWorld.h"

namespace {

// The character manager and the map's actor objects answer here; until the world library is part of
// the program, the port's own answers (no character, no door) stand.
class cGameWorldPort final : public net::IGameWorld
{
};

cGameWorldPort g_kGameWorldPort;
net::IGameWorld* s_pReplaced = nullptr;

} // namespace

void InstallGameWorldPort()
{
    s_pReplaced = net::SetGameWorld(&g_kGameWorldPort);
}

void RemoveGameWorldPort()
{
    net::SetGameWorld(s_pReplaced);
    s_pReplaced = nullptr;
}

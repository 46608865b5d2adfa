#include "client/app/AppLobbyHooks.h"

#include "client/lobby/LobbyHooks.h"

namespace {

// The application's answers to the lobby screens.
class CAppLobbyHooks : public sLOBBY_HOOKS
{
};

CAppLobbyHooks s_kHooks;
sLOBBY_HOOKS* s_pReplaced = nullptr;

} // namespace

void InstallLobbyHooks()
{
    s_pReplaced = SetLobbyHooks(&s_kHooks);
}

void RemoveLobbyHooks()
{
    SetLobbyHooks(s_pReplaced);
    s_pReplaced = nullptr;
}

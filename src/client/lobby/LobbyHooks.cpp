/*
 * Keeps the installed lobby hooks in one seam that the getter and setter share.
 */
#include "client/lobby/LobbyHooks.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<sLOBBY_HOOKS> s_kLobbyHooks;
}

sLOBBY_HOOKS& GetLobbyHooks()
{
    return s_kLobbyHooks.Get();
}

sLOBBY_HOOKS* SetLobbyHooks(sLOBBY_HOOKS* pHooks)
{
    return s_kLobbyHooks.Set(pHooks);
}

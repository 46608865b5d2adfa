/*
 * Keeps the installed lobby hooks in one file-local holder behind two functions.
 */
#include "client/lobby/ILobbyHost.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<ILobbyHost> s_kLobbyHost;
}

ILobbyHost& GetLobbyHost()
{
    return s_kLobbyHost.Get();
}

ILobbyHost* SetLobbyHost(ILobbyHost* pHooks)
{
    return s_kLobbyHost.Set(pHooks);
}

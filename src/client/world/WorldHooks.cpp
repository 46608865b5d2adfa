/*
 * Keeps the installed world hooks in one static holder that both functions share.
 */
#include "client/world/WorldHooks.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<sWORLD_HOOKS> s_kWorldHooks;
}

sWORLD_HOOKS& GetWorldHooks()
{
    return s_kWorldHooks.Get();
}

sWORLD_HOOKS* SetWorldHooks(sWORLD_HOOKS* pHooks)
{
    return s_kWorldHooks.Set(pHooks);
}

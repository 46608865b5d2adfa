#include "client/world/WorldHooks.h"

namespace {

sWORLD_HOOKS s_kAbsent;
sWORLD_HOOKS* s_pHooks = nullptr;

} // namespace

sWORLD_HOOKS& GetWorldHooks()
{
    return s_pHooks != nullptr ? *s_pHooks : s_kAbsent;
}

sWORLD_HOOKS* SetWorldHooks(sWORLD_HOOKS* pHooks)
{
    sWORLD_HOOKS* pPrevious = s_pHooks;
    s_pHooks = pHooks;
    return pPrevious;
}

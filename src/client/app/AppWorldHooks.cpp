#include "client/app/AppWorldHooks.h"

#include "client/world/WorldHooks.h"

namespace {

// The application's answers to the world library.
class CAppWorldHooks : public sWORLD_HOOKS
{
};

CAppWorldHooks s_kHooks;

} // namespace

void InstallWorldHooks()
{
    SetWorldHooks(&s_kHooks);
}

void RemoveWorldHooks()
{
    if (&GetWorldHooks() == &s_kHooks)
        SetWorldHooks(nullptr);
}

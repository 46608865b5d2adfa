#include "client/app/AppWorldHooks.h"

#include "client/world/WorldHooks.h"

namespace {

// The application's answers to the world library.
class CAppWorldHooks : public sWORLD_HOOKS
{
};

CAppWorldHooks s_kHooks;
sWORLD_HOOKS* s_pReplaced = nullptr;

} // namespace

void InstallWorldHooks()
{
    s_pReplaced = SetWorldHooks(&s_kHooks);
}

void RemoveWorldHooks()
{
    SetWorldHooks(s_pReplaced);
    s_pReplaced = nullptr;
}

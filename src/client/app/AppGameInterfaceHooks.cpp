#include "client/app/AppGameInterfaceHooks.h"

#include "client/ui/GameInterfaceHooks.h"
#include "client/world/CDataMng.h"

namespace {

// The application's answers to the window manager; the window libraries add theirs as they land.
class CAppGameInterfaceHooks : public UI::GameInterfaceHooks
{
public:
    bool IsSortRunning() override { return g_pDataMng != nullptr && !g_pDataMng->GetSortQueue().empty(); }
};

CAppGameInterfaceHooks s_kHooks;
UI::GameInterfaceHooks* s_pReplaced = nullptr;

} // namespace

void InstallGameInterfaceHooks()
{
    s_pReplaced = UI::SetGameInterfaceHooks(&s_kHooks);
}

void RemoveGameInterfaceHooks()
{
    UI::SetGameInterfaceHooks(s_pReplaced);
    s_pReplaced = nullptr;
}

#include "client/windows/commerce/WebWindows.h"

#include "client/shell/ShellLaunch.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/commerce/WebCtrl.h"
#include "client/windows/commerce/cWebWin.h"
#include "platform/browser/BrowserPageOpener.h"

namespace {

// The stand-in's pages go to the system's browser through the launch routine, which refuses anything but
// an absolute http or https address and hands it over as a document, never as a program's arguments.
class LaunchPageOpener final : public IBrowserPageOpener
{
public:
    bool OpenPage(const wchar_t* szAddress) override { return LaunchProgram(L"iexplore", szAddress); }
};

LaunchPageOpener s_kOpener;

} // namespace

void RegisterWebWindows()
{
    RegisterWebCtrlClass();
    RegisterWindow<cWebWin>();
}

IBrowserPageOpener& GetLaunchPageOpener()
{
    return s_kOpener;
}

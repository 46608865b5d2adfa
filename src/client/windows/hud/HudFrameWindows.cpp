#include "client/windows/hud/HudFrameWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/hud/cTargetWindow.h"

namespace {

template <class T> cBaseWindow* Make()
{
    return new T;
}

} // namespace

void RegisterHudFrameWindows()
{
    UI::RegisterWindowCreator(cMainBar::kWindowType, &Make<cMainBar>);
    UI::RegisterWindowCreator(cTamerWindow::kWindowType, &Make<cTamerWindow>);
    UI::RegisterWindowCreator(cMainPelkoWindow::kWindowType, &Make<cMainPelkoWindow>);
    UI::RegisterWindowCreator(cTargetWindow::kWindowType, &Make<cTargetWindow>);
    UI::RegisterWindowCreator(cTacticsWindow::kWindowType, &Make<cTacticsWindow>);
    UI::RegisterWindowCreator(cBuffInfo::kWindowType, &Make<cBuffInfo>);
}

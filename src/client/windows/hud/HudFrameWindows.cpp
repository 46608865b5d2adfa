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
    UI::RegisterWindowCreator(cMainBar::WINDOW_TYPE, &Make<cMainBar>);
    UI::RegisterWindowCreator(cTamerWindow::WINDOW_TYPE, &Make<cTamerWindow>);
    UI::RegisterWindowCreator(cMainPelkoWindow::WINDOW_TYPE, &Make<cMainPelkoWindow>);
    UI::RegisterWindowCreator(cTargetWindow::WINDOW_TYPE, &Make<cTargetWindow>);
    UI::RegisterWindowCreator(cTacticsWindow::WINDOW_TYPE, &Make<cTacticsWindow>);
    UI::RegisterWindowCreator(cBuffInfo::WINDOW_TYPE, &Make<cBuffInfo>);
}

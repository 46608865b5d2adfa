#include "client/windows/hud/HudWindows.h"

#include "client/windows/hud/FinderWindows.h"
#include "client/windows/hud/cPopUpWindow.h"

void RegisterHudWindows()
{
    RegisterPopUpMenuPart();
    RegisterFinderWindows();
}

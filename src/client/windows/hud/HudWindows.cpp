#include "client/windows/hud/HudWindows.h"

#include "client/windows/hud/HelpEventWindows.h"
#include "client/windows/hud/cPopUpWindow.h"

void RegisterHudWindows()
{
    RegisterPopUpMenuPart();
    RegisterHelpEventWindows();
}

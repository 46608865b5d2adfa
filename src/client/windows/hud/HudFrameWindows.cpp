/*
 * Six instantiations of one registration template, one for each frame class of the HUD. The
 * function keeps no state of its own and creates no window, so it only has to run before one is
 * opened.
 */
#include "client/windows/hud/HudFrameWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/hud/cTargetWindow.h"

void RegisterHudFrameWindows()
{
    RegisterWindow<cMainBar>();
    RegisterWindow<cTamerWindow>();
    RegisterWindow<cMainPelkoWindow>();
    RegisterWindow<cTargetWindow>();
    RegisterWindow<cTacticsWindow>();
    RegisterWindow<cBuffInfo>();
}

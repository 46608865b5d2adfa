/*
 * Collects the HUD's registration in one call. The shared pop-up window has no group function in
 * this directory and is registered directly; the other windows come in through the function of
 * their group.
 */
#include "client/windows/hud/HudWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/BannerWindows.h"
#include "client/windows/hud/ChannelWindows.h"
#include "client/windows/hud/FinderWindows.h"
#include "client/windows/hud/HelpEventWindows.h"
#include "client/windows/hud/HudFrameWindows.h"
#include "client/windows/hud/QuickSlotWindows.h"
#include "client/windows/common/cPopUpWindow.h"

void RegisterHudWindows()
{
    RegisterWindow<cPopUpWindow>();
    RegisterChannelWindows();
    RegisterHudFrameWindows();
    RegisterBannerWindows();
    RegisterFinderWindows();
    RegisterHelpEventWindows();
    RegisterQuickSlotWindows();
}

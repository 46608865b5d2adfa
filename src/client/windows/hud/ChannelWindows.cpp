/*
 * Names three HUD window classes to the factory, so that they can be opened by type number.
 */
#include "client/windows/hud/ChannelWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/cChannel.h"
#include "client/windows/hud/cDamageMeter.h"
#include "client/windows/hud/cRaidRank.h"

void RegisterChannelWindows()
{
    RegisterWindow<cChannel>();
    RegisterWindow<cDamageMeter>();
    RegisterWindow<cRaidRank>();
}

#include "client/windows/hud/ChannelWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/hud/cChannel.h"
#include "client/windows/hud/cDamageMeter.h"
#include "client/windows/hud/cRaidRank.h"

void RegisterChannelWindows()
{
    UI::RegisterWindowCreator(cChannel::kWindowType, []() -> cBaseWindow* { return new cChannel; });
    UI::RegisterWindowCreator(cDamageMeter::kWindowType, []() -> cBaseWindow* { return new cDamageMeter; });
    UI::RegisterWindowCreator(cRaidRank::kWindowType, []() -> cBaseWindow* { return new cRaidRank; });
}

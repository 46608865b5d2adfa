#include "client/windows/hud/FinderWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/hud/cJumpBuster.h"
#include "client/windows/hud/cNpcFind.h"

void RegisterFinderWindows()
{
    UI::RegisterWindowCreator(cNpcFind::kWindowType, []() -> cBaseWindow* { return new cNpcFind; });
    UI::RegisterWindowCreator(cJumpBuster::kWindowType, []() -> cBaseWindow* { return new cJumpBuster; });
}

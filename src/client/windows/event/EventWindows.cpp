#include "client/windows/event/EventWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"

void RegisterEventWindows()
{
    UI::RegisterWindowCreator(cExpEventUI::kWindowType, []() -> cBaseWindow* { return new cExpEventUI; });
    UI::RegisterWindowCreator(cDailyEventUI::kWindowType, []() -> cBaseWindow* { return new cDailyEventUI; });
    UI::RegisterWindowCreator(cRewardEventUI::kWindowType, []() -> cBaseWindow* { return new cRewardEventUI; });
    UI::RegisterWindowCreator(DataTradeSelect::kWindowType, []() -> cBaseWindow* { return new DataTradeSelect; });
}

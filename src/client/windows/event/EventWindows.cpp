#include "client/windows/event/EventWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"
#include "client/windows/event/quiz/cSuneungEvent.h"
#include "client/windows/event/recommend/CRecommendEventButton.h"
#include "client/windows/event/recommend/cRecommendEvent.h"

void RegisterEventWindows()
{
    RegisterWindow<cExpEventUI>();
    RegisterWindow<cDailyEventUI>();
    RegisterWindow<cRewardEventUI>();
    RegisterWindow<DataTradeSelect>();
    RegisterWindow<cRecommendEvent>();
    RegisterWindow<CRecommendEventButton>();
    RegisterWindow<cSuneungEvent>();
}

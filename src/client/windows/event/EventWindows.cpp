#include "client/windows/event/EventWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "client/windows/event/datatrade/DataTradePelkoEvolution.h"
#include "client/windows/event/datatrade/DataTradePelkoScale.h"
#include "client/windows/event/datatrade/DataTradePelkoUpgrade.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"

void RegisterEventWindows()
{
    RegisterWindow<cExpEventUI>();
    RegisterWindow<cDailyEventUI>();
    RegisterWindow<cRewardEventUI>();
    RegisterWindow<DataTradeSelect>();
    RegisterWindow<DataTradePelkoScale>();
    RegisterWindow<DataTradePelkoUpgrade>();
    RegisterWindow<DataTradePelkoEvolution>();
}

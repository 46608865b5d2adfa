/*
 * Registers the window classes of the event group, one RegisterWindow call per class, so that they
 * can later be opened by window type. No window is opened here. A new window of this group needs
 * its include above and its own line in the function.
 */
#include "client/windows/event/EventWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "client/windows/event/datatrade/DataTradePelkoEvolution.h"
#include "client/windows/event/datatrade/DataTradePelkoScale.h"
#include "client/windows/event/datatrade/DataTradePelkoUpgrade.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"
#include "client/windows/event/infinitewar/CInfiniteWarAllClearWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarGiveupWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarNextStagedWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarStartTimerWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarStartWindow.h"
#include "client/windows/event/quiz/cSuneungEvent.h"
#include "client/windows/event/recommend/CRecommendEventButton.h"
#include "client/windows/event/recommend/cRecommendEvent.h"

void RegisterEventWindows()
{
    // The event model opens these first three by type: an exp or daily announcement and the reward
    // toggle rely on their registration having run before.
    RegisterWindow<cExpEventUI>();
    RegisterWindow<cDailyEventUI>();
    RegisterWindow<cRewardEventUI>();
    RegisterWindow<DataTradeSelect>();
    RegisterWindow<CInfiniteWarStartWindow>();
    RegisterWindow<CInfiniteWarGiveupWindow>();
    RegisterWindow<CInfiniteWarNextStagedWindow>();
    RegisterWindow<CInfiniteWarAllClearWindow>();
    RegisterWindow<CInfiniteWarStartTimerWindow>();
    RegisterWindow<DataTradePelkoScale>();
    RegisterWindow<DataTradePelkoUpgrade>();
    RegisterWindow<DataTradePelkoEvolution>();
    RegisterWindow<cRecommendEvent>();
    RegisterWindow<CRecommendEventButton>();
    RegisterWindow<cSuneungEvent>();
}

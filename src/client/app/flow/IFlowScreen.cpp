#include "client/app/flow/IFlowScreen.h"

#include "client/app/flow/BattleScreen.h"
#include "client/app/flow/DataTradeCenterScreen.h"
#include "client/app/flow/LobbyScreen.h"

#include "client/shell/flow/eFlowID.h"

namespace Flow {

namespace {

FlowScreenFactoryFn s_pfnFactory = nullptr;

// The client's own screens: the lobby windows, the loading screen, the relocation page, the data trade
// centre and the battle registration and result. The other special screens over the world have no class yet,
// so their flows run without a screen.
IFlowScreen* CreateClientScreen(int nFlowID)
{
    if (nFlowID == FLOW_DATA_TRADE_CENTER)
        return new DataTradeCenterScreen;
    if (IFlowScreen* pScreen = CreateBattleScreen(nFlowID))
        return pScreen;
    return CreateLobbyScreen(nFlowID);
}

} // namespace

IFlowScreen* CreateFlowScreen(int nFlowID)
{
    return s_pfnFactory != nullptr ? s_pfnFactory(nFlowID) : CreateClientScreen(nFlowID);
}

FlowScreenFactoryFn SetFlowScreenFactory(FlowScreenFactoryFn pfnFactory)
{
    const FlowScreenFactoryFn pfnPrevious = s_pfnFactory;
    s_pfnFactory = pfnFactory;
    return pfnPrevious;
}

} // namespace Flow

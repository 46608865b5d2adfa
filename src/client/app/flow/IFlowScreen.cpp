#include "client/app/flow/IFlowScreen.h"

namespace Flow {

namespace {

FlowScreenFactoryFn s_pfnFactory = nullptr;

// The client's own screens: none of the lobby and special-screen classes has an adapter yet.
IFlowScreen* CreateClientScreen(int /*nFlowID*/)
{
    return nullptr;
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

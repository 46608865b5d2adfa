#include "client/shell/flow/CreateFlowObject.h"

#include "client/shell/flow/eFlowID.h"

namespace {

FlowObjectFactoryFn g_pfnFlowFactory = nullptr;

} // namespace

Flow::CFlow* CreateFlowObject(int nFlowID)
{
    if (g_pfnFlowFactory == nullptr || nFlowID < 0 || nFlowID >= FLOW_COUNT)
        return nullptr;
    return g_pfnFlowFactory(nFlowID);
}

FlowObjectFactoryFn SetFlowObjectFactory(FlowObjectFactoryFn pfnFactory)
{
    const FlowObjectFactoryFn pfnPrevious = g_pfnFlowFactory;
    g_pfnFlowFactory = pfnFactory;
    return pfnPrevious;
}

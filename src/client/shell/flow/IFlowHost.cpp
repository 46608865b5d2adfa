#include "client/shell/flow/IFlowHost.h"

namespace Flow {

namespace {

IFlowHost g_kNoServices;
IFlowHost* g_pFlowHost = nullptr;

} // namespace

IFlowHost& GetFlowHost()
{
    return g_pFlowHost != nullptr ? *g_pFlowHost : g_kNoServices;
}

IFlowHost* SetFlowHost(IFlowHost* pHost)
{
    IFlowHost* const pPrevious = g_pFlowHost;
    g_pFlowHost = pHost;
    return pPrevious;
}

} // namespace Flow

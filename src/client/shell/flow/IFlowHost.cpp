/*
 * Keeps the installed host in one file-local slot, reached only through the two functions below.
 */
#include "client/shell/flow/IFlowHost.h"

#include "base/InstalledSeam.h"

namespace Flow {

namespace {
InstalledSeam<IFlowHost> s_kFlowHost;
}

IFlowHost& GetFlowHost()
{
    return s_kFlowHost.Get();
}

IFlowHost* SetFlowHost(IFlowHost* pHost)
{
    return s_kFlowHost.Set(pHost);
}

} // namespace Flow

#include "client/shell/ClientTick.h"

#include "net/NetClock.h"

namespace {

ClientTickFn g_pfnTickSource = nullptr;

} // namespace

uint32_t GetClientTick()
{
    return g_pfnTickSource != nullptr ? g_pfnTickSource() : GetMilliseconds();
}

ClientTickFn SetClientTickSource(ClientTickFn pfnSource)
{
    const ClientTickFn pfnPrevious = g_pfnTickSource;
    g_pfnTickSource = pfnSource;
    return pfnPrevious;
}

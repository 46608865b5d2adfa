#include "client/shell/ClientTick.h"

#include "base/InstalledSeam.h"

#include "net/NetClock.h"

uint32_t ClientClock::GetTick()
{
    return GetMilliseconds();
}

namespace {
InstalledSeam<ClientClock> s_kClientClock;
}

ClientClock& GetClientClock()
{
    return s_kClientClock.Get();
}

ClientClock* SetClientClock(ClientClock* pClock)
{
    return s_kClientClock.Set(pClock);
}

uint32_t GetClientTick()
{
    return GetClientClock().GetTick();
}

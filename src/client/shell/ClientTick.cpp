/*
 * Sends both tick readings through one replaceable clock object: a free function fetches the
 * current clock and calls its virtual method, so a clock installed later serves the next reading.
 */
#include "client/shell/ClientTick.h"

#include "base/InstalledSeam.h"

#include "net/NetClock.h"

#include <windows.h>

uint32_t IClientClock::GetTick()
{
    return GetMilliseconds();
}

uint32_t IClientClock::GetSystemTick()
{
    return GetTickCount();
}

namespace {
InstalledSeam<IClientClock> s_kClientClock;
}

IClientClock& GetClientClock()
{
    return s_kClientClock.Get();
}

IClientClock* SetClientClock(IClientClock* pClock)
{
    return s_kClientClock.Set(pClock);
}

uint32_t GetClientTick()
{
    return GetClientClock().GetTick();
}

uint32_t GetSystemTick()
{
    return GetClientClock().GetSystemTick();
}

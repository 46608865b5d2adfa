/*
 * Measures a repeating interval by polling a tick count, with no callback.
 */
#include "client/shell/cTickTimer.h"

#include "client/shell/ClientTick.h"

void cTickTimer::Restart()
{
    m_uLastTick = GetClientTick();
}

bool cTickTimer::IsElapsed()
{
    const uint32_t uNow = GetClientTick();
    if (uNow - m_uLastTick < m_uInterval)
        return false;
    // Late polls are not caught up: interval 100, last 0, polled at 250, next due at 350.
    m_uLastTick = uNow;
    return true;
}

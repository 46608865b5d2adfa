/*
 * Turns repeated calls into a calls-per-second figure, recomputed only when a call finds the
 * window at least 1000 ms old.
 */
#include "client/shell/CallRateCounter.h"

#include "client/shell/ClientTick.h"

float CallRateCounter::Count(uint32_t nNow)
{
    if (!m_bStarted) {
        m_nWindowStart = nNow;
        m_bStarted = true;
    }
    ++m_nCalls;
    const uint32_t nElapsed = nNow - m_nWindowStart;
    if (nElapsed >= 1000) {
        // Dividing by the real elapsed time allows for a late closing call: 90 calls in 1500 ms
        // give 60.
        m_fRate = static_cast<float>(m_nCalls * 1000.0 / nElapsed);
        m_nCalls = 0;
        m_nWindowStart = nNow;
    }
    return m_fRate;
}

float GetCallRate()
{
    static CallRateCounter s_kCounter;
    return s_kCounter.Count(GetClientTick());
}

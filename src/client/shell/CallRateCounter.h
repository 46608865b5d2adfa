#pragma once
// Calls per second over windows of at least one second: the simplified-view window reads the frame
// rate of the user interface this way. Main thread only.

#include <cstdint>

class CallRateCounter
{
public:
    // Counts one call at the tick `nNow` (milliseconds) and returns the rate of the last complete
    // window: 0 until the first window of 1000 ms has passed since the first call; afterwards the value
    // changes once per window.
    float Count(uint32_t nNow);

private:
    uint32_t m_nCalls = 0;
    uint32_t m_nWindowStart = 0;
    bool m_bStarted = false;
    float m_fRate = 0.0f;
};

// One process-wide counter over the client's millisecond clock (GetClientTick).
float GetCallRate();

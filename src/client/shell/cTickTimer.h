#pragma once
// A repeat timer on the client's millisecond clock (GetClientTick): it answers "has the interval passed
// since the last restart?" and restarts itself when it has. Press-and-hold repeats, blinking and
// throttled checks poll it once a frame. Owners may write both fields directly.

#include <cstdint>

class cTickTimer
{
public:
    cTickTimer() = default;
    explicit cTickTimer(uint32_t uInterval) : m_uInterval(uInterval) {}

    void SetInterval(uint32_t uInterval) { m_uInterval = uInterval; }
    // The last restart becomes now.
    void Restart();
    // True, and now becomes the last restart, when at least the interval has passed since the last
    // restart (unsigned difference, so the clock's wrap-around is harmless); otherwise false and nothing
    // changes.
    bool IsElapsed();

    uint32_t m_uLastTick = 0;   // milliseconds of the last restart
    uint32_t m_uInterval = 0;   // milliseconds
};

#pragma once
// The client's one millisecond clock: the network library's GetMilliseconds unless a test (or a tool)
// installs another clock. Every tick-based timer of the client reads it, so a test can move time for all
// of them at once. Beside it, the system's tick count, for the few rules that count from the system's
// start rather than the program's.

#include <cstdint>

class IClientClock
{
public:
    virtual ~IClientClock() = default;
    // Milliseconds; the difference of two readings is meaningful (unsigned 32-bit arithmetic), the
    // absolute value is not. Default: GetMilliseconds.
    virtual uint32_t GetTick();
    // Milliseconds since the system started (wraps after 49 days). Default: GetTickCount.
    virtual uint32_t GetSystemTick();
};

// The installed clock, or the default one when none is installed.
IClientClock& GetClientClock();
// Installs a clock (null restores the default one) and returns the one it replaces (or null). Install
// before the timers that read it start, or in a test's set-up.
IClientClock* SetClientClock(IClientClock* pClock);

// The installed clock's reading.
uint32_t GetClientTick();
// The installed clock's system tick count.
uint32_t GetSystemTick();

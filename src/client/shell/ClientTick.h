#pragma once
// The client's one millisecond clock: the network library's GetMilliseconds unless a test (or a tool)
// installs another clock. Every tick-based timer of the client reads it, so a test can move time for all
// of them at once.

#include <cstdint>

class IClientClock
{
public:
    virtual ~IClientClock() = default;
    // Milliseconds; the difference of two readings is meaningful (unsigned 32-bit arithmetic), the
    // absolute value is not. Default: GetMilliseconds.
    virtual uint32_t GetTick();
};

// The installed clock, or the default one when none is installed.
IClientClock& GetClientClock();
// Installs a clock (null restores the default one) and returns the one it replaces (or null). Install
// before the timers that read it start, or in a test's set-up.
IClientClock* SetClientClock(IClientClock* pClock);

// The installed clock's reading.
uint32_t GetClientTick();

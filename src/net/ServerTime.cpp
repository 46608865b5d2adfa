#include "net/ServerTime.h"

#include "net/NetClock.h"

std::atomic<int32_t> g_iServerTimeOffset{0};

int32_t GetServerTime()
{
    // Wrapping 32-bit arithmetic, as the server's clock word is.
    return static_cast<int32_t>(static_cast<uint32_t>(GetLocalTimeAdjusted()) +
                                static_cast<uint32_t>(g_iServerTimeOffset.load()));
}

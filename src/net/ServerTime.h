#pragma once
// The server's clock, learned in each connection's handshake and shared by the whole process (only one
// connection is active at a time). Readable from any thread.

#include <atomic>
#include <cstdint>

// Server time minus local time (GetLocalTimeAdjusted) in seconds; 0 until the first handshake.
extern std::atomic<int32_t> g_iServerTimeOffset;

// The server's clock in seconds: GetLocalTimeAdjusted() + g_iServerTimeOffset.
int32_t GetServerTime();

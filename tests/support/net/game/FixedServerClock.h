#pragma once
// The game server's clock fixed at a time the test sets, installed while it lives.

#include "client/network/GameRules.h"

#include <cstdint>

namespace test {

class FixedServerClock final : public net::IGameServerClock
{
public:
    explicit FixedServerClock(int32_t seconds) : now(seconds), m_replaced(net::SetGameServerClock(this)) {}
    ~FixedServerClock() override { net::SetGameServerClock(m_replaced); }
    FixedServerClock(const FixedServerClock&) = delete;
    FixedServerClock& operator=(const FixedServerClock&) = delete;

    int32_t GetTime() override { return now; }

    int32_t now;

private:
    net::IGameServerClock* m_replaced;
};

} // namespace test

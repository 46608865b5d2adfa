#pragma once
// The one fake of the client's millisecond clock: installed for its lifetime (the clock it replaced is put
// back when it goes), it reads uNow, which the test sets (any thread may read it). The system's tick
// count runs with it from uSystemStart, the system's uptime when the program started (0 unless set).

#include "client/shell/ClientTick.h"

#include <atomic>
#include <cstdint>

namespace test {

class FakeClientClock final : public IClientClock
{
public:
    explicit FakeClientClock(uint32_t uStart = 0) : uNow(uStart), m_pReplaced(SetClientClock(this)) {}
    ~FakeClientClock() override { SetClientClock(m_pReplaced); }
    FakeClientClock(const FakeClientClock&) = delete;
    FakeClientClock& operator=(const FakeClientClock&) = delete;

    uint32_t GetTick() override { return uNow.load(); }
    uint32_t GetSystemTick() override { return uSystemStart.load() + uNow.load(); }

    std::atomic<uint32_t> uNow;
    std::atomic<uint32_t> uSystemStart{0};

private:
    IClientClock* m_pReplaced;
};

} // namespace test

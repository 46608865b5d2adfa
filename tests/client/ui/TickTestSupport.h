#pragma once
// The client's millisecond clock under a test's control: Install puts the clock's fake in at a time,
// Restore puts the previous clock back.

#include "support/client/FakeClientClock.h"

#include <cstdint>
#include <memory>

namespace test {

class TickSource {
public:
    void Install(uint32_t uNow) { m_pClock = std::make_unique<FakeClientClock>(uNow); }
    void Restore() { m_pClock.reset(); }
    void Set(uint32_t uNow) { m_pClock->uNow = uNow; }

private:
    std::unique_ptr<FakeClientClock> m_pClock;
};

} // namespace test

/*
 * Starts the fake client clock at 1000 milliseconds and reads time back through the client's own
 * GetClientTick.
 */
#include "ObjectTestSupport.h"

#include "client/shell/ClientTick.h"

namespace object_test {

ScopedTestClock::ScopedTestClock() : m_kClock(1000) {}

ScopedTestClock::~ScopedTestClock() = default;

void ScopedTestClock::Set(uint32_t dwNow)
{
    m_kClock.uNow = dwNow;
}

uint32_t ScopedTestClock::Now()
{
    return GetClientTick();
}

} // namespace object_test

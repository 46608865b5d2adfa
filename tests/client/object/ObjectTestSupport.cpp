#include "ObjectTestSupport.h"

#include "client/shell/ClientTick.h"

#include <algorithm>

namespace object_test {

int32_t HolderLog::Count(const std::string& kName) const
{
    return static_cast<int32_t>(std::count(kCalls.begin(), kCalls.end(), kName));
}

FakeWorld::FakeWorld() : m_pPrevious(CsC_SetWorld(this)) {}

FakeWorld::~FakeWorld()
{
    CsC_SetWorld(m_pPrevious);
}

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

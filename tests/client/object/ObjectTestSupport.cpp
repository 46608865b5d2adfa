#include "ObjectTestSupport.h"

#include "client/shell/ClientTick.h"

#include <algorithm>
#include <atomic>

namespace object_test {

namespace {

std::atomic<uint32_t> s_dwNow{ 0 };

uint32_t TestTick()
{
    return s_dwNow.load();
}

} // namespace

int32_t HolderLog::Count(const std::string& kName) const
{
    return static_cast<int32_t>(std::count(kCalls.begin(), kCalls.end(), kName));
}

FakeWorld::FakeWorld() : m_pPrevious(CsC_SetWorld(this)) {}

FakeWorld::~FakeWorld()
{
    CsC_SetWorld(m_pPrevious);
}

ScopedTestClock::ScopedTestClock()
{
    s_dwNow = 1000;
    SetClientTickSource(&TestTick);
}

ScopedTestClock::~ScopedTestClock()
{
    SetClientTickSource(nullptr);
}

void ScopedTestClock::Set(uint32_t dwNow)
{
    s_dwNow = dwNow;
}

uint32_t ScopedTestClock::Now()
{
    return s_dwNow.load();
}

} // namespace object_test

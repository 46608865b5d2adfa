#include "client/shell/ClientTick.h"
#include "client/shell/cTickTimer.h"

#include <gtest/gtest.h>

namespace {

uint32_t s_uNow = 0;

uint32_t TestTick()
{
    return s_uNow;
}

class cTickTimerTest : public testing::Test {
protected:
    void SetUp() override { m_pfnSaved = SetClientTickSource(&TestTick); }
    void TearDown() override { SetClientTickSource(m_pfnSaved); }

private:
    ClientTickFn m_pfnSaved = nullptr;
};

TEST_F(cTickTimerTest, ElapsesOnceTheIntervalHasPassedAndRestartsThen)
{
    s_uNow = 1000;
    cTickTimer kTimer(300);
    kTimer.Restart();
    EXPECT_EQ(kTimer.m_uLastTick, 1000u);

    s_uNow = 1299;
    EXPECT_FALSE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 1000u) << "a miss changes nothing";
    s_uNow = 1300;
    EXPECT_TRUE(kTimer.IsElapsed()) << "exactly the interval counts";
    EXPECT_EQ(kTimer.m_uLastTick, 1300u);
    EXPECT_FALSE(kTimer.IsElapsed()) << "restarted at the hit";

    kTimer.SetInterval(100);
    s_uNow = 1450;
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 1450u) << "now, not the last restart plus the interval";
}

TEST_F(cTickTimerTest, TheClockWrappingAroundIsHarmless)
{
    cTickTimer kTimer(100);
    kTimer.m_uLastTick = 0xFFFFFFC0u;  // 64 ms before the wrap
    s_uNow = 20;                       // 84 ms later
    EXPECT_FALSE(kTimer.IsElapsed());
    s_uNow = 36;                       // 100 ms later
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 36u);
}

TEST_F(cTickTimerTest, AZeroIntervalAlwaysElapses)
{
    s_uNow = 5;
    cTickTimer kTimer;
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_TRUE(kTimer.IsElapsed());
}

} // namespace

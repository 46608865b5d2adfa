/*
 * Drives the timer with a fake clock, so that intervals pass without waiting. A test sets uNow,
 * asks IsElapsed, and reads m_uLastTick to see whether the timer restarted.
 */
#include "client/shell/cTickTimer.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

namespace {

class cTickTimerTest : public testing::Test {
protected:
    test::FakeClientClock m_kClock;
};

TEST_F(cTickTimerTest, ElapsesOnceTheIntervalHasPassedAndRestartsThen)
{
    m_kClock.uNow = 1000;
    cTickTimer kTimer(300);
    kTimer.Restart();
    EXPECT_EQ(kTimer.m_uLastTick, 1000u);

    m_kClock.uNow = 1299;
    EXPECT_FALSE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 1000u) << "a miss changes nothing";
    m_kClock.uNow = 1300;
    EXPECT_TRUE(kTimer.IsElapsed()) << "exactly the interval counts";
    EXPECT_EQ(kTimer.m_uLastTick, 1300u);
    EXPECT_FALSE(kTimer.IsElapsed()) << "restarted at the hit";

    kTimer.SetInterval(100);
    // 150 ms after the hit at 1300, with an interval of 100. The restart takes 1450, not 1400, so
    // lateness is not made up later.
    m_kClock.uNow = 1450;
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 1450u) << "now, not the last restart plus the interval";
}

TEST_F(cTickTimerTest, TheClockWrappingAroundIsHarmless)
{
    cTickTimer kTimer(100);
    // The elapsed time is an unsigned 32-bit difference: 20 - 0xFFFFFFC0 gives 84, and 36 -
    // 0xFFFFFFC0 gives 100.
    kTimer.m_uLastTick = 0xFFFFFFC0u;  // 64 ms before the wrap
    m_kClock.uNow = 20;                       // 84 ms later
    EXPECT_FALSE(kTimer.IsElapsed());
    m_kClock.uNow = 36;                       // 100 ms later
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_EQ(kTimer.m_uLastTick, 36u);
}

TEST_F(cTickTimerTest, AZeroIntervalAlwaysElapses)
{
    m_kClock.uNow = 5;
    // The default interval is 0, and a difference of 0 already reaches it, even on the second call
    // at the same tick.
    cTickTimer kTimer;
    EXPECT_TRUE(kTimer.IsElapsed());
    EXPECT_TRUE(kTimer.IsElapsed());
}

} // namespace

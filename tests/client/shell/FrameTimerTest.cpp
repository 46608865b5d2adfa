/*
 * Checks the frame timer, the call-rate counter, the replaceable client clock and the WOW64 query.
 * Times are passed in as numbers or set on a fake clock, so the expected values can be worked out
 * by hand; only the check of the default clock sleeps.
 */
#include "client/shell/CFrame.h"
#include "client/shell/CallRateCounter.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IsWow64.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <limits>

namespace {

// Frame time runs from the last accepted frame, so refused steps are carried over. At 9.010 it is
// 0.001 from the step to 10.005 plus 0.010 since 9.000, as the backward step adds nothing but
// becomes the new reference.
TEST(CFrame, AcceptsFramesAtLeastOneThreeHundredthApartAndIgnoresABackwardClock)
{
    struct Step
    {
        float now;
        bool frame;
        float accumulated;
        float frameTime;
    };
    const Step steps[] = {
        {10.000f, false, 0.000f, 0.000f}, // starts the timer
        {10.002f, false, 0.002f, 0.000f}, // less than 1/300 s
        {10.004f, true, 0.004f, 0.004f},  {10.005f, false, 0.005f, 0.004f},
        {9.000f, false, 0.005f, 0.004f}, // backwards: adds nothing
        {9.010f, true, 0.015f, 0.011f},
    };
    CFrame frame;
    for (const Step& step : steps) {
        EXPECT_EQ(step.frame, frame.MeasureTime(step.now)) << step.now;
        // Floats near 10 are about 0.000001 apart, so the differences are not exact.
        EXPECT_NEAR(step.accumulated, frame.GetAccumulatedTime(), 1e-5f) << step.now;
        EXPECT_NEAR(step.frameTime, frame.GetFrameTime(), 1e-5f) << step.now;
    }
    EXPECT_TRUE(frame.UpdateFrameRate());
    // The rate comes from the last frame time, about 90.9, not from two frames in 0.015 s, which
    // would be 133.
    EXPECT_NEAR(1.0f / 0.011f, frame.GetFrameRate(), 0.5f);
    EXPECT_FLOAT_EQ(1.0f / 300.0f, CFrame::kMinFramePeriod);
}

TEST(CFrame, TheFrameRateStopsWhenTheAccumulatedTimeOverflows)
{
    CFrame frame;
    frame.MeasureTime(0.0f);
    EXPECT_TRUE(frame.MeasureTime(std::numeric_limits<float>::max()));
    // The step to infinity makes the accumulated time infinite, and from then on no rate can be
    // updated.
    EXPECT_TRUE(frame.MeasureTime(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(frame.UpdateFrameRate());
}

TEST(CallRateCounter, CountsCallsPerSecondOncePerWindow)
{
    struct Call
    {
        uint32_t tick;
        float rate;
    };
    // The call that closes a window counts in that window and not in the next. The calls at 2500,
    // 2999 and 3100 therefore make 3, measured from 2000.
    const Call calls[] = {
        {1000, 0.0f},
        {1500, 0.0f},
        {1999, 0.0f}, // the first 999 ms
        {2000, 4.0f}, // 4 calls in 1000 ms
        {2500, 4.0f},
        {2999, 4.0f},                     // unchanged inside the window
        {3100, 3.0f * 1000.0f / 1100.0f}, // 3 calls in 1100 ms
    };
    CallRateCounter counter;
    for (const Call& call : calls)
        EXPECT_FLOAT_EQ(call.rate, counter.Count(call.tick)) << call.tick;

    CallRateCounter wrapping;
    // The second tick wraps to 744, but the unsigned difference is still 1000 ms.
    wrapping.Count(0xFFFFFF00u);
    EXPECT_FLOAT_EQ(2.0f, wrapping.Count(0xFFFFFF00u + 1000u)) << "the tick wraps";
}

TEST(ClientTick, AnInstalledClockReplacesTheClockForGetCallRate)
{
    {
        test::FakeClientClock clock(50000);
        EXPECT_EQ(&clock, &GetClientClock());
        EXPECT_EQ(50000u, GetClientTick());
        EXPECT_FLOAT_EQ(0.0f, GetCallRate());
        clock.uNow += 500;
        EXPECT_FLOAT_EQ(0.0f, GetCallRate());
        clock.uNow += 500;
        // Three calls in the 1000 ms from 50000 to 51000.
        EXPECT_FLOAT_EQ(3.0f, GetCallRate());
    }
    // SetClientClock returns the clock installed before, and null stands for the default one.
    EXPECT_EQ(nullptr, SetClientClock(nullptr)) << "the fake put the default clock back";

    const uint32_t first = GetClientTick();
    Sleep(20);
    // Half the sleep is enough, because a Windows millisecond tick may advance in steps of 10 to
    // 16 ms.
    EXPECT_GE(GetClientTick() - first, 10u) << "the default source is a real millisecond clock";
}

TEST(IsWow64, IsFalseForA64BitProcess)
{
    // WOW64 runs 32-bit programs on 64-bit Windows, so the answer is fixed only for a process with
    // 8-byte pointers.
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "a 32-bit build may run under WOW64";
    EXPECT_FALSE(IsWow64());
}

} // namespace

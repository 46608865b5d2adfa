// The sort step timer: one step per tenth of a second of frame time, the rest of a long frame dropped.
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/cSort.h"

#include <gtest/gtest.h>

#include <string>

TEST(cSort, ReleasesAStepOnceATenthOfASecondHasAccumulated)
{
    struct sCase
    {
        float fFrame;
        std::string kExpected; // one character per frame: 1 released, 0 not
    };
    const sCase kCases[] = {
        {0.04f, "001001001"}, // 0.12 s accumulated on every third frame
        {0.2f, "111111"},     // every frame releases exactly one step
        {0.25f, "111"},       // the 0.15 s left after a step is dropped, not carried over
    };
    const float fSaved = g_fDeltaTime;
    for (const sCase& kCase : kCases) {
        cSort kSort;
        g_fDeltaTime = kCase.fFrame;
        std::string kReleased;
        for (size_t i = 0; i < kCase.kExpected.size(); ++i)
            kReleased += kSort.Tick() ? '1' : '0';
        EXPECT_EQ(kReleased, kCase.kExpected) << kCase.fFrame;
    }
    g_fDeltaTime = fSaved;
}

TEST(cSort, ALongFrameFollowedByShortOnesWaitsAWholeTenthAgain)
{
    const float fSaved = g_fDeltaTime;
    cSort kSort;
    g_fDeltaTime = 0.25f;
    EXPECT_TRUE(kSort.Tick());
    g_fDeltaTime = 0.04f;
    EXPECT_FALSE(kSort.Tick()) << "0.04 s since the step, not 0.19";
    EXPECT_FALSE(kSort.Tick());
    EXPECT_TRUE(kSort.Tick());
    EXPECT_EQ(kSort.GetStepCount(), 2);
    EXPECT_NEAR(kSort.GetElapsed(), 0.37f, 1e-6f);
    g_fDeltaTime = fSaved;
}

TEST(cSort, ResetStartsTheCountAndTheAccumulationOver)
{
    const float fSaved = g_fDeltaTime;
    cSort kSort;
    g_fDeltaTime = 0.04f;
    kSort.Tick();
    kSort.Tick();
    kSort.Reset();
    EXPECT_EQ(kSort.GetStepCount(), 0);
    EXPECT_EQ(kSort.GetElapsed(), 0.0f);
    EXPECT_FALSE(kSort.Tick()) << "the 0.08 s before the reset are gone";
    EXPECT_FALSE(kSort.Tick());
    EXPECT_TRUE(kSort.Tick());
    g_fDeltaTime = fSaved;
}

// The 28-bit random number and the draws built on it.
#include "net/Random.h"

#include <gtest/gtest.h>

#include <set>

// Checks the random helpers by drawing many times and testing bounds and spread, since single
// values cannot be predicted. RandomRange is also held to its fixed answers, where equal bounds or
// a span of 2^31 - 1 and more give the lower bound.
TEST(GetRandom28, StaysWithin28BitsAndVaries)
{
    std::set<uint32_t> kSeen;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t uValue = GetRandom28();
        ASSERT_LE(uValue, 0x0FFFFFFFu);
        kSeen.insert(uValue);
    }
    EXPECT_GT(kSeen.size(), 500u);
}

TEST(RandomRange, DrawsBetweenTheBoundsInEitherOrder)
{
    std::set<uint32_t> kSeen;
    // With seven possible values, 2000 draws make a missing one practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const uint32_t uValue = RandomRange(9, 3);
        ASSERT_GE(uValue, 3u);
        ASSERT_LE(uValue, 9u);
        kSeen.insert(uValue);
    }
    EXPECT_EQ(kSeen.size(), 7u) << "every value from 3 to 9, both bounds included";
}

TEST(RandomRange, GivesTheLowerBoundForEqualBoundsOrAHugeSpan)
{
    struct sCase
    {
        uint32_t a, b, uExpected;
    };
    const sCase kCases[] = {
        {5, 5, 5},
        {0, 0x7FFFFFFF, 0},  // span 2^31 - 1
        {0x80000000u, 0, 0}, // span 2^31, bounds swapped
        {10, 0xFFFFFFFFu, 10},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const sCase& kCase : kCases)
        EXPECT_EQ(RandomRange(kCase.a, kCase.b), kCase.uExpected) << kCase.a << ", " << kCase.b;

    for (int i = 0; i < 100; ++i) {
        // The span 0x7FFFFFFE is one below the smallest span the table treats as too large, so a
        // number is really drawn here.
        const uint32_t uValue = RandomRange(100u, 100u + 0x7FFFFFFEu);
        EXPECT_GE(uValue, 100u);
        EXPECT_LE(uValue, 100u + 0x0FFFFFFFu) << "the draw is 28 bits wide";
    }
}

TEST(GetProcessRandomId, IsDrawnOnceAndKept)
{
    const uint32_t uId = GetProcessRandomId();
    EXPECT_LE(uId, 0x0FFFFFFFu);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GetProcessRandomId(), uId);
}

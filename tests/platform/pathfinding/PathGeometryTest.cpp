/*
 * Checks the exact integer arithmetic under the path finder, with values chosen where 64-bit
 * products or floating point would give wrong answers.
 */
#include "platform/pathfinding/PathGeometry.h"

#include <gtest/gtest.h>

namespace pathfinding {
namespace {

// Compares a/b with c/d; expected is -1, 0 or 1 for less, equal or greater.
struct FractionCase
{
    int64_t a, b, c, d;
    int expected;
};

TEST(PathGeometry, ComparesFractionsExactlyWhereCrossProductsWouldOverflow)
{
    // Cross products of such values approach 2^100. In the fifth case they are big * big against
    // big * big - 1, a difference of one.
    constexpr int64_t big = int64_t(1) << 50;
    const FractionCase cases[] = {
        {1, 3, 1, 3, 0},
        {1, 3, 2, 6, 0},
        {-1, 3, 1, 3, -1},
        {-7, 2, -3, 1, -1},
        {big, big + 1, big - 1, big, 1},
        {big - 1, big, big, big + 1, -1},
        {-big, big - 1, -big + 1, big - 2, 1},
        {0, 5, 0, big, 0},
    };
    for (const FractionCase& f : cases)
        EXPECT_EQ(CompareFractions(f.a, f.b, f.c, f.d), f.expected) << f.a << "/" << f.b << " vs " << f.c << "/" << f.d;
}

TEST(PathGeometry, IntegerSquareRootRoundsDown)
{
    EXPECT_EQ(IntegerSquareRoot(0), 0u);
    EXPECT_EQ(IntegerSquareRoot(15), 3u);
    EXPECT_EQ(IntegerSquareRoot(16), 4u);
    // The square is just below 2^62, more than a double's 53 bits can hold exactly.
    const uint64_t big = (uint64_t(1) << 31) - 1;
    EXPECT_EQ(IntegerSquareRoot(big * big), big);
    EXPECT_EQ(IntegerSquareRoot(big * big - 1), big - 1);
}

TEST(PathGeometry, SquaresGrownByTheirMirrorDoubleInSize)
{
    const Polygon square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Parallel edges join into one, so four vertices remain and not eight.
    EXPECT_EQ(MinkowskiSum(square, square), (Polygon{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}));
}

} // namespace
} // namespace pathfinding

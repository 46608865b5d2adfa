/*
 * Does the same check for a random source given as a plain function pointer: a scripted counter
 * serves the draws until a null pointer removes it and rand takes over.
 */
#include "client/shell/RandomSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int Scripted()
{
    // The count lives as long as the process, so the expected 0 and 1 hold only for the first two
    // draws.
    static int s_next = 0;
    return s_next++;
}

TEST(RandomSource, AnInstalledSourceServesEveryDrawUntilRemoved)
{
    EXPECT_EQ(nullptr, SetRandomSource(&Scripted));
    EXPECT_EQ(0, GetRandom());
    EXPECT_EQ(1, GetRandom());
    EXPECT_EQ(&Scripted, SetRandomSource(nullptr));

    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    EXPECT_EQ(expected, GetRandom()) << "the default is the C library's rand";
}

} // namespace

/*
 * Swaps a counting stub in for the client's random source and checks that draws come from it until
 * it is removed, after which the C library's rand serves them again.
 */
#include "client/shell/IRandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class CountingGenerator final : public IRandomGenerator
{
public:
    // Counts up from 0, so each draw shows by its value that it came from here and in what order.
    int Next() override { return m_nNext++; }

private:
    int m_nNext = 0;
};

TEST(IRandomGenerator, AnInstalledGeneratorServesEveryDrawUntilRemoved)
{
    CountingGenerator kScripted;
    EXPECT_EQ(nullptr, SetRandomGenerator(&kScripted));
    EXPECT_EQ(0, GetRandom());
    EXPECT_EQ(1, GetRandom());
    EXPECT_EQ(&kScripted, SetRandomGenerator(nullptr));

    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    EXPECT_EQ(expected, GetRandom()) << "the default is the C library's rand";
}

} // namespace

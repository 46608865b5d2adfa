/*
 * Pins how cPtrArray and cByteArray grow and what they report while doing so. The tests add
 * elements one at a time and record the capacity after each Add, so the growth rule shows as a
 * sequence of numbers. One test doubles from an empty array, one adds a fixed step, and one asks
 * for a step too large to allocate, where Add must return false and leave size and capacity alone.
 */
#include "client/ui/cPtrArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(cPtrArray, TheFirstAddStartsDoublingFromOne)
{
    cPtrArray kArray;
    EXPECT_EQ(kArray.GetSize(), 0);
    EXPECT_EQ(kArray.GetCapacity(), 0);
    EXPECT_EQ(kArray.GetGrowStep(), 0);
    int aValues[5] = {};
    std::vector<int> kCapacities;
    for (int& n : aValues) {
        ASSERT_TRUE(kArray.Add(&n));
        kCapacities.push_back(kArray.GetCapacity());
    }
    // The second, third and fifth Add meet a full buffer and double it to 2, 4 and 8; the fourth
    // still fits into 4.
    EXPECT_EQ(kCapacities, (std::vector<int>{1, 2, 4, 4, 8}));
    EXPECT_EQ(kArray.GetGrowMode(), cPtrArray::GROW_DOUBLE);
    EXPECT_EQ(kArray.GetGrowStep(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kArray.GetAt<int>(i), &aValues[i]);

    kArray.RemoveAll();
    EXPECT_EQ(kArray.GetSize(), 0);
    EXPECT_EQ(kArray.GetCapacity(), 0);
    EXPECT_EQ(kArray.GetGrowStep(), 0);
    ASSERT_TRUE(kArray.Add(&aValues[0]));
    EXPECT_EQ(kArray.GetCapacity(), 1) << "after RemoveAll the next Add starts over at one";
    kArray.RemoveAll();
    kArray.RemoveAll();  // nothing to free the second time
}

TEST(cPtrArray, AddingAStepGrowsByTheStep)
{
    cByteArray kBytes(cByteArray::GROW_ADD, 3);
    std::vector<int> kCapacities;
    for (uint8_t b = 0; b < 7; ++b) {
        ASSERT_TRUE(kBytes.Add(b));
        kCapacities.push_back(kBytes.GetCapacity());
    }
    // Only an Add into a full buffer takes 3 more slots, so bytes one, four and seven bring the
    // capacity to 3, 6 and 9.
    EXPECT_EQ(kCapacities, (std::vector<int>{3, 3, 3, 6, 6, 6, 9}));
    EXPECT_EQ(kBytes[6], 6);
    EXPECT_EQ(kBytes.GetGrowMode(), cByteArray::GROW_ADD);
}

TEST(cPtrArray, AGrowThatCannotBeMadeKeepsTheArray)
{
    // A step no buffer can take: the array keeps its buffer and elements, the element is not added.
    cPtrArray kArray(cPtrArray::GROW_ADD, 0x7FFFFFFF);
    int n = 0;
    EXPECT_FALSE(kArray.Add(&n));
    EXPECT_EQ(kArray.GetSize(), 0);
    EXPECT_EQ(kArray.GetCapacity(), 0);
    EXPECT_FALSE(kArray.Grow());

    cByteArray kBytes(cByteArray::GROW_ADD, 2);
    ASSERT_TRUE(kBytes.Add(7));
    ASSERT_TRUE(kBytes.Add(8));
    uint8_t* const pBefore = kBytes.GetData();
    cByteArray kZeroStep(cByteArray::GROW_ADD, 0);
    EXPECT_TRUE(kZeroStep.Add(1)) << "a zero step starts doubling";
    EXPECT_EQ(kBytes.GetData(), pBefore);
    EXPECT_EQ(kBytes[1], 8);
}

} // namespace

// The store of freed large blocks behind the standard allocator: what it keeps and what it hands out.
#include "engine/system/NiLargeBlockCache.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>

namespace {

constexpr size_t kMiB = size_t(1) << 20;

void* HeapBlock(size_t size)
{
    return _aligned_malloc(size, sizeof(void*));
}

} // namespace

TEST(NiLargeBlockCache, KeepsOnlyBlocksBetweenTheLeastAndTheLargestSize)
{
    NiLargeBlockCache cache;
    void* tooSmall = HeapBlock(NiLargeBlockCache::MIN_BLOCK_SIZE - 1);
    EXPECT_FALSE(cache.Keep(tooSmall, NiLargeBlockCache::MIN_BLOCK_SIZE - 1));
    _aligned_free(tooSmall);
    EXPECT_FALSE(cache.Keep(nullptr, kMiB));
    void* tooLarge = HeapBlock(16);  // the size is what the owner says; the block is never touched
    EXPECT_FALSE(cache.Keep(tooLarge, NiLargeBlockCache::MAX_BYTES + 1));
    _aligned_free(tooLarge);
    EXPECT_EQ(cache.GetBlockCount(), 0u);
}

TEST(NiLargeBlockCache, HandsOutTheSmallestBlockThatFitsWithoutWastingAFifth)
{
    struct Case {
        size_t request;
        int expected;  // index of the kept block handed out, -1 for none
    };
    const Case cases[] = {
        {kMiB, 0},                  // exactly the first block
        {kMiB - kMiB / 5, 0},       // a fifth of it idle: still taken
        {kMiB - kMiB / 5 - 1, -1},  // more than a fifth idle
        {kMiB + 1, -1},             // only the larger one holds it, but half of it would be idle
        {2 * kMiB - 100, 1},        // the larger one
        {2 * kMiB + 1, -1},         // none holds it
    };
    for (const Case& c : cases) {
        NiLargeBlockCache cache;
        void* blocks[2] = {HeapBlock(kMiB), HeapBlock(2 * kMiB)};
        ASSERT_TRUE(cache.Keep(blocks[1], 2 * kMiB));
        ASSERT_TRUE(cache.Keep(blocks[0], kMiB));
        void* taken = cache.Take(c.request);
        EXPECT_EQ(taken, c.expected < 0 ? nullptr : blocks[c.expected]) << "request of " << c.request << " bytes";
        EXPECT_EQ(cache.GetBlockCount(), c.expected < 0 ? 2u : 1u);
        _aligned_free(taken);
    }
}

TEST(NiLargeBlockCache, MakesRoomByFreeingTheOldestBlocks)
{
    NiLargeBlockCache cache;
    void* first = HeapBlock(kMiB);
    ASSERT_TRUE(cache.Keep(first, kMiB));
    for (unsigned int i = 1; i < NiLargeBlockCache::MAX_BLOCKS; ++i) {
        ASSERT_TRUE(cache.Keep(HeapBlock(2 * kMiB), 2 * kMiB));
    }
    EXPECT_EQ(cache.GetBlockCount(), NiLargeBlockCache::MAX_BLOCKS);
    ASSERT_TRUE(cache.Keep(HeapBlock(2 * kMiB), 2 * kMiB));
    EXPECT_EQ(cache.GetBlockCount(), NiLargeBlockCache::MAX_BLOCKS) << "the count stays at its limit";
    EXPECT_EQ(cache.Take(kMiB), nullptr) << "the oldest block, the only one of 1 MiB, was freed";

    // A block as large as the whole store pushes out every other block.
    ASSERT_TRUE(cache.Keep(HeapBlock(NiLargeBlockCache::MAX_BYTES), NiLargeBlockCache::MAX_BYTES));
    EXPECT_EQ(cache.GetBlockCount(), 1u);
    EXPECT_EQ(cache.GetByteCount(), NiLargeBlockCache::MAX_BYTES);
}

// The standard allocator alone: size prefix, pool classes, chunk reuse.
#include "EngineTestSupport.h"

#include "engine/system/NiLargeBlockCache.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

// Starting the engine without a holder makes it create its own standard allocator. Startup and
// shutdown around each test also give it a new pool, which the tests expecting a chunk count of 0
// at the start depend on.
class NiStandardAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { EngineStartup(nullptr); }
    void TearDown() override { EngineShutdown(); }
};

} // namespace

TEST_F(NiStandardAllocatorTest, TheSizePrefixDecidesBetweenPoolAndHeap)
{
    // The prefix counts towards the pooled size, so this is the largest request that still fits
    // the pool. One byte more goes to the heap.
    constexpr size_t kLargestPooled = NiStandardAllocator::MAX_POOLED_SIZE - NI_MEM_PREFIX_SIZE;
    const size_t cls = NiStandardAllocator::PoolClassFor(NiStandardAllocator::MAX_POOLED_SIZE);
    ASSERT_EQ(cls, 256u);

    auto* pooled = static_cast<unsigned char*>(NiMemAlloc(kLargestPooled));
    auto* heap = static_cast<unsigned char*>(NiMemAlloc(kLargestPooled + 1));
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(heap, nullptr);
    // The pointer handed to the caller lies behind the prefix, so the prefix size is subtracted to
    // get the address the pool itself knows.
    EXPECT_TRUE(NiStandardAllocator::IsPoolBlock(pooled - NI_MEM_PREFIX_SIZE, cls));
    EXPECT_FALSE(NiStandardAllocator::IsPoolBlock(heap - NI_MEM_PREFIX_SIZE, cls));
    size_t prefix = 0;
    // The target starts at zero and only the prefix's own bytes are copied, so the comparison also
    // holds where the prefix is narrower than size_t.
    std::memcpy(&prefix, pooled - NI_MEM_PREFIX_SIZE, NI_MEM_PREFIX_SIZE);
    EXPECT_EQ(prefix, 256u) << "the prefix holds the enlarged size";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pooled) % NI_MEM_DEFAULT_ALIGNMENT, 0u);

    // Counted while both blocks are in use. Freeing the two raises the count by just one, which
    // shows that the heap block did not end up in the pool.
    unsigned int freeBefore = NiStandardAllocator::GetFreeBlockCount(cls);
    NiMemFree(pooled);
    NiMemFree(heap);
    EXPECT_EQ(NiStandardAllocator::GetFreeBlockCount(cls), freeBefore + 1);
}

TEST_F(NiStandardAllocatorTest, AlignedBlocksComeFromTheHeapWithoutPrefix)
{
    auto* p = static_cast<unsigned char*>(NiMemAlignedAlloc(100, 16));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // The pointer is tested as it is, with nothing subtracted, and against each class in turn,
    // since an aligned block carries no size that would name one.
    for (size_t cls = 1; cls <= 256; ++cls) {
        EXPECT_FALSE(NiStandardAllocator::IsPoolBlock(p, cls)) << cls;
    }
    NiMemAlignedFree(p);
}

TEST_F(NiStandardAllocatorTest, ChunksHoldBlocksPerChunkAndOneEmptyChunkIsKept)
{
    // The four counts agree with 25600 bytes divided by the class, rounded down and capped at 255:
    // 25600 / 100 = 256 meets the cap, 25600 / 101 gives 253 and 25600 / 256 gives 100.
    EXPECT_EQ(NiStandardAllocator::GetBlocksPerChunk(1), 255u);
    EXPECT_EQ(NiStandardAllocator::GetBlocksPerChunk(100), 255u);
    EXPECT_EQ(NiStandardAllocator::GetBlocksPerChunk(101), 253u);
    EXPECT_EQ(NiStandardAllocator::GetBlocksPerChunk(256), 100u);

    NiAllocator* allocator = NiGetAllocator();
    const size_t cls = NiStandardAllocator::PoolClassFor(1);
    const unsigned int perChunk = NiStandardAllocator::GetBlocksPerChunk(cls);
    ASSERT_EQ(NiStandardAllocator::GetChunkCount(cls), 0u);

    std::vector<void*> blocks;
    for (unsigned int i = 0; i < perChunk; ++i) {
        // Allocate takes size and alignment by reference and may change them, so both are set anew
        // for each call.
        size_t size = 1;
        size_t alignment = NI_MEM_DEFAULT_ALIGNMENT;
        blocks.push_back(allocator->Allocate(size, alignment, NiMemKind::ObjectNew, true, nullptr, -1, nullptr));
    }
    EXPECT_EQ(NiStandardAllocator::GetChunkCount(cls), 1u);
    size_t size = 1;
    size_t alignment = NI_MEM_DEFAULT_ALIGNMENT;
    blocks.push_back(allocator->Allocate(size, alignment, NiMemKind::ObjectNew, true, nullptr, -1, nullptr));
    EXPECT_EQ(NiStandardAllocator::GetChunkCount(cls), 2u) << "the block after a full chunk opens a second one";

    // The size given back must be the 1 that was requested, because these object blocks are freed
    // by the size the caller states. Once both chunks are empty one of them is released, which
    // leaves the free blocks of a single chunk.
    for (void* p : blocks) {
        allocator->Deallocate(p, NiMemKind::ObjectDelete, 1);
    }
    EXPECT_EQ(NiStandardAllocator::GetChunkCount(cls), 1u) << "one wholly free chunk is kept, the other released";
    EXPECT_EQ(NiStandardAllocator::GetFreeBlockCount(cls), perChunk);
}

TEST_F(NiStandardAllocatorTest, AFullAllocationChunkHandsOverToTheFirstChunkWithAFreeBlock)
{
    NiAllocator* allocator = NiGetAllocator();
    const size_t cls = NiStandardAllocator::PoolClassFor(1);
    const unsigned int perChunk = NiStandardAllocator::GetBlocksPerChunk(cls);
    ASSERT_EQ(NiStandardAllocator::GetChunkCount(cls), 0u);
    const auto allocate = [&] {
        size_t size = 1;
        size_t alignment = NI_MEM_DEFAULT_ALIGNMENT;
        return allocator->Allocate(size, alignment, NiMemKind::ObjectNew, true, nullptr, -1, nullptr);
    };

    std::vector<void*> blocks;
    for (unsigned int i = 0; i < 5 * perChunk; ++i) {
        blocks.push_back(allocate());
    }
    ASSERT_EQ(NiStandardAllocator::GetChunkCount(cls), 5u);
    // Starting from an empty pool the chunks fill one after another, so index perChunk + 7 lies in
    // the second chunk and 3 * perChunk + 2 in the fourth. Freeing these two leaves the chunk last
    // allocated from full, and the next request has to look elsewhere.
    void* inSecond = blocks[perChunk + 7];
    void* inFourth = blocks[3 * perChunk + 2];
    allocator->Deallocate(inFourth, NiMemKind::ObjectDelete, 1);
    allocator->Deallocate(inSecond, NiMemKind::ObjectDelete, 1);

    void* first = allocate();
    void* second = allocate();
    EXPECT_EQ(first, inSecond) << "the earliest chunk with a free block serves first";
    EXPECT_EQ(second, inFourth) << "then the next one in array order";
    blocks.push_back(allocate());
    EXPECT_EQ(NiStandardAllocator::GetChunkCount(cls), 6u) << "with every chunk full a new one opens";

    // The two reused addresses are still in the vector but are also held as first and second. The
    // loop passes over them so that each block is freed once.
    for (void* p : blocks) {
        if (p != inSecond && p != inFourth) {
            allocator->Deallocate(p, NiMemKind::ObjectDelete, 1);
        }
    }
    allocator->Deallocate(first, NiMemKind::ObjectDelete, 1);
    allocator->Deallocate(second, NiMemKind::ObjectDelete, 1);
    EXPECT_EQ(NiStandardAllocator::GetChunkCount(cls), 1u);
}

TEST_F(NiStandardAllocatorTest, FreedBlocksAreReusedLastFreedFirst)
{
    void* a = NiMemAlloc(20);
    void* b = NiMemAlloc(20);
    NiMemFree(a);
    // The block of a is the latest one freed in its class, so it is handed out next. From here on
    // c and a are the same block, which is why only b and c are freed below.
    void* c = NiMemAlloc(20);
    EXPECT_EQ(c, a);
    NiMemFree(b);
    NiMemFree(c);
}

TEST_F(NiStandardAllocatorTest, AFreedLargeBlockServesTheNextLargeRequestOfAboutItsSize)
{
    constexpr size_t kLarge = 1u << 20;
    void* first = NiMemAlloc(kLarge);
    ASSERT_NE(first, nullptr);
    NiMemFree(first);
    EXPECT_EQ(NiStandardAllocator::GetKeptLargeBlockCount(), 1u);

    // This request comes while the 1 MiB block is still kept, and must leave it alone. The
    // following one is just 1000 bytes short of the block, far less than a fifth of it, and
    // therefore takes it.
    void* small = NiMemAlloc(kLarge / 2);
    EXPECT_NE(small, first) << "half of the kept block would lie idle";
    void* again = NiMemAlloc(kLarge - 1000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(NiStandardAllocator::GetKeptLargeBlockCount(), 0u);
    std::memset(again, 0xAB, kLarge - 1000);  // the whole request is usable
    NiMemFree(small);
    NiMemFree(again);
}

TEST_F(NiStandardAllocatorTest, LargeBlocksInUseNeverShareBytes)
{
    // Blocks of many large sizes taken and given back in a shuffled order, each filled with its own
    // byte: a kept block handed out twice, or for more than it holds, shows as a changed byte.
    struct Live {
        unsigned char* bytes;
        size_t size;
        unsigned char fill;
    };
    // The fixed seed repeats the same sequence of sizes and frees on each run, so a failing round
    // can be reproduced.
    std::mt19937 random(7);
    // The range begins 4096 bytes below the least size the cache keeps, so blocks that bypass the
    // cache are mixed with those that pass through it.
    std::uniform_int_distribution<size_t> sizes(NiLargeBlockCache::MIN_BLOCK_SIZE - 4096, 3u << 20);
    std::vector<Live> live;
    for (unsigned int round = 0; round < 600; ++round) {
        // Below 12 live blocks about two rounds in three allocate; at 12 a round can only free. A
        // round that draws a free while nothing is live does nothing.
        if (live.size() < 12 && random() % 3 != 0) {
            const size_t size = sizes(random);
            auto* bytes = static_cast<unsigned char*>(NiMemAlloc(size));
            ASSERT_NE(bytes, nullptr);
            const auto fill = static_cast<unsigned char>(round);
            std::memset(bytes, fill, size);
            live.push_back({bytes, size, fill});
        } else if (!live.empty()) {
            const size_t at = random() % live.size();
            const Live block = live[at];
            // Looking at every 997th byte keeps the check cheap, about a thousand reads for 1 MiB.
            // The last byte is read separately because the stride seldom lands on it, and it is
            // the first to suffer when a block is shorter than its request.
            for (size_t i = 0; i < block.size; i += 997) {
                ASSERT_EQ(block.bytes[i], block.fill) << "round " << round << ", byte " << i;
            }
            ASSERT_EQ(block.bytes[block.size - 1], block.fill) << "round " << round;
            NiMemFree(block.bytes);
            live.erase(live.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    for (const Live& block : live) {
        NiMemFree(block.bytes);
    }
}

TEST_F(NiStandardAllocatorTest, AlignedBlocksAreNeverKept)
{
    // A plain block of this size would be kept after its release, so the count of 0 comes from the
    // aligned path.
    void* aligned = NiMemAlignedAlloc(1u << 20, 64);
    ASSERT_NE(aligned, nullptr);
    NiMemAlignedFree(aligned);
    EXPECT_EQ(NiStandardAllocator::GetKeptLargeBlockCount(), 0u);
}

TEST_F(NiStandardAllocatorTest, ThreadsSharingOnePoolClassNeverShareABlock)
{
    // Loader threads and the main thread allocate and free the same small sizes at once.
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    constexpr int kBlocks = 64;
    constexpr size_t kSize = 40;
    const size_t cls = NiStandardAllocator::PoolClassFor(kSize + NI_MEM_PREFIX_SIZE);
    // Each thread adds to its own element and the main thread reads them after the joins, so the
    // counters need no lock. The vector is sized beforehand and never grows while threads use it.
    std::vector<int> damaged(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &damaged] {
            const auto fill = static_cast<unsigned char>(0x10 + t);
            for (int round = 0; round < kRounds; ++round) {
                unsigned char* blocks[kBlocks];
                // A thread fills all 64 of its blocks before it checks the first, so up to 512 are
                // in use at once. A block given to two threads would carry the other thread's fill
                // when it is checked.
                for (unsigned char*& block : blocks) {
                    block = static_cast<unsigned char*>(NiMemAlloc(kSize));
                    std::memset(block, fill, kSize);
                }
                for (unsigned char* block : blocks) {
                    for (size_t i = 0; i < kSize; ++i) {
                        damaged[t] += block[i] != fill ? 1 : 0;
                    }
                    NiMemFree(block);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(damaged[t], 0) << "thread " << t;
    }
    // With nothing in use, each remaining chunk must be wholly free. A block lost or returned
    // twice by racing threads would break this equation.
    EXPECT_EQ(NiStandardAllocator::GetFreeBlockCount(cls),
              NiStandardAllocator::GetChunkCount(cls) * NiStandardAllocator::GetBlocksPerChunk(cls))
        << "every block came back";
}

// Runs without the fixture because it has to see the state before startup and after shutdown, when
// neither allocator nor pool exists.
TEST(NiStandardAllocator, EngineWithoutHolderOwnsItsDefaultAllocator)
{
    EXPECT_EQ(NiGetAllocator(), nullptr);
    EngineStartup(nullptr);
    EXPECT_NE(dynamic_cast<NiStandardAllocator*>(NiGetAllocator()), nullptr);
    EXPECT_TRUE(NiStandardAllocator::PoolExists());
    EngineShutdown();
    EXPECT_EQ(NiGetAllocator(), nullptr);
    EXPECT_FALSE(NiStandardAllocator::PoolExists());
}

// The engine allocator as the client installs it: a tracking allocator with guard bytes around the
// standard allocator.
#include "EngineTestSupport.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <cstring>

namespace {

// The guard is as wide as the default alignment, so the caller's pointer behind it keeps that
// alignment. Aligned blocks use their own alignment as the width instead.
constexpr size_t kGuard = NI_MEM_DEFAULT_ALIGNMENT;
// Guards and fresh, unwritten memory hold the same byte, so one value serves for both checks.
constexpr unsigned char kFill = NiTrackingAllocator::GUARD_BYTE;

struct SmallObject : public NiMemObject {
    int32_t m_aiValues[3] = {1, 2, 3};
};

// The destructor is what makes an array of this type carry an element count, which delete[] needs
// to destroy each element. The static counter is shared by all objects and has to be reset before
// a test relies on it.
struct ObjectWithDestructor : public NiMemObject {
    ~ObjectWithDestructor() { ++s_iDestroyed; }
    double m_dValue = 0.5;
    static int s_iDestroyed;
};
int ObjectWithDestructor::s_iDestroyed = 0;

// An empty range counts as matching, since no byte contradicts it.
bool AllBytesAre(const unsigned char* p, size_t n, unsigned char value)
{
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != value) {
            return false;
        }
    }
    return true;
}

// One matching message is enough, and an empty list gives false. Tests that expect a single
// message therefore check the number of messages as well.
bool AnyMessageContains(const std::vector<std::string>& messages, const char* part)
{
    for (const std::string& m : messages) {
        if (m.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

using NiTrackingAllocatorTest = test::TrackedEngineTest;

} // namespace

TEST_F(NiTrackingAllocatorTest, EveryEntryPointAllocatesAndFreesThroughTheTracker)
{
    auto* object = new SmallObject;
    EXPECT_EQ(object->m_aiValues[2], 3);
    auto* objects = new SmallObject[5];
    ObjectWithDestructor::s_iDestroyed = 0;
    auto* destructed = new ObjectWithDestructor[4];  // the compiler keeps an element count in front
    void* raw = NiMemAlloc(300);
    void* aligned = NiMemAlignedAlloc(100, 16);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(aligned, nullptr);
    // Each array is one block however many elements it has: object, objects, destructed, raw and
    // aligned make five.
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks + 5);

    // The array with destructors is left out because its pointer lies behind the element count and
    // is not the start of the block.
    for (void* p : {static_cast<void*>(object), static_cast<void*>(objects), raw, aligned}) {
        EXPECT_TRUE(Tracker()->IsValidBlock(p)) << p;
    }

    delete object;
    delete[] objects;
    delete[] destructed;
    NiMemFree(raw);
    NiMemAlignedFree(aligned);
    EXPECT_EQ(ObjectWithDestructor::s_iDestroyed, 4);
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    EXPECT_TRUE(m_kMessages.Messages().empty());
    EXPECT_TRUE(Tracker()->CheckAllRecords());
}

TEST_F(NiTrackingAllocatorTest, SizeZeroGivesDistinctUsableBlocks)
{
    // The operator is called directly because a new expression for a class never asks for zero
    // bytes. The matching deletes below pass the same size of 0.
    void* a = NiMemObject::operator new(0);
    void* b = NiMemObject::operator new(0);
    void* c = NiMemAlloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(a, b);
    static_cast<unsigned char*>(a)[0] = 1;  // at least one byte, inside the guards
    static_cast<unsigned char*>(c)[0] = 1;
    EXPECT_TRUE(Tracker()->IsValidBlock(a));
    EXPECT_TRUE(Tracker()->IsValidBlock(c));
    NiMemObject::operator delete(a, size_t{0});
    NiMemObject::operator delete(b, size_t{0});
    NiMemFree(c);
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    EXPECT_TRUE(m_kMessages.Messages().empty());
}

TEST_F(NiTrackingAllocatorTest, FreshBlockIsFilledAndGuardedOnBothSides)
{
    // The size of 10 is no multiple of the alignment, so this also shows that the rear guard
    // starts right behind the last requested byte, with no unguarded padding between them.
    auto* p = static_cast<unsigned char*>(NiMemAlloc(10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % NI_MEM_DEFAULT_ALIGNMENT, 0u);
    EXPECT_TRUE(AllBytesAre(p - kGuard, kGuard, kFill)) << "guard before";
    EXPECT_TRUE(AllBytesAre(p, 10, kFill)) << "never-written bytes";
    EXPECT_TRUE(AllBytesAre(p + 10, kGuard, kFill)) << "guard after";
    NiMemFree(p);
}

TEST_F(NiTrackingAllocatorTest, AlignedBlockIsAlignedAndGuardedByItsAlignment)
{
    auto* p = static_cast<unsigned char*>(NiMemAlignedAlloc(100, 16));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // With a front guard of 16 bytes the pointer behind it stays on a multiple of 16. The rear
    // guard starts at byte 100, so writing all 100 bytes below leaves both guards whole.
    EXPECT_TRUE(AllBytesAre(p - 16, 16, kFill));
    EXPECT_TRUE(AllBytesAre(p + 100, 16, kFill));
    std::memset(p, 0, 100);
    EXPECT_TRUE(Tracker()->IsValidBlock(p));
    NiMemAlignedFree(p);
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    EXPECT_TRUE(m_kMessages.Messages().empty());
}

TEST_F(NiTrackingAllocatorTest, DoubleFreeIsReportedAndFreesNothing)
{
    void* p = NiMemAlloc(32);
    void* other = NiMemAlloc(32);
    NiMemFree(p);
    // Taken after the first, proper free. The second free must add a message but leave this count
    // as it is.
    uint64_t live = LiveBlocks();
    NiMemFree(p);
    EXPECT_EQ(LiveBlocks(), live);
    ASSERT_EQ(m_kMessages.Messages().size(), 1u);
    EXPECT_TRUE(AnyMessageContains(m_kMessages.Messages(), "already freed"));

    // The address of a local variable has no record, so the tracker reports it and frees nothing,
    // just as with the repeated free.
    int local = 0;
    NiMemFree(&local);  // never allocated
    EXPECT_EQ(m_kMessages.Messages().size(), 2u);
    EXPECT_EQ(LiveBlocks(), live);
    EXPECT_TRUE(Tracker()->IsValidBlock(other)) << "the live neighbour is untouched";
    NiMemFree(other);
}

TEST_F(NiTrackingAllocatorTest, DamagedGuardIsReportedAtFree)
{
    struct Case {
        const char* name;
        ptrdiff_t offset;  // from the block's start
        const char* expected;
    };
    // For a block of 24 bytes, offset 24 is the first byte of the rear guard and offset -1 the
    // last byte of the front one. The report counts damaged bytes for each side, so the expected
    // text also proves which guard was hit.
    const Case cases[] = {
        {"one byte past the end", 24, "0 before it, 1 after it"},
        {"one byte before the start", -1, "1 before it, 0 after it"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count of one message below belongs to this case alone.
        m_kMessages.Clear();
        auto* p = static_cast<unsigned char*>(NiMemAlloc(24));
        p[c.offset] = 0;
        EXPECT_FALSE(Tracker()->IsValidBlock(p)) << c.name;
        NiMemFree(p);
        ASSERT_EQ(m_kMessages.Messages().size(), 1u) << c.name;
        EXPECT_TRUE(AnyMessageContains(m_kMessages.Messages(), "Guard bytes damaged")) << c.name;
        EXPECT_TRUE(AnyMessageContains(m_kMessages.Messages(), c.expected)) << m_kMessages.Messages()[0];
    }
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks) << "a damaged block is still freed";
}

TEST_F(NiTrackingAllocatorTest, IsValidBlockAnswersForAddressesInsideABlock)
{
    auto* p = static_cast<unsigned char*>(NiMemAlloc(16));
    EXPECT_TRUE(Tracker()->IsValidBlock(p));
    // The address is looked up by stepping back in multiples of 4. From p + 4 one step reaches the
    // block's start, while from p + 3 the steps pass it by at p - 1.
    EXPECT_TRUE(Tracker()->IsValidBlock(p + 4));
    EXPECT_TRUE(Tracker()->IsValidBlock(p + 16)) << "16 bytes in is still within the requested size";
    EXPECT_FALSE(Tracker()->IsValidBlock(p + 3)) << "only 4, 8, ... 128 bytes in are searched";
    NiMemFree(p);
    EXPECT_FALSE(Tracker()->IsValidBlock(p));

    auto* small = static_cast<unsigned char*>(NiMemAlloc(4));
    // The step of 8 does reach the block's start, but 8 is more than the 4 bytes requested, so the
    // address is not counted as part of the block.
    EXPECT_FALSE(Tracker()->IsValidBlock(small + 8)) << "beyond the block's requested bytes";
    NiMemFree(small);
}

TEST_F(NiTrackingAllocatorTest, ReallocateKeepsContentsAndGuardsNewBytes)
{
    NiAllocator* allocator = NiGetAllocator();
    auto* p = static_cast<unsigned char*>(NiMemAlloc(8));
    std::memcpy(p, "abcdefgh", 8);
    size_t size = 100;
    size_t alignment = NI_MEM_DEFAULT_ALIGNMENT;
    // The old size is passed as unknown, so the tracker has to rely on its own record of 8 bytes
    // to tell kept contents from new ones. The 100 - 8 = 92 added bytes get the fill. Afterwards
    // only q may be used or freed.
    auto* q = static_cast<unsigned char*>(allocator->Reallocate(p, size, alignment, NiMemKind::Realloc, false,
                                                                NI_MEM_SIZE_UNKNOWN, nullptr, -1, nullptr));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(std::memcmp(q, "abcdefgh", 8), 0);
    EXPECT_TRUE(AllBytesAre(q + 8, 92, kFill)) << "bytes added by growth";
    EXPECT_TRUE(AllBytesAre(q + 100, kGuard, kFill));
    EXPECT_TRUE(Tracker()->IsValidBlock(q));
    NiMemFree(q);

    auto* a = static_cast<unsigned char*>(NiMemAlignedAlloc(32, 16));
    std::memset(a, 0x11, 32);
    // Both variables are set again because the earlier call received them by reference and may
    // have changed them.
    size = 64;
    alignment = 16;
    auto* b = static_cast<unsigned char*>(allocator->Reallocate(a, size, alignment, NiMemKind::AlignedRealloc, false,
                                                                NI_MEM_SIZE_UNKNOWN, nullptr, -1, nullptr));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    // The first 32 bytes keep their pattern and the 32 added ones hold the fill. The guards stay
    // 16 bytes wide, and the rear one has moved to byte 64.
    EXPECT_TRUE(AllBytesAre(b, 32, 0x11));
    EXPECT_TRUE(AllBytesAre(b + 32, 32, kFill));
    EXPECT_TRUE(AllBytesAre(b - 16, 16, kFill));
    EXPECT_TRUE(AllBytesAre(b + 64, 16, kFill));
    NiMemAlignedFree(b);

    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    EXPECT_TRUE(m_kMessages.Messages().empty());
}

TEST_F(NiTrackingAllocatorTest, RecordsTellApartAddressesThatDifferAbove32Bits)
{
    if (sizeof(void*) == 4) {
        GTEST_SKIP() << "32-bit build: addresses have no upper half";
    }
    // External blocks are recorded, never touched, so made-up addresses serve.
    auto* low = reinterpret_cast<void*>(static_cast<uintptr_t>(0x00401000u));
    // Both addresses have the same lower 32 bits, 0x00401000, and differ only in bit 40. If
    // records were matched by the lower half alone, forgetting the low block could remove the
    // record of the high one.
    auto* high = reinterpret_cast<void*>(static_cast<uintptr_t>(0x00401000ull | (1ull << 40)));
    Tracker()->RecordExternalBlock(low, 64, NiMemKind::External, nullptr, -1, nullptr);
    Tracker()->RecordExternalBlock(high, 64, NiMemKind::External, nullptr, -1, nullptr);
    Tracker()->ForgetExternalBlock(low, NiMemKind::External);
    EXPECT_FALSE(Tracker()->IsValidBlock(low));
    EXPECT_TRUE(Tracker()->IsValidBlock(high));
    Tracker()->ForgetExternalBlock(high, NiMemKind::External);
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
}

TEST_F(NiTrackingAllocatorTest, RecordPoolGrowsByItsGrowthCount)
{
    unsigned int before = Tracker()->GetRecordBlockCount();
    std::vector<void*> blocks;
    // The blocks stay live throughout the loop, so each of the 65 needs its own record and none
    // can be reused.
    for (int i = 0; i < 64 + 1; ++i) {
        blocks.push_back(NiMemAlloc(8));
    }
    EXPECT_GT(Tracker()->GetRecordBlockCount(), before);
    for (void* p : blocks) {
        NiMemFree(p);
    }
    EXPECT_TRUE(Tracker()->CheckAllRecords());
}

namespace {

// Stands for exhausted memory: each allocation fails, while everything else is inherited from the
// standard allocator.
class FailingAllocator : public NiStandardAllocator {
public:
    void* Allocate(size_t&, size_t&, NiMemKind, bool, const char*, int, const char*) override { return nullptr; }
};

} // namespace

TEST(NiMemObject, ObjectNewThrowsAndRawAllocationReturnsNullWhenMemoryRunsOut)
{
    // The holder must outlive the engine's use of it, so EngineShutdown runs before it goes out of
    // scope.
    NiAllocatorHolder holder(new FailingAllocator, true);
    EngineStartup(&holder);
    try {
        // Object new reports failure by throwing, so the line after it is reached only if that did
        // not happen. The raw functions further down return null instead, and their callers have
        // to check for it.
        auto* object = new SmallObject;
        ADD_FAILURE() << "no exception";
        delete object;
    } catch (const std::bad_alloc& e) {
        // This is the text that the Visual C++ runtime gives for std::bad_alloc.
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_EQ(NiMemAlloc(16), nullptr);
    EXPECT_EQ(NiMemAlignedAlloc(16, 16), nullptr);
    EngineShutdown();
}

TEST(NiTrackingAllocator, FullCheckAfterEachChangeReportsDamageOnTheNextCall)
{
    test::EngineMessageRecorder messages;
    // This tracker is used directly and not installed in the engine, so the test calls Initialize
    // and Shutdown itself. The recorder is declared first and thus still exists when the tracker
    // is destroyed.
    NiTrackingAllocator tracker(new NiStandardAllocator, 8, 8, true, true);
    tracker.Initialize();
    size_t size = 12;
    size_t alignment = NI_MEM_DEFAULT_ALIGNMENT;
    auto* p = static_cast<unsigned char*>(
        tracker.Allocate(size, alignment, NiMemKind::Alloc, false, nullptr, -1, nullptr));
    EXPECT_TRUE(messages.Messages().empty());
    // Index 12 is the first byte of the rear guard. Nothing notices the write until the next call
    // into the tracker.
    p[12] = 0;  // over the end
    size = 12;
    alignment = NI_MEM_DEFAULT_ALIGNMENT;
    // This allocation has nothing to do with p. The damage is found because the check that
    // accompanies it goes through the other records too.
    void* second = tracker.Allocate(size, alignment, NiMemKind::Alloc, false, nullptr, -1, nullptr);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(AnyMessageContains(messages.Messages(), "Memory check failed"));
    // Restoring the guard byte makes the block whole again; otherwise the frees below would report
    // the same damage and the list would not stay empty.
    p[12] = kFill;
    messages.Clear();
    tracker.Deallocate(p, NiMemKind::Free, NI_MEM_SIZE_UNKNOWN);
    tracker.Deallocate(second, NiMemKind::Free, NI_MEM_SIZE_UNKNOWN);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(tracker.GetStatistics().liveBlocks, 0u);
    tracker.Shutdown();
}

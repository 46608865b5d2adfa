// The world engine's pools: a first block of the initial count, blocks that double, last in first out,
// and a clear that destroys every element once and reports the ones never given back.
#include "client/map/CsGBPool.h"

#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Counts constructions and destructions, and remembers the order of destruction.
struct Counted : NiMemObject
{
    // The counters are static and shared by the tests in this program, so the fixture resets them
    // before a test body runs.
    Counted() { ++s_nMade; }
    ~Counted() { s_kDestroyed.push_back(this); }

    static inline int s_nMade = 0;
    // These addresses point at destroyed objects. They may be compared with each other but not
    // dereferenced.
    static inline std::vector<const Counted*> s_kDestroyed;
};

class WorldPool : public testing::Test
{
protected:
    WorldPool()
    {
        Counted::s_nMade = 0;
        Counted::s_kDestroyed.clear();
    }
};

// The grow count is the size of the next block and not of the present one: 2 x 3 = 6.
TEST_F(WorldPool, StartsWithOneBlockOfTheInitialCountAllFree)
{
    CsGBPool<Counted> kPool(3);
    EXPECT_EQ(kPool.GetFreeCount(), 3u);
    EXPECT_EQ(Counted::s_nMade, 3);
    EXPECT_EQ(kPool.GetBlockCount(), 1u);
    EXPECT_EQ(kPool.GetGrowCount(), 6);
}

// The fourth take finds the first block empty and adds one of 6. That makes 3 + 6 = 9 elements, of
// which 9 - 4 = 5 stay free, and the next block would hold 12.
TEST_F(WorldPool, TakingOneMoreThanTheFirstBlockMakesASecondBlockOfTwiceItsSize)
{
    CsGBPool<Counted> kPool(3);
    // A set drops duplicates, so a size of 4 after four takes proves four different elements.
    std::set<Counted*> kTaken;
    for (int i = 0; i < 4; ++i)
        kTaken.insert(kPool.Take());
    EXPECT_EQ(kTaken.size(), 4u) << "every element is handed out once";
    EXPECT_EQ(kPool.GetBlockCount(), 2u);
    EXPECT_EQ(kPool.GetCapacity(), 9u);
    EXPECT_EQ(Counted::s_nMade, 9);
    EXPECT_EQ(kPool.GetFreeCount(), 5u);
    EXPECT_EQ(kPool.GetGrowCount(), 12) << "the next block";
    for (Counted* pElement : kTaken)
        kPool.Return(pElement);
}

TEST_F(WorldPool, TheLastElementReturnedIsTheNextTakenAndIsNotReset)
{
    CsGBPool<Counted> kPool(3);
    Counted* pFirst = kPool.Take();
    Counted* pSecond = kPool.Take();
    kPool.Return(pFirst);
    kPool.Return(pSecond);
    EXPECT_EQ(kPool.Take(), pSecond);
    EXPECT_EQ(kPool.Take(), pFirst);
    // The count still stands at the 3 of the first block, so the elements came back as they were
    // left.
    EXPECT_EQ(Counted::s_nMade, 3) << "taking constructs nothing";
    kPool.Return(pFirst);
    kPool.Return(pSecond);
}

TEST_F(WorldPool, ClearDestroysEveryElementOnceTheLastBlockFirst)
{
    CsGBPool<Counted> kPool(2);
    std::vector<Counted*> kTaken;
    // Three takes from a first block of two force the second block of four, six elements in total.
    for (int i = 0; i < 3; ++i)
        kTaken.push_back(kPool.Take());
    for (Counted* pElement : kTaken)
        kPool.Return(pElement);
    ASSERT_EQ(Counted::s_nMade, 6);
    kPool.Clear();

    const auto& kOrder = Counted::s_kDestroyed;
    ASSERT_EQ(kOrder.size(), 6u);
    EXPECT_EQ(std::set<const Counted*>(kOrder.begin(), kOrder.end()).size(), 6u) << "each once";
    // The second block (four elements) goes first, each array from its end.
    for (size_t i = 0; i + 1 < 4; ++i)
        EXPECT_EQ(kOrder[i], kOrder[i + 1] + 1) << i;
    // Positions 4 and 5 are the two elements of the first block. Positions 3 and 4 are not
    // compared, because they belong to different arrays.
    EXPECT_EQ(kOrder[4], kOrder[5] + 1);
    EXPECT_EQ(kPool.GetFreeCount(), 0u);
    EXPECT_EQ(kPool.GetBlockCount(), 0u);
    kPool.Clear();
    EXPECT_EQ(Counted::s_kDestroyed.size(), 6u) << "a second clear frees nothing";
}

TEST_F(WorldPool, ElementsNeverGivenBackAreFreedWithTheirBlockAndLogged)
{
    test::CriticalLogCapture kLog;
    {
        CsGBPool<Counted> kPool(3);
        // The result is dropped on purpose, so this element stays out when the pool is cleared.
        // The next line takes another one and gives it back, leaving 1 of 3 missing.
        kPool.Take();
        kPool.Return(kPool.Take());
        kPool.Clear();
        EXPECT_EQ(Counted::s_kDestroyed.size(), 3u);
        // The log is compared as a whole at the end, so a second report from this call would fail
        // the test.
        kPool.Clear();
    }
    {
        CsGBPool<Counted> kPool(3);
        kPool.Return(kPool.Take());
    }
    // Read after both pools are gone, so the exact text proves one report from the first pool and
    // none from the second, which was destroyed without an explicit clear.
    EXPECT_EQ(kLog.Text(), "World pool freed with 1 of its 3 elements never given back\r\n")
        << "a pool whose elements all came back logs nothing";
}

TEST_F(WorldPool, AnElementGivenBackTwiceIsFreeOnceAndHandedToOneTakerOnly)
{
    test::CriticalLogCapture kLog;
    CsGBPool<Counted> kPool(3);
    Counted* pElement = kPool.Take();
    kPool.Return(pElement);
    kPool.Return(pElement);
    // Both are 3 here. Had the second return been accepted, the free count would be 4.
    EXPECT_EQ(kPool.GetFreeCount(), kPool.GetCapacity()) << "the second give is refused";
    // With the element in the free list twice, three takes would yield only two different
    // pointers.
    std::set<Counted*> kTaken;
    for (int i = 0; i < 3; ++i)
        kTaken.insert(kPool.Take());
    EXPECT_EQ(kTaken.size(), 3u) << "no element goes to two takers";
    // Still one block, so the three takes were served by the first block and did not hide a
    // duplicate by growing.
    EXPECT_EQ(kPool.GetBlockCount(), 1u);
    for (Counted* pTaken : kTaken)
        kPool.Return(pTaken);
    EXPECT_EQ(kLog.Text(), "Pool: a record given back while it was free is ignored\r\n");
}

} // namespace

// Order-visible behaviour of the engine containers: bucket chains, head insertion, array holes,
// list positions and the shared node pool's blocks.
#include "EngineTestSupport.h"

#include "engine/system/NiNodePool.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTLinkedList.h"
#include "engine/system/NiTMapBase.h"
#include "engine/system/NiTObjectPool.h"
#include "engine/system/NiTSet.h"
#include "engine/system/NiTStringMap.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A counted object and a smart handle to it, standing in for engine objects and NiPointer.
struct Counted {
    int m_iRefs = 0;
};

// Holds one count on its object while it points there; a null handle holds none. Reaching zero
// deletes nothing, so tests can keep their objects on the stack and read m_iRefs after the last
// handle is gone.
class CountedRef {
public:
    CountedRef() = default;
    CountedRef(Counted* object) : m_pkObject(object) { AddRef(); }  // NOLINT: converts like NiPointer
    CountedRef(const CountedRef& other) : m_pkObject(other.m_pkObject) { AddRef(); }
    CountedRef& operator=(const CountedRef& other)
    {
        if (other.m_pkObject) {
            ++other.m_pkObject->m_iRefs;
        }
        Release();
        m_pkObject = other.m_pkObject;
        return *this;
    }
    ~CountedRef() { Release(); }
    bool operator!() const { return m_pkObject == nullptr; }
    bool operator==(const CountedRef& other) const { return m_pkObject == other.m_pkObject; }
    Counted* Get() const { return m_pkObject; }

private:
    void AddRef() { if (m_pkObject) ++m_pkObject->m_iRefs; }
    void Release() { if (m_pkObject) --m_pkObject->m_iRefs; m_pkObject = nullptr; }
    Counted* m_pkObject = nullptr;
};

class NiContainersTest : public test::TrackedEngineTest {
protected:
    // Every node back in the pool: the pool's blocks can go, and the block count is back to the start.
    void ExpectNoLeaks()
    {
        // The pool keeps its node blocks after the containers have died, and they would count as
        // live, so it is purged before the comparison. The containers must be gone by then, which
        // is why the tests put them in an inner block.
        NiNodePool::Purge();
        EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    }
};

// Lists the entries in the map's own iteration order. GetNext fills key and value and moves pos
// on; pos turns null after the last entry, and an empty map gives an empty vector.
template <class TMap, class TKey, class TVal>
std::vector<std::pair<TKey, TVal>> Entries(const TMap& map)
{
    std::vector<std::pair<TKey, TVal>> entries;
    for (NiTMapIterator pos = map.GetFirstPos(); pos;) {
        TKey key{};
        TVal val{};
        map.GetNext(pos, key, val);
        entries.emplace_back(key, val);
    }
    return entries;
}

} // namespace

TEST(NiStringHashFunctor, HashesBytesAsSignedValues)
{
    EXPECT_EQ(NiStringHashFunctor::KeyToHashIndex("a", 37), 23u);  // 97 % 37
    EXPECT_EQ(NiStringHashFunctor::KeyToHashIndex("b", 37), 24u);  // 98 % 37
    // Each step multiplies the hash by 33 and adds the next byte: 97 * 33 + 98 = 3299.
    EXPECT_EQ(NiStringHashFunctor::HashText("ab"), 97u * 33u + 98u);
    // 0x80 counts as -128: h = 0xFFFFFF80, then 0xFFFFFF80 * 33 + (-1) for 0xFF.
    EXPECT_EQ(NiStringHashFunctor::HashText("\x80"), 0xFFFFFF80u);
    EXPECT_EQ(NiStringHashFunctor::HashText("\x80\xFF"), 0xFFFFFF80u * 33u - 1u);
    // The sign decides the bucket, and with it the iteration order: read as 128 the byte would
    // land in bucket 17, read as -128 it lands in 27.
    EXPECT_EQ(NiStringHashFunctor::KeyToHashIndex("\x80", 37), 0xFFFFFF80u % 37u);
    EXPECT_EQ(NiTMapHashFunctor<unsigned int>::KeyToHashIndex(75u, 37), 1u);
}

TEST_F(NiContainersTest, TextMapBucketsAndIteratesInBucketOrder)
{
    {
        NiTStringPointerMap<int> map(37);
        // The keys go in against bucket order; otherwise the test could not tell bucket order from
        // insertion order.
        map.Insert("b", 2);
        map.Insert("a", 1);
        EXPECT_EQ(map.KeyToHashIndex("a"), 23u);
        EXPECT_EQ(map.KeyToHashIndex("b"), 24u);
        auto entries = Entries<NiTStringPointerMap<int>, const char*, int>(map);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_STREQ(entries[0].first, "a") << "bucket 23 before bucket 24";
        EXPECT_STREQ(entries[1].first, "b");
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, KeysSharingABucketIterateLastInsertedFirst)
{
    {
        NiTPointerMap<unsigned int, int> map(37);
        // 1, 38 and 75 all leave 1 when divided by 37, so they share a chain, and new entries go
        // in at its head. Removing 38 later takes the middle of that chain and leaves the order of
        // the others alone.
        map.SetAt(1, 10);
        map.SetAt(38, 380);   // bucket 1 as well
        map.SetAt(75, 750);   // and again
        map.SetAt(2, 20);
        auto entries = Entries<NiTPointerMap<unsigned int, int>, unsigned int, int>(map);
        const std::vector<std::pair<unsigned int, int>> expected = {{75, 750}, {38, 380}, {1, 10}, {2, 20}};
        EXPECT_EQ(entries, expected);

        EXPECT_TRUE(map.Remove(38));
        EXPECT_FALSE(map.Remove(38));
        entries = Entries<NiTPointerMap<unsigned int, int>, unsigned int, int>(map);
        const std::vector<std::pair<unsigned int, int>> afterRemove = {{75, 750}, {1, 10}, {2, 20}};
        EXPECT_EQ(entries, afterRemove);
        EXPECT_EQ(map.GetCount(), 3u);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, SetAtOfAnExistingKeyReplacesTheValue)
{
    {
        NiTStringPointerMap<int> map(8);
        map.SetAt("slot", 1);
        map.SetAt("slot", 2);
        EXPECT_EQ(map.GetCount(), 1u);
        int value = 0;
        EXPECT_TRUE(map.Lookup("slot", value));
        EXPECT_EQ(value, 2);
        EXPECT_FALSE(map.Lookup("Slot", value)) << "keys are case-sensitive";
        map.RemoveAll();
        EXPECT_EQ(map.GetCount(), 0u);
        // A null first position means that a walk over an emptied map ends before its first step.
        EXPECT_EQ(map.GetFirstPos(), nullptr);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, TextMapCopiesKeysOnlyWithTheCopyFlag)
{
    {
        char key[] = "sound.wav";
        NiTStringPointerMap<int> copying(37, true);
        NiTStringPointerMap<int> borrowing(37, false);
        copying.Insert(key, 1);
        borrowing.Insert(key, 2);

        NiTMapIterator pos = borrowing.GetFirstPos();
        const char* stored = nullptr;
        int value = 0;
        borrowing.GetNext(pos, stored, value);
        EXPECT_EQ(stored, key) << "the caller's pointer is kept";

        pos = copying.GetFirstPos();
        copying.GetNext(pos, stored, value);
        EXPECT_NE(stored, key);
        // A borrowed key must stay alive and unchanged while its entry is in the map, because the
        // map has only the caller's pointer and chose the bucket from the old text. Only the
        // copying map is therefore asked again after this change.
        key[0] = 'S';
        EXPECT_TRUE(copying.Lookup("sound.wav", value)) << "the copy does not follow the caller's buffer";
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, MapsOfCountedValuesKeepTheCounts)
{
    Counted a;
    Counted b;
    {
        NiTPointerMap<unsigned int, CountedRef> map;
        // The temporary handle dies with the statement, so the count of 1 that follows is the
        // map's own reference.
        map.SetAt(1, CountedRef(&a));
        EXPECT_EQ(a.m_iRefs, 1);
        map.SetAt(1, CountedRef(&b));
        EXPECT_EQ(a.m_iRefs, 0) << "replacing releases the old value";
        EXPECT_EQ(b.m_iRefs, 1);
        map.SetAt(2, CountedRef(&a));
        // The value must be released at removal itself, even though the node returns to the pool
        // and its memory is not freed.
        map.Remove(2);
        EXPECT_EQ(a.m_iRefs, 0);
    }
    EXPECT_EQ(b.m_iRefs, 0) << "destruction releases what is left";
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, AddFirstEmptyFillsTheFirstHoleOrGrowsByTheStep)
{
    int x = 0, y = 0, z = 0, w = 0;
    {
        // Three slots to begin with, and two more each time the array grows.
        NiTPrimitiveArray<int*> array(3, 2);
        array.Add(&x);
        array.Add(&y);
        array.Add(&z);
        EXPECT_EQ(array.RemoveAt(1), &y);
        // The size is one past the last used slot, while the effective size counts filled slots.
        // With slot 1 empty they are 3 and 2.
        EXPECT_EQ(array.GetSize(), 3u) << "a hole below the end does not shrink the size";
        EXPECT_EQ(array.GetEffectiveSize(), 2u);
        EXPECT_EQ(array.AddFirstEmpty(&w), 1);
        EXPECT_EQ(array.GetAt(1), &w);
        EXPECT_EQ(array.GetEffectiveSize(), 3u);

        // Slots 0 to 2 are filled, so the array goes to 3 + 2 = 5 slots and the value lands at
        // index 3.
        EXPECT_EQ(array.AddFirstEmpty(&y), 3) << "a full array grows by its step";
        EXPECT_EQ(array.GetAllocatedSize(), 5u);
        // Null marks an empty slot, so it cannot be added as a value: the call returns -1 and the
        // size stays at 4.
        EXPECT_EQ(array.AddFirstEmpty(nullptr), -1);
        EXPECT_EQ(array.GetSize(), 4u);

        EXPECT_EQ(array.RemoveAt(3), &y);
        EXPECT_EQ(array.GetSize(), 3u) << "removing the last slot shrinks the size";
        EXPECT_EQ(array.RemoveAt(7), nullptr);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, SetSizeBelowTheSizeClearsTheSlotsBeyond)
{
    Counted objects[4];
    {
        NiTObjectArray<CountedRef> array(4, 1);
        for (Counted& c : objects) {
            array.Add(CountedRef(&c));
        }
        // Slots 2 and 3 have to be reset as the array is cut, or their handles would keep counts
        // on objects that it no longer holds.
        array.SetSize(2);
        EXPECT_EQ(array.GetSize(), 2u);
        EXPECT_EQ(array.GetEffectiveSize(), 2u);
        EXPECT_EQ(array.GetAllocatedSize(), 2u);
        EXPECT_EQ(objects[0].m_iRefs, 1);
        EXPECT_EQ(objects[2].m_iRefs, 0) << "cut slots release their references";
        EXPECT_EQ(objects[3].m_iRefs, 0);

        // Storing a null handle empties the slot: the old reference is released and the effective
        // size drops to 1.
        array.SetAt(1, CountedRef());
        EXPECT_EQ(array.GetEffectiveSize(), 1u);
        EXPECT_EQ(objects[1].m_iRefs, 0);
        // The reference passes from the array to taken, so the count stays at 1 until taken dies
        // with the block.
        CountedRef taken = array.RemoveAt(0);
        EXPECT_EQ(objects[0].m_iRefs, 1) << "RemoveAt hands the reference out";
    }
    EXPECT_EQ(objects[0].m_iRefs, 0);
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, LargeArraysCountIn32BitsAndResize)
{
    {
        // 70000 entries go past 65535, the highest count that 16 bits can hold. Growing from 0 by
        // 1024, 68 steps give 69632 slots, which is too few, so a 69th is needed.
        NiTLargePrimitiveArray<unsigned int> array(0, 1024);
        for (unsigned int i = 1; i <= 70000; ++i) {
            array.Add(i);
        }
        EXPECT_EQ(array.GetSize(), 70000u);
        EXPECT_EQ(array.GetAllocatedSize(), 70656u);  // 69 steps of 1024
        array.Resize(70000);
        EXPECT_EQ(array.GetAllocatedSize(), 70000u);
        // Value i sits at index i - 1, so the last index must still hold 70000 after the resize.
        EXPECT_EQ(array.GetAt(69999), 70000u);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, SetsGrowByDoublingAndAddUniqueFindsEqualEntries)
{
    {
        NiTPrimitiveSet<int> set;
        std::vector<unsigned int> capacities;
        for (int i = 0; i < 5; ++i) {
            set.Add(i);
            capacities.push_back(set.GetAllocatedSize());
        }
        // A full set doubles: the third entry takes the capacity from 2 to 4, the fourth still
        // fits, and the fifth takes it to 8.
        EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 2, 4, 4, 8}));
        // AddUnique returns the entry's index. 3 is already at index 3 and adds nothing; 9 is new
        // and goes to the end at index 5.
        EXPECT_EQ(set.AddUnique(3), 3u);
        EXPECT_EQ(set.AddUnique(9), 5u);
        EXPECT_EQ(set.GetSize(), 6u);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, AddHeadOnAnEmptyListSetsHeadAndTail)
{
    Counted a, b, c;
    {
        NiTLinkedList<CountedRef> list;
        EXPECT_EQ(list.AddHead(CountedRef(&b)), nullptr) << "there was no old head";
        EXPECT_EQ(list.GetHeadPos(), list.GetTailPos());
        EXPECT_EQ(list.GetHead().Get(), &b);
        // AddHead returns the position of the previous head. Since b was alone in the list, that
        // position is now the tail.
        NiTListIterator oldHead = list.AddHead(CountedRef(&a));
        EXPECT_EQ(oldHead, list.GetTailPos());
        list.PushBack(CountedRef(&c));
        EXPECT_EQ(list.GetSize(), 3u);
        EXPECT_EQ(a.m_iRefs, 1);

        std::vector<Counted*> order;
        for (NiTListIterator pos = list.GetHeadPos(); pos;) {
            order.push_back(list.GetNext(pos).Get());
        }
        EXPECT_EQ(order, (std::vector<Counted*>{&a, &b, &c}));

        // head keeps its reference to a until the block ends. The RemoveTail results below are
        // temporaries that die with their statements, so the count of c is already 0 on the next
        // line.
        CountedRef head = list.RemoveHead();
        EXPECT_EQ(head.Get(), &a);
        EXPECT_EQ(list.RemoveTail().Get(), &c);
        EXPECT_EQ(c.m_iRefs, 0);
        EXPECT_EQ(list.RemoveTail().Get(), &b);
        EXPECT_EQ(list.GetHeadPos(), nullptr);
        EXPECT_EQ(list.GetTailPos(), nullptr);
        // An empty list gives back a null handle and stays usable.
        EXPECT_EQ(list.RemoveHead().Get(), nullptr);
    }
    EXPECT_EQ(a.m_iRefs, 0);
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, RemovePosMovesThePositionOnAndRemoveTakesTheFirstMatch)
{
    int v[4] = {};
    {
        NiTLinkedList<int*> list;
        // &v[1] is added twice, so the test can tell that RemovePos takes the entry at the
        // position and not just an equal one.
        list.PushBack(&v[0]);
        list.PushBack(&v[1]);
        list.PushBack(&v[2]);
        list.PushBack(&v[1]);

        NiTListIterator pos = list.GetNextPos(list.GetHeadPos());  // the first &v[1]
        EXPECT_EQ(list.RemovePos(pos), &v[1]);
        EXPECT_EQ(list.Get(pos), &v[2]) << "a middle removal moves on to the successor";
        pos = list.GetTailPos();
        EXPECT_EQ(list.RemovePos(pos), &v[1]);
        EXPECT_EQ(pos, nullptr) << "removing the tail ends the walk";
        pos = list.GetHeadPos();
        EXPECT_EQ(list.RemovePos(pos), &v[0]);
        EXPECT_EQ(list.Get(pos), &v[2]);

        // With these two pushes the list reads &v[2], &v[3], &v[2]. Removing by value must take
        // the front one, leaving &v[3] as head and the later &v[2] as tail.
        list.PushBack(&v[3]);
        list.PushBack(&v[2]);
        EXPECT_EQ(list.Remove(&v[2]), &v[2]);
        EXPECT_EQ(list.GetHead(), &v[3]) << "the first match from the head went";
        EXPECT_EQ(list.GetTail(), &v[2]);
        int other = 0;
        // A hit returns an equal value too, so here the result does not tell a miss from a
        // removal; the unchanged size does.
        EXPECT_EQ(list.Remove(&other), &other) << "no match hands the argument back";
        EXPECT_EQ(list.GetSize(), 2u);
    }
    ExpectNoLeaks();
}

TEST_F(NiContainersTest, TheNodePoolGivesBlocksOf2047Nodes)
{
    // Nodes left by earlier tests would shift the counts, so the pool starts out without blocks.
    NiNodePool::Purge();
    std::vector<void*> nodes;
    // A block yields one node fewer than BLOCK_NODES, 2047 of 2048, so this loop uses up exactly
    // the first block.
    for (unsigned int i = 0; i < NiNodePool::BLOCK_NODES - 1; ++i) {
        nodes.push_back(NiNodePool::TakeNode());
    }
    EXPECT_EQ(NiNodePool::GetBlockCount(), 1u);
    EXPECT_EQ(NiNodePool::GetFreeNodeCount(), 0u);
    void* node = NiNodePool::TakeNode();
    nodes.push_back(node);
    EXPECT_EQ(NiNodePool::GetBlockCount(), 2u) << "the 2048th node comes from a second block";
    // A taken node arrives with its first three pointer-sized words null, so its taker need not
    // clear them.
    const void* const* words = static_cast<void* const*>(node);
    EXPECT_EQ(words[0], nullptr);
    EXPECT_EQ(words[1], nullptr);
    EXPECT_EQ(words[2], nullptr);
    // All nodes must be back before ExpectNoLeaks purges the pool; only then can both blocks go.
    // That makes 2 * 2047 = 4094 free nodes.
    for (void* n : nodes) {
        NiNodePool::GiveNode(n);
    }
    EXPECT_EQ(NiNodePool::GetFreeNodeCount(), 2u * (NiNodePool::BLOCK_NODES - 1));
    ExpectNoLeaks();
    EXPECT_EQ(NiNodePool::GetBlockCount(), 0u);
}

TEST_F(NiContainersTest, ObjectPoolReusesItsPreBuiltObjects)
{
    struct Item {
        int m_iValue = 7;
    };
    {
        // Objects come in blocks of four: the first request builds a block, hands one object out
        // and leaves three free.
        NiTObjectPool<Item> pool(4);
        Item* first = pool.GetFreeObject();
        EXPECT_EQ(first->m_iValue, 7);
        EXPECT_EQ(pool.GetBlockCount(), 1u);
        EXPECT_EQ(pool.GetFreeCount(), 3u);
        first->m_iValue = 9;
        pool.ReleaseObject(first);
        EXPECT_EQ(pool.GetFreeObject(), first) << "the last object given back comes out first";
        // A reused object is not constructed anew, so a taker that relies on the default 7 has to
        // set it again.
        EXPECT_EQ(first->m_iValue, 9) << "objects keep their state";
        // Three objects are free at this point, so the fourth request finds none and adds a second
        // block.
        for (int i = 0; i < 4; ++i) {
            pool.GetFreeObject();
        }
        EXPECT_EQ(pool.GetBlockCount(), 2u);
        // The blocks go even though objects are still handed out, so first must not be used after
        // this call.
        pool.Purge();
        EXPECT_EQ(pool.GetBlockCount(), 0u);
        EXPECT_EQ(pool.GetFreeCount(), 0u);
    }
    ExpectNoLeaks();
}

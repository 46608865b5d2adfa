// The object slot table of NPCs and dropped items: ordered list, refused double use, removal.
#include "support/client/NpcTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CObjSlotTable.h"
#include "client/world/characters/cType.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

// Collects m_nIDX of each object in visiting order, so one vector comparison checks both which
// objects are listed and in what order.
std::vector<uint32_t> ListedIndexes(CObjSlotTable& kTable)
{
    std::vector<uint32_t> kIndexes;
    kTable.ForEachObject([&](CsC_AvObject* pObject) { kIndexes.push_back(pObject->m_nIDX); });
    return kIndexes;
}

// Has 12 objects for 10 slots, so objects 10 and 11 exist but have no valid slot. Each m_nIDX
// equals the array position, which lets a listed index stand for a slot. kHooks is declared before
// kTable and so outlives it.
struct Fixture {
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    CObjSlotTable kTable;
    CsC_AvObject akObjects[12];
    Fixture()
    {
        kTable.Init(10);
        for (uint32_t i = 0; i < 12; ++i)
            akObjects[i].m_nIDX = i;
    }
};

} // namespace

TEST(CObjSlotTable, ObjectsListInAscendingSlotOrderWhateverTheInsertionOrder)
{
    Fixture f;
    for (uint32_t nIDX : { 5u, 2u, 9u })
        EXPECT_TRUE(f.kTable.Insert(nIDX, &f.akObjects[nIDX]));
    EXPECT_EQ(ListedIndexes(f.kTable), (std::vector<uint32_t>{ 2, 5, 9 }));
    EXPECT_EQ(f.kTable.GetCount(), 3);
    EXPECT_EQ(f.kTable.Get(5), &f.akObjects[5]);
    EXPECT_EQ(f.kTable.Get(4), nullptr) << "an empty slot";
    EXPECT_EQ(f.kTable.Get(10), nullptr) << "beyond the capacity";
}

TEST(CObjSlotTable, InsertingIntoAUsedSlotIsRefusedAndChangesNothing)
{
    Fixture f;
    f.kTable.Insert(2, &f.akObjects[2]);
    f.kTable.Insert(5, &f.akObjects[5]);
    // Offers object 7 for slot 5, so the later Get(5) tells a kept entry from an overwritten one.
    EXPECT_FALSE(f.kTable.Insert(5, &f.akObjects[7]));
    EXPECT_FALSE(f.kTable.Insert(10, &f.akObjects[10])) << "beyond the capacity";
    EXPECT_EQ(ListedIndexes(f.kTable), (std::vector<uint32_t>{ 2, 5 }));
    EXPECT_EQ(f.kTable.GetCount(), 2);
    EXPECT_EQ(f.kTable.Get(5), &f.akObjects[5]);
}

TEST(CObjSlotTable, RemoveAtForgetsAndDeletesOnlyAUsedSlotWithinTheCapacity)
{
    Fixture f;
    f.kTable.Insert(2, &f.akObjects[2]);
    f.kTable.Insert(5, &f.akObjects[5]);
    // 10 is the first index past the end, 4096 lies far beyond it, and 3 is in range but empty.
    f.kTable.RemoveAt(10);
    f.kTable.RemoveAt(4096);
    f.kTable.RemoveAt(3);
    EXPECT_EQ(f.kTable.GetCount(), 2);
    EXPECT_TRUE(f.kHooks.kDeleted.empty());

    f.kTable.RemoveAt(2);
    EXPECT_EQ(ListedIndexes(f.kTable), (std::vector<uint32_t>{ 5 }));
    EXPECT_EQ(f.kTable.GetCount(), 1);
    // The objects are members of the fixture's array and must not really be freed; the fake host
    // only records them, so object 2 can be inserted again below.
    EXPECT_EQ(f.kHooks.kReleased, (std::vector<CsC_AvObject*>{ &f.akObjects[2] }));
    EXPECT_EQ(f.kHooks.kDeleted, (std::vector<CsC_AvObject*>{ &f.akObjects[2] }));
    EXPECT_TRUE(f.kTable.Insert(2, &f.akObjects[2])) << "the slot is free again";
}

TEST(CObjSlotTable, RemoveAllEmptiesTheListButKeepsTheStorageAndDestroyFreesIt)
{
    Fixture f;
    f.kTable.Insert(7, &f.akObjects[7]);
    f.kTable.Insert(1, &f.akObjects[1]);
    f.kTable.RemoveAll();
    // Slot order, not insertion order: 7 went in first, yet 1 is deleted first.
    EXPECT_EQ(f.kHooks.kDeleted, (std::vector<CsC_AvObject*>{ &f.akObjects[1], &f.akObjects[7] }));
    EXPECT_EQ(f.kHooks.kReleased.size(), 2u);
    EXPECT_EQ(f.kTable.GetCount(), 0);
    EXPECT_EQ(f.kTable.GetCapacity(), 10);
    EXPECT_TRUE(ListedIndexes(f.kTable).empty());
    // Works without another Init because the ten slots survived RemoveAll.
    EXPECT_TRUE(f.kTable.Insert(7, &f.akObjects[7]));

    f.kTable.Destroy();
    EXPECT_EQ(f.kTable.GetCapacity(), 0);
    EXPECT_EQ(f.kTable.GetCount(), 0);
    EXPECT_FALSE(f.kTable.Insert(1, &f.akObjects[1])) << "a table without storage ignores everything";
}

TEST(GetObjectUID, KindInBits12To14AndTheLowTwelveBitsOfTheIndex)
{
    CsC_AvObject kObject; // kind 0
    // 0x1234 & 0x0FFF is 0x0234. The index's own bit 12 has to be dropped, or it would read as
    // part of the kind.
    kObject.m_nIDX = 0x1234;
    EXPECT_EQ(GetObjectUID(&kObject), 0x0234);
}

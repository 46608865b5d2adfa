// The player data's position locks: one entry per position, doubling storage, unlocks by value.
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

TEST(CDataMngLocks, LockingAPositionTwiceKeepsOneEntryAndOneUnlockFreesIt)
{
    CDataMng kData;
    // LockPos returns the entry's index in the list, not a success flag, so 0 is the normal answer
    // for the first lock.
    EXPECT_EQ(kData.LockPos(2005), 0);
    EXPECT_EQ(kData.LockPos(2005), 0) << "the index it already has";
    EXPECT_EQ(kData.GetLockList().GetSize(), 1);
    EXPECT_TRUE(kData.IsLockedPos(2005));
    // Locks are not counted. If two users lock the same position, the first unlock frees it for
    // both.
    kData.UnlockPos(2005);
    EXPECT_EQ(kData.GetLockList().GetSize(), 0);
    EXPECT_FALSE(kData.IsLockedPos(2005));
}

TEST(CDataMngLocks, UnlockingAnUnknownPositionChangesNothing)
{
    CDataMng kData;
    kData.LockPos(3);
    kData.LockPos(9001);
    kData.UnlockPos(4);
    ASSERT_EQ(kData.GetLockList().GetSize(), 2);
    EXPECT_EQ(kData.GetLockList()[0], 3);
    EXPECT_EQ(kData.GetLockList()[1], 9001);
}

TEST(CDataMngLocks, UnlockMovesTheLaterEntriesDown)
{
    CDataMng kData;
    kData.LockPos(1);
    kData.LockPos(2);
    kData.LockPos(3);
    kData.UnlockPos(2);
    ASSERT_EQ(kData.GetLockList().GetSize(), 2);
    EXPECT_EQ(kData.GetLockList()[1], 3);
    // The new entry goes to the end, index 2. Position 3 had that index before the removal and now
    // has index 1, so an index returned by LockPos goes stale after an unlock; keep the position
    // instead.
    EXPECT_EQ(kData.LockPos(4), 2);
}

TEST(CDataMngLocks, CapacityGrowsOneTwoFour)
{
    CDataMng kData;
    EXPECT_EQ(kData.GetLockList().GetCapacity(), 0) << "nothing allocated before the first lock";
    int32_t anCapacity[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        kData.LockPos(100 + i);
        anCapacity[i] = kData.GetLockList().GetCapacity();
    }
    // Storage grows only when it is full: the second lock doubles 1 to 2, and the third finds 2
    // entries in 2 places and doubles to 4.
    EXPECT_EQ(anCapacity[0], 1);
    EXPECT_EQ(anCapacity[1], 2);
    EXPECT_EQ(anCapacity[2], 4);
}

TEST(CDataMngLocks, AnEmptyListLocksNothing)
{
    CDataMng kData;
    // Position 0 is a real bag slot, so it must not match by accident while the list holds
    // nothing.
    EXPECT_FALSE(kData.IsLockedPos(0));
    EXPECT_FALSE(kData.IsLockedPos(2005));
}

TEST(CDataMngLocks, LockingTheWholeInventoryWithoutAnInventoryLocksNothing)
{
    CDataMng kData;
    kData.LockAllInventory();
    EXPECT_EQ(kData.GetLockList().GetSize(), 0);
}

// The warehouse sorts against the loopback server: each move the server receives is applied through the
// player data as its answer would be; the order reached, the window held while a sort runs, and the
// refusals.
#include "WarehouseTestSupport.h"

#include "client/network/cCliGame.h"

#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace test {
namespace {

// The 40 warehouse slots give the sorts room for stacks far behind their destination, and appear
// as Max = 40 in the logged refusals. Queue returns a copy, so a test compares a snapshot taken at
// that moment.
class WareHouseSortTest : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        SetSizes(40, 14);
    }
    std::list<int32_t> Queue() const { return m_pModel->GetWarehouseSortQueue(); }
};

TEST_F(WareHouseSortTest, StacksBehindTheDestinationArePulledForwardOneMoveAtATime)
{
    PutStore(0, 2, kStone, 5);
    PutStore(0, 7, kStone, 10);
    PutStore(0, 30, kStone, 10);
    cWarehouse* pWindow = OpenWindow();
    ASSERT_NE(pWindow, nullptr);

    m_pModel->SortWarehouse();
    // The queue holds an item id once per slot it will need: 5 + 10 + 10 = 25 stones, at 10 to a
    // stack, fill three.
    EXPECT_EQ(Queue(), (std::list<int32_t>{kStone, kStone, kStone}));
    EXPECT_FALSE(pWindow->IsEnableWindow()) << "the window cannot be closed while the sort runs";
    EXPECT_FALSE(pWindow->Close(true));

    // Each frame sends at most one move, and the source is searched from the back: slot 30 goes to
    // 0, then 7 to 1. The 5 stones already in slot 2 stay there.
    SortFrame();
    ExpectMoveAndApply(2030, 2000);
    SortFrame();
    ExpectMoveAndApply(2007, 2001);
    SortFrame();  // the third entry finds nothing behind slot 2
    m_kNet.ExpectNothingBeforeMarker();

    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(pWindow->IsEnableWindow());
    EXPECT_EQ(Store(0, 0).GetCount(), 10u);
    EXPECT_EQ(Store(0, 1).GetCount(), 10u);
    EXPECT_EQ(Store(0, 2).GetCount(), 5u);
    for (int i : {0, 1, 2})
        EXPECT_EQ(Store(0, i).GetId(), kStone) << i;
    for (int i : {7, 30})
        EXPECT_EQ(Store(0, i).m_nType, 0u) << i;
}

TEST_F(WareHouseSortTest, TheLowerItemIdComesFirst)
{
    PutStore(0, 0, kWood, 4);   // id 500
    PutStore(0, 5, kStone, 3);  // id 20
    ASSERT_NE(OpenWindow(), nullptr);
    m_pModel->SortWarehouse();
    EXPECT_EQ(Queue(), (std::list<int32_t>{kStone, kWood}));

    SortFrame();
    ExpectMoveAndApply(2005, 2000);  // the server swaps the two stacks
    SortFrame();
    // The swap has put the wood into slot 5, so the second step takes it from the same position
    // the stone came from.
    ExpectMoveAndApply(2005, 2001);
    SortFrame();
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(Store(0, 0).GetId(), kStone);
    EXPECT_EQ(Store(0, 1).GetId(), kWood);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(WareHouseSortTest, AnExpiredItemKeepsASlotOfItsOwnAndIsNeverMerged)
{
    cItemData kFirst = Expired(kStone, 4);
    cItemData kSecond = Expired(kStone, 4);
    // The slots arrive as a whole list event because PutStore takes only an id and a count, and
    // would lose the time fields that make these stones expired.
    WarehouseSlots kSlots;
    for (int i = 0; i < 40; ++i)
        kSlots[i] = cItemData{};
    kSlots[3] = kFirst;
    kSlots[9] = kSecond;
    g_pGameEventMng->FireEvent(WareHouseContents::EVENT_WAREHOUSE_LIST, &kSlots);
    ASSERT_NE(OpenWindow(), nullptr);

    m_pModel->SortWarehouse();
    EXPECT_EQ(Queue(), (std::list<int32_t>{kStone, kStone})) << "once per slot, not by the total of 8";
    SortFrame();
    ExpectMoveAndApply(2009, 2000);
    SortFrame();  // slot 0 holds an expired stone: done with it
    // Ordinary stacks of 4 and 4 would be joined in slot 0. Here the destination moves on to slot
    // 1 and the stone from slot 3 gets that slot to itself.
    ExpectMoveAndApply(2003, 2001);
    SortFrame();
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(Store(0, 0).GetCount(), 4u);
    EXPECT_EQ(Store(0, 1).GetCount(), 4u);
    EXPECT_TRUE(Store(0, 0).IsTimeLimited());
    EXPECT_TRUE(Store(0, 1).IsTimeLimited());
}

TEST_F(WareHouseSortTest, ARestartWhileRunningSaysSoAndAClosedWindowSortsNothing)
{
    PutStore(0, 4, kStone, 5);
    PutStore(1, 6, kOre, 5);
    m_pModel->SortWarehouse();
    m_pModel->SortShareWarehouse();
    EXPECT_TRUE(Queue().empty()) << "no window: nothing";
    EXPECT_TRUE(m_pModel->GetShareWarehouseSortQueue().empty());
    EXPECT_TRUE(Printed().empty());

    ASSERT_NE(OpenWindow(), nullptr);
    m_pModel->SortShareWarehouse();
    ASSERT_EQ(m_pModel->GetShareWarehouseSortQueue().size(), 1u);
    m_pModel->SortShareWarehouse();
    EXPECT_EQ(PrintedCount(10004), 1u);
    m_pModel->SortWarehouse();
    // A shared sort already under way does not stop the warehouse sort from starting; only a
    // second start of the same one prints 10004. The printed count runs on, hence 2 below.
    ASSERT_EQ(Queue().size(), 1u);
    m_pModel->SortWarehouse();
    EXPECT_EQ(PrintedCount(10004), 2u);
}

TEST_F(WareHouseSortTest, TheSharedSortHoldsTheWindowAtEachStep)
{
    PutStore(1, 6, kOre, 5);
    cWarehouse* pWindow = OpenWindow();
    ASSERT_NE(pWindow, nullptr);
    m_pModel->SortShareWarehouse();
    // SortWarehouse disables the window as soon as it is called; the shared sort does so only when
    // a step runs.
    EXPECT_TRUE(pWindow->IsEnableWindow()) << "not before its first step";
    SortFrame();
    EXPECT_FALSE(pWindow->IsEnableWindow());
    ExpectMoveAndApply(9006, 9000);
    SortFrame();
    EXPECT_TRUE(pWindow->IsEnableWindow());
    EXPECT_EQ(Store(1, 0).GetId(), kOre);
}

TEST_F(WareHouseSortTest, ARefusedMoveIsLoggedAndEndsTheSortUnlessItOnlyWaits)
{
    CriticalLogCapture kLog;
    PutStore(0, 2, kStone, 5);
    PutStore(0, 30, kStone, 5);
    cWarehouse* pWindow = OpenWindow();
    ASSERT_NE(pWindow, nullptr);

    // A move still waiting for its answer: logged, tried again at the next step.
    m_pModel->SortWarehouse();
    // Locking the destination makes the move fail with code 100. That refusal keeps the queue
    // entry, so the same move goes out once the lock is gone.
    m_pData->LockPos(2000);
    SortFrame();
    EXPECT_EQ(Queue().size(), 1u);
    EXPECT_FALSE(pWindow->IsEnableWindow());
    EXPECT_NE(kLog.Text().find("Src = 30, Dest = 0, Max = 40, ErrCode = 100"), std::string::npos) << kLog.Text();
    m_pData->UnlockPos(2000);
    SortFrame();
    ExpectMoveAndApply(2030, 2000);

    // The send hold refuses with 6: one line, the sort given up, the window enabled.
    m_pModel->EndWarehouseSort(1);
    // Slot 2 still holds 5 stones, so the first sort was cut short, not finished. With 5 more in
    // slot 30, the last stack is again tried first against slot 0, which now holds 5.
    PutStore(0, 30, kStone, 5);
    m_pModel->SortWarehouse();
    ASSERT_FALSE(Queue().empty());
    m_kNet.Game().SetCloseFlag(true);
    // The log text keeps growing, so only what this frame adds is examined; the earlier code 100
    // line would otherwise count as well.
    const std::string kBefore = kLog.Text();
    SortFrame();
    m_kNet.Game().SetCloseFlag(false);
    const std::string kAfter = kLog.Text().substr(kBefore.size());
    EXPECT_NE(kAfter.find("Src = 30, Dest = 0, Max = 40, ErrCode = 6"), std::string::npos) << kAfter;
    EXPECT_EQ(kAfter.find("ErrCode", kAfter.find("ErrCode") + 1), std::string::npos) << "one line";
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(pWindow->IsEnableWindow());
    // One more frame with sending possible again shows that the abandoned sort does not resume.
    SortFrame();
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test

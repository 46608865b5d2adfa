// The inventory sort: the order it works out, the moves it asks for step by step, and how it ends.
#include "client/world/playerdata/CDataMng.h"

#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "WorldTestSupport.h"
#include "support/CriticalLogCapture.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kHerb = 200;   // stacks to 99
constexpr uint32_t kStone = 201;  // stacks to 99

class InventorySortTest : public testing::Test
{
protected:
    // The inventory window must be shown, or StartSort does nothing. With the global pointed at
    // this manager, code that goes through g_pDataMng sees the same bag as the test.
    InventorySortTest()
    {
        m_kData.Init();
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(24);
        m_kHooks.bInventoryShown = true;
    }
    ~InventorySortTest() override { g_pDataMng = m_pSaved; }

    // Steps until the sort ends (at most a bound, so a sort that never ends fails instead of hanging).
    int RunSort()
    {
        // There is no game connection here, so a move asked for by SortStep is applied at once and
        // the next step sees its result. If the bound of 100 is reached, the queue is still filled
        // and the checks after the call fail.
        int nSteps = 0;
        while (!m_kData.GetSortQueue().empty() && nSteps < 100) {
            m_kData.SortStep();
            ++nSteps;
        }
        return nSteps;
    }
    uint32_t CountAt(int32_t nIndex) const { return m_kInven.GetSlot(nIndex)->GetCount(); }

    world_test::FakeContentsRegistry m_kRegistry{ true };
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{
        { tamer_test::ItemRecord(kHerb, 99, 9001), tamer_test::ItemRecord(kStone, 99, 9002) } } };
    test::FakeWorldHost m_kHooks;
    test::FakeMessageBoxes m_kPrinted;
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
};

TEST_F(InventorySortTest, ASortedBagMovesNothingAndEnablesTheBagsWhenTheQueueRunsOut)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kHerb, 99));
    m_kInven.SetSlot(1, tamer_test::ItemStack(kStone, 3));
    m_kData.StartSort();
    // The queue holds one entry for each stack the sorted bag will have, in the order of the
    // destinations: herbs in slot 0, stones in slot 1.
    EXPECT_EQ(m_kData.GetSortQueue(), (std::list<int32_t>{ kHerb, kStone }));
    EXPECT_EQ(m_kHooks.kBagsEnabled, std::vector<bool>{ false });

    // One step is enough: it passes over both destinations, since neither needs a move, and then
    // ends the sort. Ending it is what gives the bags back to the player after the false from
    // StartSort.
    m_kData.SortStep();
    EXPECT_TRUE(m_kData.GetSortQueue().empty()) << "both destinations were already right";
    EXPECT_EQ(m_kHooks.kBagsEnabled, (std::vector<bool>{ false, true }));
    EXPECT_EQ(CountAt(0), 99u);
    EXPECT_EQ(CountAt(1), 3u);
}

TEST_F(InventorySortTest, UnitsSpreadOverFiveSlotsEndAsFullStacksFromTheFirstSlot)
{
    const int32_t anSlots[] = { 2, 5, 9, 14, 20 };
    for (const int32_t nSlot : anSlots)
        m_kInven.SetSlot(nSlot, tamer_test::ItemStack(kHerb, 50));
    m_kData.StartSort();
    // Five stacks of 50 are 250 units, which make 99 + 99 + 52, so three entries are queued for
    // the five slots in use.
    EXPECT_EQ(m_kData.GetSortQueue(), (std::list<int32_t>{ kHerb, kHerb, kHerb }));

    RunSort();
    EXPECT_EQ(CountAt(0), 99u);
    EXPECT_EQ(CountAt(1), 99u);
    EXPECT_EQ(CountAt(2), 52u);
    // The total shows that no unit was lost or doubled on the way. The destination is back at 0
    // for the next sort.
    EXPECT_EQ(m_kInven.GetCount(kHerb, false), 250u);
    EXPECT_EQ(m_kData.GetSortDestination(), 0);
}

TEST_F(InventorySortTest, TimeLimitedCopiesOfOneItemKeepASlotEach)
{
    struct Case {
        const char* pcWhat;
        int32_t nEndTime;
        std::list<int32_t> kQueue;
    };
    // Two single stones fit into one stack, so they normally take one entry. With an end time of
    // 5000 each copy needs its own slot and the queue has two; 0 and -1 both count as having no
    // running limit.
    const Case akCases[] = {
        { "a time limit running", 5000, { kStone, kStone } },
        { "no time limit: one stack", 0, { kStone } },
        { "a limit already ended: one stack", -1, { kStone } },
    };
    for (const Case& c : akCases) {
        cItemData kCopy = tamer_test::ItemStack(kStone, 1);
        kCopy.m_nEndTime = c.nEndTime;
        m_kInven.SetSlot(3, kCopy);
        m_kInven.SetSlot(7, kCopy);
        m_kData.StartSort();
        EXPECT_EQ(m_kData.GetSortQueue(), c.kQueue) << c.pcWhat;
        // The next StartSort would otherwise find a sort running and keep the old queue. No step
        // was made, so slots 3 and 7 are simply overwritten in the next round.
        m_kData.ClearSort();
    }
}

TEST_F(InventorySortTest, ADestinationHoldingATimeLimitedCopyIsDone)
{
    cItemData kTimed = tamer_test::ItemStack(kStone, 1);
    kTimed.m_nEndTime = 5000;
    m_kInven.SetSlot(0, kTimed);
    m_kInven.SetSlot(7, tamer_test::ItemStack(kStone, 1));
    // No sort was started, so the destination is slot 0. The stone at 7 is the same item, but the
    // timed copy in slot 0 takes nothing in and counts as finished. With a plain stack there, slot
    // 7 becomes the source.
    EXPECT_EQ(m_kData.FindSortSource(kStone), cData_Inven::kNotFound);
    m_kInven.SetSlot(0, tamer_test::ItemStack(kStone, 1));
    EXPECT_EQ(m_kData.FindSortSource(kStone), 7) << "a plain stack takes the later one";
}

TEST_F(InventorySortTest, ASecondStartWhileRunningSaysSo)
{
    m_kInven.SetSlot(4, tamer_test::ItemStack(kHerb, 1));
    m_kData.StartSort();
    m_kData.StartSort();
    EXPECT_EQ(m_kPrinted.kPrinted, std::vector<int>{ 10004 });
    // The second start only prints its message. Rebuilding or extending the queue would disturb
    // the sort already under way.
    EXPECT_EQ(m_kData.GetSortQueue().size(), 1u);
}

TEST_F(InventorySortTest, ARefusalThatCannotPassIsLoggedOnceAndEndsTheSort)
{
    test::CriticalLogCapture kLog;
    m_kInven.SetSlot(4, tamer_test::ItemStack(kHerb, 1));
    m_kData.StartSort();
    m_kHooks.bAccessoryBusy = true; // every move answers 7

    RunSort();
    const std::string kText = kLog.Text();
    // The herb in slot 4 should go to slot 0, Max is the number of open slots, and 7 is the answer
    // SendItemMove gives while the accessory window is busy.
    const std::string kLine = ": Src = 4, Dest = 0, Max = 24, ErrCode = 7";
    EXPECT_NE(kText.find(kLine), std::string::npos) << kText;
    // The first and the last match are at the same place, so there is just one such line. A sort
    // that kept trying would add one at each step until RunSort gives up.
    EXPECT_EQ(kText.find(kLine), kText.rfind(kLine)) << "logged once";
    EXPECT_TRUE(m_kData.GetSortQueue().empty());
    EXPECT_EQ(m_kHooks.kBagsEnabled.back(), true);
    EXPECT_EQ(m_kInven.GetSlot(4)->GetId(), kHerb);
}

TEST_F(InventorySortTest, AMoveStillWaitingIsTriedAgainAtTheNextStep)
{
    test::CriticalLogCapture kLog;
    m_kInven.SetSlot(4, tamer_test::ItemStack(kHerb, 1));
    m_kData.StartSort();
    // The locked destination makes the move answer 100. Unlike the 7 above, that can pass, so the
    // entry has to stay in the queue. The refusal is logged all the same.
    m_kData.LockPos(0);

    m_kData.SortStep();
    EXPECT_EQ(m_kData.GetSortQueue().size(), 1u) << "still running";
    EXPECT_NE(kLog.Text().find("ErrCode = 100"), std::string::npos);

    m_kData.UnlockPos(0);
    m_kData.SortStep();
    EXPECT_EQ(m_kInven.GetSlot(0)->GetId(), kHerb);
    // The step before made the move. This one finds the destination right and lets the queue run
    // out.
    m_kData.SortStep();
    EXPECT_TRUE(m_kData.GetSortQueue().empty());
}

TEST_F(InventorySortTest, NothingStartsWhileTheFirstBagWindowIsHidden)
{
    m_kHooks.bInventoryShown = false;
    m_kInven.SetSlot(4, tamer_test::ItemStack(kHerb, 1));
    m_kData.StartSort();
    EXPECT_TRUE(m_kData.GetSortQueue().empty());
    // The bags must not be disabled either: without a running sort nothing would enable them
    // again.
    EXPECT_TRUE(m_kHooks.kBagsEnabled.empty());
}

} // namespace

// How many units a target slot takes: inventory slots, and warehouse slots read through the data
// manager's warehouse adapter.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Inven.h"

#include "TamerTestSupport.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr uint32_t kHerb = 800;  // stacks to 99
constexpr uint32_t kStone = 801; // stacks to 99

// One row of the table test: what slot 5 holds, how many units are asked for and how many it
// should take.
struct sMERGE_CASE
{
    const char* szTarget;
    cItemData kTarget;
    uint32_t nAsked;
    uint32_t nTaken;
};

// Differs from a plain stack only in its end time. A nonzero end time is what makes a stack
// time-limited here, so any merge result that changes comes from that field.
cItemData Timed(uint32_t nID, uint32_t nCount)
{
    cItemData kItem = tamer_test::ItemStack(nID, nCount);
    kItem.m_nEndTime = 1000;
    return kItem;
}

// The source is slot 0 with 30 herbs unless a test names another. The data manager under test
// replaces the global one in the constructor and the destructor puts the saved pointer back.
class InvenMergeTest : public testing::Test
{
protected:
    InvenMergeTest()
    {
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(21);
        m_kInven.SetSlot(0, tamer_test::ItemStack(kHerb, 30));
    }
    ~InvenMergeTest() override { g_pDataMng = m_pSaved; }

    tamer_test::ItemTable m_kItems{tamer_test::ItemTable::sRECORDS{
        {tamer_test::ItemRecord(kHerb, 99, 5101), tamer_test::ItemRecord(kStone, 99, 5102)}}};
    // Empty until a test emplaces it, which must happen before m_kData.Init(). Declared ahead of
    // m_kData, it is also destroyed after it, so the bound content outlives the manager.
    std::optional<world_test::FakeContentsRegistry> m_kRegistry; // made before the data manager binds to it
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
};

TEST_F(InvenMergeTest, AnInventoryTargetTakesWhatItsStackHasRoomFor)
{
    // The result is the smaller of the units asked for and the room left: a stack of 80 has 99 -
    // 80 = 19 free, while one of 20 has 79 free and takes all 30.
    const sMERGE_CASE aCases[] = {
        {"empty", cItemData{}, 30, 30},
        {"another id", tamer_test::ItemStack(kStone, 5), 30, 0},
        {"full", tamer_test::ItemStack(kHerb, 99), 30, 0},
        {"partly full", tamer_test::ItemStack(kHerb, 80), 30, 19},
        {"room for all", tamer_test::ItemStack(kHerb, 20), 30, 30},
        {"time-limited", Timed(kHerb, 10), 30, 0},
    };
    for (const sMERGE_CASE& kCase : aCases) {
        m_kInven.SetSlot(5, kCase.kTarget);
        EXPECT_EQ(m_kInven.GetMergeableCount(0, 5, kCase.nAsked), kCase.nTaken) << kCase.szTarget;
    }
}

TEST_F(InvenMergeTest, ATimeLimitedSourceMergesNowhere)
{
    // The target has the same id and room for 89 more, so the zero can only come from the source's
    // end time.
    m_kInven.SetSlot(1, Timed(kHerb, 10));
    m_kInven.SetSlot(5, tamer_test::ItemStack(kHerb, 10));
    EXPECT_EQ(m_kInven.GetMergeableCount(1, 5, 10), 0u);
}

TEST_F(InvenMergeTest, WarehouseSlotsAreReadThroughTheBoundContent)
{
    m_kRegistry.emplace(true);
    m_kData.Init();
    world_test::FakeWareHouse& kWareHouse = *m_kRegistry->GetWareHouse();
    // The fake is keyed by the whole position passed to GetMergeableCount. With 90 herbs there, 99
    // - 90 leaves 9 of the 30.
    kWareHouse.kSlots[2003] = tamer_test::ItemStack(kHerb, 90);
    // An existing but empty slot takes all 30 units, whereas position 2010, which has no entry at
    // all, takes none.
    kWareHouse.kSlots[9001] = cItemData{};
    kWareHouse.kSlots[2004] = tamer_test::ItemStack(kStone, 1);

    EXPECT_EQ(m_kInven.GetMergeableCount(0, 2003, 30), 9u);
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 9001, 30), 30u);
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 2004, 30), 0u);
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 2010, 30), 0u) << "a slot the warehouse lacks";
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 10003, 30), 0u) << "a container that is not accepted";
}

TEST_F(InvenMergeTest, WithoutAWarehouseBoundItsSlotsTakeNothing)
{
    // The registry exists but holds no warehouse, so warehouse positions yield 0 while the
    // inventory slot 5 still takes the full 30.
    m_kRegistry.emplace(false);
    m_kData.Init();
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 2003, 30), 0u);
    EXPECT_EQ(m_kInven.GetMergeableCount(0, 5, 30), 30u);
}

} // namespace

// The device's chip slots: swaps with the inventory and between chips, searches, refused indices.
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/playerdata/cData_Vokar.h"

#include "client/table/CsItemMng_records.h"

#include "TamerTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kChip = 700;    // binds when equipped, type 61 subtype 3
constexpr uint32_t kPlainChip = 701; // type 61 subtype 0

std::vector<CsItemMng::sINFO> Items()
{
    // The third argument is type * 100 + subtype: 61 * 100 + 3 = 6103, the same form that FindChip
    // takes.
    CsItemMng::sINFO kBinding = tamer_test::ItemRecord(kChip, 1, 6103);
    kBinding.nBindKind = 1;
    return {kBinding, tamer_test::ItemRecord(kPlainChip, 5, 6100)};
}

cItemData Stack(uint32_t nID, uint32_t nCount) { return tamer_test::ItemStack(nID, nCount); }

class VokarTest : public testing::Test
{
protected:
    tamer_test::ItemTable m_kItems{tamer_test::ItemTable::sRECORDS{Items()}};
    cData_Vokar m_kVokar;
    cData_Inven m_kInven;
};

// Follows one binding chip into the device and out again. The bound mark is set on the way in and
// then travels with the item.
TEST_F(VokarTest, AChipBindingWhenEquippedIsMarkedGoingInAndKeepsTheMarkComingOut)
{
    m_kInven.SetSlot(4, Stack(kChip, 1));
    // m_nType packs the ID with the count, here two pieces, so writing it directly fills the slot
    // without a swap.
    m_kVokar.GetChip(2)->m_nType = cItemData::PackType(kPlainChip, 2);
    ASSERT_TRUE(m_kVokar.SwapWithInventory(m_kInven, 2, 4));
    EXPECT_EQ(m_kVokar.GetChip(2)->GetId(), kChip);
    EXPECT_EQ(m_kVokar.GetChip(2)->m_nBound, 1);
    EXPECT_EQ(m_kInven.GetSlot(4)->GetId(), kPlainChip);
    EXPECT_EQ(m_kInven.GetSlot(4)->m_nBound, 0);

    // Slot 9 is empty, so the exchange leaves chip slot 2 empty.
    ASSERT_TRUE(m_kVokar.SwapWithInventory(m_kInven, 2, 9));
    EXPECT_EQ(m_kInven.GetSlot(9)->GetId(), kChip);
    EXPECT_EQ(m_kInven.GetSlot(9)->m_nBound, 1);
    EXPECT_EQ(m_kVokar.GetChip(2)->m_nType, 0u);
}

TEST_F(VokarTest, SearchesLookAtTheTwelveChipSlots)
{
    // Index 11 is the last of the twelve, so a search that stops short misses it.
    m_kVokar.GetChip(11)->m_nType = cItemData::PackType(kChip, 1);
    m_kVokar.GetChip(5)->m_nType = cItemData::PackType(kPlainChip, 4);
    EXPECT_TRUE(m_kVokar.HasSubtypeChip());
    // Adds up the pieces in the stacks, not the slots, over both subtypes: 1 + 4 = 5.
    EXPECT_EQ(m_kVokar.GetCountByType(61), 5);
    EXPECT_EQ(m_kVokar.FindChip(6103), 11);
    EXPECT_EQ(m_kVokar.FindChip(6100), 5);
    EXPECT_EQ(m_kVokar.FindChip(6200), cData_Vokar::kNotFound);
}

// A new object has no usable slot, so the search answers -1 although every chip slot is empty.
TEST_F(VokarTest, NoUsableChipSlotMeansNoEmptyChip)
{
    EXPECT_EQ(m_kVokar.FindEmptyChip(), -1);
    // Both counts are clamped to the slots that exist: 40 becomes 12 and 9 becomes 5.
    m_kVokar.SetUsableCounts(40, 9);
    EXPECT_EQ(m_kVokar.GetChipSlotCount(), 12);
    EXPECT_EQ(m_kVokar.GetGroupSlotCount(), 5);
    m_kVokar.GetChip(0)->m_nType = cItemData::PackType(kChip, 1);
    EXPECT_EQ(m_kVokar.FindEmptyChip(), 1);
}

// Swaps and clears refuse indices just past the end as well as negative ones.
TEST_F(VokarTest, IndicesOutsideTheSlotsAreRefused)
{
    EXPECT_FALSE(m_kVokar.ClearChip(12, false));
    EXPECT_FALSE(m_kVokar.ClearChip(cData_Vokar::kNotFound, false));
    EXPECT_FALSE(m_kVokar.SwapChips(0, 12));
    EXPECT_FALSE(m_kVokar.SwapWithInventory(m_kInven, -1, 0));
    EXPECT_FALSE(m_kVokar.SwapWithInventory(m_kInven, 0, 84));
    EXPECT_EQ(m_kVokar.GetChip(12), nullptr);
    EXPECT_EQ(m_kVokar.GetGroupSlot(5), nullptr);
    m_kVokar.GetChip(3)->m_nType = cItemData::PackType(kChip, 1);
    // No usable count has been set in this test, so swapping and clearing go by the twelve slots
    // and not by the usable count.
    EXPECT_TRUE(m_kVokar.SwapChips(3, 7));
    EXPECT_TRUE(m_kVokar.ClearChip(7, false));
    EXPECT_EQ(m_kVokar.GetChip(7)->m_nType, 0u);
}

} // namespace

// The application's answers for item moves and the player's slots, as the running game installs them:
// the game handlers' move answers, locks and quick-slot refresh through the player-data port, the held
// icon's slot record, its move to an empty bag slot and its drop through the cursor hooks, and the bag
// count for the window manager.
#include "client/network/port/IPlayerData.h"
#include "client/shell/cResist.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/IInterfaceHost.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameTables.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives item moves, locks, drops and item use through the installed ports, and checks the result
// directly in the player data behind them. The fixture points g_pDataMng at its own CDataMng, so a
// change made through a port shows up in the bag, equipment and lock list that the tests read.
// Positions are plain numbers: small ones are bag slots, while 1000 plus n is equipment slot n.
constexpr uint32_t kPotion = 900;
constexpr uint32_t kRing = 901;
constexpr uint32_t kPebble = 902; // dropped with a notice

// ID and count are packed together into m_nType and the other fields are zero. An emptied slot is
// recognised by m_nType being 0.
cItemData Stack(uint32_t nID, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nID, nCount);
    return kItem;
}

class ItemMoveWiring : public testing::Test
{
protected:
    ItemMoveWiring() : m_pSaved(g_pDataMng)
    {
        g_pDataMng = &m_kData;
        // 21 open slots make exactly one bag, which the bag count test relies on.
        m_kData.GetInven().SetOpenSlotCount(21);
        app_test::InstallPlayerDataPort();
        app_test::InstallCursorHost();
        app_test::InstallGameWindows();
    }
    // The ports are removed before the global pointer changes back, so while they are installed it
    // still leads to this fixture's data, which as a member outlives this body.
    ~ItemMoveWiring() override
    {
        app_test::RemoveGameWindows();
        app_test::RemoveCursorHost();
        app_test::RemovePlayerDataPort();
        g_pDataMng = m_pSaved;
    }

    // Copies the lock list in its own order so that a test can compare it with a whole vector.
    std::vector<int32_t> Locks() const
    {
        std::vector<int32_t> kLocks;
        for (int32_t i = 0; i < m_kData.GetLockList().GetSize(); ++i)
            kLocks.push_back(m_kData.GetLockList()[i]);
        return kLocks;
    }

    test::FakeMessageBoxes m_kMessages;
    cResist m_kResist;
    CDataMng m_kData;
    // Refers into m_kData and must therefore stay declared after it, since members are initialised
    // in declaration order.
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved;
};

} // namespace

TEST_F(ItemMoveWiring, AConfirmedMoveIsAppliedAndUnlocksBothPositions)
{
    *m_kData.GetEquip().GetSlot(3) = Stack(kRing, 1);
    // Position 1003 is equipment slot 3, where the ring was put, and 7 is a bag slot. Both ends
    // are locked, as the move has to release both.
    m_kData.LockPos(1003);
    m_kData.LockPos(7);

    net::GetPlayerData().ApplyItemMove(1003, 7);

    EXPECT_EQ(m_kInven.GetSlot(7)->GetId(), kRing);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(3)->m_nType, 0u);
    EXPECT_TRUE(Locks().empty());
}

TEST_F(ItemMoveWiring, ARefusedMoveTheLockOfOneAndTheWaitingListAreReleased)
{
    net::IPlayerData& kPort = net::GetPlayerData();
    m_kData.LockPos(2);
    m_kData.LockPos(5);
    m_kData.LockPos(9);
    // Only the two positions named are released, so of 2, 5 and 9 the lock on 9 remains.
    kPort.CancelItemMove(2, 5);
    EXPECT_EQ(Locks(), std::vector<int32_t>{ 9 });
    kPort.UnlockPos(9);
    EXPECT_TRUE(Locks().empty());

    m_kData.LockPos(4);
    // One bag and one equipment position are locked, so the clearing is checked for both ranges.
    m_kData.LockPos(1001);
    kPort.ClearWaitingItems();
    EXPECT_TRUE(Locks().empty());
}

TEST_F(ItemMoveWiring, TheQuickSlotRefreshCountsTheCentreBarAgain)
{
    // The bar starts with outdated counts. It claims 9 potions while the bag holds 2, so its entry
    // must become 2; it claims a ring the bag does not have, so that entry must be emptied.
    m_kResist.m_CenterBar.aSlot[0] = { 1, cItemData::PackType(kPotion, 9) };
    m_kResist.m_CenterBar.aSlot[1] = { 1, cItemData::PackType(kRing, 1) };
    m_kInven.SetSlot(0, Stack(kPotion, 2));

    net::GetPlayerData().RefreshQuickSlots();

    EXPECT_EQ(m_kResist.m_CenterBar.aSlot[0].nID, cItemData::PackType(kPotion, 2));
    EXPECT_EQ(m_kResist.m_CenterBar.aSlot[1].nKind, 0u) << "none left";
    EXPECT_EQ(m_kResist.m_CenterBar.aSlot[1].nID, sQUICKSLOT::kEmptyID);
}

TEST_F(ItemMoveWiring, TheHeldIconsSlotRecordIsFoundByItsPosition)
{
    UI::ICursorHost& kHooks = UI::GetCursorHost();
    m_kInven.SetSlot(4, Stack(kPotion, 3));
    *m_kData.GetEquip().GetSlot(2) = Stack(kRing, 1);
    m_kData.GetEquip().GetDevice() = Stack(kRing, 1);

    // Pointers are compared, so the hook must return the stored record itself and not an equal
    // copy. Position 1002 leads to equipment slot 2, and 5000 to the device, which is kept apart
    // from the numbered slots.
    EXPECT_EQ(kHooks.GetSlotItem(1, 4), m_kInven.GetSlot(4));
    EXPECT_EQ(kHooks.GetSlotItem(4, 1002), m_kData.GetEquip().GetSlot(2));
    EXPECT_EQ(kHooks.GetSlotItem(4, 5000), &m_kData.GetEquip().GetDevice());
    EXPECT_EQ(kHooks.GetSlotItem(4, 1005), nullptr) << "an empty equipment slot";
    EXPECT_EQ(kHooks.GetSlotItem(5, 3001), nullptr) << "the second chip group has no records";
}

TEST_F(ItemMoveWiring, AHeldEquipmentIconGoesToTheFirstEmptyBagSlot)
{
    // Slot 0 is taken, so the first empty slot is 1; 1006 names equipment slot 6 as the source.
    m_kInven.SetSlot(0, Stack(kPotion, 1));
    *m_kData.GetEquip().GetSlot(6) = Stack(kRing, 1);

    UI::GetCursorHost().MoveToEmptySlot(1006);

    EXPECT_EQ(m_kInven.GetSlot(1)->GetId(), kRing);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(6)->m_nType, 0u);
}

TEST_F(ItemMoveWiring, TheBagCountIsTheInventorysPageCount)
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    EXPECT_EQ(kHooks.GetBagCount(), 1);
    // 84 slots at 21 to a bag give 4.
    m_kInven.SetOpenSlotCount(84);
    EXPECT_EQ(kHooks.GetBagCount(), 4);
    // Without player data the hook must answer 0 instead of following the pointer. EXPECT does not
    // leave the test, so the next line puts the pointer back even when the check fails.
    g_pDataMng = nullptr;
    EXPECT_EQ(kHooks.GetBagCount(), 0);
    g_pDataMng = &m_kData;
}

TEST_F(ItemMoveWiring, AReleasedInventoryIconIsDroppedThroughTheInventory)
{
    // The drop looks at the item's table entry, so the table must be loaded before the hook is
    // called and stay alive until the end of the test.
    test::GameTables kTables({ { .id = static_cast<int32_t>(kPebble), .type = 5101, .name = L"Pebble", .dropKind = 1 } },
                             {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    m_kInven.SetSlot(3, Stack(kPebble, 5));

    // Dropping 2 of the 5 leaves 3 in the slot, and the notice is printed once.
    UI::GetCursorHost().DropInventoryItem(3, 2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11021 });
    EXPECT_EQ(m_kInven.GetSlot(3)->GetCount(), 3u);

    UI::GetCursorHost().DropInventoryItem(3, 0);
    EXPECT_EQ(m_kInven.GetSlot(3)->GetCount(), 3u) << "no units, no drop";
}

TEST_F(ItemMoveWiring, ItemUseRunsThroughTheCursorAndThePlayerDataPort)
{
    test::GameTables kTables({ { .id = static_cast<int32_t>(kPotion), .type = 6101, .name = L"Potion" } }, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    m_kInven.SetSlot(3, Stack(kPotion, 5));

    // This call only answers whether the item can be used and takes nothing: the stack still holds
    // 5 before UseItemByPos, which brings it to 4.
    EXPECT_TRUE(UI::GetCursorHost().UseItem(3));
    EXPECT_FALSE(UI::GetCursorHost().UseItem(4)) << "an empty slot";

    // Without a game connection the use applies at once.
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.UseItemByPos(3);
    EXPECT_EQ(m_kInven.GetSlot(3)->GetCount(), 4u);

    // The server's confirmation (position, user) takes one and unlocks the position.
    m_kData.LockPos(3);
    // The confirmation takes a unit of its own, from 4 to 3, and releases the lock set just
    // before.
    kPort.OnItemUsed(3, 0);
    EXPECT_EQ(m_kInven.GetSlot(3)->GetCount(), 3u);
    EXPECT_TRUE(Locks().empty());
}

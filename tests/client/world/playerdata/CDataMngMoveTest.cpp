// Item moves: the checks before a move is asked for, the requests the game server receives, and the
// moves applied at once without a connection.
#include "client/world/playerdata/CDataMng.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"

#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "WorldTestSupport.h"
#include "support/client/FakeUiHost.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPotion = 100;   // stacks to 99
constexpr uint32_t kHeirloom = 101; // grade 12: never into the warehouse
constexpr uint32_t kDevice = 102;
constexpr uint32_t kCharm = 103;    // weighed against the tamer in equipment slot 11
constexpr uint32_t kChip = 104;

CsItemMng::sINFO Heirloom()
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(kHeirloom, 1, 2101);
    // ItemRecord is not given a use kind here, so it is set afterwards. The warehouse check
    // refuses the value 12.
    kInfo.nUseKind = 12;
    return kInfo;
}

tamer_test::ItemTable::sRECORDS Items()
{
    // The extra record belongs to kCharm alone. Its values 10 and 1 are what the move into
    // equipment slot 11 compares with the tamer's, so the other items never raise that question.
    return { { tamer_test::ItemRecord(kPotion, 99, 9001), Heirloom(), tamer_test::ItemRecord(kDevice, 1, 3101),
               tamer_test::ItemRecord(kCharm, 1, 2201), tamer_test::ItemRecord(kChip, 1, 3201) },
             { CsItemMng::sXAI_RECORD{ kCharm, 10, 1 } } };
}

// What a move leaves in the player data, set up the same way with and without a connection.
class MoveData
{
protected:
    // Init runs in the body, when the registry, the item table and the fakes already exist. The
    // global is then pointed at this manager, so code that goes through g_pDataMng works on the
    // same data as the test.
    MoveData()
    {
        m_kData.Init();
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kHooks.bInventoryShown = true;
        world_test::SetPlayerCharacters(m_kSeam, nullptr);
        m_kInven.SetOpenSlotCount(42);
    }
    // Only the pointer is put back. The manager is a member and must not be destroyed through the
    // global.
    ~MoveData() { g_pDataMng = m_pSaved; }

    // The device answers to position 5000 and the chips to 4000, 4001 and so on, one position for
    // each chip slot. Keep nCount within cData_Vokar::kChipCount.
    void FillChips(int32_t nCount)
    {
        m_kData.GetEquip().GetDevice() = tamer_test::ItemStack(kDevice, 1);
        m_kData.GetVokar().SetUsableCounts(cData_Vokar::kChipCount, 0);
        for (int32_t i = 0; i < nCount; ++i)
            *m_kData.GetVokar().GetChip(i) = tamer_test::ItemStack(kChip, 1);
    }
    // The bag is full in the sense that no open slot is empty. Each stack holds 1 of 99 potions,
    // so there is still room for more potions but none for another item.
    void FillBag(int32_t nOpen)
    {
        m_kInven.SetOpenSlotCount(static_cast<uint32_t>(nOpen));
        for (int32_t i = 0; i < nOpen; ++i)
            m_kInven.SetSlot(i, tamer_test::ItemStack(kPotion, 1));
    }

    // The order of these members matters. They are built from top to bottom, so the registry and
    // the fakes stand before m_kData and outlive it, and m_kInven and m_kWareHouse refer to
    // objects that exist already.
    world_test::FakeContentsRegistry m_kRegistry{ true };
    tamer_test::ItemTable m_kItems{ Items() };
    test::FakeWorldHost m_kHooks;
    test::FakeCharacters m_kSeam;
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    world_test::FakeWareHouse& m_kWareHouse = *m_kRegistry.GetWareHouse();
    CDataMng* m_pSaved = nullptr;
};

// With a connection a move is only asked for: the request is read at the peer, and the bag, the
// locks and the pending count wait for an answer. The tests play that answer themselves by calling
// ApplyItemMove or CancelItemMove.
class ItemMoveTest : public test::ReadyGameConnectionTest, protected MoveData
{
protected:
    // The next request the server receives: its type and its 16-bit fields.
    void ExpectRequest(uint16_t nType, const std::vector<uint16_t>& kFields)
    {
        test::PeerFrame kFrame;
        // Each call takes one frame off the connection, so several calls in a row also check the
        // order of the requests. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(peer->WaitForFrame(kFrame, kWaitMs));
        EXPECT_EQ(kFrame.type, nType);
        test::PayloadReader kReader(kFrame.payload);
        for (const uint16_t nField : kFields)
            EXPECT_EQ(kReader.U16(), nField);
        // Nothing may follow the listed fields. A move that carried a count, for example, would
        // fail here because its expected list has two fields only.
        EXPECT_EQ(kReader.Remaining(), 0u);
    }
    std::vector<int32_t> Locks() const
    {
        std::vector<int32_t> kLocks;
        for (int32_t i = 0; i < m_kData.GetLockList().GetSize(); ++i)
            kLocks.push_back(m_kData.GetLockList()[i]);
        return kLocks;
    }
};

// One row: the units asked for, where 0 means the whole stack, then the request expected for them
// and the number of units that should be noted as pending.
struct sSPLIT_CASE
{
    int32_t nCount;
    uint16_t nType;
    std::vector<uint16_t> kFields;
    int32_t nPending;
};

TEST_F(ItemMoveTest, APartOfAStackIsSplitByWhatTheTargetTakesAndAWholeStackIsMoved)
{
    // Slot 0 holds 7 and slot 1 holds 95. Asking for 5 is a split, cut down to 99 - 95 = 4, and 4
    // is sent and pending. Asking for 7 or 0 takes the whole stack: the request carries no count
    // and all 7 are pending, although the target has room for 4.
    const sSPLIT_CASE aCases[] = {
        { 5, protocol::TypeItemSplit, { 0, 1, 4 }, 4 }, // 95 of 99 leaves room for 4
        { 7, protocol::TypeItemMove, { 0, 1 }, 7 },
        { 0, protocol::TypeItemMove, { 0, 1 }, 7 },
    };
    for (const sSPLIT_CASE& kCase : aCases) {
        SCOPED_TRACE(kCase.nCount);
        m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 7));
        m_kInven.SetSlot(1, tamer_test::ItemStack(kPotion, 95));
        EXPECT_EQ(m_kData.SendItemMove(0, 1, kCase.nCount), 0);
        ExpectRequest(kCase.nType, kCase.kFields);
        EXPECT_EQ(m_kData.GetPendingMoveCount(), kCase.nPending);
        EXPECT_EQ(Locks(), (std::vector<int32_t>{ 0, 1 }));
        // Without this the first move would still be pending and its positions locked, and the
        // next row would be answered with 100 instead of 0.
        m_kData.CancelItemMove(0, 1);
    }
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(ItemMoveTest, ASecondMoveWaitsSilentlyAndALockedPositionSaysSo)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 7));
    m_kInven.SetSlot(3, tamer_test::ItemStack(kPotion, 2));
    ASSERT_EQ(m_kData.SendItemMove(0, 1, 0), 0);
    ExpectRequest(protocol::TypeItemMove, { 0, 1 });

    // Positions 3 and 4 are free; the move is held back only because the one from 0 to 1 is still
    // unanswered. Both reasons answer 100, so a caller cannot tell them apart by the result: only
    // the locked position below prints a message.
    EXPECT_EQ(m_kData.SendItemMove(3, 4, 0), 100);
    EXPECT_TRUE(printed->kPrinted.empty());
    m_kData.ApplyItemMove(0, 1);

    m_kData.LockPos(4);
    EXPECT_EQ(m_kData.SendItemMove(3, 4, 0), 100);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 10004 });
    // A source equal to the target has its own answer, 1. The marker check then shows that none of
    // the three later calls reached the server.
    EXPECT_EQ(m_kData.SendItemMove(3, 3, 0), 1);
    ExpectNothingBeforeMarker();
}

TEST_F(ItemMoveTest, AnItemOfGradeTwelveStaysOutOfTheWarehouse)
{
    m_kInven.SetSlot(2, tamer_test::ItemStack(kHeirloom, 1));
    // Position 2000 is the first warehouse place. The refusal comes before the positions are
    // locked, so no cancel is needed afterwards.
    EXPECT_EQ(m_kData.SendItemMove(2, 2000, 0), 3);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 20204 });
    EXPECT_TRUE(Locks().empty());
    ExpectNothingBeforeMarker();
}

TEST_F(ItemMoveTest, TheDeviceComesOffOnlyWhenItsChipsAndItFitIntoTheBag)
{
    FillChips(3);
    // Three chips and the device need 3 + 1 = 4 empty slots. With 3 open the whole move is
    // refused, and no chip is sent ahead.
    m_kInven.SetOpenSlotCount(3);
    EXPECT_EQ(m_kData.SendItemMove(5000, 0, 0), 4);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 11015 });
    EXPECT_TRUE(Locks().empty());
    ExpectNothingBeforeMarker();
}

TEST_F(ItemMoveTest, TheChipsGoToTheNextEmptySlotsBeforeTheDeviceComesOff)
{
    FillChips(3);
    m_kInven.SetOpenSlotCount(4);
    // The target, slot 0, is kept for the device, so the chips from 4000 to 4002 go to slots 1, 2
    // and 3. The device's own request comes last, and the four open slots are just enough.
    EXPECT_EQ(m_kData.SendItemMove(5000, 0, 0), 0);
    ExpectRequest(protocol::TypeItemMove, { 4000, 1 });
    ExpectRequest(protocol::TypeItemMove, { 4001, 2 });
    ExpectRequest(protocol::TypeItemMove, { 4002, 3 });
    ExpectRequest(protocol::TypeItemMove, { 5000, 0 });
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(ItemMoveTest, AnItemBeyondAShrunkenBagMayOnlyMoveIntoAnEmptySlot)
{
    m_kInven.SetOpenSlotCount(24);
    m_kInven.SetSlot(30, tamer_test::ItemStack(kPotion, 3));
    m_kInven.SetSlot(5, tamer_test::ItemStack(kPotion, 3));
    // Slot 30 lies beyond the 24 open slots but still holds its item. Slot 5 holds the same
    // potion, and 3 + 3 would fit into one stack, yet any occupied target is refused with 2. Slot
    // 6 is empty, so the second move goes out.
    EXPECT_EQ(m_kData.SendItemMove(30, 5, 0), 2);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 11016 });
    EXPECT_EQ(m_kData.SendItemMove(30, 6, 0), 0);
    ExpectRequest(protocol::TypeItemMove, { 30, 6 });
}

TEST_F(ItemMoveTest, TheSecondChipGroupHasNoMovesAndLocksNothing)
{
    *m_kData.GetVokar().GetGroupSlot(1) = tamer_test::ItemStack(kChip, 1);
    // Position 3001 is the group slot filled just above, so the refusal is not due to an empty
    // source. It shows no message and happens before anything is locked or counted.
    EXPECT_EQ(m_kData.SendItemMove(3001, 5, 0), 2);
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(m_kData.GetPendingMoveCount(), 0);
    ExpectNothingBeforeMarker();
}

TEST_F(ItemMoveTest, SlotElevenAsksFirstWhenTheTamerOutweighsTheItem)
{
    // The tamer's 5 and 20 are both above the item's 1 and 10, so a question box comes up instead
    // of a request.
    m_kSeam.kTamerRequirements = { 5, 20 }; // the item's values: 1 and 10
    m_kInven.SetSlot(7, tamer_test::ItemStack(kCharm, 1));
    EXPECT_EQ(m_kData.SendItemMove(7, 1011, 0), 9);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 32000 });
    EXPECT_EQ(printed->kBoxValues, (std::vector<int32_t>{ 7, 1011 }));
    // While the question is open the move counts as started: both positions stay locked and one
    // unit is pending, although the server has received nothing. The box carries 7 and 1011, the
    // two positions of the move.
    EXPECT_EQ(m_kData.GetPendingMoveCount(), 1);
    EXPECT_EQ(Locks(), (std::vector<int32_t>{ 7, 1011 }));
    ExpectNothingBeforeMarker();
}

TEST_F(ItemMoveTest, AClosingConnectionOrABusyAccessoryWindowSendsNothing)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 7));
    m_kHooks.bAccessoryBusy = true;
    EXPECT_EQ(m_kData.SendItemMove(0, 2, 0), 7);
    Game().SetCloseFlag(true);
    // The accessory window is still busy here, yet the answer is 6 and not 7: the closing
    // connection is checked first.
    EXPECT_EQ(m_kData.SendItemMove(0, 2, 0), 6);
    Game().SetCloseFlag(false);
    EXPECT_TRUE(Locks().empty());
    ExpectNothingBeforeMarker();
}

// Without a game connection.
class OfflineItemMoveTest : public testing::Test, protected MoveData
{
protected:
    void SetUp() override
    {
        m_kSavedPath = GetInterfacePath();
        InitInterfaceResources(); // the sound table the moves play from
        // The tests build a std::string from this file name, and doing that from a null pointer is
        // undefined. The check stops them before that if the table was not loaded.
        ASSERT_NE(GetInterfaceSoundFile(8), nullptr);
    }
    void TearDown() override
    {
        cSprite::DeleteSharedProperties();
        // The interface path is shared by the whole program, so the value saved in SetUp goes back
        // for later tests.
        SetInterfacePath(m_kSavedPath.c_str());
    }

    std::string m_kSavedPath;

    test::FakeMessageBoxes m_kPrinted;
    test::FakeUiHost m_kHost;
};

TEST_F(OfflineItemMoveTest, ABagToEquipmentMoveAppliesAtOnceWithItsSound)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kCharm, 1));
    // Position 1003 is equipment slot 3. Without a connection the move is finished when the call
    // returns: the item has changed place, and no lock or pending unit is left to wait for an
    // answer.
    EXPECT_EQ(m_kData.SendItemMove(0, 1003, 0), 0);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(3)->GetId(), kCharm);
    EXPECT_EQ(m_kInven.GetSlot(0)->GetId(), 0u);
    EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{ GetInterfaceSoundFile(8) });
    EXPECT_EQ(m_kData.GetPendingMoveCount(), 0);
    EXPECT_EQ(m_kData.GetLockList().GetSize(), 0);
}

TEST_F(OfflineItemMoveTest, AWarehouseMoveGoesThroughTheWarehouseWithItsIndexesAndCount)
{
    m_kWareHouse.kSlots[2005] = tamer_test::ItemStack(kPotion, 6);
    EXPECT_EQ(m_kData.SendItemMove(2005, 3, 0), 0);
    // The warehouse gets its own index, 2005 - 2000 = 5, then the bag slot 3. The requested 0 has
    // become the full stack of 6.
    EXPECT_EQ(m_kWareHouse.kMoves, std::vector<std::string>{ "WarehouseToInven 5 3 6" });
    EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{ GetInterfaceSoundFile(10) });
}

TEST_F(OfflineItemMoveTest, AMoveBetweenBagAndWarehouseRefreshesTheQuickSlotCounts)
{
    cResist kResist;
    sQUICKSLOT::sENTRY& kEntry = kResist.m_CenterBar.aSlot[0];
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 4));
    m_kWareHouse.kSlots[2005] = tamer_test::ItemStack(kPotion, 6);
    m_kWareHouse.kSlots[2006] = tamer_test::ItemStack(kPotion, 6);

    // The count 9 is wrong on purpose, since the bag holds 4. It shows whether the quick slot was
    // counted again: a move from 2005 to 2007 leaves the 9 alone.
    kEntry = { 1, cItemData::PackType(kPotion, 9) };
    EXPECT_EQ(m_kData.SendItemMove(2005, 2007, 0), 0);
    EXPECT_EQ(kEntry.nID, cItemData::PackType(kPotion, 9)) << "within the warehouse: no follow-up";

    EXPECT_EQ(m_kData.SendItemMove(2006, 3, 0), 0);
    // The new count is 4 and not 4 + 6 = 10, because the fake warehouse only notes the move and
    // puts nothing into the bag.
    EXPECT_EQ(kEntry.nID, cItemData::PackType(kPotion, 4)) << "the counts follow the bag";
}

TEST_F(OfflineItemMoveTest, AnAnswerNamingAPlaceOutsideItsContainerAppliesNothingAndFreesBothLocks)
{
    m_kData.GetEquip().SetSlot(0, nullptr, false);
    m_kData.LockPos(200);
    m_kData.LockPos(1000);
    // Bag position 200 does not exist, so no item moves and no sound plays. The locks must still
    // go; otherwise both positions would stay blocked after an answer that can never be applied.
    m_kData.ApplyItemMove(200, 1000);
    EXPECT_EQ(m_kData.GetLockList().GetSize(), 0);
    EXPECT_FALSE(m_kData.GetEquip().HasItem(0));
    EXPECT_TRUE(m_kHost.kPlayed.empty());
}

TEST_F(OfflineItemMoveTest, ACancelledMoveEndsTheWarehouseSortsAndFreesItsPositions)
{
    m_kData.LockPos(4);
    m_kData.LockPos(2001);
    m_kData.CancelItemMove(4, 2001);
    EXPECT_EQ(m_kData.GetLockList().GetSize(), 0);
    // Both sorts are ended, the warehouse's and the shared one's, although the cancelled move
    // touched only a bag slot and a warehouse place.
    EXPECT_EQ(m_kWareHouse.kMoves, (std::vector<std::string>{ "EndWarehouseSort 0", "EndShareWarehouseSort 0" }));
}

TEST_F(OfflineItemMoveTest, MovingToAnEmptySlotOfAFullBagSaysThereIsNone)
{
    FillBag(3);
    const cItemData kWorn = tamer_test::ItemStack(kCharm, 1);
    m_kData.GetEquip().SetSlot(2, &kWorn, false);
    // Position 1002 is equipment slot 2. Each of the three open bag slots holds a potion, so the
    // charm has nowhere to go and stays worn.
    m_kData.MoveToEmptySlot(1002);
    EXPECT_EQ(m_kPrinted.kPrinted, std::vector<int>{ 11015 });
    EXPECT_TRUE(m_kData.GetEquip().HasItem(2));
}

TEST_F(OfflineItemMoveTest, TheSecondChipGroupHasNoItemPointer)
{
    FillChips(2);
    *m_kData.GetVokar().GetGroupSlot(1) = tamer_test::ItemStack(kChip, 1);
    // The slot was filled just above, so the null comes from the position itself and not from an
    // empty place. Callers must check the pointer before using it.
    EXPECT_EQ(m_kData.GetItemPtr(3001), nullptr);
    ASSERT_NE(m_kData.GetItemPtr(4001), nullptr);
    EXPECT_EQ(m_kData.GetItemPtr(4001)->GetId(), kChip);
    // FillChips(2) filled 4000 and 4001. For the next slot the answer is null rather than a
    // pointer to an item without content.
    EXPECT_EQ(m_kData.GetItemPtr(4002), nullptr) << "an empty chip slot";
    EXPECT_EQ(m_kData.GetItemPtr(5000)->GetId(), kDevice);
}

} // namespace
